// Builders of the painted exploration scenes, besides the rows of every
// screen (pictures and zones: rows.hpp; weather: weather.hpp): skeletons from
// their tables, hit zones that rest for a while after a tap, and the arrow
// that slides in and leads on to the next scene.
#pragma once

#include <memory>

#include "engine/display.hpp"
#include "engine/skeleton.hpp"
#include "game/main.hpp"

namespace game::common::explore {

// A skeleton placed by its root point, playing one animation in a loop and
// advanced from its per-frame slot by the time since the previous frame,
// divided by `pace` (2 plays it at half speed). The pictures come from the
// "set@2" folder on displays narrower than `spineRes` pixels.
struct Skeleton {
    const char* name;
    float x, y;
    float xScale, yScale;
    const char* animation;
    main::Slot* slot;
    double pace = 1;
};
std::shared_ptr<engine::Skeleton> skeleton(const engine::GroupPtr& parent, const Skeleton& s);

// The zone takes no taps for `ms`, then takes them again (timer stashed under `timerName`).
void rest(const engine::ObjPtr& zone, double ms, const char* timerName);

// The arrow to the neighbouring scene: it starts at `fromX` at alpha 0 and,
// after `delayMs`, slides to `toX` while it fades in, over `timeMs`
// (out-bounce). It takes one tap: the click `but_blip1` on the click channel
// (after stopping the voice when `stopsVoice`), then from a 0 ms timer
// (stashed under "newTimer_175") the tear-down and the scene `target`.
struct Arrow {
    float fromX, toX, y;
    bool mirrored;
    double delayMs, timeMs;
    const char* target;
    bool stopsVoice = false;
};
std::shared_ptr<engine::Image> arrow(const engine::GroupPtr& parent, const Arrow& a);


}  // namespace game::common::explore
