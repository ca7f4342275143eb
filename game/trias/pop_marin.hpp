// The dive's result panels, drawn over the steering game: "Bravo !" after a
// won dive (once the marine clue is owned), "Dommage !" after a lost one.
// Each offers a new dive (the briefing) or the way back to the base camp.
#pragma once

namespace game::trias::pop_marin {

// The won panel: the music and ambience turned down, the cheering line and
// the victory sound, the panel with its two buttons.
void popup_V();
// The lost panel: the steering stops first, then as above with the
// consoling line and the losing sound.
void popup_D();
// The camp button's action of the panel on show.
void onContinu();

}  // namespace game::trias::pop_marin
