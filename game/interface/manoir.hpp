// The manor: the corridor where the two children stand. Once in each launch
// a wall hides the lab until the player finds the hidden spot on it; then the
// player folds the folding screen away and taps the time machine's icon.
#pragma once

#include "engine/display.hpp"

namespace game::interface::manoir {

// Writes the resume point "interface.manoir", starts the corridor music and
// returns the manor's root group, which holds everything it draws.
engine::GroupPtr new_();

// The home button picture of the manor on show.
extern std::weak_ptr<engine::Image> accueil;

}  // namespace game::interface::manoir
