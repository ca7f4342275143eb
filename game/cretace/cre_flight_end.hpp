// The pterosaur clue scene, after a won flight: the children in the mist and
// the pterosaur clue on the ground, whose card opens the inventory.
#pragma once

#include "engine/display.hpp"

namespace game::cretace::cre_flight_end {

engine::GroupPtr new_();

}  // namespace game::cretace::cre_flight_end
