// The pulsing dot: a yellow disc that grows and shrinks for ever.
#include "game/interface/myWidget.hpp"

#include <memory>

#include "engine/transition.hpp"
#include "game/common/screen_kit.hpp"
#include "game/main.hpp"

namespace game::interface::myWidget {

namespace {

constexpr engine::Color dotColor{255, 193, 3, 255};
constexpr double stepMs = 400;
constexpr float grown = 2, shrunk = 0.8f;


}  // namespace

void dot(float x, float y, float r) {
    // On the display, outside the screen's root group: it leaves with the
    // screen's other overlays at the next scene change.
    auto holder = engine::display::newGroup();
    auto disc = engine::display::newCircle(holder, x, y, r);
    disc->fill = dotColor;
    common::kit::pingPong(disc, {.xScale = grown, .yScale = grown, .time = stepMs},
                          {.xScale = shrunk, .yScale = shrunk, .time = stepMs});
}

}  // namespace game::interface::myWidget
