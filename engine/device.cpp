/*
 * Derives the content-to-screen scale and the visible part of the 2048 x 1536 content from the
 * screen's pixels, and draws random numbers from one seeded generator. ZoomEven takes the larger
 * axis scale for both axes, so content fills the screen and may be cropped; ZoomStretch scales
 * each axis by itself and crops nothing.
 */
#include "engine/device.hpp"

#include <algorithm>

#include "engine/runtime.hpp"

namespace engine {

namespace {
constexpr double cw = 2048, ch = 1536;
}

double Device::scaleX() const {
    double sx = screenWidth() / cw, sy = screenHeight() / ch;
    return config.scaleMode == ScaleMode::ZoomStretch ? sx : std::max(sx, sy);
}
double Device::scaleY() const {
    double sx = screenWidth() / cw, sy = screenHeight() / ch;
    return config.scaleMode == ScaleMode::ZoomStretch ? sy : std::max(sx, sy);
}
double Device::displayScale() const { return std::min(scaleX(), scaleY()); }

// On a 2048 x 1024 screen ZoomEven scales by 1: 1024 units are visible, starting at y 256.
double Device::viewableContentHeight() const { return std::min(ch, screenHeight() / scaleY()); }
double Device::screenOriginY() const { return (ch - viewableContentHeight()) / 2; }
double Device::viewableContentWidth() const { return std::min(cw, screenWidth() / scaleX()); }
double Device::screenOriginX() const { return (cw - viewableContentWidth()) / 2; }

bool Device::useAt2() const { return config.at2FromScale && displayScale() >= *config.at2FromScale - 1e-9; }

int Device::random(int lo, int hi) {
    // The distribution requires lo <= hi.
    if (hi < lo) std::swap(lo, hi);
    std::uniform_int_distribution<int> d(lo, hi);
    return d(rng_);
}

double Device::random() {
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return d(rng_);
}

Device& device() { return runtime().device; }

}  // namespace engine
