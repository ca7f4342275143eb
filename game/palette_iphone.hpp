// The adventure toolbar: the sliding bar of seven buttons at the bottom of
// every adventure screen (home, adventure, map, time machine, inventory,
// library, help), with its toggle, hand hint, library note and label plates.
#pragma once

#include <string>

#include "engine/display.hpp"

namespace game::palette_iphone {

// Builds a new bar for the calling screen, on the display above the screen's
// root group, and returns it. Call once, early in the screen's build, after
// writing the resume point and the button states.
engine::GroupPtr callpal();
// Refreshes the latest bar's looks from the seven button states, starts the
// attention effect of each button in state 2 and writes 1 for it.
void test_pulse();
// Slides the latest bar open (sets `flagPop` to 1), without sound.
void openPalette();
// Shows a label plate with `text` centred on content x `x` above the latest bar.
void labelShow(const std::string& text, float x);
// The content y of the closed bar's top edge: what a screen lays above it
// stays in sight and takes its taps on every shape of screen.
float closedTop();

// The top group of the latest bar (bar, toggle, library note, plate layer), and the bar itself.
extern engine::GroupPtr menuGroup;
extern engine::GroupPtr paletteGroup;

}  // namespace game::palette_iphone
