// The window driver: a real window, real time, mouse and touch input, sound out.
#pragma once

#include "engine/runtime.hpp"

namespace engine {

// Runs the event loop in a window until the player closes it. Returns the exit code.
int runWindow(Runtime& rt);

}  // namespace engine
