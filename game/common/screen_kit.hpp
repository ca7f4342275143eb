// What any screen uses of the runtime core: its table's rows (rows.hpp; its
// particles are weather.hpp's), leaving for the next screen, stashed timers
// and transitions, a ping-pong without end, a skeleton advanced from a frame
// slot, and, for the home screens, a standing skeleton and spoken lines.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.hpp"
#include "engine/skeleton.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/rows.hpp"
#include "game/main.hpp"

namespace game::common::kit {

// A timer or a transition kept in the stash under `name` (the tear-down cancels it).
engine::TimerHandle stashTimer(const std::string& name, double ms, std::function<void()> fn);
engine::TransitionHandle stashTransition(const std::string& name, const engine::ObjPtr& obj, engine::transition::Params tw);

// A fade: `obj`'s alpha to `alpha` over `ms`, after `delayMs`, easing out
// (OutQuad), the way a screen shows or hides a text, a glow or a button.
engine::TransitionHandle fadeTo(const engine::ObjPtr& obj, float alpha, double ms, double delayMs = 0);

// A ping-pong without end, the one way a screen writes a pulse, a wave or a
// swing: `obj` moves as `there` says, then as `back` says, each leg starting
// when the other ends, until the object is removed or a leg is cancelled.
// The legs go into the transition stash in turn under `thereStash` and
// `backStash`, so the tear-down ends it. A leg's own onComplete is not used.
//
//   kit::pingPong(flag, {.xScale = 0.8f, .time = 300}, {.xScale = 1, .time = 300});
void pingPong(const engine::ObjPtr& obj, engine::transition::Params there, engine::transition::Params back,
              const std::string& thereStash = "p1", const std::string& backStash = "p2");
// The same with each leg's time drawn afresh as the leg starts (the nest's
// egg wobbles at a random pace); the legs' own times are not used.
void pingPong(const engine::ObjPtr& obj, engine::transition::Params there, engine::transition::Params back,
              std::function<double()> legMs, const std::string& thereStash = "p1", const std::string& backStash = "p2");
// The pulse: to `scale` on both axes over `ms` and back to 1 over `ms`, without end.
void pulse(const engine::ObjPtr& obj, float scale, double ms, const std::string& thereStash = "p1",
           const std::string& backStash = "p2");

// A cycle without end, for what starts again from where it began rather than
// coming back the way it went (a ripple running down the water, a radar ring
// that grows and fades): the fields that `start` gives are set at once, then
// the legs run together, each kept in the transition stash under its name;
// when the leg that ends last is over, the cycle begins again, until the
// object is removed or that leg is cancelled. A leg's own onComplete is not used.
//
//   kit::cycle(ring, {.xScale = 0.2f, .yScale = 0.2f, .alpha = 0.5f},
//              {{"p0", {.xScale = 3, .yScale = 3, .time = 1500}}, {"p1", {.alpha = 0, .time = 1000, .delay = 1000}}});
struct Leg {
    std::string stash;
    engine::transition::Params params;
};
void cycle(const engine::ObjPtr& obj, const engine::transition::Params& start, std::vector<Leg> legs);

// Leaving a screen: the scene tear-down, then the screen `path` — at once,
// or from a 0 ms timer (kept in the timer stash under `stashKey` when one is
// given), so that the tap that leaves has returned first.
void leaveNow(const std::string& path);
engine::TimerHandle leaveSoon(const std::string& path, const std::string& stashKey = {});

// Has `slot` advance the skeleton every frame by the time elapsed since the
// frame before (`msPerSecond` ms of that time make one second of animation:
// 2000 plays it at half speed). The skeleton is held weakly.
void advanceEachFrame(const std::shared_ptr<engine::Skeleton>& skeleton, main::Slot& slot, double msPerSecond = 1000);

// A skeleton from "data/NAME/" (its "set@2" pictures on narrow displays) at
// (x, y), looping its animation "stand"; `slot` advances it every frame by
// the time elapsed since the frame before.
std::shared_ptr<engine::Skeleton> standingSkeleton(const engine::GroupPtr& parent, const std::string& name, float x,
                                                   float y, main::Slot& slot);

// Puts the voice channel back at the voice volume, loads the line into the
// sound service under `field` and plays it on the voice channel.
void sayLine(const std::string& field, const std::string& path);
// Loads the line under `field` and plays it after `delayMs`, leaving channel 5 as it is.
void loadAndSay(const std::string& field, const std::string& path, double delayMs = 0);

// A tap on `obj` runs `fn` and goes no further.
void onTapDo(const engine::ObjPtr& obj, std::function<void()> fn);

// Brings the stage-level group that holds `obj` in front of everything on the stage.
void raiseToTop(const engine::ObjPtr& obj);

}  // namespace game::common::kit
