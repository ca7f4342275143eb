/*
 * Holds the helpers screens share for repeating motion, leaving, skeletons, voices and taps.
 * Timers and motions are filed by name in the stashes of main, where other code can reach their
 * handles; filing a second one under the same name replaces the first handle. Repeating motions
 * keep themselves going: the end of one transition starts the next, until the object is gone or
 * removed. They hold the object weakly, so a running motion does not keep it alive.
 */
#include "game/common/screen_kit.hpp"

#include "engine/audio.hpp"
#include "engine/clock.hpp"
#include "engine/scene.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"

namespace game::common::kit {

namespace sfx = game::interface::sfx;

engine::TimerHandle stashTimer(const std::string& name, double ms, std::function<void()> fn) {
    auto h = engine::timer::performWithDelay(ms, std::move(fn));
    main::timerStash[name] = h;
    return h;
}

engine::TransitionHandle stashTransition(const std::string& name, const engine::ObjPtr& obj, engine::transition::Params tw) {
    auto h = engine::transition::to(obj, std::move(tw));
    main::transitionStash[name] = h;
    return h;
}

engine::TransitionHandle fadeTo(const engine::ObjPtr& obj, float alpha, double ms, double delayMs) {
    return engine::transition::to(
        obj, {.alpha = alpha, .time = ms, .delay = delayMs, .transition = engine::Easing::OutQuad});
}

namespace {

// What a there-and-back motion needs for its whole life, shared by its successive legs. An empty
// legMs leaves both legs their own times.
struct Legs {
    engine::transition::Params there, back;
    std::string thereStash, backStash;
    std::function<double()> legMs;
};

void leg(const std::weak_ptr<engine::DisplayObject>& w, const std::shared_ptr<const Legs>& legs, bool there) {
    auto obj = w.lock();
    // The chain ends here once the object has left the display.
    if (!obj || obj->isRemoved()) return;
    // A copy, because the transition consumes its parameters and the shared legs are needed again.
    engine::transition::Params t = there ? legs->there : legs->back;
    // Asked anew before each leg, so the duration may change from one leg to the next.
    if (legs->legMs) t.time = legs->legMs();
    t.onComplete = [w, legs, there] { leg(w, legs, !there); };
    // Each leg files its new handle over its previous one.
    main::transitionStash[there ? legs->thereStash : legs->backStash] = engine::transition::to(obj, std::move(t));
}

struct Cycle {
    engine::transition::Params start;
    std::vector<Leg> legs;
    size_t last = 0;  // the leg that ends last
};

// Puts the object back at its start, then launches all legs together, each with its own delay.
// Only the values present in `start` are reset; the others carry on from where the last round left
// them.
void beginRound(const std::weak_ptr<engine::DisplayObject>& w, const std::shared_ptr<const Cycle>& c) {
    auto obj = w.lock();
    if (!obj || obj->isRemoved()) return;
    const engine::transition::Params& s = c->start;
    if (s.x) obj->x = *s.x;
    if (s.y) obj->y = *s.y;
    if (s.xScale) obj->xScale = *s.xScale;
    if (s.yScale) obj->yScale = *s.yScale;
    if (s.rotation) obj->rotation = *s.rotation;
    if (s.alpha) obj->alpha = *s.alpha;
    for (size_t i = 0; i < c->legs.size(); ++i) {
        engine::transition::Params t = c->legs[i].params;
        // Only the leg that ends last begins the next round; a restart from an earlier one would
        // cut into legs still running.
        if (i == c->last) t.onComplete = [w, c] { beginRound(w, c); };
        main::transitionStash[c->legs[i].stash] = engine::transition::to(obj, std::move(t));
    }
}

}  // namespace

void cycle(const engine::ObjPtr& obj, const engine::transition::Params& start, std::vector<Leg> legs) {
    if (!obj || legs.empty()) return;
    auto c = std::make_shared<Cycle>(Cycle{start, std::move(legs)});
    for (size_t i = 0; i < c->legs.size(); ++i) {
        auto& p = c->legs[i].params;
        // A caller's own completion callback is dropped, as that place is needed for the restart.
        p.onComplete = nullptr;
        const auto& l = c->legs[c->last].params;
        // The end is delay plus time: 0 + 500 against 300 + 400 makes the second leg the last. On
        // a tie the earlier leg stays.
        if (p.delay + p.time > l.delay + l.time) c->last = i;
    }
    beginRound(obj, c);
}

void pingPong(const engine::ObjPtr& obj, engine::transition::Params there, engine::transition::Params back,
              const std::string& thereStash, const std::string& backStash) {
    if (!obj) return;
    there.onComplete = back.onComplete = nullptr;
    leg(obj, std::make_shared<const Legs>(Legs{std::move(there), std::move(back), thereStash, backStash, nullptr}),
        true);
}

void pingPong(const engine::ObjPtr& obj, engine::transition::Params there, engine::transition::Params back,
              std::function<double()> legMs, const std::string& thereStash, const std::string& backStash) {
    if (!obj) return;
    there.onComplete = back.onComplete = nullptr;
    leg(obj,
        std::make_shared<const Legs>(Legs{std::move(there), std::move(back), thereStash, backStash, std::move(legMs)}),
        true);
}

void pulse(const engine::ObjPtr& obj, float scale, double ms, const std::string& thereStash,
           const std::string& backStash) {
    // The way back ends at scale 1, whatever scale the object had before.
    pingPong(obj, {.xScale = scale, .yScale = scale, .time = ms}, {.xScale = 1, .yScale = 1, .time = ms}, thereStash,
             backStash);
}

void leaveNow(const std::string& path) {
    // The tear-down comes before the scene change, so that it cannot touch what the new scene sets
    // up.
    dispose_all::distroy();
    engine::scene::gotoScene(path);
}

engine::TimerHandle leaveSoon(const std::string& path, const std::string& stashKey) {
    // The path is captured by value, as the caller's string may be gone when the timer fires.
    auto h = engine::timer::performWithDelay(0, [path] { leaveNow(path); });
    if (!stashKey.empty()) main::timerStash[stashKey] = h;
    return h;
}

std::shared_ptr<engine::Skeleton> standingSkeleton(const engine::GroupPtr& parent, const std::string& name, float x,
                                                   float y, main::Slot& slot) {
    engine::SkeletonOptions o;
    o.smallSetBelow = dispose_all::spineRes;
    auto skel = engine::newSkeleton(parent, name, o);
    skel->name = name;
    skel->x = x;
    skel->y = y;
    // The pose is reset before the animation starts, so "stand" begins from the setup pose.
    skel->setToSetupPose();
    skel->setAnimation("stand", true);
    // Without this listener nothing here would move the animation forward. It takes over `slot`,
    // so each skeleton needs a slot of its own.
    advanceEachFrame(skel, slot);
    return skel;
}

void advanceEachFrame(const std::shared_ptr<engine::Skeleton>& skeleton, main::Slot& slot, double msPerSecond) {
    // The listener is called through copies: the time of the last frame lives outside it.
    slot.set([w = std::weak_ptr(skeleton), last = std::make_shared<double>(engine::systemTimer()), msPerSecond] {
        double now = engine::systemTimer();
        // The step is the time since the last call: from 1000 to 1016 it is 16 ms. The skeleton is
        // held weakly and skipped once it is gone.
        if (auto s = w.lock()) s->updateMs(now - *last, msPerSecond);
        *last = now;
    });
}

void sayLine(const std::string& field, const std::string& path) {
    // Sets the voice volume before the line starts; loadAndSay() alone leaves the volume as it is.
    engine::audio::setVolume(sfx::voiceVolume, 5);
    loadAndSay(field, path);
}

void loadAndSay(const std::string& field, const std::string& path, double delayMs) {
    sfx::loadSound(field, path);
    sfx::playVoice(field, delayMs);
}

void onTapDo(const engine::ObjPtr& obj, std::function<void()> fn) {
    if (!obj) return;
    // Each tap is answered with true, so `fn` needs no result of its own.
    obj->onTap([fn = std::move(fn)](engine::TapEvent&) {
        fn();
        return true;
    });
}

void raiseToTop(const engine::ObjPtr& obj) {
    if (!obj) return;
    // toFront() reorders an object among its siblings only, so the climb goes up to the ancestor
    // that sits directly on the stage. For an object inside a panel inside a root group, it is the
    // root that is raised.
    auto top = obj;
    while (top->parent() && top->parent() != engine::stage().get()) top = top->parentPtr();
    // A top without a parent is not on the stage, and nothing is moved.
    if (top->parent()) top->toFront();
}

}  // namespace game::common::kit
