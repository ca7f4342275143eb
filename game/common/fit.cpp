/*
 * Turns the device metrics into the edges and the scale that fit a full-height page to the visible
 * screen. The functions without arguments read the device and pass its numbers to those that only
 * calculate, and `toTopCentre` applies a factor to a page.
 */
#include "game/common/fit.hpp"

#include "engine/device.hpp"

namespace game::common::fit {

float topOffset() { return static_cast<float>(engine::device().screenOriginY()); }

float bottomEdge() {
    const auto& d = engine::device();
    return static_cast<float>(d.viewableContentHeight() + d.screenOriginY());
}

double factor(double viewableHeight, double topOffset) {
    if (viewableHeight <= 0) return 1;
    return (viewableHeight - topOffset) / viewableHeight;
}

double cardFactor(double viewableHeight, double topOffset, double ratio) {
    // A viewable height of 1152 with a top offset of 192 gives 960 / 1152, about 0.833, and 0.875
    // once the ratio passes 1.6; exactly 1.6 gets no enlargement.
    return factor(viewableHeight, topOffset) * (ratio > 1.6 ? 1.05 : 1.0);
}

double displayRatio() {
    const auto& d = engine::device();
    if (d.pixelWidth <= 0) return 1;
    return static_cast<double>(d.pixelHeight) / d.pixelWidth;
}

double pageFactor() {
    const auto& d = engine::device();
    return factor(d.viewableContentHeight(), d.screenOriginY());
}

double cardFactor() {
    const auto& d = engine::device();
    return cardFactor(d.viewableContentHeight(), d.screenOriginY(), displayRatio());
}

void toTopCentre(engine::DisplayObject& page, double k, float pivotX) {
    page.xReference = pivotX;
    page.yReference = 0;
    page.x = pivotX;
    page.y = topOffset();
    page.xScale = page.yScale = static_cast<float>(k);
}

}  // namespace game::common::fit
