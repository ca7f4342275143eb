// The Cretaceous era map: the camp, the lake shore, the pterosaur cliff and
// the tyrannosaur's place, with the replay icons of the race and the flight.
#pragma once

#include "engine/display.hpp"
#include "game/common/era_map.hpp"

namespace game::cretace::carte_cretace {

engine::GroupPtr new_();

// The map's table: its four places, its replay icons and pictures.
const common::era_map::Era& era();

}  // namespace game::cretace::carte_cretace
