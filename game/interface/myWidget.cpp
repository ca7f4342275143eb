// The pulsing dot: a yellow disc that grows and shrinks for ever.
#include "game/interface/myWidget.hpp"

#include <memory>

#include "engine/transition.hpp"
#include "game/main.hpp"

namespace game::interface::myWidget {

namespace {

constexpr engine::Color dotColor{255, 193, 3, 255};
constexpr double stepMs = 400;
constexpr float grown = 2, shrunk = 0.8f;

void pulse(const std::shared_ptr<engine::Circle>& disc, bool growing) {
    std::weak_ptr<engine::Circle> weak = disc;
    float to = growing ? grown : shrunk;
    main::transitionStash[growing ? "p1" : "p2"] =
        engine::transition::to(disc, {.xScale = to, .yScale = to, .time = stepMs, .onComplete = [weak, growing] {
                                          if (auto d = weak.lock()) pulse(d, !growing);
                                      }});
}

}  // namespace

void dot(float x, float y, float r) {
    // On the display, outside the screen's root group: it leaves with the
    // screen's other overlays at the next scene change.
    auto holder = engine::display::newGroup();
    auto disc = engine::display::newCircle(holder, x, y, r);
    disc->fill = dotColor;
    pulse(disc, true);
}

}  // namespace game::interface::myWidget
