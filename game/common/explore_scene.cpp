#include "game/common/explore_scene.hpp"

#include <string>

#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/screen_kit.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"

namespace game::common::explore {

namespace sfx = interface::sfx;
namespace transition = engine::transition;
using engine::Easing;

std::shared_ptr<engine::Image> place(const engine::GroupPtr& parent, const Picture& p) {
    auto im = engine::display::newImage(parent, p.path, p.width, p.height, p.x, p.y);
    im->xScale = p.xScale;
    im->yScale = p.yScale;
    return im;
}

std::shared_ptr<engine::Skeleton> skeleton(const engine::GroupPtr& parent, const Skeleton& s) {
    engine::SkeletonOptions opts;
    opts.smallSetBelow = dispose_all::spineRes;
    auto sk = engine::newSkeleton(parent, s.name, opts);
    sk->x = s.x;
    sk->y = s.y;
    sk->xScale = s.xScale;
    sk->yScale = s.yScale;
    sk->setAnimation(s.animation, true);
    kit::advanceEachFrame(sk, *s.slot, 1000 * s.pace);
    return sk;
}

std::shared_ptr<engine::Rect> zone(const engine::GroupPtr& parent, const Zone& z) {
    return engine::display::newHitZone(parent, z.left, z.top, z.width, z.height);
}

void rest(const engine::ObjPtr& zone, double ms, const char* timerName) {
    zone->hitTestable = false;
    main::timerStash[timerName] = engine::timer::performWithDelay(ms, [w = std::weak_ptr(zone)] {
        if (auto z = w.lock()) z->hitTestable = true;
    });
}

std::shared_ptr<engine::Image> arrow(const engine::GroupPtr& parent, const Arrow& a) {
    auto im = engine::display::newImage(parent, "palette/bouton_LR.png", 145, 145, a.fromX, a.y);
    if (a.mirrored) im->xScale = -1;
    im->alpha = 0;
    transition::to(im, {.x = a.toX, .alpha = 1, .time = a.timeMs, .delay = a.delayMs, .transition = Easing::OutBounce});
    std::string target = a.target;
    bool stopsVoice = a.stopsVoice;
    im->onTap([w = std::weak_ptr(im), target, stopsVoice](engine::TapEvent&) {
        if (auto self = w.lock()) self->clearListeners();  // one tap only
        if (stopsVoice) sfx::shutVoice();
        sfx::playPal("but_blip1");
        kit::leaveSoon(target, "newTimer_175");
        return true;
    });
    return im;
}

namespace {

void pulseLeg(const std::weak_ptr<engine::DisplayObject>& w, float scale, double ms, bool shrinking) {
    auto obj = w.lock();
    if (!obj) return;
    float to = shrinking ? scale : 1;
    main::transitionStash[shrinking ? "p1" : "p2"] =
        transition::to(obj, {.xScale = to, .yScale = to, .time = ms, .onComplete = [w, scale, ms, shrinking] {
                                 pulseLeg(w, scale, ms, !shrinking);
                             }});
}

}  // namespace

void pulse(const engine::ObjPtr& obj, float scale, double ms) { pulseLeg(obj, scale, ms, true); }

void rainType(float width) {
    engine::particles::ParticleType rain;
    rain.image = "images/trias/p16_goutte.png";
    rain.width = width;
    rain.height = 142;
    rain.shape = engine::particles::Shape::Line;
    rain.radius = 1500;
    rain.lifeMs = 1500;
    rain.speed = 0;
    rain.speedVariation = 100;
    rain.spread = 80;  // up to 40 degrees either side
    rain.weight = 2;
    rain.alpha = 0;
    rain.fadeIn = 3;
    rain.fadeOut = 0.75f;
    rain.fadeOutDelayMs = 500;
    rain.scale = 0.5f;
    rain.scaleVariation = 0.7f;
    engine::particles::newType("Rain", rain);
}

}  // namespace game::common::explore
