// The seesaw room's shape table: the base the plank pivots on, the plank, the
// counterweight on its right end, the heavy rock the player drags and the rock
// perched above. Every fixture has no label and group index 0.
#pragma once

#include "game/common/shape_table.hpp"

namespace game::physic::bal_phys {

// `p17_baz1` (322 x 293: only the picture's top strip, 1 fixture),
// `p17_tronc1` (459 x 150, 2), `p17_caillou_bal1` (244 x 206, 3),
// `p17_caillou_moov` (268 x 185, 3, density 300, friction 1: about 9.4 t),
// `p17_caillou_top` (209 x 172, 4, density 10); the others density 2, friction 2.
common::shape_table::Table physicsData(float scale = 1);

}  // namespace game::physic::bal_phys
