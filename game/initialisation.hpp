// The first scene: the opening film, then the summary menu.
#pragma once

#include "engine/display.hpp"

namespace game::initialisation {

// Plays "video/fp_1.mp4" full screen; 50 ms after it ends (timer
// "newTimer_402") the summary menu opens, without the tear-down.
engine::GroupPtr new_();

}  // namespace game::initialisation
