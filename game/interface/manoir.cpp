/*
 * Builds the manor and runs its one-way sequence from hidden spot to folding screen to machine
 * icon. new_() draws back to front into one root group and picks the entry point from
 * dispose_all::wallMem: at 0 the wall stands, hint() sets up the help and a tap on the hidden zone
 * runs openWall(); otherwise foldingStep() starts straight away. openWall() hands over to
 * foldingStep() by a timer, and the tap on the folding screen leads to machineStands(), whose zone
 * leaves for the time machine. A shared Manor carries the pictures from one callback to the next.
 */
#include "game/interface/manoir.hpp"

#include <memory>
#include <string>

#include "engine/audio.hpp"
#include "engine/particles.hpp"
#include "engine/scene.hpp"
#include "game/common/fit.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/common/weather.hpp"

namespace game::interface::manoir {

std::weak_ptr<engine::Image> accueil;

namespace {

using common::kit::Picture;
using engine::Easing;
namespace display = engine::display;
namespace particles = engine::particles;
namespace kit = common::kit;

// The manor's pictures, back to front (the dust, the wall and the hint come between).
constexpr Picture background{"manoir_fond", "images/manoir/manoir_fond.jpg", 2048, 1536, 1024, 768};
constexpr Picture floorHalo{"halo_sol", "images/manoir/halo_sol.png", 1071, 298, 1300, 1090};
constexpr Picture foldingScreen{"paravent", "images/manoir/paravent.png", 788, 788, 1420, 760};
constexpr Picture stove{"poele", "images/manoir/poele.png", 550, 1536, 1773, 768};
constexpr Picture wallRight{"mur_right", "images/manoir/mur_right.png", 1189, 1536, 1454, 768};
constexpr Picture wallLeft{"mur_left", "images/manoir/mur_left.png", 1159, 1536, 567, 768};
// The hint's two pictures keep their distance from the visible bottom edge: y minus the top offset.
constexpr Picture hintIcon{"icone_manoir", "images/interface/icone_manoir.png", 115, 129, 1900, 1400, 0};
constexpr Picture hintPicture{"manoir_aide", "images/interface/manoir_aide.png", 401, 243, 1750, 1200, 0};
constexpr kit::Zone hiddenZone{420, 580, 320, 150};
constexpr Picture homeButton{"p1_accueil", "palette/p1_accueil.png", 150, 149, 103, 1463, 0.8f};
constexpr float kidsX = 800, kidsY = 955;
constexpr Picture machineIcon{"icon_gomachine", "images/manoir/icon_gomachine.png", 115, 108, 1400, 810, 0,
                              0.2f, 0.2f};
constexpr kit::Zone machineZone{1300, 700, 200, 200};

// The hint.
constexpr double hintAfterMs = 10000;
constexpr float hintJump = 200;
constexpr double hintShowMs = 1000, aideInMs = 500, aideOutMs = 1000, aideHoldMs = 4000;

// The wall opening, from the tap.
constexpr float leftSlide = -1100, rightSlide = 1200;
constexpr double wallSlideMs = 4000;
constexpr float shakeBy = 4;
constexpr double shakeHalfMs = 20;
constexpr int shakeTimes = 59;
constexpr double sesameLineAt = 500, labLineAt = 4000, foldingAt = 5000;

// The folding step, from its start, then from the tap on the folding screen.
constexpr double foldingArmAt = 10;
constexpr double foldMs = 2500, slideDelay = 500, slideMs = 3000, haloOutMs = 800;
constexpr float foldTo = 0.2f, foldSlide = 400;
// The fade ends at 2500 + 100 = 2600 ms, 100 ms before the last line starts, so the line does not
// begin inside the fade. Keep that gap when changing any of the three.
constexpr double voiceOutAt = 2500, voiceOutMs = 100, lastLineAt = 2700, machineAt = 10500;
constexpr double iconGrowDelay = 500, iconGrowMs = 500, iconSoundAt = 600;

std::string line(const std::string& field) { return "audio/voix_off/manoir/" + field + ".mp3"; }

// The manor's dust drifts from the build on.
const common::weather::Type dustType[] = {
    {"manoir_dust",
     {.image = "images/manoir/manoir_dust.png", .width = 25, .height = 25, .shape = particles::Shape::Disc,
      .radius = 1500, .lifeMs = 10000, .speed = 20, .wander = particles::Wander::Ease, .wanderEveryMs = 500,
      .wanderAngle = 100,  // within 50 degrees either side
      .wanderEase = 0.125f, .faceMotion = true, .removeOffScreen = true, .alpha = 0, .fadeIn = 0.5f,
      .fadeOut = 0.15f, .fadeOutDelayMs = 5000, .scale = 0.5f, .scaleVariation = 0.5f}},
};
constexpr common::weather::Emitter dustEmitter[] = {
    {.name = "manoir_dust", .type = "manoir_dust", .x = 1800, .y = 700, .rate = 25, .durationMs = 99999,
     .alpha = 0.5f},
};

// The dust that rises as the wall opens, on the stage in front of the manor.
const common::weather::Type burstType[] = {
    {"mdust",
     {.image = "images/manoir/mdust.png", .width = 409, .height = 531, .shape = particles::Shape::Line,
      .radius = 1500, .lifeMs = 10000, .speed = 150, .speedVariation = 200, .faceMotion = true,
      .removeOffScreen = false, .alpha = 0, .fadeIn = 0.8f, .fadeOut = 0.2f, .fadeOutDelayMs = 1000, .scale = 1,
      .scaleVariation = 0.7f}},
};
constexpr common::weather::Emitter burstEmitter[] = {
    {.name = "mdust", .type = "mdust", .x = 1250, .y = 1500, .loops = false, .rate = 15, .durationMs = 1000},
};

// The whole manor shakes: 4 units left in 20 ms, back in 20 ms, 59 times
// over. Every half is set on the clock from the start, so the shake keeps
// its length whatever the frame rate and ends where it began.
void shake(const engine::GroupPtr& root) {
    const float home = root->x;
    // Even steps go out, odd steps come back. With 59 shakes i runs from 0 to 117; the last step
    // is odd, starts at 2340 ms and is home at 2360 ms, well before the 4000 ms slide ends.
    for (int i = 0; i < 2 * shakeTimes; ++i) {
        const bool out = i % 2 == 0;
        kit::stashTransition(out ? "p1" : "p2", root,
                             {.x = out ? home - shakeBy : home, .time = shakeHalfMs, .delay = shakeHalfMs * i});
    }
}

// The machine icon and the zone that opens the time machine.
void machineStands(const engine::GroupPtr& root) {
    auto icon = kit::place(root, machineIcon);
    engine::transition::to(icon, {.xScale = 1, .yScale = 1, .alpha = 1, .time = iconGrowMs, .delay = iconGrowDelay,
                                  .transition = Easing::OutQuad});
    sfx::playSound("but_echo3", iconSoundAt);
    kit::onTapDo(kit::zone(root, machineZone, "machineZone"), [] { common::kit::leaveNow("interface.p_machine"); });
}

// The manor on show.
struct Manor : std::enable_shared_from_this<Manor> {
    engine::GroupPtr root;
    std::shared_ptr<engine::Image> screen, halo;
    // The hidden wall, while it stands.
    std::shared_ptr<engine::Image> left, right, icon, aide;
    std::shared_ptr<engine::Rect> zone;
};

// The folding screen waits for one tap, folds away, and the machine icon follows.
void foldingStep(const std::shared_ptr<Manor>& manor) {
    kit::stashTimer("newTimer_paravent", foldingArmAt, common::later(manor, [](Manor& m) {
        // Callbacks receive a plain Manor&; shared_from_this() gives back the shared pointer that
        // tapOn() and later() are called with. It works only while a shared_ptr owns the Manor, so
        // never build one on the stack.
        m.screen->onTap(common::tapOn(m.shared_from_this(), [](Manor& m) {
            // Disarmed first, so a second tap cannot start the sequence and its timers again.
            m.screen->onTap(nullptr);
            sfx::playSound("paravent", 0);
            engine::transition::to(m.screen, {.xScale = foldTo, .time = foldMs, .transition = Easing::OutQuad});
            // Overlaps the fold: the screen narrows from 0 to 2500 ms and moves 400 units right
            // from 500 to 3500 ms. The two transitions set different properties, xScale and x, so
            // neither undoes the other.
            engine::transition::to(m.screen, {.x = foldSlide, .time = slideMs, .delay = slideDelay,
                                              .transition = Easing::OutQuad, .delta = true});
            engine::transition::to(m.halo, {.alpha = 0, .time = haloOutMs, .transition = Easing::OutQuad});
            kit::stashTimer("newTimervp", voiceOutAt, [] { engine::audio::fadeOut(5, voiceOutMs); });
            kit::stashTimer("newTimer_voi2", lastLineAt, [] { kit::sayLine("manoir_lab_2", line("manoir_lab_2")); });
            kit::stashTimer("newTimer_machine", machineAt, common::later(m.shared_from_this(), [](Manor& m) {
                                machineStands(m.root);
                            }));
        }));
    }));
}

// Ten seconds on, the hint icon bounces in; each tap on it shows the hint for a while.
void hint(const std::shared_ptr<Manor>& manor) {
    kit::stashTimer("goHelp", hintAfterMs, common::later(manor, [](Manor& m) {
        sfx::playSound("but_echo4", 0);
        float home = m.icon->x;
        m.icon->x = home - hintJump;
        kit::stashTransition("help", m.icon,
                             {.x = home, .alpha = 1, .time = hintShowMs, .transition = Easing::OutBounce});
        m.icon->onTap(common::tapOn(m.shared_from_this(), [](Manor& m) {
            sfx::playSound("but_blip1", 0);
            // Drops the fades of an earlier tap. Without this, a second tap 3 s after the first
            // would see the old hide start only 1 s into the new showing. Each tap now gives a
            // full run: in by 500 ms, out from 4000 to 5000 ms.
            engine::transition::cancel(m.aide);
            kit::stashTransition("showAide", m.aide, {.alpha = 1, .time = aideInMs, .transition = Easing::OutQuad});
            kit::stashTransition("hideAide", m.aide, {.alpha = 0, .time = aideOutMs, .delay = aideHoldMs,
                                                       .transition = Easing::OutQuad});
        }));
    }));
}

void openWall(Manor& w) {
    // Recorded before any animation, so leaving in the middle of the opening still counts: a later
    // new_() that finds a value other than 0 builds no wall.
    dispose_all::wallMem = 1;
    // The name must match the one used in hint(). When the spot is found within ten seconds, this
    // keeps the hint's icon and sound from arriving after the wall has opened.
    if (auto it = main::timerStash.find("goHelp"); it != main::timerStash.end())
        engine::timer::cancel(it->second);
    // Hidden through isVisible and not alpha, since a hint fade may still be changing alpha.
    w.icon->isVisible = false;
    w.aide->isVisible = false;
    w.zone->alpha = 0;
    sfx::playSound("openwall", 0);
    engine::audio::fadeOut(5, 150);
    // The slides are added to each half's own x. The left goes from 567 to -533, so its right edge
    // stops at 46.5 and a narrow strip stays in view; the right goes from 1454 to 2654, and its
    // left edge stops at 2059.5, past the 2048-unit background.
    for (auto [half, by] : {std::pair{w.left, leftSlide}, std::pair{w.right, rightSlide}})
        engine::transition::to(half, {.x = by, .time = wallSlideMs, .transition = Easing::OutQuad, .delta = true});
    shake(w.root);
    sfx::ensureMusic("manoir_labo");
    common::weather::start(nullptr, {burstType, burstEmitter});
    kit::stashTimer("newTimer_sesam", sesameLineAt, [] { kit::sayLine("manoir_couloir_1", line("manoir_couloir_1")); });
    kit::stashTimer("newTimer_voice2", labLineAt, [] { kit::loadAndSay("manoir_lab_1", line("manoir_lab_1")); });
    kit::stashTimer("open", foldingAt, common::later(w.shared_from_this(), [](Manor& m) {
                        foldingStep(m.shared_from_this());
                    }));
}

}  // namespace

engine::GroupPtr new_() {
    auto& pref = *main::pref;
    pref.set("varscreen", "interface.manoir");
    pref.save();

    // Read once for the whole build. When the wall is down, left, right, icon, aide and zone stay
    // null, so hint() and openWall() may run only in the branch where it stands.
    const bool wallStands = dispose_all::wallMem == 0;
    if (wallStands) kit::loadAndSay("manoir_couloir_0", line("manoir_couloir_0"), 500);
    sfx::ensureMusic("manoir_couloir");

    auto manor = common::freshState<Manor>();
    auto& root = manor->root = std::make_shared<engine::Group>();
    root->name = "manoir";
    kit::place(root, background);
    manor->halo = kit::place(root, floorHalo);
    manor->screen = kit::place(root, foldingScreen);
    // The fold shrinks xScale about this point, so the right edge stays put while the left closes
    // towards it; about the centre both edges would move in.
    manor->screen->setReferencePoint(engine::RefPoint::CenterRight);
    // The group is made here to fix the dust's depth: in front of the folding screen, behind the
    // stove and the wall.
    common::weather::start(display::newGroup(root), {dustType, dustEmitter});
    kit::place(root, stove);
    if (wallStands) {
        manor->right = kit::place(root, wallRight);
        manor->left = kit::place(root, wallLeft);
        manor->icon = kit::place(root, hintIcon);
        manor->aide = kit::place(root, hintPicture);
        manor->icon->y -= common::fit::topOffset();
        manor->aide->y -= common::fit::topOffset();
        manor->zone = kit::zone(root, hiddenZone, "hiddenZone");
    }
    auto home = kit::place(root, homeButton);
    accueil = home;
    kit::onTapDo(home, [] { common::kit::leaveNow("interface.p_menu"); });
    kit::standingSkeleton(root, "kid_manoir", kidsX, kidsY, main::spine_go);

    if (wallStands) {
        hint(manor);
        manor->zone->onTap(common::tapOn(manor, openWall));
    } else {
        foldingStep(manor);
    }
    return root;
}

}  // namespace game::interface::manoir
