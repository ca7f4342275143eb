#include "game/jurassique/lab_dead_allo.hpp"

#include <array>
#include <memory>

#include "engine/physics.hpp"
#include "engine/physics_collision.hpp"
#include "engine/physics_joint.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/fit.hpp"
#include "game/common/physics_rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/dispose_all.hpp"
#include "game/gameui.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/jur_finds.hpp"
#include "game/jurassique/lab_frame.hpp"
#include "game/physic/caillou_phys.hpp"

namespace game::jurassique::lab_dead_allo {

namespace {

namespace sfx = interface::sfx;
namespace kit = common::kit;
namespace physics = engine::physics;
namespace rows = common::physics_rows;
namespace transition = engine::transition;
using engine::Easing;

// ---- The room's table ----

constexpr kit::Picture fossil{names::fossil, "images/jurassique/p13_fossile.png", 150, 150, jur_finds::fossilX,
                              jur_finds::fossilY};
constexpr kit::Picture dust{names::dust, "images/jurassique/dust.png", 325, 322, 1000, 768, 0};
constexpr kit::Picture frontRock{"p13_roc_front", "images/jurassique/p13_roc_front.png", 930, 594, 1180, 665};
constexpr rows::Piece bigRock{{names::bigRock, "images/jurassique/p10_big_caillou.png", 531, 502, 320, 175}};
// The handle the finger drags, seen by nobody but taking touches.
constexpr kit::Picture handle{names::handle, "images/jurassique/p1_pinpoint.png", 500, 500, 250, 160, 0.01f};
constexpr float pivotX = 250, pivotY = 160, swing = 20;  // degrees either way between rock and handle

// The Ceratosaurus lunges twice as the room opens, then stands, at 1/1.7 of
// the animations' speed.
constexpr common::explore::Skeleton ceratosaurus{
    "ceratosaurus", 1000, 560, 1.1f, 1.1f, "stand", &main::spine_go, 1.7, nullptr, false, 1.2f};
constexpr float ceratoMix = 0.5f;
constexpr double lungeAfterMs = 5;
constexpr kit::Zone ceratosaurusZone{650, 250, 500, 600};

// The puzzle: the rock on its ledge, the floor in front of the Ceratosaurus
// with a sensor just above it, and a wall that keeps the rock from going right.
constexpr float gravity = 6;
enum BlockIndex { Ledge, Floor, Wall, FloorSensor, blockCount };
constexpr rows::Block blocks[blockCount] = {
    {"ledge", {0, 415, 380, 100}, {1, 0.5f, 0}},
    {"floor", {180, 1000, 1000, 100}, {1, 1, 0.2f}},
    {"wall", {1100, 300, 250, 900}, {1, 1, 0}},
    {"floor_sensor", {180, 990, 1000, 100}, {}, true},
};

// Its cries: one 3 s after entry, then one every 8.5 s and the other every 2.5 s.
struct Cry {
    const char* field;
    const char* file;
    double everyMs;
    const char* stash;
};
constexpr Cry cries[] = {
    {"cerato", "audio/jura/sfx/cerato.mp3", 8500, "cera"},
    {"cerato2", "audio/jura/sfx/cerato2.mp3", 2500, "cera2"},
};
constexpr double firstCryMs = 3000;
constexpr double rockSoundMs = 1000;  // the rumble of the rock at entry

// A puff of dust: both pictures show where it starts and rise 300 units over
// 3 s (out-expo), the second drifting sideways too, and fade out.
struct Puff {
    float scale;
    float secondDx;
    double secondDxDelayMs;
};
constexpr Puff entryPuff{1, -100, 0};
constexpr Puff landingPuff{2, 100, 300};
constexpr float dustRise = 300, landingDustBelow = 200;
constexpr double dustEntryMs = 1000, dustRiseMs = 3000, dustFadeMs = 2000;
constexpr double dustFadeAfterMs[2] = {500, 1000};

constexpr double landingLineMs = 1500, landingCheerMs = 500;

// ---- The visit ----

struct Visit {
    engine::GroupPtr content;
    std::shared_ptr<engine::Image> fossil, rock;
    std::array<std::shared_ptr<engine::Image>, 2> dust;
    bool landed = false;  // the rock's first touch of the floor sensor in this visit
};

void cry() {
    for (const auto& c : cries) sfx::loadSound(c.field, c.file);
    sfx::playSound(cries[0].field, firstCryMs);
    for (const auto& c : cries)
        main::timerStash[c.stash] =
            engine::timer::performWithDelay(c.everyMs, [field = c.field] { sfx::playSound(field, 0); }, 0);
}

void puff(Visit& v, float x, float y, const Puff& p) {
    for (size_t i = 0; i < v.dust.size(); ++i) {
        auto& d = v.dust[i];
        transition::cancel(d);
        d->x = x;
        d->y = y;
        d->xScale = d->yScale = p.scale;
        d->alpha = 1;
        transition::to(d, {.y = y - dustRise, .time = dustRiseMs, .transition = Easing::OutExpo});
        if (i == 1)
            transition::to(d, {.x = x + p.secondDx, .time = dustRiseMs, .delay = p.secondDxDelayMs,
                               .transition = Easing::OutExpo});
        transition::to(d, {.alpha = 0, .time = dustFadeMs, .delay = dustFadeAfterMs[i], .transition = Easing::OutQuad});
    }
}

void lunge(const std::shared_ptr<engine::Skeleton>& cerato) {
    cerato->setMixBothWays("launch", "stand", ceratoMix);
    cerato->setMix("launch", "launch2", ceratoMix);
    cerato->setMixBothWays("launch2", "stand", ceratoMix);
    kit::stashTimer("allo", lungeAfterMs, [w = std::weak_ptr(cerato)] {
        auto c = w.lock();
        if (!c) return;
        c->setAnimation("launch", false);
        c->addAnimation("launch2", false, 0);
        c->addAnimation("stand", true, 0);
    });
}

// The floor sensor's rule: anything that touches it ends the puzzle; the
// first touch of the visit brings the cheer and a puff of dust where the rock lands.
void landed(Visit& v) {
    dispose_all::gameAllo = 1;
    if (v.landed) return;
    v.landed = true;
    sfx::shutVoice();
    kit::loadAndSay("incent", "audio/voix_off/generique/gen_incent.mp3", landingLineMs);
    sfx::playSound("victory_simple", landingCheerMs);
    sfx::playSound("roc1", 0);
    for (auto& d : v.dust) d->toFront();
    puff(v, v.rock->x, v.rock->y + landingDustBelow, landingPuff);
}

// The handle lies over the rock's top, pinned to it; the finger pulls the
// rock off its ledge by it.
std::shared_ptr<engine::Image> placeHandle(Visit& v) { return kit::place(v.content, handle); }

void setUpPuzzle(const std::shared_ptr<Visit>& v, const std::shared_ptr<engine::Image>& h) {
    physics::start(physics::Sleeping::Never);
    physics::setGravity(0, gravity);
    physics::addBody(h);
    std::array<std::shared_ptr<engine::Rect>, blockCount> rects;
    for (int i = 0; i < blockCount; ++i) rects[i] = rows::block(v->content, blocks[i]);
    rows::addShape(v->rock, bigRock, physic::caillou_phys::physicsData(1));
    physics::newPivotJoint(v->rock, h, pivotX, pivotY).setRotationLimits(-swing, swing);
    h->onTouch([](engine::TouchEvent& e) { return gameui::dragBody(e); });
    physics::setCollisionListener(*rects[FloorSensor], [w = std::weak_ptr(v)](const physics::CollisionEvent&) {
        if (auto s = w.lock()) landed(*s);
    });
}

}  // namespace

engine::GroupPtr new_() {
    auto visit = common::freshState<Visit>();
    return lab_frame::build(
        lab_frame::row(radar_rules::DeadAllo),
        {
            [visit](lab_frame::Frame& f) {
                visit->content = engine::display::newGroup(f.root);
                visit->content->name = names::content;
                f.layer = visit->content;
                sfx::playSound("roc1", rockSoundMs);
                cry();
            },
            [](lab_frame::Frame&) { engine::Box::open("biblio"); },
            [visit](lab_frame::Frame& f) {
                auto& v = *visit;
                v.fossil = kit::place(f.layer, fossil);
                if (engine::Box::open("inv")->num(jur_finds::fossil.key, 0) != 0) v.fossil->isVisible = false;
                lunge(common::explore::skeleton(f.layer, ceratosaurus));
                for (auto& d : v.dust) d = kit::place(f.layer, dust);
                kit::stashTimer("newTimer_dust", dustEntryMs,
                                common::later(visit, [](Visit& v) { puff(v, dust.x, dust.y, entryPuff); }));
                kit::place(f.layer, frontRock);
                v.rock = rows::place(f.layer, bigRock);
            },
            [visit](lab_frame::Frame& f) {
                auto& v = *visit;
                const bool solved = dispose_all::gameAllo.has_value();
                std::shared_ptr<engine::Image> h;
                if (solved) {
                    v.rock->x = fallenRockX;
                    v.rock->y = fallenRockY;
                } else {
                    h = placeHandle(v);
                }
                auto zone = kit::zone(f.layer, ceratosaurusZone, names::ceratosaurusZone);
                kit::onTapDo(zone, [root = std::weak_ptr(f.layer)] {
                    if (auto r = root.lock()) common::discovery::recordDinosaur(r, jur_finds::ceratosaurus);
                });
                if (v.fossil->isVisible)
                    kit::onTapDo(v.fossil, [root = std::weak_ptr(f.layer), w = std::weak_ptr(v.fossil)] {
                        auto r = root.lock();
                        auto picture = w.lock();
                        if (r && picture) common::discovery::objectFound(r, jur_finds::era, jur_finds::fossil, picture);
                    });
                if (!solved) setUpPuzzle(visit, h);
                v.content->y = common::fit::topOffset();
            },
        });
}

}  // namespace game::jurassique::lab_dead_allo
