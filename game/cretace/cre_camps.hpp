// The Cretaceous base camp: the children by the lake under drifting clouds and
// falling leaves, the era info book and the zone that opens the era map.
#pragma once

#include "engine/display.hpp"

namespace game::cretace::cre_camps {

engine::GroupPtr new_();

}  // namespace game::cretace::cre_camps
