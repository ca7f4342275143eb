// The scene of the time machine: the screen is drawn by `machine_go` of interface.machine.
#pragma once

#include "engine/display.hpp"

namespace game::interface::p_machine {

engine::GroupPtr new_();

}  // namespace game::interface::p_machine
