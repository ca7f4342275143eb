// The medal pop-up, drawn on the stage over the screen on show; it leaves
// with that screen.
#pragma once

#include <string>

namespace game::interface::popup {

// Shows `text` (lines split by '\n') and the medal picture `medal` with a star
// burst; a tap closes it once 600 ms have passed (timer "vuna"). Taps on the
// panel do nothing before that; taps outside it still reach the screen.
void openPop(const std::string& text, const std::string& medal);

}  // namespace game::interface::popup
