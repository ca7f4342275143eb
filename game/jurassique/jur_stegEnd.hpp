// The allosaurus fight's result pop-ups, drawn over the finished fight:
// "Bien joué !" after a won fight, "Dommage !" after a lost one. Each offers
// another fight (the briefing) or the way back to the base camp.
#pragma once

namespace game::jurassique::jur_stegEnd {

void popWin();
void popLoose();

}  // namespace game::jurassique::jur_stegEnd
