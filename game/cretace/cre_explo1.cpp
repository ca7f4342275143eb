/*
 * Builds a lake shore as one group in which the order of the pieces decides both what is drawn on
 * top and who gets a tap. new_ plays the entry voice once, saves the screen's name, then adds a
 * tap zone, the shore, the sky and the labels, back to front. The walking dinosaur and the one
 * drinking beside it pass their taps on, so these can still reach the zone at the back. The tap
 * handlers share one Visit, held weakly, and end in record, which stores the find and may show the
 * library hint. Timers and transitions started during the build do the moving.
 */
#include "game/cretace/cre_explo1.hpp"

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/device.hpp"
#include "engine/particles.hpp"
#include "engine/skeleton.hpp"
#include "engine/sprite.hpp"
#include "engine/storage.hpp"
#include "engine/transition.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/cretace/cre_finds.hpp"
#include "game/cretace/cre_sky.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::cretace::cre_explo1 {

namespace {

namespace sfx = interface::sfx;
namespace kit = common::kit;
namespace discovery = common::discovery;
namespace particles = engine::particles;
namespace transition = engine::transition;
namespace weather = common::weather;
using namespace common::explore;
using engine::Easing;
using kit::Picture;
using kit::Zone;

constexpr const char* screenPath = "cretace.cre_explo1";
constexpr const char* entryVoice = "audio/voix_off/cretace/c_explo1.mp3";

// The Lambeosaurus takes its taps through a zone behind the whole shore,
// which is drawn 100 higher than its own coordinates.
constexpr Zone lambeoZone{180, 950, 550, 500};
// The zone lies on the root and the dinosaur on the raised shore, so the zone's numbers already
// allow for the raise: the Lambeosaurus at y 1415 shows at 1315. A change here needs the same
// change in lambeoZone.
constexpr float shoreRaise = 100;

// The shore, back to front.
constexpr Picture backdrop{"p1_decor", "images/cretace/p1_decor.jpg", 2048, 1536, 1024, 768};
constexpr Picture clouds[] = {
    {"p1_nuag1", "images/cretace/p1_nuag1.png", 396, 216, 706, 316},
    {"p1_nuage2", "images/cretace/p1_nuage2.png", 489, 260, 1500, 250},
    {"p1_nuage_low", "images/cretace/p1_nuage_low.png", 429, 174, 1055, 525},
};
constexpr Glint glints[] = {
    {.left = 1900, .right = 2000, .top = 880, .bottom = 900, .stretch = 1, .minEveryMs = 700, .maxEveryMs = 1500,
     .timer = "reflet1"},
    {.left = 500, .right = 2000, .top = 860, .bottom = 860, .stretch = 0.8f, .minEveryMs = 700, .maxEveryMs = 2000,
     .timer = "reflet2"},
    {.left = 1300, .right = 1900, .top = 1100, .bottom = 1100, .stretch = 0.8f, .minEveryMs = 700,
     .maxEveryMs = 2000, .timer = "reflet3"},
};
constexpr Picture kidShadows[] = {
    {"shadow_kid", "images/jurassique/shadow_kid.png", 232, 104, 1435, 1300, 0.5f, -0.5f, 0.5f},
    {"shadow_kid", "images/jurassique/shadow_kid.png", 232, 104, 1525, 1280, 0.7f, -0.5f, 0.5f},
};
constexpr Skeleton boy{"kid_boy_back34", 1500, 1200, -0.3f, 0.3f, "animation", &main::spine_go3, 1, nullptr, true};
constexpr Skeleton girl{"kid_girl_back34", 1400, 1200, 0.4f, 0.4f, "animation", &main::spine_go4, 1, nullptr, true};
constexpr Picture hadroShadow{"p1_shadow_hadro", "images/cretace/p1_shadow_hadro.png", 637, 112, 318, 1404};
// The Corythosaurus walks 930 to the right in 8 s, then drinks.
constexpr Skeleton corytho{"corythosaurus", 190, 975, 0.6f, 0.6f, "walk", &main::spine_go, 1.6};
// The walker group covers this distance, not the skeleton: the dinosaur stays at 190 inside its
// group and comes to rest at 190 + 930 = 1120 on the shore.
constexpr float walkLength = 930;
constexpr double walkMs = 8000;
constexpr Picture rockAndGrass{"p1_pierre_herb_av", "images/cretace/p1_pierre_herb_av.png", 882, 328, 441, 1171};
constexpr Arrow toSecondShore{.fromX = 1800, .toX = 1980, .y = 500, .mirrored = false, .delayMs = 0, .timeMs = 1000,
                              .target = "cretace.cre_explo2", .fromAlpha = 0.8f};
constexpr Skeleton para{"parasoro", 730, 1130, 0.75f, 0.75f, "drink", &main::spine_go6, 1.7};
constexpr Picture frontGrass{"p1_herbe_front_tri", "images/cretace/p1_herbe_front_tri.png", 1229, 284, 1173, 1066};
constexpr Skeleton lambeo{"lambeosaurus", 400, 1415, 1.1f, 1.1f, "drink", &main::spine_go2, 1.2};
constexpr Picture lowGrass{"p1_herbplan1", "images/cretace/p1_herbplan1.png", 697, 218, 368, 1381};
constexpr Wave waves[] = {
    {.x = 1024, .y = 1300, .rotation = -7, .dx = 70, .dy = -7, .everyMs = 3000, .timer = "vague1"},
    {.x = 1024, .y = 1300, .rotation = -7, .dx = 100, .dy = -13, .everyMs = 2000, .timer = "vague2"},
};
// A mirrored copy of the far cloud, just beyond the left edge, on top 200 ms after entry.
constexpr Picture leftCloud{"p1_nuage2", "images/cretace/p1_nuage2.png", 489, 260, -250, 170, 1, -1, 1};
constexpr double leftCloudAfterMs = 200;

// The clouds drift to the right, linear.
struct Drift {
    const char* cloud;
    // dx is added to the cloud's starting place, while toY is where it ends: p1_nuage_low goes
    // from 1055 to 1055 + 2000 = 3055, and from 525 up to 216.
    float dx, toY;
    float scale;
    double ms;
};
constexpr Drift drifts[] = {
    {"p1_nuag1", 1500, 316 - 100, 1, 200000},
    {"p1_nuage2", 2000, 250 - 100, 1.5f, 100000},
    {"p1_nuage_low", 2000, 216, 1, 150000},
};

// The Lambeosaurus rests after a tap, rears up and cries.
constexpr double lambeoRestMs = 3000, lambeoCryMs = 2000;
constexpr float lambeoMix = 0.2f, corythoMix = 0.5f;

// A flock of pterosaurs from 4 s, a swarm of butterflies from 2 s, once each.
const weather::Type skyTypes[] = {
    cre_sky::pterosaurs,
    {"papillon",
     {.image = {}, .width = 179, .height = 134,
      .sheet = engine::ImageSheet::grid("sprite/papillon.png", 179, 134, 6, 183, 818),
      .sequence = {.name = "vol", .start = 1, .count = 5, .time = 150}, .shape = particles::Shape::Line,
      .radius = 500, .lifeMs = 10000, .speed = 500, .wander = particles::Wander::Jump, .wanderEveryMs = 500,
      .wanderAngle = 80, .faceMotion = true, .removeOffScreen = true, .alpha = 1, .fadeIn = 1, .fadeOut = 0.75f,
      .fadeOutDelayMs = 5000, .scale = 1, .scaleVariation = -0.5f}},
};
// The pterosaurs stay in the first row, because startSky lowers the flock by that index. The
// butterflies wait 1500 + 500 ms, which makes the 2 s given above.
constexpr weather::Emitter skyEmitters[] = {
    cre_sky::emitter(3000),
    {.name = "E_papillon", .type = "papillon", .x = -60, .y = 700, .direction = 70, .loops = false, .rate = 5,
     .durationMs = 3000, .delayMs = 500, .startTimer = "papillon", .startAfterMs = 1500},
};
// On the tall iPhones the flock flies 100 lower.
constexpr float tallIphoneFlockDrop = 100;

// The state of one stay on this screen. buildShore fills walker and lambeo, and new_ adds labels
// only afterwards, so a record made during the build would be handed null labels.
struct Visit {
    engine::GroupPtr labels, walker;
    std::shared_ptr<engine::Skeleton> lambeo;
    bool libraryHintShown = false;
};
using VisitPtr = std::shared_ptr<Visit>;

// A record, with the library hint the first time in a visit.
void record(Visit& v, const discovery::Dinosaur& d) {
    // recordDinosaur stands first so that it still runs once the hint has been shown. The flag
    // takes toolbarHint's own result: if that is false, the next record that returns true tries
    // the hint again.
    if (discovery::recordDinosaur(v.labels, d) && !v.libraryHintShown)
        v.libraryHintShown = discovery::toolbarHint(discovery::libraryHint);
}

// The Lambeosaurus's zone: it rests, the dinosaur rears up and cries, and it is recorded.
void lambeoTap(Visit& v, const engine::ObjPtr& zone) {
    // The zone is disarmed for 3 s before the cry and the animations start, so quick repeated taps
    // do not pile up more of them.
    rest(zone, lambeoRestMs, "lambeo");
    sfx::playSound("cri_stego2", lambeoCryMs);
    if (v.lambeo) {
        v.lambeo->addAnimation("dressUp", false, 0);
        v.lambeo->addAnimation("drink", true, 0);
    }
    record(v, cre_finds::lambeo);
}

// The taps on the two walking and drinking dinosaurs go on to what lies behind them.
template <class Fn>
void passingTaps(const engine::ObjPtr& obj, const VisitPtr& visit, Fn fn) {
    // The Visit owns the walker group, so a handler on that group holding the Visit strongly would
    // close a ring and keep both alive. Returning false is what passes the tap on: where the
    // Parasaurolophus covers the Lambeosaurus's zone, one tap can record both.
    obj->onTap([w = std::weak_ptr(visit), fn](engine::TapEvent&) {
        if (auto v = w.lock()) fn(*v);
        return false;
    });
}

void buildShore(const VisitPtr& visit, const engine::GroupPtr& shore) {
    Visit& v = *visit;
    kit::place(shore, backdrop);
    for (const auto& c : clouds) kit::place(shore, c);
    for (const auto& g : glints) glint(shore, g);
    for (const auto& s : kidShadows) kit::place(shore, s);
    skeleton(shore, boy);
    skeleton(shore, girl);
    kit::place(shore, hadroShadow);

    v.walker = engine::display::newGroup(shore);
    auto walking = skeleton(v.walker, corytho);
    // A blend in one direction is enough, since the Corythosaurus does not walk again once it
    // drinks. The Lambeosaurus below returns to drinking after each cry and needs both.
    walking->setMix("walk", "drink", corythoMix);
    kit::stashTransition("walk", v.walker,
                         {.x = walkLength, .time = walkMs, .transition = Easing::Linear,
                          .onComplete = [w = std::weak_ptr(walking)] {
                              if (auto s = w.lock()) s->addAnimation("drink", true, 1);
                          }});
    passingTaps(v.walker, visit, [](Visit& v) {
        // A copy, so the table's own row keeps its values. The label's group does not move with
        // the walker, so the distance walked is added: 4 s into the walk x is 465, and the label
        // appears 465 further right, by the dinosaur.
        auto row = cre_finds::corytho;
        row.label.x += v.walker->x;
        record(v, row);
    });

    kit::place(shore, rockAndGrass);
    arrow(shore, toSecondShore);
    auto paraGroup = engine::display::newGroup(shore);
    skeleton(paraGroup, para);
    passingTaps(paraGroup, visit, [](Visit& v) { record(v, cre_finds::para); });
    kit::place(shore, frontGrass);
    v.lambeo = skeleton(engine::display::newGroup(shore), lambeo);
    v.lambeo->setMixBothWays("drink", "dressUp", lambeoMix);
    kit::place(shore, lowGrass);
    for (const auto& w : waves) wave(shore, w);
    kit::stashTimer("nuage", leftCloudAfterMs, [w = std::weak_ptr(shore)] {
        if (auto s = w.lock()) kit::place(s, leftCloud);
    });
    // The clouds are looked up by name while the shore holds a single p1_nuage2. The mirrored copy
    // with the same name arrives 200 ms later, so it cannot be picked up here by mistake.
    for (const auto& d : drifts)
        if (auto cloud = kit::child(shore, d.cloud))
            kit::stashTransition(d.cloud, cloud,
                                 {.x = cloud->x + d.dx, .y = d.toY, .xScale = d.scale, .yScale = d.scale,
                                  .time = d.ms, .transition = Easing::Linear});
}

void startSky(const engine::GroupPtr& layer) {
    // The table is constant, so the drop for tall iPhones is applied to a local copy. It starts
    // from the table's values on each entry, and the drop does not add up over visits.
    weather::Emitter emitters[std::size(skyEmitters)];
    std::copy(std::begin(skyEmitters), std::end(skyEmitters), emitters);
    auto& dev = engine::device();
    if (dev.model == "iPhone" && dev.pixelHeight > 1024) emitters[0].y += tallIphoneFlockDrop;
    weather::start(layer, {skyTypes, emitters});
}

}  // namespace

