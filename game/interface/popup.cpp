/*
 * Shows a medal over the current screen: two sounds, a panel that grows into place, a burst of
 * stars and an unseen zone in front that takes the closing tap. The panel first swallows taps; a
 * stashed timer then gives the blocker and the close zone one shared closing handler. Closing
 * hides the objects and leaves them on the display.
 */
#include "game/interface/popup.hpp"

#include <memory>

#include "engine/display.hpp"
#include "engine/input.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/star_burst.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"

namespace game::interface::popup {

namespace {

using engine::Easing;
namespace display = engine::display;
namespace star_burst = common::star_burst;

// The pop-up's frame; the medal's picture is the caller's.
constexpr common::kit::Picture framePicture{"p7_popup", "images/trias/p7_popup.png", 772, 569, 1038, 688,
                                            0, 0.7f, 0.7f};

// The star burst, from the medal.
constexpr star_burst::Star stars[] = {
    {-150, -120, -180, 2000, 1500},
    {200, 0, 180, 2500, 2000},
    {-100, 200, -180, 3000, 2500},
    {100, 120, -180, 1000, 500},
};

}  // namespace

void openPop(const std::string& text, const std::string& medal) {
    // The hand icon may be absent, hence the test. Closing the pop-up does not show it again.
    if (main::icon_hand) main::icon_hand->isVisible = false;
    sfx::playSound("fastWoosh", 0);
    sfx::playSound("win_medaille", 0);

    // The panel: tap blocker, frame, medal and text.
    auto panel = display::newGroup();
    panel->name = "medalPopup";
    auto blocker = display::newHitZone(panel, 300, 200, 1500, 1000);
    blocker->setFillColor(0, 200, 0, 1);
    blocker->onTouch(common::swallowTouch);
    blocker->onTap(common::swallowTap);

    auto frame = common::kit::place(panel, framePicture);
    auto picture = common::kit::place(panel, {"medaille", medal, 167, 170, 1045, 800, 0, 0.5f, 0.5f});
    auto label = display::newText(panel, text, 746, 480, main::infoFont, 40, 600, 500, engine::TextAlign::Center);
    label->setTextColor(167, 93, 23);
    label->alpha = 0;

    // The frame grows from 0.7 to 1 and the medal from 0.5 to 1.1 in 500 ms; the text, 200 ms late
    // and 300 ms long, ends at the same moment.
    engine::transition::to(frame, {.xScale = 1, .yScale = 1, .alpha = 1, .time = 500, .transition = Easing::OutQuad});
    engine::transition::to(picture,
                           {.xScale = 1.1f, .yScale = 1.1f, .alpha = 1, .time = 500, .transition = Easing::OutExpo});
    engine::transition::to(label, {.alpha = 1, .time = 300, .delay = 200});

    // The star burst, in front of the panel.
    auto burst = display::newGroup();
    burst->alpha = 0;
    engine::transition::to(burst, {.alpha = 1, .time = 200});
    for (const auto& s : stars) {
        auto star = common::kit::place(burst, common::kit::movedTo(star_burst::star, 1040, 780));
        star_burst::fly(star, s);
    }

    // The close zone, in front of everything.
    auto closeZone = display::newHitZone(nullptr, 700, 400, 700, 600);
    closeZone->setFillColor(0, 0, 0, 1);

    // The handler is stored in the zones it refers to, so it holds weak references: strong ones
    // would make the zones keep themselves alive.
    std::weak_ptr<engine::DisplayObject> wFrame = frame, wPicture = picture, wLabel = label;
    std::weak_ptr<engine::Rect> wBlocker = blocker, wClose = closeZone;
    auto close = [=](engine::TapEvent&) {
        sfx::playSound("but_blip1", 0);
        for (auto& w : {wFrame, wPicture, wLabel})
            if (auto o = w.lock()) o->alpha = 0;
        // Both zones lose their handler, whichever was tapped, so the pop-up closes once.
        for (auto& w : {wBlocker, wClose})
            if (auto z = w.lock()) {
                z->tapListener = nullptr;
                z->alpha = 0;
            }
        return true;
    };
    // At 600 ms the 500 ms entrance is over. The close handler then takes the place of the
    // swallowing one on the blocker.
    main::timerStash["vuna"] = engine::timer::performWithDelay(600, [wBlocker, wClose, close] {
        for (auto& w : {wBlocker, wClose})
            if (auto z = w.lock()) z->onTap(close);
    });
}

}  // namespace game::interface::popup
