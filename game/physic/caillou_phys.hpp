// The Ceratosaurus room's shape table: the rock pile's four outlines, with a
// lighter, grippier big rock and every group index 0 (the room asks only for
// the big rock).
#pragma once

#include "game/common/shape_table.hpp"

namespace game::physic::caillou_phys {

// `p10_big_caillou` ("gros", density 3, friction 500), `p10_bloc_baz`
// ("baz", 2, 3), `p10_petit_cai` ("petit", 2, 3), `p10_baton` (no label, 2, 5).
common::shape_table::Table physicsData(float scale = 1);

}  // namespace game::physic::caillou_phys
