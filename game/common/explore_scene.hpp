// Builders of the painted exploration scenes, besides the rows of every
// screen (pictures and zones: rows.hpp; weather: weather.hpp): skeletons from
// their tables, hit zones that rest for a while after a tap, and the arrow
// that slides in and leads on to the next scene, and the light glinting and
// the small waves rolling on a lake.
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
// Without a slot the screen advances it from its own frame work.
// Its file and pictures lie in "data/NAME/" unless `folder` names another
// (the forest's two children share "data/kid_eat2/", the pterosaur clue
// scene's "data/kid_indice_flight/"); the pictures come from the folder's
// "set@2" on displays narrower than `spineRes` pixels, unless
// `ownPicturesOnly` (the children of the valley, the forest, the raft finding,
// the waterfall, the labyrinth, the lake shores and the clue scene, whose
// folders have no usable small set). The object is named after the skeleton.
struct Skeleton {
    const char* name;
    float x, y;
    float xScale, yScale;
    const char* animation;
    main::Slot* slot;
    double pace = 1;
    const char* folder = nullptr;
    bool ownPicturesOnly = false;
    float readScale = 1;  // every length of the file times this as it is read (the Ceratosaurus' 1.2)
};
std::shared_ptr<engine::Skeleton> skeleton(const engine::GroupPtr& parent, const Skeleton& s);

// The children's talk in the clue scenes (the cave's, the pterosaur's): while
// "animation" loops, "dialogue" comes once, when the running animation has
// played for its own length less 5.1 s (at once when it is shorter), and
// "animation" loops again from 0.1 s before the dialogue ends; the two mix
// over `mixSeconds` each way.
void talkOnce(engine::Skeleton& children, float mixSeconds = 0.1f);

// The zone takes no taps for `ms`, then takes them again (timer stashed under `timerName`).
void rest(const engine::ObjPtr& zone, double ms, const char* timerName);

// The arrow to the neighbouring scene, "palette/bouton_LR.png" pointing right
// unless `mirrored` (left) or turned by `rotation` (-90: up). How it comes in:
// - Slides: it starts at `fromX` at `fromAlpha` (0 unless given; the lake
//   shores' 0.8) and, after `delayMs`, slides to `toX` while it fades in to
//   `alpha`, over `timeMs` (out-bounce);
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
    float fromAlpha = 0;
};
std::shared_ptr<engine::Image> arrow(const engine::GroupPtr& parent, const Arrow& a);
// Starts the slide of an arrow from `fromX` to `toX` as its row says (the
// treetop's arrow, which waits for the first feeding); the transition is
// stashed under `stashName` when one is given.
void slideIn(const std::shared_ptr<engine::Image>& arrow, const Arrow& a, const char* stashName = nullptr);

// Light glinting on the water: a thin streak that, at each tick of its own
// timer (`ticks` ticks, one every `everyMs`, drawn once from the row's range
// when the glint is built), jumps to a random point of its area, shows at once
// and stretches to `stretch` in 300 ms, then shrinks back to its resting 0.2
// while it fades out in 300 ms (both out-quadratic). The timer is stashed
// under `timer`.
struct Glint {
    float left, right, top, bottom;  // where it may show (whole numbers drawn in each range)
    float stretch;
    int minEveryMs, maxEveryMs;
    const char* timer;
    int ticks = 2000;
};
// A glint picture ("images/cretace/p1_reflet.png") in `parent`, unseen until its first tick.
std::shared_ptr<engine::Image> glint(const engine::GroupPtr& parent, const Glint& g);

// A small wave rolling in: at each tick (every `everyMs`, `ticks` times, timer
// stashed under `timer`) it is put back at (x, y), turned by `rotation`, at
// alpha 0, then moves by (dx, dy) while it rises to alpha 0.5 in 1000 ms
// (out-quadratic), and fades out over 1000 ms from 800 ms after the tick.
struct Wave {
    float x, y, rotation;
    float dx, dy;
    double everyMs;
    const char* timer;
    int ticks = 2000;
};
// A wave picture ("images/cretace/vague.png") in `parent`, unseen until its first tick.
std::shared_ptr<engine::Image> wave(const engine::GroupPtr& parent, const Wave& w);


}  // namespace game::common::explore
