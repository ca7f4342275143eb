/*
 * Plays the dive briefing as a small state machine driven by one button. A tap runs the step held
 * in `Brief::step`, and that step disarms the button, starts its fades and sounds, and leaves a
 * timer to arm it again. Step 2 moves the marker out of the rectangle and lights two alarms, step
 * 3 lights the last, and the tap after that leaves for the dive. The delays are tuned to one
 * another, so changing one usually means checking the locks.
 */
#include "game/trias/trias_marinBrief.hpp"

#include <array>
#include <memory>

#include "engine/transition.hpp"
#include "game/common/briefing.hpp"
#include "game/common/fit.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/interface/sfx.hpp"

namespace game::trias::trias_marinBrief {

namespace {

namespace sfx = game::interface::sfx;
namespace kit = common::kit;
using engine::Easing;
using kit::Caption;
using kit::Picture;
using kit::place;

constexpr const char* self = "trias.trias_marinBrief";
constexpr const char* dive = "trias.p_ssmarin";

constexpr Picture background{"brief_RadoFond", "images/trias/brief_RadoFond.jpg", 2048, 1536, 1024, 682};
constexpr Picture marker{"brief_cursor", "images/trias/brief_cursor.png", 100, 67, 1024, 345};
constexpr Picture nextButton{"btn_next", "images/trias/btn_next.png", 162, 162, 1024, 850};
// The last value is the alpha: the lights are placed at 0 and wait for `lightUp`.
constexpr Picture lightPicture{"alarm", "images/trias/alarm.png", 90, 90, 0, 220, 0};  // at each x of lightX
constexpr std::array<float, 3> lightX{915, 1015, 1115};

// The title, and each step's lines wrapped in a box centred on x 1024.
constexpr Caption title{"L'exploration sous-marine", "Lobster", 46, 1035, 108};
constexpr Caption line(const char* text, float width, float y) { return {text, "Helvetica", 40, 1024, y, {.width = width}}; }
constexpr Caption step1 =
    line("Maintient le vaisseau dans la bonne direction \nen gardant le repère vert dans le rectangle", 800, 600);
// Two separate texts, because the second line appears about four seconds after the first.
constexpr Caption step2a = line("Si le repère sort du carré,", 800, 560);
constexpr Caption step2b = line("des alarmes rouges s'allument successivement.", 1200, 630);
constexpr Caption step3 = line("Si 3 alarmes s'allument, le signal est perdu !\nIl faut recommencer... ", 800, 600);

// The marker's swing, and its glide out of the rectangle in step 2.
constexpr float swingLeft = 1000, swingRight = 1040, swingMs = 700;
// The glide runs from 1000 to 3500 ms, so the first alarm at 3000 comes while the marker is still
// moving out.
constexpr float glideTo = 600, glideDelay = 1000, glideMs = 2500;
// Step 2, timed from the tap that began it.
constexpr double textsIn = 800, textsInMs = 1000, secondLineIn = 5000, secondLineMs = 500;
constexpr double wooshAt = 1500, alarm1At = 3000, alarm2At = 4000, lightInMs = 800;
// Longer than the last effect of the step: the second line starts at 5000 ms and is in by 5500.
constexpr double step2Lock = 6000;
// Step 3.
constexpr double step3OutMs = 200, step3InDelay = 200, step3InMs = 500;
// Outlasts the text, in after 700 ms, and the light, in after 800 ms.
constexpr double step3Lock = 1000;

// The value says what the next tap will do: `Three` means that step 2 is over and a tap begins
// step 3. `Two` and `Gone` have no tap action.
enum class Step { One, Two, Three, Ready, Gone };

struct Brief {
    std::shared_ptr<engine::Image> marker, button;
    engine::ObjPtr text1, text3, line2b;
    engine::GroupPtr texts2;
    std::array<std::shared_ptr<engine::Image>, 3> lights;
    Step step = Step::One;
    // False while a step is playing, which makes further taps do nothing.
    bool armed = false;
};

void lightUp(const std::shared_ptr<engine::Image>& light) {
    sfx::playSound("alarm", 0);
    kit::fadeTo(light, 1, lightInMs);
}

// The steps disarm the button before anything else, so a quick double tap cannot run one twice.
void beginStep2(Brief& b) {
    b.step = Step::Two;
    b.armed = false;
    sfx::playSound("but_blip1", 0);
    engine::transition::to(b.button,
                           {.xScale = 0.9f, .yScale = 0.9f, .alpha = 0.5f, .time = 500, .transition = Easing::OutQuad});
    kit::fadeTo(b.text1, 0, 500);
    // Both legs of the swing have to go, or they would keep pulling the marker's x against the
    // glide below.
    engine::transition::cancel(main::transitionStash["p1"]);  // the swing ends
    engine::transition::cancel(main::transitionStash["p2"]);

    // The group fades in as a whole, but the second line keeps its own alpha of 0 inside it and so
    // stays unseen until its transition at 5000 ms.
    kit::fadeTo(b.texts2, 1, textsInMs, textsIn);
    kit::stashTransition("txt2", b.line2b,
                         {.alpha = 1, .time = secondLineMs, .delay = secondLineIn, .transition = Easing::OutQuad});
    engine::transition::to(b.marker,
                           {.x = glideTo, .time = glideMs, .delay = glideDelay, .transition = Easing::OutQuad});
    kit::stashTimer("woosh", wooshAt, [] { sfx::playSound("fastWoosh", 0); });
    // The timers outlive this call, so they are given the shared state and not the reference `b`.
    auto s = common::currentState<Brief>();
    kit::stashTimer("newTimer_al1", alarm1At, common::later(s, [](Brief& b) { lightUp(b.lights[0]); }));
    kit::stashTimer("newTimer_al2", alarm2At, common::later(s, [](Brief& b) { lightUp(b.lights[1]); }));
    kit::stashTimer("newTimer_bird", step2Lock, common::later(s, [](Brief& b) {
                        engine::transition::to(b.button, {.xScale = 1, .yScale = 1, .alpha = 1, .time = 500,
                                                          .transition = Easing::OutQuad});
                        b.step = Step::Three;
                        b.armed = true;
                    }));
}

// `step` stays at `Three` until the timer fires; during that second `armed` alone holds back the
// taps.
void beginStep3(Brief& b) {
    b.armed = false;
    kit::fadeTo(b.texts2, 0, step3OutMs);
    kit::fadeTo(b.text3, 1, step3InMs, step3InDelay);
    lightUp(b.lights[2]);
    kit::stashTimer("newTimer_go", step3Lock, common::later(common::currentState<Brief>(), [](Brief& b) {
                        b.step = Step::Ready;
                        b.armed = true;
                    }));
}

// Leaves the button disarmed and in a step without an action, so the departure is asked for once.
void start(Brief& b) {
    b.step = Step::Gone;
    b.armed = false;
    sfx::playPal("but_blip1");
    kit::leaveSoon(dive);
}

}  // namespace

engine::GroupPtr new_() {
    common::briefing::arrive(self, "T_ssmarin");

    auto root = std::make_shared<engine::Group>();
    auto b = common::freshState<Brief>();
    auto g = engine::display::newGroup(root);
    place(g, background);
    b->marker = place(g, marker);
    b->button = place(g, nextButton);
    kit::write(g, title);
    for (size_t i = 0; i < lightX.size(); ++i) b->lights[i] = place(g, kit::movedTo(lightPicture, lightX[i], lightPicture.y));
    b->text1 = kit::write(g, step1);
    b->texts2 = engine::display::newGroup(g);
    b->texts2->alpha = 0;
    kit::write(b->texts2, step2a);
    b->line2b = kit::write(b->texts2, step2b);
    b->line2b->alpha = 0;
    b->text3 = kit::write(g, step3);
    b->text3->alpha = 0;
    // Moves the whole briefing by the display's top offset, which keeps marker, rectangle and
    // lights aligned.
    g->y = common::fit::topOffset();

    // The next button: each step arms it when its lock is over.
    b->button->onTap(common::tapOn(b, [](Brief& b) {
        if (!b.armed) return;
        switch (b.step) {
            case Step::One: beginStep2(b); break;
            case Step::Three: beginStep3(b); break;
            case Step::Ready: start(b); break;
            default: break;
        }
    }));
    // The marker starts at 1024, so the first leg covers 24 units and the later ones 40, in the
    // same 700 ms.
    kit::pingPong(b->marker, {.x = swingLeft, .time = swingMs}, {.x = swingRight, .time = swingMs});
    // Step 1 has no lock: the button works as soon as the screen is built.
    b->armed = true;
    return root;
}

}  // namespace game::trias::trias_marinBrief
