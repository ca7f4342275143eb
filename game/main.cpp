#include "game/main.hpp"

#include "engine/animation.hpp"
#include "engine/particles.hpp"

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/services.hpp"
#include "game/dispose_all.hpp"
#include "game/initbox.hpp"
#include "game/interface/sfx.hpp"
#include "game/settings.hpp"

namespace game::main {

std::shared_ptr<engine::Box> pref;
Stash<engine::TimerHandle> timerStash;
Stash<engine::TransitionHandle> transitionStash;
Stash<engine::TweenHandle> gtStash;
Slot main, chronoTime, spine_go, spine_go2, spine_go3, spine_go4, spine_go5, spine_go6, spine_go7, attackGo;
Slot Collision;
engine::ObjPtr icon_hand;
std::weak_ptr<engine::Group> popGroup;
Toolbar palette = Toolbar::None;
std::function<void()> cleanupParticles;

void cancelAllTimers() {
    auto stash = std::move(timerStash);
    timerStash = {};
    for (auto& [name, h] : stash) engine::timer::cancel(h);
}

void cancelAllTransitions() {
    auto stash = std::move(transitionStash);
    transitionStash = {};
    for (auto& [name, h] : stash) engine::transition::cancel(h);
}

void cancelAllTweens() {
    auto stash = std::move(gtStash);
    gtStash = {};
    for (auto& [name, h] : stash) engine::tween::pause(h);
}

void Slot::set(std::function<void()> everyFrame) {
    clear();
    auto h = engine::addFrameListener(std::move(everyFrame));
    remove_ = [h]() mutable { engine::removeFrameListener(h); };
}

void Slot::hold(std::function<void()> unregister) {
    clear();
    remove_ = std::move(unregister);
    if (!remove_) remove_ = [] {};
}

void Slot::clear() {
    if (!remove_) return;
    auto r = std::move(remove_);
    remove_ = nullptr;
    r();
}

std::array<Slot*, 11> slots() {
    return {&main, &chronoTime, &spine_go, &spine_go2, &spine_go3, &spine_go4,
            &spine_go5, &spine_go6, &spine_go7, &attackGo, &Collision};
}

namespace {

// What start-up made belongs to its launch: the launch's end lets go of it
// while the engine is still there (handles, sounds, the box).
void forgetLaunch() {
    timerStash.clear();
    transitionStash.clear();
    gtStash.clear();
    for (auto* s : slots()) s->drop();
    icon_hand.reset();
    popGroup.reset();
    palette = Toolbar::None;
    cleanupParticles = nullptr;
    interface::sfx::forgetSounds();
    pref.reset();
}

struct LaunchEnd {
    ~LaunchEnd() { forgetLaunch(); }
};

// Tweens, sprite sheets and particle effects.
void prepareFacilities() {
    engine::animation::ready();
    cleanupParticles = engine::particles::cleanUp;
}

}  // namespace

void start() {
    forgetLaunch();
    dispose_all::newLaunch();
    interface::sfx::newLaunch();

    engine::native::publishInstall(settings::socialAppId());

    pref = engine::Box::open("pref");
    auto init = engine::Box::open("init");
    if (!init->has("first")) {
        init->set("first", 1);
        init->save();
        if (pref->values().empty()) {
            initbox::fire();
        } else {
            // "init" was lost but the progress is there: keep the progress.
            engine::logLine("start-up: the box \"init\" was missing, the saved progress is kept");
        }
    }
    // A box that came back broken starts again from its defaults, key by key.
    initbox::restoreMissing();

    prepareFacilities();
    // Fonts, stashes and slots are ready from here on; the status bar is the platform's.

    interface::sfx::init();
    interface::sfx::loadInterface();
    interface::sfx::loadBankOfEpoch(pref->str("epochMem"));

    auto& rt = engine::runtime();
    rt.facility<LaunchEnd>();
    rt.scenes.view();
    rt.scenes.gotoScene("initialisation");
}

}  // namespace game::main
