// The Triassic era map's screen, drawn by carte_trias::carte_T.
#pragma once

#include "engine/display.hpp"

namespace game::trias::p_carteT {

engine::GroupPtr new_();

}  // namespace game::trias::p_carteT
