// The drag helper of the rock-pile room: the finger pulls the stick that
// props the big rock, and the stick lets go of the pile at its first move.
#pragma once

#include "game/common/body_drag.hpp"

namespace game::game_empil {

// The stick's touch listener (game/common/body_drag.hpp): `but_percu7` at the
// grab; every move fades the stick out (to alpha 0 over 1000 ms, a new fade at
// each move), makes it a sensor, so that it no longer props anything, and
// puts it back at y 990 before the joint pulls it to the finger.
bool dragBody(engine::TouchEvent& event, const common::body_drag::Options* options = nullptr);

// Where every move puts the stick back, in the pile's space.
inline constexpr float stickY = 990;
inline constexpr double fadeMs = 1000;

}  // namespace game::game_empil
