// The pterosaur flight: the young pteranodon flies up through the mist of the
// peak, steered with the two buttons at the lower corners; it dodges the other
// pterosaurs, flies into the birds and touches the passing pterosaur for
// stars, and lands on the cliff at the end of its level's run. Its resume
// point is the flight briefing; its result panels are pop_flight's.
#pragma once

#include <memory>

#include "engine/display.hpp"
#include "game/common/scroll_game.hpp"

namespace game::cretace::jeu_flight {

engine::GroupPtr new_();

// The run on show, for the tests and the benchmark (null before the first build).
std::shared_ptr<common::scroll_game::Screen> currentGame();

}  // namespace game::cretace::jeu_flight
