// The raft descent's briefing: the game's title and rules, the three levels that
// pop in with a dong each, and the choice square over each that opens the
// game at that level.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::jur_radobrief {

engine::GroupPtr new_();

}  // namespace game::jurassique::jur_radobrief
