#include "game/trias/trias_marinBrief.hpp"

#include <array>
#include <memory>

#include "engine/audio.hpp"
#include "engine/device.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/fit.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::trias::trias_marinBrief {

namespace {

namespace sfx = game::interface::sfx;
using engine::Easing;

constexpr const char* self = "trias.trias_marinBrief";
constexpr const char* dive = "trias.p_ssmarin";

using common::kit::Picture;
using common::kit::place;
constexpr Picture background{"brief_RadoFond", "images/trias/brief_RadoFond.jpg", 2048, 1536, 1024, 682};
constexpr Picture marker{"brief_cursor", "images/trias/brief_cursor.png", 100, 67, 1024, 345};
constexpr Picture nextButton{"btn_next", "images/trias/btn_next.png", 162, 162, 1024, 850};
constexpr Picture lightPicture{"alarm", "images/trias/alarm.png", 90, 90, 0, 220, 0};  // at each x of lightX
constexpr std::array<float, 3> lightX{915, 1015, 1115};

constexpr const char* title = "L'exploration sous-marine";
constexpr float titleX = 1035, titleY = 108, titleSize = 46;

struct Line {
    const char* text;
    float width;
    float y;  // centre of the line's box
};
constexpr const char* textFont = "Helvetica";
constexpr float textSize = 40, textX = 1024;
constexpr Line step1{"Maintient le vaisseau dans la bonne direction \nen gardant le repère vert dans le rectangle", 800,
                     600};
constexpr Line step2a{"Si le repère sort du carré,", 800, 560};
constexpr Line step2b{"des alarmes rouges s'allument successivement.", 1200, 630};
constexpr Line step3{"Si 3 alarmes s'allument, le signal est perdu !\nIl faut recommencer... ", 800, 600};

// The marker's swing, and its glide out of the rectangle in step 2.
constexpr float swingLeft = 1000, swingRight = 1040, swingMs = 700;
constexpr float glideTo = 600, glideDelay = 1000, glideMs = 2500;
// Step 2, timed from the tap that began it.
constexpr double textsIn = 800, textsInMs = 1000, secondLineIn = 5000, secondLineMs = 500;
constexpr double wooshAt = 1500, alarm1At = 3000, alarm2At = 4000, lightInMs = 800;
constexpr double step2Lock = 6000;
// Step 3.
constexpr double step3OutMs = 200, step3InDelay = 200, step3InMs = 500;
constexpr double step3Lock = 1000;

enum class Step { One, Two, Three, Ready, Gone };

struct Brief {
    engine::GroupPtr content;
    std::shared_ptr<engine::Image> marker, button;
    std::shared_ptr<engine::Text> text1, text3;
    engine::GroupPtr texts2;
    std::shared_ptr<engine::Text> line2b;
    std::array<std::shared_ptr<engine::Image>, 3> lights;
    Step step = Step::One;
    bool armed = false;
};

std::shared_ptr<engine::Text> line(const engine::GroupPtr& g, const Line& l) {
    auto t = engine::display::newText(g, l.text, textX - l.width / 2, 0, textFont, textSize, l.width, 0,
                                      engine::TextAlign::Center);
    t->y = l.y;
    return t;
}

void fade(const engine::ObjPtr& o, float alpha, double ms, double delay = 0) {
    engine::transition::to(o, {.alpha = alpha, .time = ms, .delay = delay, .transition = Easing::OutQuad});
}

void swing(const std::shared_ptr<Brief>& b) {
    std::weak_ptr<Brief> wb = b;
    main::transitionStash["p1"] =
        engine::transition::to(b->marker, {.x = swingLeft, .time = swingMs, .onComplete = [wb] {
                                               auto b = wb.lock();
                                               if (!b || b->step != Step::One) return;
                                               main::transitionStash["p2"] = engine::transition::to(
                                                   b->marker, {.x = swingRight, .time = swingMs, .onComplete = [wb] {
                                                                   if (auto b = wb.lock(); b && b->step == Step::One)
                                                                       swing(b);
                                                               }});
                                           }});
}

void lightUp(const std::shared_ptr<engine::Image>& light) {
    sfx::playSound("alarm", 0);
    fade(light, 1, lightInMs);
}

void beginStep2(const std::shared_ptr<Brief>& b) {
    b->step = Step::Two;
    b->armed = false;
    sfx::playSound("but_blip1", 0);
    engine::transition::to(b->button,
                           {.xScale = 0.9f, .yScale = 0.9f, .alpha = 0.5f, .time = 500, .transition = Easing::OutQuad});
    fade(b->text1, 0, 500);
    engine::transition::cancel(main::transitionStash["p1"]);
    engine::transition::cancel(main::transitionStash["p2"]);

    fade(b->texts2, 1, textsInMs, textsIn);
    main::transitionStash["txt2"] = engine::transition::to(
        b->line2b, {.alpha = 1, .time = secondLineMs, .delay = secondLineIn, .transition = Easing::OutQuad});
    engine::transition::to(b->marker,
                           {.x = glideTo, .time = glideMs, .delay = glideDelay, .transition = Easing::OutQuad});
    common::kit::stashTimer("woosh", wooshAt, [] { sfx::playSound("fastWoosh", 0); });
    std::weak_ptr<Brief> wb = b;
    common::kit::stashTimer("newTimer_al1", alarm1At, [wb] {
        if (auto b = wb.lock()) lightUp(b->lights[0]);
    });
    common::kit::stashTimer("newTimer_al2", alarm2At, [wb] {
        if (auto b = wb.lock()) lightUp(b->lights[1]);
    });
    common::kit::stashTimer("newTimer_bird", step2Lock, [wb] {
        auto b = wb.lock();
        if (!b) return;
        engine::transition::to(b->button,
                               {.xScale = 1, .yScale = 1, .alpha = 1, .time = 500, .transition = Easing::OutQuad});
        b->step = Step::Three;
        b->armed = true;
    });
}

void beginStep3(const std::shared_ptr<Brief>& b) {
    b->armed = false;
    fade(b->texts2, 0, step3OutMs);
    fade(b->text3, 1, step3InMs, step3InDelay);
    lightUp(b->lights[2]);
    std::weak_ptr<Brief> wb = b;
    common::kit::stashTimer("newTimer_go", step3Lock, [wb] {
        if (auto b = wb.lock()) {
            b->step = Step::Ready;
            b->armed = true;
        }
    });
}

void start(const std::shared_ptr<Brief>& b) {
    b->step = Step::Gone;
    b->armed = false;
    sfx::playPal("but_blip1");
    common::kit::leaveSoon(dive);
}

}  // namespace

