#include "game/common/explore_scene.hpp"

#include <string>

#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/screen_kit.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"

namespace game::common::explore {

namespace sfx = interface::sfx;

constexpr kit::Picture arrowPicture{"bouton_LR", "palette/bouton_LR.png", 145, 145};
namespace transition = engine::transition;
using engine::Easing;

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

void rest(const engine::ObjPtr& zone, double ms, const char* timerName) {
    zone->hitTestable = false;
    main::timerStash[timerName] = engine::timer::performWithDelay(ms, [w = std::weak_ptr(zone)] {
        if (auto z = w.lock()) z->hitTestable = true;
    });
}

std::shared_ptr<engine::Image> arrow(const engine::GroupPtr& parent, const Arrow& a) {
    auto im = kit::place(parent, kit::movedTo(arrowPicture, a.fromX, a.y));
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

}  // namespace game::common::explore
