/*
 * Builds the forest scene back to front, then leaves it to a watcher that runs every frame. The
 * builder reads the lift flag once to choose the set-up: either the briefing with the way back to
 * the valley, or an empty clearing with the way up open. The watcher polls that same flag to fade
 * the children, and the robot's button flag to exchange the arrows. A state object made for the
 * visit carries the pieces from the builder to the watcher, while the calls and cracking branches
 * run on their own stashed timers.
 */
#include "game/jurassique/jur_eat1.hpp"

#include <memory>

#include "engine/device.hpp"
#include "engine/particles.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/fit.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::jurassique::jur_eat1 {

namespace {

namespace sfx = interface::sfx;
namespace robot = interface::robot;
namespace particles = engine::particles;
namespace weather = common::weather;
namespace transition = engine::transition;
using namespace common::explore;
using common::kit::Picture;
using common::kit::place;
using engine::Easing;

// The forest, back to front.
constexpr Picture forest{"p3_fon_eat1", "images/jurassique/p3_fon_eat1.jpg", 2048, 1386, 1024, 693};
// The children share one folder and always take its own pictures; the boy
// runs at 1000/1100 of the clock, the girl at 1000/900.
constexpr const char* childrenFolder = "data/kid_eat2/";
constexpr Skeleton boy{.name = "kid_boy_eat2", .x = 1600, .y = 945, .xScale = 1, .yScale = 1,
                       .animation = "animation", .slot = &main::spine_go3, .pace = 1.1, .folder = childrenFolder,
                       .ownPicturesOnly = true};
// The negative x scale mirrors her; both scales have the size 0.6, which keeps her proportions.
constexpr Skeleton girl{.name = "kid_girl_eat2", .x = 1760, .y = 960, .xScale = -0.6f, .yScale = 0.6f,
                        .animation = "animation", .slot = &main::spine_go2, .pace = 0.9, .folder = childrenFolder,
                        .ownPicturesOnly = true};
constexpr double girlSpeaksAtMs = 5000;
constexpr Picture shadow{"p3_shadow", "images/jurassique/p3_shadow.png", 311, 701, 1900, 950, 0.8f};
constexpr Skeleton brachiosaurus{"brachio_foret", 250, 670, 1.1f, 1.1f, "animation", &main::spine_go};
constexpr Picture trunk{"p3_tronc", "images/jurassique/p3_tronc.png", 562, 292, 281, 1240};

// The up arrow waits, hidden, at 200 below the top offset and rises to 80
// once the lift is under way; the left arrow leads back to the valley.
constexpr Arrow upArrow{.fromX = 1650, .toX = 1650, .y = 200, .mirrored = false, .delayMs = 0, .timeMs = 0,
                        .target = "jurassique.jur_eat2", .entrance = Entrance::Waits, .rotation = -90};
constexpr float upArrowRisesTo = 80;
// Counted from the power icon's touch: the arrow starts to rise at 11 s and is in place at 12 s.
constexpr double upArrowAfterMs = 11000, upArrowRiseMs = 1000;
constexpr Arrow leftArrow{.fromX = 75, .toX = 75, .y = 750, .mirrored = true, .delayMs = 0, .timeMs = 0,
                          .target = "jurassique.jur_explo1", .alpha = 0.7f, .entrance = Entrance::Stands,
                          .leaveAfterMs = 500, .clickWhenLeaving = true};

constexpr const char* briefingLine = "audio/voix_off/jurassique/eat1.mp3";
constexpr int callMinMs = 7000, callMaxMs = 10000, branchMinMs = 6000, branchMaxMs = 10000;

// Insects buzzing round the light, and thorns falling from the treetops in
// bursts: two a second for 1.5 s every 2.5 s, the first at 1 s.
const weather::Type particleTypes[] = {
    {"insect_eat1",
     {.image = "images/jurassique/insect.png", .width = 25, .height = 25, .blend = engine::BlendMode::Add,
      .shape = particles::Shape::Ring, .radius = 200, .lifeMs = 4000, .speed = 200, .spread = 360,
      .wander = particles::Wander::Jump, .wanderEveryMs = 500, .wanderAngle = 180, .faceMotion = true,
      .alpha = 0, .fadeIn = 2, .fadeOut = 1, .fadeOutDelayMs = 3000}},
    {"epines_eat1",
     {.image = "data/brachio_Eat/epines.png", .width = 160, .height = 150, .lifeMs = 5000, .speed = 250,
      .speedVariation = 80, .spread = 50, .weight = 0.2f, .removeOffScreen = false, .scale = 0.15f,
      .scaleVariation = 1, .rotationVariation = 360, .spin = 90}},
};
// Insects come without a visible pause: 10 a second living 4 s keep about 40 in the air. A thorn
// burst gives about 3, and with a life of 5 s over a cycle of 2.5 s about 6 exist at once. Thorns
// start 200 above the top, so their type keeps particles that are off the screen.
constexpr weather::Emitter emitters[] = {
    {.name = "E_insect", .type = "insect_eat1", .x = 1500, .y = 500, .rate = 10, .durationMs = 99999},
    {.name = "E_epines", .type = "epines_eat1", .x = 500, .y = -200, .direction = 180, .rate = 2,
     .durationMs = 1500, .delayMs = 1000},
};

// What the watcher needs after the builder has returned. childrenShown turns false when their fade
// starts, or at once if they were lifted before.
struct Visit {
    engine::GroupPtr children;
    std::shared_ptr<engine::Image> up, left;
    bool childrenShown = true;
};

// Draws one interval and repeats the sound at it for the whole visit: a draw of 8200 means a call
// every 8.2 s, not a new gap each time. The timer keeps only the pointer to the sound's name, so
// pass a string literal.
void every(const char* stashName, int minMs, int maxMs, const char* sound) {
    const double ms = engine::device().random(minMs, maxMs);
    main::timerStash[stashName] = engine::timer::performWithDelay(ms, [sound] { sfx::playSound(sound); }, 0);
}

// Every frame: the children go once the lift has carried them off, the
// particles move on, and the power icon's touch is answered once.
void liftWatch(Visit& v) {
    // The lift flag stays at 1, so childrenShown is what keeps the fade from starting again on
    // each later frame.
    if (dispose_all::perso == 1 && v.childrenShown) {
        v.childrenShown = false;
        transition::to(v.children, {.alpha = 0, .time = 1000, .transition = Easing::OutQuad});
    }
    particles::update();
    // Cleared before the work, so one touch starts the arrows' exchange once.
    if (robot::btnUP == 1) {
        robot::btnUP = 0;
        const float top = common::fit::topOffset();
        common::kit::stashTransition("arrow_left_out", v.left, {.alpha = 0, .time = 500});
        // The builder added the same top offset to the start, so the rise is 120 on every screen:
        // with an offset of 50 it goes from 250 to 130.
        common::kit::stashTransition("arrow_up_in", v.up,
                                     {.y = upArrowRisesTo + top, .alpha = 1, .time = upArrowRiseMs,
                                      .delay = upArrowAfterMs, .transition = Easing::OutBounce});
        // Same delay as the arrow's, so the echo sounds as it begins to move.
        common::kit::stashTimer("newTimer_echo", upArrowAfterMs, [] { sfx::playSound("but_echo1"); });
    }
}

// The boy speaks at once and the girl 5 s later; each speech plays once and the idle loop is
// queued behind it. The mixes blend the change of pose, and are set before the first animation so
// that they apply to it.
void animateChildren(const std::shared_ptr<engine::Skeleton>& b, const std::shared_ptr<engine::Skeleton>& g) {
    b->setMix("animation", "dialogue_sam", 0.1f);
    b->setMix("dialogue_sam", "animation", 0.2f);
    b->setAnimation("dialogue_sam", false);
    b->addAnimation("animation", true, 0);
    g->setMixBothWays("animation", "dialogue", 0.1f);
    // Held weakly, so the waiting timer neither keeps her alive after the scene has gone nor
    // touches a dead skeleton.
    common::kit::stashTimer("newTimer_lili", girlSpeaksAtMs, [w = std::weak_ptr(g)] {
        auto s = w.lock();
        if (!s) return;
        s->setAnimation("dialogue", false);
        s->addAnimation("animation", true, 0);
    });
}

}  // namespace