engine::GroupPtr new_() {
    engine::audio::fadeOut(3, 500);
    engine::audio::fadeOut(4, 500);
    sfx::ensureMusic("music_brief");
    main::pref->set("varscreen", self);
    main::pref->set("T_ssmarin", 1);
    main::pref->save();
    palette_iphone::callpal();

    auto root = std::make_shared<engine::Group>();
    auto b = common::freshState<Brief>();
    b->content = engine::display::newGroup(root);
    auto& g = b->content;
    place(g, background);
    b->marker = place(g, marker);
    b->button = place(g, nextButton);
    auto t = engine::display::newText(g, title, 0, 0, "Lobster", titleSize);
    t->x = titleX;
    t->y = titleY;
    for (size_t i = 0; i < lightX.size(); ++i) {
        b->lights[i] = place(g, common::kit::movedTo(lightPicture, lightX[i], lightPicture.y));
    }
    b->text1 = line(g, step1);
    b->texts2 = engine::display::newGroup(g);
    b->texts2->alpha = 0;
    line(b->texts2, step2a);
    b->line2b = line(b->texts2, step2b);
    b->line2b->alpha = 0;
    b->text3 = line(g, step3);
    b->text3->alpha = 0;
    g->y = common::fit::topOffset();

    // The next button: each step arms it when its lock is over.
    b->button->onTap([w = std::weak_ptr(b)](engine::TapEvent&) {
        auto b = w.lock();
        if (!b || !b->armed) return true;
        switch (b->step) {
            case Step::One: beginStep2(b); break;
            case Step::Three: beginStep3(b); break;
            case Step::Ready: start(b); break;
            default: break;
        }
        return true;
    });
    swing(b);
    b->armed = true;
    return root;
}

}  // namespace game::trias::trias_marinBrief
