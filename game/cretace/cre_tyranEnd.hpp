// The race's result pop-ups, drawn on the stage over the frozen race: the
// victory panel with the stars against the record, on to the nest, and the
// defeat panel, back to the camp; both offer the race again through its
// briefing. Requiring the module builds nothing.
#pragma once

namespace game::cretace::cre_tyranEnd {

void popWin();
void popLoose();

}  // namespace game::cretace::cre_tyranEnd
