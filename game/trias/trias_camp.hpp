// The Triassic base camp: the children in the rain, the era info book and
// the zone that opens the era map.
#pragma once

#include "engine/display.hpp"

namespace game::trias::trias_camp {

engine::GroupPtr new_();

}  // namespace game::trias::trias_camp