engine::GroupPtr new_() {
    if (dispose_all::memCre == 0) {
        dispose_all::memCre = 1;
        kit::loadAndSay("c_explo1", entryVoice);
    }
    sfx::ensureMusic("music_explo");
    sfx::ensureAmbient("C_explo2");
    engine::Box::open("biblio");
    main::pref->set("varscreen", screenPath);
    main::pref->set("C_explo1", 1);
    main::pref->save();
    palette_iphone::callpal();
    interface::robot::robot_cre_explo1();

    auto visit = common::freshState<Visit>();
    auto root = std::make_shared<engine::Group>();
    // Added first, the zone lies behind everything and gets the taps that the pieces in front let
    // through. Its handler returns true, which ends the tap there.
    auto zone = kit::zone(root, lambeoZone, "zone_lambeo");
    zone->onTap([w = std::weak_ptr(visit), z = std::weak_ptr(zone)](engine::TapEvent&) {
        auto v = w.lock();
        auto self = z.lock();
        if (v && self) lambeoTap(*v, self);
        return true;
    });
    auto shore = engine::display::newGroup(root);
    shore->y = -shoreRaise;
    buildShore(visit, shore);
    startSky(engine::display::newGroup(root));
    visit->labels = engine::display::newGroup(root);
    return root;
}

}  // namespace game::cretace::cre_explo1
