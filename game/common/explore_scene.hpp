// Builders of the painted exploration scenes: pictures and skeletons from
// their tables, hit zones that rest for a while after a tap, the arrow that
// slides in and leads on to the next scene, a pulse without end, and the rain.
#pragma once

#include <memory>

#include "engine/display.hpp"
#include "engine/particles.hpp"
#include "engine/skeleton.hpp"
#include "game/main.hpp"

namespace game::common::explore {

// A picture centred on (x, y); a negative x scale mirrors it.
struct Picture {
    const char* path;
    float width, height, x, y;
    float xScale = 1, yScale = 1;
};
std::shared_ptr<engine::Image> place(const engine::GroupPtr& parent, const Picture& p);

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

// A hit zone from its top-left corner.
struct Zone {
    float left, top, width, height;
};
std::shared_ptr<engine::Rect> zone(const engine::GroupPtr& parent, const Zone& z);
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

// Shrinks to `scale` over `ms` and grows back over `ms`, without end
// (transitions stashed under "p1" and "p2").
void pulse(const engine::ObjPtr& obj, float scale, double ms);

// The falling drops of the Triassic rain, `width` by 142, released along a
// line 3000 units long across an emitter that points up; registered as "Rain".
void rainType(float width);

}  // namespace game::common::explore
