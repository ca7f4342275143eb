/*
 * Watches for the end of a screen's activity and then brings in the icon that leads away from it.
 * icon places the picture and leaves a test in the shared slot main::chronoTime; when the test
 * holds, complete picks the first or the later timing, growIn animates the icon and arm gives it
 * its tap. The callbacks hold the image weakly, so they do not keep it alive.
 */
#include "game/common/completion_icon.hpp"

#include <cmath>

#include "engine/transition.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/toolbar.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"

namespace game::common::completion {

namespace {

namespace sfx = interface::sfx;
using engine::Easing;

// The listener goes before the departure is scheduled, so a second tap cannot schedule another.
// Without a target the tap still writes the toolbar states but opens nothing.
void arm(const std::shared_ptr<engine::Image>& im, const Icon& row) {
    const char* click = row.click;
    const char* target = row.target;
    im->onTap([w = std::weak_ptr(im), click, target](engine::TapEvent&) {
        if (auto self = w.lock()) self->clearListeners();  // one tap only
        toolbar::writeStates(toolbar::onMap);
        if (click) sfx::playPal(click);
        if (target) kit::leaveSoon(target, "newTimer_carte");
        return true;
    });
}

void growIn(const std::shared_ptr<engine::Image>& im, double delayMs, double ms, float pulseTo) {
    // A start scale of -0.5 must grow to -1; a target of 1 would pass through 0 and flip the
    // picture.
    const float side = std::signbit(im->xScale) ? -1.0f : 1.0f;  // a mirrored icon stays mirrored
    engine::transition::Params grow{
        .xScale = side, .yScale = 1, .alpha = 1, .time = ms, .delay = delayMs, .transition = Easing::OutQuad};
    // The pulse starts from onComplete so that it does not drive the scale while the growth still
    // does.
    if (pulseTo > 0)
        grow.onComplete = [w = std::weak_ptr(im), pulseTo] {
            if (auto i = w.lock()) kit::pulse(i, pulseTo, 400);
        };
    engine::transition::to(im, grow);
}

void complete(const std::shared_ptr<engine::Image>& im, const Icon& row) {
    const bool first = !row.firstOfLaunch || *row.firstOfLaunch == 0;
    if (first) {
        if (row.firstOfLaunch) *row.firstOfLaunch = 1;
        kit::stashTimer(voiceTimer, row.voiceMs, [] { kit::loadAndSay("fin_activite", endOfActivityVoice); });
        if (const char* sound = row.robotSound)
            kit::stashTimer(soundTimer, row.robotSoundMs, [sound] { sfx::playSound(sound); });
        growIn(im, row.growDelayMs, row.growMs, row.pulseTo);
    } else {
        growIn(im, 0, row.laterGrowMs, row.pulseTo);
    }
    arm(im, row);
}

}  // namespace

std::shared_ptr<engine::Image> icon(const engine::GroupPtr& parent, const Icon& row, std::function<bool()> done) {
    auto im = kit::place(parent, row.picture);
    im->alpha = 0;
    // An icon removed before the test holds still empties the slot, but plays no voice and leaves
    // the launch flag as it was.
    main::chronoTime.set([w = std::weak_ptr(im), row, done = std::move(done)] {
        if (!done()) return;
        auto i = w.lock();
        main::chronoTime.clear();  // once a visit; this listener goes with it
        if (i && !i->isRemoved()) complete(i, row);
    });
    return im;
}

}  // namespace game::common::completion
