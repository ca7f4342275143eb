// The dive screen: the sea background with its bubbles, and the steering game
// in front of it. Its resume point is the dive briefing.
#pragma once

#include "engine/display.hpp"

namespace game::trias::p_ssmarin {

engine::GroupPtr new_();

}  // namespace game::trias::p_ssmarin
