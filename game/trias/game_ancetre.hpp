// The ancestors game over the river: find the three animals of today whose
// ancestors already lived in the Triassic (the mouse, the tortoise and the
// dragonfly). Once all three are named, a pterosaur drops the ammonite while
// it is not yet owned.
#pragma once

#include "engine/display.hpp"

namespace game::trias::game_ancetre {

// Builds the game's layer on the stage, above the adventure toolbar the
// river has built, and returns it (also kept in `gameGroup`).
engine::GroupPtr ancetre();

extern engine::GroupPtr gameGroup;

}  // namespace game::trias::game_ancetre
