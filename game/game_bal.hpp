// The drag helper of the seesaw room: the finger carries the heavy rock
// (about 9.4 t: the joint's pull grows with the rock's mass).
#pragma once

#include "game/common/body_drag.hpp"

namespace game::game_bal {

// The heavy rock's touch listener (game/common/body_drag.hpp): `but_percu10`
// at the grab, nothing more at a move. A room that takes the drag away while
// the finger still holds the rock ends it with common::body_drag::release.
bool dragBody(engine::TouchEvent& event, const common::body_drag::Options* options = nullptr);

}  // namespace game::game_bal
