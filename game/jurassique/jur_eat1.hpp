// The Brachiosaurus forest: while the children have not been lifted in this
// launch, the robot's power-up briefing runs; its power icon's touch lifts
// the children out of the forest on beams of light, the way back to the
// valley goes and, 11 s after the touch, an up arrow leads to the treetop.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::jur_eat1 {

engine::GroupPtr new_();

// Object names, for the tests.
namespace names {
inline constexpr const char* children = "children";
inline constexpr const char* upArrow = "arrow_up";
inline constexpr const char* leftArrow = "arrow_left";
}  // namespace names

}  // namespace game::jurassique::jur_eat1
