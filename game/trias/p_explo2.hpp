// The river screen: its sound, resume point and visited flag, the layer that
// trias_explo_2 builds on the stage, and the background with the resting animals.
#pragma once

#include "engine/display.hpp"

namespace game::trias::p_explo2 {

engine::GroupPtr new_();

}  // namespace game::trias::p_explo2
