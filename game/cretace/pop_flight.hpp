// The pterosaur flight's result panels, drawn on the stage over the finished
// game: the victory panel with the stars won and the record, and the defeat
// panel. Requiring the module builds nothing.
#pragma once

#include <string>

namespace game::cretace::pop_flight {

void popup_V();
void popup_D();

// Where the victory panel's continue square leads: the pterosaur clue scene
// while the pterosaur clue is missing, else the Cretaceous camp.
std::string continueTarget(double indicePtero);

}  // namespace game::cretace::pop_flight
