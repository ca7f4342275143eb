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
    if (s.folder) opts.folder = s.folder;
    opts.smallSetBelow = s.ownPicturesOnly ? 0 : dispose_all::spineRes;
    auto sk = engine::newSkeleton(parent, s.name, opts);
    sk->name = s.name;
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

void slideIn(const std::shared_ptr<engine::Image>& arrow, const Arrow& a, const char* stashName) {
    if (!arrow) return;
    arrow->x = a.fromX;
    arrow->alpha = 0;
    engine::transition::Params slide{
        .x = a.toX, .alpha = a.alpha, .time = a.timeMs, .delay = a.delayMs, .transition = Easing::OutBounce};
    if (stashName)
        kit::stashTransition(stashName, arrow, slide);
    else
        transition::to(arrow, slide);
}

std::shared_ptr<engine::Image> arrow(const engine::GroupPtr& parent, const Arrow& a) {
    const bool stands = a.entrance == Entrance::Stands;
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

}  // namespace game::common::explore
