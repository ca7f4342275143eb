#include "game/jurassique/jur_findrado.hpp"

#include <algorithm>
#include <memory>

#include "engine/input.hpp"
#include "engine/particles.hpp"
#include "engine/transition.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::jurassique::jur_findrado {

namespace {

namespace sfx = interface::sfx;
namespace particles = engine::particles;
namespace weather = common::weather;
namespace transition = engine::transition;
using namespace common::explore;
using common::kit::Picture;
using common::kit::place;
using common::kit::Zone;
using engine::Easing;
using engine::Phase;

// Everything but the overlays lies in one layer drawn 100 units higher than
// its own coordinates; the places below are the layer's.
constexpr float layerRise = 100;

// The bank, back to front. The raft waits unseen under the two leaves (leaf 1
// on top); the grass fringes the foot of the bank, the palm leans over it from the left
// and the rock closes the foreground on the right.
// The bank fills the screen: the layer's rise leaves no band uncovered below it.
constexpr Picture bank{"p22_fond", "images/jurassique/p22_fond.jpg", 2048, 1536, 1024, 768 + layerRise};
constexpr Picture raft{names::raft, "images/jurassique/p22_rado.png", 567, 409, 280, 1228, 0};
constexpr Picture grass{"p22_herb", "images/jurassique/p22_herb.png", 1100, 220, 520, 1540};
constexpr Picture leaf2{names::leaf2, "images/jurassique/p22_feuille2.png", 720, 540, 330, 1170, 1, 1, 1, 10};
constexpr Picture leaf1{names::leaf1, "images/jurassique/p22_feuille1.png", 700, 520, 250, 1270, 1, 1, 1, -8};
constexpr Picture palm{"p22_palmier", "images/jurassique/p22_palmier.png", 620, 1000, 160, 500};
constexpr Skeleton reflection{"reflet", 1250, 760, 1, 1, "animation", &main::spine_go};
// The children, seen from behind, always with the pictures of their own folders.
constexpr Skeleton boy{.name = "kid_boy_back34", .x = 1330, .y = 1600, .xScale = -0.8f, .yScale = 0.8f,
                       .animation = "animation", .slot = &main::spine_go2, .ownPicturesOnly = true};
constexpr Skeleton girl{.name = "kid_girl_back34", .x = 1560, .y = 1620, .xScale = 1, .yScale = 1,
                        .animation = "animation", .slot = &main::spine_go3, .ownPicturesOnly = true};
constexpr Picture rock{"p22_rock", "images/jurassique/p22_rock.png", 560, 340, 1850, 1500};
// The river: only the target of the raft's drop, taking no taps.
constexpr Zone river{800, 300, 900, 500};

// Where a drag may take the raft's centre, where it floats once in the river,
// and its place on the bank.
constexpr float leftmost = 100, rightmost = 1900, highest = 500, lowest = 1400;
constexpr float floatX = 1250, floatY = 680, bankX = 280, bankY = 1228;

constexpr const char* greeting = "audio/voix_off/jurassique/find_rado.mp3";
constexpr const char* raftLine = "audio/voix_off/jurassique/find_rado2.mp3";
constexpr const char* onwardLine = "audio/voix_off/generique/gen_avant.mp3";
constexpr const char* briefing = "jurassique.jur_radobrief";
constexpr double onwardLineMs = 1500, briefingMs = 4000;

// The white mist blown in from the right edge, leftwards and a little down.
const weather::Type mistTypes[] = {
    {"brume_whit",
     {.image = "images/jurassique/brume_whit.png", .width = 100, .height = 90, .shape = particles::Shape::Line,
      .radius = 300, .lifeMs = 15000, .speed = 300, .speedVariation = 500, .spread = 10, .removeOffScreen = false,
      .alpha = 0.3f, .fadeIn = 0.1f, .fadeOut = 0.5f, .fadeOutDelayMs = 5000, .scale = 2, .scaleVariation = 3,
      .spin = 10, .rotateWithEmitter = true}},
};
constexpr weather::Emitter mistEmitters[] = {
    {.name = "E_brume_rado", .type = "brume_whit", .x = 2048, .y = 100, .direction = -100, .rate = 10,
     .durationMs = 99999, .startTimer = "brume"},
};

// The splash where the raft lands: fifteen puffs of spray, each with its own
// splash sound, flung out of the water around it.
constexpr weather::Drift splash{.puff = {"vapor", "images/jurassique/vapor.png", 350, 280},
                                .count = 15, .x = {0, 20}, .y = {0, 20}, .toX = {-500, 500}, .toY = {-100, 300},
                                .turnTo = 180, .ms = {1000, 2000}};
constexpr float splashAbove = 50;

// How far the raft finding has come in this visit (nothing of it is saved).
struct Visit {
    engine::GroupPtr scene;
    std::shared_ptr<engine::Image> leaf1, leaf2, raft;
    engine::ObjPtr grass, river;
    bool leaf2Armed = false, raftArmed = false, launched = false, raftLineSaid = false;
    // The drag in progress: the touch that holds an object, and where the
    // object stood when it began.
    int holder = -1;
    float startX = 0, startY = 0;
    engine::TransitionHandle backToBank;
};

// The drag every object of the bank follows: a touch that begins on it takes
// the focus and brings it to the front; it follows that finger; the end (or a
// cancel) lets go. Returns the phase to react to, or nothing for a touch that
// is not the holder's.
std::optional<Phase> follow(Visit& v, engine::DisplayObject& obj, const engine::TouchEvent& e) {
    if (e.phase == Phase::Began) {
        v.holder = e.id;
        v.startX = obj.x;
        v.startY = obj.y;
        engine::input::setFocus(obj.shared_from_this(), e.id);
        obj.toFront();
        return e.phase;
    }
    // A finger that slides onto it from elsewhere does not carry it.
    if (e.id != v.holder) return std::nullopt;
    if (e.phase == Phase::Moved) {
        obj.x = v.startX + (e.x - e.xStart);
        obj.y = v.startY + (e.y - e.yStart);
        return e.phase;
    }
    v.holder = -1;
    engine::input::clearFocus(e.id);
    return e.phase;
}

// A leaf lifted off: it rustles, turns away and fades out.
void liftOff(const std::shared_ptr<engine::Image>& leaf) {
    sfx::playSound("feuillage");
    transition::to(leaf, {.rotation = -50, .alpha = 0, .time = 1500, .transition = Easing::OutQuad});
}

bool touchLeaf1(Visit& v, const engine::TouchEvent& e) {
    auto phase = follow(v, *v.leaf1, e);
    if (phase == Phase::Began) liftOff(v.leaf1);
    // A cancelled touch ends it too: the faded leaf takes no other.
    if (phase == Phase::Ended || phase == Phase::Cancelled) v.leaf2Armed = true;
    return true;
}

bool touchLeaf2(Visit& v, const engine::TouchEvent& e) {
    if (!v.leaf2Armed) return true;
    auto phase = follow(v, *v.leaf2, e);
    if (phase == Phase::Began) {
        transition::to(v.raft, {.alpha = 1, .time = 1000, .transition = Easing::OutQuad});
        liftOff(v.leaf2);
    }
    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        if (!v.raftLineSaid) {
            v.raftLineSaid = true;
            sfx::shutVoice();
            sfx::loadSound("find_rado2", raftLine);
            sfx::playSound("find_rado2");
        }
        v.raftArmed = true;
    }
    return true;
}

