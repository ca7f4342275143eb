// The visible part of the screen, from the device metrics: its top offset
// and bottom edge in content units, and the fitting of a full-height page to it.
//
// On a display wider than 4:3 the content space loses a band at the top and
// the bottom. The library pages and the fact cards shrink by the fit factor
// k = (viewable content height - top offset) / viewable content height about
// their top centre, so that their top edge meets the top of the visible area.
#pragma once

#include "engine/display.hpp"

namespace game::common::fit {

// The content y of the screen's visible top edge (0 on a 4:3 display).
float topOffset();
// The content y of the screen's visible bottom edge, from which the toolbars hang.
float bottomEdge();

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
