// The marsh: two Massospondylus and a Coelophysis in the rain and the mist,
// recorded in the library by a tap; the arrow leads on to the river.
#pragma once

#include "engine/display.hpp"

namespace game::trias::p_explo {

engine::GroupPtr new_();

}  // namespace game::trias::p_explo
