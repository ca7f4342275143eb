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
// divided by `pace` (2 plays it at half speed); its clock starts when the
// slot takes it, so an animation set once at the build plays from its start.
// Its file and pictures lie in "data/NAME/" unless `folder` names another
// (the forest's two children share "data/kid_eat2/"); the pictures come from
// the folder's "set@2" on displays narrower than `spineRes` pixels, unless
// `ownPicturesOnly` (the children of the valley, the forest, the raft finding,
// the waterfall and the labyrinth, whose folders have no usable small set).
struct Skeleton {
    const char* name;
    float x, y;
    float xScale, yScale;
    const char* animation;
    main::Slot* slot;
    double pace = 1;
    const char* folder = nullptr;
    bool ownPicturesOnly = false;
};
std::shared_ptr<engine::Skeleton> skeleton(const engine::GroupPtr& parent, const Skeleton& s);

// The zone takes no taps for `ms`, then takes them again (timer stashed under `timerName`).
void rest(const engine::ObjPtr& zone, double ms, const char* timerName);

// The arrow to the neighbouring scene, "palette/bouton_LR.png" pointing right
// unless `mirrored` (left) or turned by `rotation` (-90: up). How it comes in:
// - Slides: it starts at `fromX` at alpha 0 and, after `delayMs`, slides to
//   `toX` while it fades in to `alpha`, over `timeMs` (out-bounce);
// - Stands: it stands at `toX` at `alpha` from the build;
// - Waits: it waits at `fromX` at alpha 0, taking no taps, until the screen
//   brings it in (`slideIn`, or a move of its own).
// It takes one tap: the click `but_blip1` on the click channel (after
// stopping the voice when `stopsVoice`; every particle cleaned up at once
// when `cleansParticles`), then from a timer of `leaveAfterMs`
// (0 ms unless given; stashed under "newTimer_175") the tear-down and the
// scene `target`. With `clickWhenLeaving` the click waits for that timer too,
// and sounds as the screen changes.
enum class Entrance { Slides, Stands, Waits };
struct Arrow {
    float fromX, toX, y;
    bool mirrored;
    double delayMs, timeMs;
    const char* target;
    bool stopsVoice = false;
    float alpha = 1;
    Entrance entrance = Entrance::Slides;
    float rotation = 0;
    double leaveAfterMs = 0;
    bool clickWhenLeaving = false;
    bool cleansParticles = false;
};
std::shared_ptr<engine::Image> arrow(const engine::GroupPtr& parent, const Arrow& a);
// Starts the slide of an arrow from `fromX` to `toX` as its row says (the
// treetop's arrow, which waits for the first feeding); the transition is
// stashed under `stashName` when one is given.
void slideIn(const std::shared_ptr<engine::Image>& arrow, const Arrow& a, const char* stashName = nullptr);


}  // namespace game::common::explore