engine::GroupPtr new_() {
    const bool lifted = dispose_all::perso == 1;
    sfx::ensureMusic("music_explo");
    sfx::playAmbient("J_explo");
    if (!lifted) common::kit::loadAndSay("eat1", briefingLine);
    every("newTimer_brachio", callMinMs, callMaxMs, "brachio1");
    sfx::playSound("branche");
    every("newTimer_branche", branchMinMs, branchMaxMs, "branche");

    // Saved on entry, so the visit counts and the screen is remembered even if the player leaves
    // at once.
    main::pref->set("varscreen", "jurassique.jur_eat1");
    main::pref->set("J_eat1", 1);
    main::pref->save();
    palette_iphone::callpal();

    auto v = common::freshState<Visit>();
    const float top = common::fit::topOffset();
    auto root = std::make_shared<engine::Group>();
    place(root, forest);
    // Both children share a group so that a single fade takes them together.
    v->children = engine::display::newGroup(root);
    v->children->name = names::children;
    auto b = skeleton(v->children, boy);
    auto g = skeleton(v->children, girl);
    animateChildren(b, g);
    place(root, shadow);
    // The table is constant, so the offset goes into a copy.
    Arrow up = upArrow;
    up.y += top;
    v->up = arrow(root, up);
    v->up->name = names::upArrow;
    if (!lifted) robot::robot_eat1();
    // The particles get their group here, between the shadow and the Brachiosaurus, so the thorns
    // fall behind the animal and the trunk.
    weather::start(engine::display::newGroup(root), {particleTypes, emitters}, nullptr);
    skeleton(root, brachiosaurus);
    v->left = arrow(root, leftArrow);
    v->left->name = names::leftArrow;
    place(root, trunk);

    // With childrenShown false the watcher finds nothing to fade, though the lift flag is already
    // 1.
    if (lifted) {
        // The children were lifted earlier in this launch: the way up stands open.
        v->childrenShown = false;
        v->children->alpha = 0;
        v->left->alpha = 0;
        v->up->alpha = 1;
    }
    main::main.set(common::later(v, liftWatch));
    return root;
}

}  // namespace game::jurassique::jur_eat1
