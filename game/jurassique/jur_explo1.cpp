#include "game/jurassique/jur_explo1.hpp"

#include <algorithm>
#include <memory>

#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/particles.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/fit.hpp"
#include "game/common/pterosaur_sheet.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot_figure.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::jurassique::jur_explo1 {

namespace {

namespace sfx = interface::sfx;
namespace figure = interface::robot::figure;
namespace particles = engine::particles;
namespace weather = common::weather;
namespace transition = engine::transition;
namespace discovery = common::discovery;
using namespace common::explore;
using common::kit::Picture;
using common::kit::place;
using common::kit::Zone;
using engine::Easing;

// The scene, back to front, in the group the drag moves: the valley, and the
// picture above it with the Brachiosaurus' head, out of view at entry.
constexpr Picture valleyPicture{"p2_fond_explo1", "images/jurassique/p2_fond_explo1.jpg", 2048, 1536, 1024, 768};
constexpr Picture headPicture{"p1_tophead", "images/jurassique/p1_tophead.jpg", 2048, 1536, 1024, -768};
constexpr Skeleton brachiosaurus{"brachio_std", 790, 685, 1, 1, "animation", &main::spine_go};
constexpr Picture spur{"p2_eperon", "images/jurassique/p2_eperon.png", 1311, 386, 1392, 1195};
constexpr Picture shadows[] = {
    {"shadow_kid", "images/jurassique/shadow_kid.png", 232, 104, 1500, 1150, 0.5f},
    {"shadow_kid", "images/jurassique/shadow_kid.png", 232, 104, 1650, 1160, 0.7f},
};
// The children, seen from behind, always with the pictures of their own folder.
constexpr Skeleton boy{.name = "kid_boy_back34", .x = 1500, .y = 1150, .xScale = -0.5f, .yScale = 0.5f,
                       .animation = "animation2", .slot = &main::spine_go3, .ownPicturesOnly = true};
constexpr Skeleton girl{.name = "kid_girl_back34", .x = 1650, .y = 1160, .xScale = 0.6f, .yScale = 0.6f,
                        .animation = "animation2", .slot = &main::spine_go4, .ownPicturesOnly = true};
// The hand that shows the drag; its y counts from the screen's top offset.
constexpr Picture hand{"icon_hand", "images/interface/icon_hand.png", 153, 153, 400, 100, 0.8f, 1, 1, 20};
constexpr float handDownY = 250, handUpY = 80;
constexpr double handAfterMs = 1000, handDownMs = 1000, handUpMs = 600;
constexpr int handStrokes = 2;

// The moon, in the top picture: its zone, and the fact it tells.
constexpr Zone moonZone{700, -790, 250, 300};
constexpr const char* moonText = "A l'époque du Jurassique, la lune était plus proche de la terre !";
constexpr float moonTextX = 850, moonTextY = -700, moonTextWidth = 430, moonTextHeight = 400, moonTextSize = 33;

// The screen's own robot, mirrored at half size in the upper left, its bubble to its right.
constexpr figure::Point robotCentre{150, 290};
constexpr figure::BubbleLayout robotBubble{.mirrored = true, .box = {1409, 140, 264, 200, 33}, .point = {430, 390}};
constexpr const char* robotText = "Glisse l'écran vers le bas pour découvrir la tête du Brachiosaure !";

constexpr Arrow toForest{.fromX = 1900, .toX = 1980, .y = 750, .mirrored = false, .delayMs = 0, .timeMs = 1000,
                         .target = "jurassique.jur_eat1", .alpha = 0.9f, .leaveAfterMs = 500};

// The drag: the scene comes down from 0 to 1500 plus the top offset; the head
// is in view from 1200 on.
constexpr float lowest = 1500, revealAbove = 1200;

constexpr const char* greeting = "audio/voix_off/jurassique/j_explo1.mp3";
constexpr int callEveryMinMs = 7000, callEveryMaxMs = 10000;

// The records of the reveal: silent, and without the medal test.
constexpr discovery::Dinosaur brachioRecord{
    "J_brachio", "Brachiosaurus",
    {.x = 1000, .y = -1300, .centred = true, .fadesIn = true, .alpha = 0.8f, .fadeInMs = 1000, .dy = -100,
     .moveMs = 4000, .fadeOutAfterMs = 1500, .fadeOutMs = 3000, .fadeOutEases = true},
    nullptr, false};
constexpr discovery::Dinosaur pteroRecord{
    "J_ptero", "Pterodactylus",
    {.x = 200, .y = -1200, .centred = true, .delayMs = 4000, .fadesIn = true, .alpha = 1, .fadeInMs = 1500,
     .dx = 200, .moveMs = 7000, .fadeOutAfterMs = 2500, .fadeOutMs = 3000, .fadeOutEases = true},
    nullptr, false};

// The flock from the left edge of the top picture (24 birds, once, from 1000
// ms after the flight starts), and the dust rising from the valley floor.
const weather::Type particleTypes[] = {
    {"pterod",
     {.image = {}, .width = 241, .height = 244, .sheet = common::pterosaurs::sheet(), .sequence = common::pterosaurs::flight, .shape = particles::Shape::Line,
      .radius = 300, .lifeMs = 10500, .speed = 200, .speedVariation = 250, .removeOffScreen = false, .alpha = 0,
      .fadeIn = 2, .scale = 0.7f, .scaleVariation = 0.5f}},
    {"dust_explo1",
     {.image = "images/jurassique/dust.png", .width = 350, .height = 280, .blend = engine::BlendMode::Screen,
      .shape = particles::Shape::Line, .radius = 550, .lifeMs = 15000, .speed = 20, .speedVariation = 30,
      .spread = 30, .removeOffScreen = false, .alpha = 0, .fadeIn = 0.12f, .fadeOut = 0.12f,
      .fadeOutDelayMs = 6000, .scale = 1, .scaleVariation = 0.6f, .rotationVariation = 360, .spin = 6}},
};
constexpr weather::Emitter emitters[] = {
    {.name = names::pterodactyls, .type = "pterod", .x = 0, .y = -768, .direction = 90, .loops = false, .rate = 4,
     .durationMs = 6000, .delayMs = 1000, .held = true},
    {.name = "E_dust", .type = "dust_explo1", .x = 900, .y = 1500, .rate = 2, .durationMs = 99999},
};

struct Visit {
    engine::GroupPtr scene, labels;
    std::shared_ptr<engine::Image> hand;
    std::shared_ptr<engine::Text> moonFact;
    engine::TransitionHandle moonFade;
    particles::Emitter flock;
    float offsetAtStart = 0;  // the scene's offset when the drag began
    bool handGone = false;
    bool flown = false;  // the reveal of this visit has come
};

void fadeMoonFact(Visit& v, float to) {
    transition::cancel(v.moonFade);
    v.moonFade = transition::to(v.moonFact, {.alpha = to, .time = 500, .transition = Easing::OutQuad});
}

// The first reveal of the visit: the Brachiosaurus recorded if it was not
// met, with the library hint, and the flight of the pterodactyls.
void reveal(Visit& v) {
    v.flown = true;
    if (discovery::recordDinosaur(v.labels, brachioRecord)) discovery::toolbarHint(discovery::libraryHint);
    v.flock.start();
    sfx::playSoundFade("ptero_flight", 5, 500, 1000);
    discovery::recordDinosaur(v.labels, pteroRecord);
}

bool drag(Visit& v, const engine::TouchEvent& e) {
    if (e.phase == engine::Phase::Began) {
        fadeMoonFact(v, 0);
        v.offsetAtStart = v.scene->y;
        return true;
    }
    if (e.phase != engine::Phase::Moved) return true;
    if (!v.handGone) {
        v.handGone = true;
        transition::to(v.hand, {.alpha = 0, .time = 500, .transition = Easing::OutQuad});
    }
    const float low = lowest + common::fit::topOffset();
    v.scene->y = std::clamp(v.offsetAtStart + (e.y - e.yStart), 0.0f, low);
    // The first move past the bound: one fast move can jump any narrower range.
    if (v.scene->y > revealAbove && !v.flown) reveal(v);
    return true;
}

void strokeHand(const std::shared_ptr<engine::Image>& h, float top) {
    double at = handAfterMs;
    for (int i = 0; i < handStrokes; ++i) {
        const std::string n = std::to_string(i);
        common::kit::stashTransition("hand_down" + n, h, {.y = handDownY + top, .time = handDownMs, .delay = at});
        at += handDownMs;
        common::kit::stashTransition("hand_up" + n, h, {.y = handUpY + top, .time = handUpMs, .delay = at});
        at += handUpMs;
    }
}

// The robot of the screen: it rides on the scene and opens its bubble at a
// tap, so that a drag begun on it still moves the scene.
void robotOf(const engine::GroupPtr& scene) {
    auto f = figure::newFigure(scene);
    figure::placeRobot(*f, robotCentre, -0.5f, 0.5f);
    figure::addBubble(*f, robotBubble, robotText);
    figure::startIdleLoop(*f);
    figure::armTapGate(f, figure::Click::OnShow);
}

void build(const std::shared_ptr<Visit>& v) {
    const float top = common::fit::topOffset();
    auto scene = engine::display::newGroup();
    scene->name = names::scene;
    v->scene = scene;
    place(scene, valleyPicture);
    place(scene, headPicture);
    skeleton(scene, brachiosaurus);
    auto particleLayer = engine::display::newGroup(scene);
    place(scene, spur);
    for (const auto& s : shadows) place(scene, s);
    skeleton(scene, boy);
    skeleton(scene, girl);
    v->hand = place(scene, common::kit::movedTo(hand, hand.x, hand.y + top));
    v->moonFact = engine::display::newText(scene, moonText, moonTextX - moonTextWidth / 2,
                                           moonTextY - moonTextHeight / 2, figure::systemFont, moonTextSize,
                                           moonTextWidth, moonTextHeight);
    v->moonFact->name = names::moonFact;
    v->moonFact->setTextColor(255, 255, 255);
    v->moonFact->alpha = 0;
    v->labels = engine::display::newGroup(scene);
    auto moon = common::kit::zone(scene, moonZone, names::moonZone);
    robotOf(scene);
    arrow(scene, toForest);

    auto built = weather::start(particleLayer, {particleTypes, emitters});
    v->flock = built.front();
    strokeHand(v->hand, top);

    moon->onTap(common::tapOn(v, [](Visit& v) {
        sfx::playSound("but_blip1");
        fadeMoonFact(v, 1);
    }));
    v->moonFact->onTap(common::tapOn(v, [](Visit& v) { fadeMoonFact(v, 0); }));
    scene->onTouch([w = std::weak_ptr(v)](engine::TouchEvent& e) {
        auto v = w.lock();
        return v ? drag(*v, e) : true;
    });
}

}  // namespace

engine::GroupPtr new_() {
    dispose_all::perso = 0;
    sfx::ensureMusic("music_explo");
    sfx::playAmbient("J_explo");
    common::kit::loadAndSay("j_explo1", greeting);
    const double every = engine::device().random(callEveryMinMs, callEveryMaxMs);
    main::timerStash["newTimer_brachio"] =
        engine::timer::performWithDelay(every, [] { sfx::playSound("brachio1"); }, 0);

    engine::Box::open("biblio");
    main::pref->set("varscreen", "jurassique.jur_explo1");
    main::pref->set("J_explo1", 1);
    main::pref->save();
    palette_iphone::callpal();

    // The whole scene lies in its own group on the display, under the toolbar;
    // the root group stays empty.
    build(common::freshState<Visit>());
    return std::make_shared<engine::Group>();
}

}  // namespace game::jurassique::jur_explo1
