/*
 * Builds the moving pieces of an exploration scene from their table rows, places each in a parent
 * group and hands it back to the screen. Timers and tap handlers copy what they need from the row
 * and hold the object by a weak pointer, so the row need not outlive the build and a late tick
 * finds nothing to move. Timers go into a stash shared by the screens, so pieces that run together
 * need different timer names.
 */
#include "game/common/explore_scene.hpp"

#include <string>

#include "engine/device.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/screen_kit.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"

namespace game::common::explore {

namespace sfx = interface::sfx;

constexpr kit::Picture arrowPicture{"bouton_LR", "palette/bouton_LR.png", 145, 145};
constexpr kit::Picture glintPicture{"p1_reflet", "images/cretace/p1_reflet.png", 94, 7, 0, 0, 0, 0.2f};
constexpr kit::Picture wavePicture{"vague", "images/cretace/vague.png", 697, 218, 0, 0, 0};
// Must equal the x scale in the row of `glintPicture`, so that the first flash stretches from the
// same width as the later ones.
constexpr float glintRestScale = 0.2f;
constexpr double glintLegMs = 300, waveInMs = 1000, waveOutAfterMs = 800, waveOutMs = 1000;
constexpr float waveAlpha = 0.5f;
namespace transition = engine::transition;
using engine::Easing;

std::shared_ptr<engine::Skeleton> skeleton(const engine::GroupPtr& parent, const Skeleton& s) {
    engine::SkeletonOptions opts;
    if (s.folder) opts.folder = s.folder;
    // No display is narrower than 0 pixels, so 0 rules the small set out.
    opts.smallSetBelow = s.ownPicturesOnly ? 0 : dispose_all::spineRes;
    opts.scale = s.readScale;
    auto sk = engine::newSkeleton(parent, s.name, opts);
    sk->name = s.name;
    sk->x = s.x;
    sk->y = s.y;
    sk->xScale = s.xScale;
    sk->yScale = s.yScale;
    sk->setAnimation(s.animation, true);
    // The divisor turns milliseconds into seconds of animation: at pace 2 it is 2000, and a frame
    // of 40 ms advances the skeleton by 0.02 s.
    if (s.slot) kit::advanceEachFrame(sk, *s.slot, 1000 * s.pace);
    return sk;
}

void talkOnce(engine::Skeleton& children, float mixSeconds) {
    constexpr float dialogueBeforeEnd = 5.1f, loopBeforeEnd = 0.1f;
    children.setMixBothWays("animation", "dialogue", mixSeconds);
    // A delay of 0 or less counts back from the end of the entry before, less the mix.
    children.addAnimation("dialogue", false, mixSeconds - dialogueBeforeEnd);
    // With a mix of 0.1 s this delay is exactly 0 and still counts back from the dialogue's end.
    // Keep `mixSeconds` at 0.1 or less: above it the delay turns positive and no longer counts
    // from that end.
    children.addAnimation("animation", true, mixSeconds - loopBeforeEnd);
}

// If the timer is cancelled before it fires, the zone stays untappable.
void rest(const engine::ObjPtr& zone, double ms, const char* timerName) {
    zone->hitTestable = false;
    main::timerStash[timerName] = engine::timer::performWithDelay(ms, [w = std::weak_ptr(zone)] {
        if (auto z = w.lock()) z->hitTestable = true;
    });
}

void slideIn(const std::shared_ptr<engine::Image>& arrow, const Arrow& a, const char* stashName) {
    if (!arrow) return;
    arrow->x = a.fromX;
    arrow->alpha = a.fromAlpha;
    engine::transition::Params slide{
        .x = a.toX, .alpha = a.alpha, .time = a.timeMs, .delay = a.delayMs, .transition = Easing::OutBounce};
    if (stashName)
        kit::stashTransition(stashName, arrow, slide);
    else
        transition::to(arrow, slide);
}

std::shared_ptr<engine::Image> arrow(const engine::GroupPtr& parent, const Arrow& a) {
    const bool stands = a.entrance == Entrance::Stands;
    // A waiting arrow is built like a sliding one, hidden at `fromX`, and only lacks the call that
    // starts its slide.
    auto im = kit::place(parent, kit::movedTo(arrowPicture, stands ? a.toX : a.fromX, a.y));
    if (a.mirrored) im->xScale = -1;
    im->rotation = a.rotation;
    im->alpha = stands ? a.alpha : 0;
    if (a.entrance == Entrance::Slides) slideIn(im, a);
    std::string target = a.target;
    bool stopsVoice = a.stopsVoice, clickWhenLeaving = a.clickWhenLeaving, cleansParticles = a.cleansParticles;
    double leaveAfterMs = a.leaveAfterMs;
    im->onTap([w = std::weak_ptr(im), target, stopsVoice, clickWhenLeaving, cleansParticles,
               leaveAfterMs](engine::TapEvent&) {
        if (auto self = w.lock()) self->clearListeners();  // one tap only
        if (stopsVoice) sfx::shutVoice();
        if (!clickWhenLeaving) sfx::playPal("but_blip1");
        if (cleansParticles && main::cleanupParticles) main::cleanupParticles();
        // An arrow with `clickWhenLeaving` takes the timer below even at 0 ms, because the click
        // has to sound inside that timer, just before the scene changes.
        if (leaveAfterMs <= 0 && !clickWhenLeaving) {
            kit::leaveSoon(target, "newTimer_175");
            return true;
        }
        kit::stashTimer("newTimer_175", leaveAfterMs, [target, clickWhenLeaving] {
            if (clickWhenLeaving) sfx::playPal("but_blip1");
            kit::leaveNow(target);
        });
        return true;
    });
    return im;
}

std::shared_ptr<engine::Image> glint(const engine::GroupPtr& parent, const Glint& g) {
    auto im = kit::place(parent, glintPicture);
    auto& dev = engine::device();
    const double everyMs = dev.random(g.minEveryMs, g.maxEveryMs);
    auto flash = [w = std::weak_ptr(im), g] {
        auto im = w.lock();
        if (!im) return;
        auto& dev = engine::device();
        im->x = static_cast<float>(dev.random(static_cast<int>(g.left), static_cast<int>(g.right)));
        im->y = static_cast<float>(dev.random(static_cast<int>(g.top), static_cast<int>(g.bottom)));
        im->alpha = 1;
        transition::to(im, {.xScale = g.stretch, .time = glintLegMs, .transition = Easing::OutQuad});
        // The delay equals the first leg, so the streak shrinks only once fully stretched and is
        // gone 600 ms after its tick. A shorter timer period would start a new flash over the old
        // one.
        transition::to(im, {.xScale = glintRestScale, .alpha = 0, .time = glintLegMs, .delay = glintLegMs,
                            .transition = Easing::OutQuad});
    };
    main::timerStash[g.timer] = engine::timer::performWithDelay(everyMs, flash, g.ticks);
    return im;
}

std::shared_ptr<engine::Image> wave(const engine::GroupPtr& parent, const Wave& w) {
    auto im = kit::place(parent, kit::movedTo(wavePicture, w.x, w.y));
    auto roll = [wp = std::weak_ptr(im), w] {
        auto im = wp.lock();
        if (!im) return;
        // The last roll left the picture moved by (dx, dy), so each one starts by putting it back
        // while it is unseen.
        im->rotation = w.rotation;
        im->x = w.x;
        im->y = w.y;
        im->alpha = 0;
        transition::to(im, {.x = w.x + w.dx, .y = w.y + w.dy, .alpha = waveAlpha, .time = waveInMs,
                            .transition = Easing::OutQuad});
        transition::to(im, {.alpha = 0, .time = waveOutMs, .delay = waveOutAfterMs});
    };
    main::timerStash[w.timer] = engine::timer::performWithDelay(w.everyMs, roll, w.ticks);
    return im;
}

}  // namespace game::common::explore
