// The Triassic landing: the arrival film, after which the base camp opens.
#pragma once

#include "engine/display.hpp"

namespace game::trias::trias_Tlanding {

engine::GroupPtr new_();

}  // namespace game::trias::trias_Tlanding
