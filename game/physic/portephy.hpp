// The door room's shape table: the stone door, a slab with an arched top.
#pragma once

#include "game/common/shape_table.hpp"

namespace game::physic::portephy {

// `p12_porte` (214 x 348): one fixture, "portePhy", density 1, no friction.
common::shape_table::Table physicsData(float scale = 1);

}  // namespace game::physic::portephy
