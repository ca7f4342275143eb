// The pulsing dot.
#pragma once

namespace game::interface::myWidget {

// Draws a pulsing dot centred at (x, y) with radius r, on the display, and starts its pulse.
void dot(float x, float y, float r);

}  // namespace game::interface::myWidget
