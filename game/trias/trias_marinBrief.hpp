// The dive briefing: three steps that show how to keep the ship on course,
// one next button, then the dive itself. Every entry begins at step 1.
#pragma once

#include "engine/display.hpp"

namespace game::trias::trias_marinBrief {

engine::GroupPtr new_();

}  // namespace game::trias::trias_marinBrief
