/*
 * Builds one tappable scene. new_ starts the sounds and saves the progress, paints the root group
 * back to front, then lays a front group on the stage with the arrow, two of the three tap zones,
 * the labels, the weather and the fog. Taps run through armAnimal, and the three zones share one
 * Visit, so the hint and the label group are common to them. The handlers hold the Visit weakly
 * and do nothing once it is gone. The order of the calls is the order of depth.
 */
#include "game/trias/p_explo.hpp"

#include "engine/device.hpp"
#include "engine/particles.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"
#include "game/trias/trias_finds.hpp"

namespace game::trias::p_explo {

namespace {

namespace sfx = interface::sfx;
namespace particles = engine::particles;
namespace weather = common::weather;
namespace transition = engine::transition;
using namespace common::explore;
using common::kit::Picture;
using common::kit::place;
using common::kit::Zone;
using common::kit::zone;
using engine::Easing;

constexpr const char* mistPicture = "images/trias/p16_brume.png";

// The scene picture, back to front.
constexpr Picture background{"p16_fond_trias", "images/trias/p16_fond_trias.jpg", 2048, 1536, 1024, 768};
constexpr Skeleton standingMassos{"massospondylus", 1380, 790, 1, 1, "stand", &main::spine_go};
constexpr Skeleton eatingMassos{"massospondylus", 480, 815, -0.9f, 0.9f, "eat", &main::spine_go2};
constexpr Picture plants{"p16_cyca_middle", "images/trias/p16_cyca_middle.png", 1559, 468, 1325, 1046};
constexpr Skeleton coelophysis{"coelophysis", 1750, 1200, 0.6f, 0.6f, "stand", &main::spine_go3};
constexpr Picture frontPictures[] = {
    {"p16_cyca_1er_plan", "images/trias/p16_cyca_1er_plan.png", 1164, 548, 1428, 1395},   // foreground plants
    {"p16_epines_feuilles", "images/trias/p16_epines_feuilles.png", 188, 148, 1170, 350},   // thorny leaves
    {"p16_rock_tree", "images/trias/p16_rock_tree.png", 404, 480, 425, 924},          // rock and tree
};
constexpr Skeleton kids{"kid_T_explo", 275, 1120, 1, 1, "animation", &main::spine_go4};
constexpr Picture ferns{"T_explo_foug", "images/trias/T_explo_foug.png", 611, 158, 350, 1350};
constexpr Picture mistPatch{"p16_brume", mistPicture, 312, 281, 1243, 1225};
constexpr Picture mistCopy{"brume", mistPicture, 312, 280, 0, 0, 1, 2, 2};  // the opening fog, copied at random

// The animals' zones, and how long a zone rests after a tap.
constexpr Zone eatingZone{440, 450, 400, 600};
constexpr Zone standingZone{1000, 420, 520, 600};
constexpr Zone coeloZone{1500, 1100, 400, 250};
constexpr double eatingRestMs = 4500, coeloRestMs = 4000;

constexpr Arrow toRiver{.fromX = 1800, .toX = 1974, .y = 708, .mirrored = false, .delayMs = 500, .timeMs = 1500,
                        .target = "trias.p_explo2"};

constexpr const char* firstVoice = "audio/voix_off/trias/t_explo1.mp3";
constexpr const char* laterVoice = "audio/voix_off/trias/chut.mp3";
constexpr double coeloCallEveryMs = 8000;

constexpr int mistCopies = 30;

// Rain from the top and mist rising from the lower middle.
const weather::Type weatherTypes[] = {
    weather::rain(8),
    {"brume",
     {.image = mistPicture, .width = 312, .height = 280, .shape = particles::Shape::Line, .radius = 1500,
      .lifeMs = 10000, .speed = 50, .speedVariation = 50, .faceMotion = true, .removeOffScreen = false, .alpha = 0,
      .fadeIn = 3, .fadeOut = 0.75f, .fadeOutDelayMs = 5000, .scale = 1, .scaleVariation = 0.7f}},
};
constexpr weather::Emitter weatherEmitters[] = {
    {.name = "E1", .type = "Rain", .x = 1250, .y = 50, .rate = 50, .durationMs = 1000, .startTimer = "rain",
     .startAfterMs = 50},
    {.name = "E_brume", .type = "brume", .x = 1250, .y = 1500, .direction = 15, .rate = 15, .durationMs = 1000,
     .startTimer = "brume", .startAfterMs = 500},
};

// What one visit remembers.
struct Visit {
    // Stays false while toolbarHint returns false, so the next tap asks again; once true, the call
    // is skipped for the rest of the visit.
    bool hintShown = false;
    // Filled late in new_, after the eating animal's zone is armed; that works because the
    // handlers read it at the tap, not when they are made.
    engine::GroupPtr labels;
};

// The library hint at the first animal tap of the visit, whether the animal is recorded or not.
void firstAnimalTap(Visit& v) {
    if (!v.hintShown) v.hintShown = common::discovery::toolbarHint(common::discovery::libraryHint);
}

// Plays `once` a single time and queues `loop` right behind it, so the animal falls back to its
// idle animation without a timer. Does nothing if the skeleton is gone.
void queueOnce(const std::weak_ptr<engine::Skeleton>& w, const char* once, const char* loop) {
    auto sk = w.lock();
    if (!sk) return;
    sk->setAnimation(once, false);
    sk->addAnimation(loop, true, 0);
}

// Gives a zone its tap: the hint first, then the animal's own reaction, then the library record.
// `react` receives the zone so that it can put it to rest. `find` is captured by reference and
// must outlive the listener, so pass a lasting object and not a temporary. The zone is captured
// weakly because it owns this handler.
template <class Reaction>
void armAnimal(const std::shared_ptr<engine::Rect>& z, const std::shared_ptr<Visit>& visit,
               const common::discovery::Dinosaur& find, Reaction react) {
    z->onTap([wv = std::weak_ptr(visit), &find, react, w = std::weak_ptr(z)](engine::TapEvent&) {
        auto visit = wv.lock();
        if (!visit) return true;
        firstAnimalTap(*visit);
        if (auto self = w.lock()) react(self);
        common::discovery::recordDinosaur(visit->labels, find);
        return true;
    });
}

// Thick fog at the opening that clears within 8 to 15 s.
void driftingMist(const engine::GroupPtr& layer) {
    auto& dev = engine::device();
    for (int i = 0; i < mistCopies; ++i) {
        float x = static_cast<float>(dev.random(200, 1200));
        float y = static_cast<float>(dev.random(400, 1200));
        auto m = place(layer, common::kit::movedTo(mistCopy, x, y));
        // The drift is relative to the start: a copy at 600, 900 with dx -300 and dy 200 ends at
        // 300, 1100. With the 200 ms delay the last copy has faded 15.2 s after the start at the
        // latest.
        float dx = static_cast<float>(dev.random(-800, 800));
        float dy = static_cast<float>(dev.random(-800, 800));
        float turn = static_cast<float>(dev.random(0, 40));
        double ms = dev.random(8000, 15000);
        transition::to(m, {.x = x + dx, .y = y + dy, .rotation = turn, .alpha = 0, .time = ms, .delay = 200,
                           .transition = Easing::OutQuad});
    }
}

// Chooses the line by triasMem, which outlives the screen: at 0 it becomes 1 and firstVoice plays,
// and later entries find 1 and play laterVoice. Both load under the same sound name, so the play
// call need not know which was chosen.
void greet() {
    const char* line = laterVoice;
    if (dispose_all::triasMem == 0) {
        dispose_all::triasMem = 1;
        line = firstVoice;
    }
    sfx::loadSound("t_explo1", line);
    sfx::playVoice("t_explo1");
}

}  // namespace

engine::GroupPtr new_() {
    using namespace trias_finds;
    sfx::ensureMusic("music_explo");
    sfx::ensureAmbient("T_explo");
    greet();
    sfx::playSound("coelo1");
    // The count of 0 repeats without end. The first repeat comes 8 s after the direct call above,
    // and the handle is kept in timerStash under its own name.
    main::timerStash["coelo"] =
        engine::timer::performWithDelay(coeloCallEveryMs, [] { sfx::playSound("coelo1"); }, 0);

    engine::Box::open("biblio");
    main::pref->set("varscreen", "trias.p_explo");
    main::pref->set("T_explo1", 1);
    main::pref->save();
    palette_iphone::callpal();

    auto visit = common::freshState<Visit>();

    // The scene picture.
    auto root = std::make_shared<engine::Group>();
    place(root, background);
    skeleton(root, standingMassos);
    auto eating = skeleton(root, eatingMassos);
    eating->setMixBothWays("stand", "eat", 0.5f);
    // A tap jumps from "eat" to "upTree" and the queue leads back, so the half-second blend is
    // needed both ways; without it the pose would snap.
    eating->setMixBothWays("eat", "upTree", 0.5f);
    place(root, plants);
    auto coelo = skeleton(root, coelophysis);
    coelo->setMixBothWays("stand", "cri", 0.5f);
    // Placed after the Coelophysis and before the children, so these pictures cover the one and
    // stand behind the others.
    for (const auto& p : frontPictures) place(root, p);
    skeleton(root, kids);
    place(root, ferns);
    place(root, mistPatch);
    // The eating Massospondylus climbs its tree with a crack of branches.
    armAnimal(zone(root, eatingZone), visit, massosEating,
              [w = std::weak_ptr(eating)](const engine::ObjPtr& z) {
                  sfx::playSound("brachio3");
                  sfx::playSound("branche", 1000);
                  queueOnce(w, "upTree", "eat");
                  rest(z, eatingRestMs, "evMasoo");
              });

    // The front layer, above the scene picture; it leaves with the screen.
    auto front = engine::display::newGroup();
    arrow(front, toRiver);
    // The empty reaction still leaves the hint and the library record, which armAnimal runs for
    // the three animals alike. This zone is not put to rest after a tap.
    armAnimal(zone(front, standingZone), visit, massosStanding, [](const engine::ObjPtr&) {});
    // The qualified name is needed: the local skeleton `coelo` hides the find of the same name
    // that the using directive brings in.
    armAnimal(zone(front, coeloZone), visit, trias_finds::coelo, [w = std::weak_ptr(coelo)](const engine::ObjPtr& z) {
        queueOnce(w, "cri", "stand");
        sfx::playSound("coelo2");
        rest(z, coeloRestMs, "eventcoe");
    });
    // These three groups stack in the order they are made, so rain and fog pass in front of the
    // labels.
    visit->labels = engine::display::newGroup(front);
    auto weatherLayer = engine::display::newGroup(front);
    auto mist = engine::display::newGroup(front);

    palette_iphone::test_pulse();
    interface::robot::robot_trias1();

    weather::start(weatherLayer, {weatherTypes, weatherEmitters});
    driftingMist(mist);
    return root;
}

}  // namespace game::trias::p_explo
