// The Jurassic base camp: the children by the stone in the drifting mist,
// the era info book and the zone that opens the era map.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::jur_camps {

engine::GroupPtr new_();

}  // namespace game::jurassique::jur_camps
