// The raft descent: the river scrolls down, the player steers the raft with
// the two buttons at the lower corners, dodges the rocks and the red
// pterosaurs, runs into the plesiosaurs and touches the passing pterosaur for
// stars, and lands on the beach after 8000 frames. Its resume point is the
// raft briefing; its result panels are pop_rado's.
#pragma once

#include <memory>

#include "engine/display.hpp"
#include "game/common/scroll_game.hpp"

namespace game::jurassique::jeu_radeau {

// Each entry: the adventure toolbar, built when the module loads.
void load();
engine::GroupPtr new_();

// The run on show, for the tests and the benchmark (null before the first build).
std::shared_ptr<common::scroll_game::Screen> currentGame();

}  // namespace game::jurassique::jeu_radeau