// Boxes that only touch at an edge overlap.
bool overlap(const engine::Bounds& a, const engine::Bounds& b) {
    return a.xMax >= b.xMin && a.xMin <= b.xMax && a.yMax >= b.yMin && a.yMin <= b.yMax;
}

void launch(Visit& v) {
    v.launched = true;
    transition::to(v.raft, {.x = floatX, .y = floatY, .time = 500, .transition = Easing::InQuad,
                            .onComplete = [w = std::weak_ptr(v.scene), grass = std::weak_ptr(v.grass)] {
                                auto scene = w.lock();
                                auto g = grass.lock();
                                if (!scene || !g) return;
                                // Just above the background and the grass, behind everything else.
                                auto puffs = std::make_shared<engine::Group>();
                                puffs->name = names::splash;
                                scene->insert(scene->indexOf(g.get()) + 1, puffs);
                                puffs->x = floatX;
                                puffs->y = floatY - splashAbove;
                                weather::drift(puffs, splash);
                                for (int i = 0; i < splash.count; ++i) sfx::playSound("water");
                            }});
    sfx::loadSound("gen_avant", onwardLine);
    sfx::playSound("gen_avant", onwardLineMs);
    common::kit::stashTimer("newTimer_rado", briefingMs, [] { common::kit::leaveNow(briefing); });
}

void release(Visit& v, bool cancelled) {
    // A drag the system cancelled brings the raft home like a miss.
    if (!cancelled && overlap(v.raft->contentBounds(), v.river->contentBounds())) {
        launch(v);
        return;
    }
    sfx::playSound("fastWoosh");
    v.backToBank = transition::to(v.raft, {.x = bankX, .y = bankY, .time = 500});
}

bool touchRaft(Visit& v, const engine::TouchEvent& e) {
    if (!v.raftArmed || v.launched) return true;
    auto phase = follow(v, *v.raft, e);
    if (!phase) return true;
    switch (*phase) {
        case Phase::Began:
            transition::cancel(v.backToBank);  // taken again on its way home
            sfx::playSound("choc");
            break;
        case Phase::Moved:
            v.raft->x = std::clamp(v.raft->x, leftmost, rightmost);
            v.raft->y = std::clamp(v.raft->y, highest, lowest);
            break;
        case Phase::Ended: release(v, false); break;
        case Phase::Cancelled: release(v, true); break;
    }
    return true;
}

template <class Fn>
engine::TouchListener onTouch(const std::shared_ptr<Visit>& v, Fn fn) {
    return [w = std::weak_ptr(v), fn](engine::TouchEvent& e) {
        auto s = w.lock();
        return s ? fn(*s, e) : true;
    };
}

}  // namespace

engine::GroupPtr new_() {
    main::pref->set("varscreen", "jurassique.jur_findrado");
    main::pref->save();
    palette_iphone::callpal();
    interface::robot::robot_findRado();
    common::kit::loadAndSay("find_rado", greeting);
    sfx::playAmbient("J_river");
    sfx::ensureMusic("music_explo");

    auto v = common::freshState<Visit>();
    auto root = std::make_shared<engine::Group>();
    auto scene = engine::display::newGroup(root);
    scene->y = -layerRise;
    v->scene = scene;
    place(scene, bank);
    v->raft = place(scene, raft);
    v->grass = place(scene, grass);
    v->leaf2 = place(scene, leaf2);
    v->leaf1 = place(scene, leaf1);
    place(scene, palm);
    skeleton(scene, reflection);
    weather::start(engine::display::newGroup(scene), {mistTypes, mistEmitters});
    skeleton(scene, boy);
    skeleton(scene, girl);
    place(scene, rock);
    v->river = common::kit::zone(scene, river, names::river);

    v->leaf1->onTouch(onTouch(v, touchLeaf1));
    v->leaf2->onTouch(onTouch(v, touchLeaf2));
    v->raft->onTouch(onTouch(v, touchRaft));
    return root;
}

}  // namespace game::jurassique::jur_findrado
