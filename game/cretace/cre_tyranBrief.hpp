// The race briefing: the race's title and rules and three level pictures
// that pop in one after the other; a choice opens the race at that level.
#pragma once

#include "engine/display.hpp"

namespace game::cretace::cre_tyranBrief {

engine::GroupPtr new_();

}  // namespace game::cretace::cre_tyranBrief
