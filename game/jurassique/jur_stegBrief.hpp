// The allosaurus fight's briefing: the fight's rules, the choice of a level
// that opens the fight, and the robot's line once a launch.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::jur_stegBrief {

engine::GroupPtr new_();

}  // namespace game::jurassique::jur_stegBrief
