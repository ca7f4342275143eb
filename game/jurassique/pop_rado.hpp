// The raft descent's result panels, drawn on the stage over the finished
// game: the victory panel with the stars won and the record, and the defeat
// panel. Requiring the module builds nothing.
#pragma once

#include <string>

namespace game::jurassique::pop_rado {

void popup_V();
void popup_D();

// Where the victory panel's continue square leads: the waterfall while the
// raft clue or the tooth is missing, else the Jurassic camp.
std::string continueTarget(double indiceRado, double dent);

}  // namespace game::jurassique::pop_rado
