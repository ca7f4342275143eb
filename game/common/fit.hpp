// Fitting a full-height page to the visible part of the screen.
//
// On a display wider than 4:3 the content space loses a band at the top and
// the bottom. The library pages and the fact cards shrink by the fit factor
// k = (viewable content height - top offset) / viewable content height about
// their top centre, so that their top edge meets the top of the visible area.
#pragma once

#include "engine/display.hpp"

namespace game::common::fit {

// k for a viewable content height and the content y of the visible top edge.
double factor(double viewableHeight, double topOffset);
// The fact cards' factor: k, times 1.05 on displays whose pixel height is more
// than 1.6 times their pixel width (`ratio`, long side over short side).
double cardFactor(double viewableHeight, double topOffset, double ratio);

// What the device says: its pixel ratio, and the two factors for its screen.
double displayRatio();
double pageFactor();
double cardFactor();

// Scales `page` by k about its point (pivotX, 0) and puts that point at
// (pivotX, top offset).
void toTopCentre(engine::DisplayObject& page, double k, float pivotX);

}  // namespace game::common::fit
