#include "game/jurassique/lab_balanc.hpp"

#include <array>
#include <iterator>
#include <memory>
#include <string_view>

#include "engine/physics.hpp"
#include "engine/physics_collision.hpp"
#include "engine/physics_joint.hpp"
#include "engine/scene.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/body_drag.hpp"
#include "game/common/physics_rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/dispose_all.hpp"
#include "game/game_bal.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/balanc_rules.hpp"
#include "game/jurassique/lab_frame.hpp"
#include "game/physic/bal_phys.hpp"

namespace game::jurassique::lab_balanc {

namespace {

namespace sfx = interface::sfx;
namespace kit = common::kit;
namespace physics = engine::physics;
namespace rows = common::physics_rows;
namespace rules = balanc_rules;
namespace transition = engine::transition;
using engine::Easing;
using physics::BodyType;
using rules::Rule;

constexpr const char* exitFilm = "jurassique.labEnd_vid";

// ---- The room's table ----

// The mini-map card on a ledge at the left, hidden by the mask rock.
constexpr kit::Picture card{names::card, "images/jurassique/p12_map_icone.png", 150, 150, 550, 565};
constexpr kit::Picture maskRock{names::maskRock, "images/jurassique/p17_caillou_mask.png", 165, 116, 550, 572};
constexpr rows::Material maskRockMaterial{1.6f, 0.5f, 0.2f};

// The seesaw: the plank on its base, the counterweight on its right end; the
// top rock perched high above, and the heavy rock on the floor at the left.
constexpr rows::Piece base{{names::base, "images/jurassique/p17_baz1.png", 322, 293, 1569, 1289}, {}, BodyType::Static};
constexpr rows::Piece plank{{names::plank, "images/jurassique/p17_tronc1.png", 459, 150, 1569, 1162}};
constexpr rows::Piece counterweight{
    {"p17_caillou_bal1", "images/jurassique/p17_caillou_bal1.png", 244, 206, 1758, 1115}, rules::names::counterweight};
constexpr rows::Piece topRock{{"p17_caillou_top", "images/jurassique/p17_caillou_top.png", 209, 172, 1340, 478},
                              rules::names::topRock, BodyType::Static};
constexpr rows::Piece heavyRock{
    {"p17_caillou_moov", "images/jurassique/p17_caillou_moov.png", 268, 185, heavyRockX, heavyRockY},
    rules::names::heavyRock, BodyType::Static, true};

// The plank pivots on its base a little below its centre. Its left end goes
// down by up to 40 degrees under the heavy rock; the counterweight tips it
// the other way by 2 degrees at most, so that it rests with its left end
// raised, inviting the rock. From there the counterweight flies into the
// launch zone from every drop onto that end that the tests' grid tries (at 5
// degrees, 4 drops in 110 sent it up past the zone's right side).
constexpr float pivotX = 1569, pivotY = 1169;
constexpr float leftEndDown = -40, rightEndDown = 2;  // degrees, clockwise

// The invisible rectangles, in the order their bodies are made.
enum BlockIndex { RightWall, LeftWall, TopLedge, MaskLedge, Floor, Ceiling, LaunchZone, blockCount };
constexpr rows::Material stone{1.6f, 0.5f, 0.2f};
constexpr rows::Block blocks[blockCount] = {
    {"mur_Right", {1860, 100, 250, 1500}},
    {rules::names::leftWall, {-180, 100, 250, 1500}},
    {"top_ledge", {1300, 562, 80, 30}, {}, true},           // under the top rock
    {"mask_ledge", {510, 633, 100, 50}, {1.6f, 2, 0.2f}, true},  // under the mask rock
    {rules::names::floor, {10, 1280, 2100, 150}, stone},
    {"plafond", {10, -80, 2100, 150}, stone},
    {names::launchZone, {1190, 320, 250, 250}, {}, true},   // around the top rock
};

constexpr float gravity = 6;

// Where a won seesaw shows its rocks: the counterweight thrown far to the
// left, the top rock fallen at the foot of the seesaw, the mask rock gone.
constexpr float solvedCounterweightX = 500;
constexpr float solvedTopRockX = 1500, solvedTopRockY = 1200;

// ---- The visit ----

struct Visit {
    std::shared_ptr<engine::Image> card, mask, base, plank, counterweight, top, heavy;
    std::array<std::shared_ptr<engine::Rect>, blockCount> rects;
    std::shared_ptr<rules::Attempt> attempt;  // the puzzle as set up last
};

// The heavy rock goes no further right than over the plank's end, and its
// centre never below the floor's top, whether held or falling.
void clamp(const std::shared_ptr<engine::Image>& heavy) {
    main::spine_go.set([w = std::weak_ptr(heavy)] {
        auto rock = w.lock();
        if (!rock) return;
        if (rock->x > heavyRockMaxX) rock->x = heavyRockMaxX - 1;
        if (rock->y > heavyRockMaxY) rock->y = heavyRockMaxY - 1;
    });
}

void leave() {
    dispose_all::distroy();
    engine::timer::performWithDelay(0, [] { engine::scene::gotoScene(exitFilm); });
}

// The card's one tap leaves the labyrinth. Its click goes to the click
// channel, which the tear-down of the same tap leaves alone.
void armCard(const std::shared_ptr<Visit>& v) {
    v->card->onTap([w = std::weak_ptr(v)](engine::TapEvent& e) {
        e.target->onTap(nullptr);
        if (auto s = w.lock(); s && s->attempt) s->attempt->cardTapped();
        sfx::playPal("but_echo6");
        leave();
        return true;
    });
}

// ---- The attempt ----

void setUp(const std::shared_ptr<Visit>& v);

// The counterweight has reached the launch zone: the top rock and the mask
// rock come to life, the ledges hold them, and the top rock flies off left.
void throwTopRock(Visit& v) {
    for (const engine::ObjPtr& o : {engine::ObjPtr(v.top), engine::ObjPtr(v.rects[TopLedge]),
                                    engine::ObjPtr(v.rects[MaskLedge]), engine::ObjPtr(v.mask)})
        physics::bodyOf(*o).setSensor(false);
    physics::bodyOf(*v.mask).setType(BodyType::Dynamic);
    auto top = physics::bodyOf(*v.top);
    top.setType(BodyType::Dynamic);
    top.applyLinearImpulse(rules::throwX, rules::throwY);
}

// The plank's rule takes the drag away: a finger still on the rock lets it go.
void takeDrag(Visit& v) {
    v.heavy->onTouch(nullptr);
    common::body_drag::release(*v.heavy);
}

// Every rock back where it stood, exactly, and the puzzle set up afresh.
void reset(const std::shared_ptr<Visit>& v) {
    kit::stashTimer("reset_stop", rules::resetStopMs, common::later(v, [](Visit& v) {
                        physics::stop();
                        for (const engine::ObjPtr& o : {engine::ObjPtr(v.card), engine::ObjPtr(v.counterweight),
                                                        engine::ObjPtr(v.mask), engine::ObjPtr(v.heavy),
                                                        engine::ObjPtr(v.top), engine::ObjPtr(v.plank)})
                            transition::to(o, {.alpha = 0, .time = rules::resetFadeMs, .transition = Easing::OutQuad});
                    }));
    kit::stashTimer("reset_place", rules::resetPlaceMs, common::later(v, [](Visit& v) {
                        auto back = [](const std::shared_ptr<engine::Image>& o, const kit::Picture& p) {
                            o->x = p.x;
                            o->y = p.y;
                            o->rotation = 0;
                        };
                        back(v.counterweight, counterweight.picture);
                        back(v.plank, plank.picture);
                        back(v.top, topRock.picture);
                        back(v.heavy, heavyRock.picture);
                        back(v.mask, maskRock);
                        for (const engine::ObjPtr& o : {engine::ObjPtr(v.card), engine::ObjPtr(v.counterweight),
                                                        engine::ObjPtr(v.mask), engine::ObjPtr(v.heavy),
                                                        engine::ObjPtr(v.top), engine::ObjPtr(v.plank)})
                            o->alpha = 1;
                    }));
    kit::stashTimer("reset_setup", rules::resetSetUpMs, [w = std::weak_ptr(v)] {
        if (auto s = w.lock()) setUp(s);
    });
}

void defeat(const std::shared_ptr<Visit>& v, const std::shared_ptr<rules::Attempt>& attempt) {
    if (v->attempt != attempt || !attempt->defeat()) return;
    kit::loadAndSay("decept1", "audio/voix_off/generique/gen_decept1.mp3");
    reset(v);
}

void win(const std::shared_ptr<Visit>& v) {
    kit::loadAndSay("gen_bravo", "audio/voix_off/generique/gen_bravo.mp3", rules::bravoMs);
    armCard(v);
    dispose_all::Victory = 1;
}

void react(const std::shared_ptr<Visit>& v, Rule rule, const physics::CollisionEvent& e) {
    auto attempt = v->attempt;
    if (!attempt) return;
    auto phase = e.phase == physics::CollisionPhase::Began ? rules::Phase::Began : rules::Phase::Ended;
    auto r = attempt->contact(rule, phase, rules::withNamed(e.other ? std::string_view(e.other->name) : ""));
    if (r.sound) sfx::playSound(r.sound, 0);
    if (r.soundFlagMs > 0)
        kit::stashTimer("init1", r.soundFlagMs, common::later(attempt, [rule](rules::Attempt& a) { a.flagCleared(rule); }));
    if (r.launchStep) kit::stashTimer("launch", rules::launchStepMs, common::later(v, throwTopRock));
    if (r.dragTaken) takeDrag(*v);
    if (r.maskLedgeSensor) physics::bodyOf(*v->rects[MaskLedge]).setSensor(true);
    if (r.defeatCancelled)
        if (auto it = main::timerStash.find("defeat"); it != main::timerStash.end()) it->second.cancel();
    if (r.defeatStarts)
        kit::stashTimer("defeat", rules::defeatMs, [wv = std::weak_ptr(v), wa = std::weak_ptr(attempt)] {
            auto s = wv.lock();
            auto a = wa.lock();
            if (s && a) defeat(s, a);
        });
    if (r.won) win(v);
}

void listen(const std::shared_ptr<Visit>& v, const engine::ObjPtr& obj, Rule rule) {
    physics::setCollisionListener(*obj, [w = std::weak_ptr(v), rule](const physics::CollisionEvent& e) {
        if (auto s = w.lock()) react(s, rule, e);
    });
}

// The puzzle's set-up, at entry and at the end of every reset. The world is
// made anew each time, so that every attempt starts from the same state.
void setUp(const std::shared_ptr<Visit>& v) {
    physics::stop();
    physics::start(physics::Sleeping::Allowed);
    physics::setGravity(0, gravity);
    for (int i = 0; i < blockCount; ++i) rows::addBlockBody(v->rects[i], blocks[i]);
    const auto& m = maskRockMaterial;
    physics::addBody(v->mask, BodyType::Static, {physics::Fixture{}.material(m.density, m.friction, m.bounce).asSensor()});
    auto shapes = physic::bal_phys::physicsData(1);
    rows::addShape(v->base, base, shapes);
    rows::addShape(v->plank, plank, shapes);
    rows::addShape(v->counterweight, counterweight, shapes);
    rows::addShape(v->top, topRock, shapes).setSensor(true);
    rows::addShape(v->heavy, heavyRock, shapes);
    physics::newPivotJoint(v->base, v->plank, pivotX, pivotY).setRotationLimits(leftEndDown, rightEndDown);
    v->heavy->onTouch([](engine::TouchEvent& e) { return game_bal::dragBody(e); });
    v->attempt = std::make_shared<rules::Attempt>();
}

bool won() { return dispose_all::Victory == 1; }

}  // namespace

engine::GroupPtr new_() {
    auto visit = common::freshState<Visit>();
    return lab_frame::build(
        lab_frame::row(radar_rules::Balance),
        {
            [visit](lab_frame::Frame& f) {
                auto& v = *visit;
                v.card = kit::place(f.layer, card);
                v.mask = kit::place(f.layer, maskRock);
                v.base = rows::place(f.layer, base);
                v.plank = rows::place(f.layer, plank);
                v.counterweight = rows::place(f.layer, counterweight);
                v.top = rows::place(f.layer, topRock);
                v.heavy = rows::place(f.layer, heavyRock);
                clamp(v.heavy);
            },
            [visit](lab_frame::Frame& f) {
                if (won()) return;
                for (int i = 0; i < blockCount; ++i) visit->rects[i] = rows::outline(f.layer, blocks[i]);
            },
            [visit](lab_frame::Frame&) {
                auto& v = *visit;
                if (won()) {
                    v.counterweight->x = solvedCounterweightX;
                    v.mask->alpha = 0;
                    v.top->x = solvedTopRockX;
                    v.top->y = solvedTopRockY;
                    armCard(visit);
                    return;
                }
                listen(visit, v.rects[LaunchZone], Rule::Launch);
                listen(visit, v.plank, Rule::Plank);
                listen(visit, v.mask, Rule::Mask);
                listen(visit, v.rects[Floor], Rule::Floor);
                setUp(visit);
            },
        });
}

}  // namespace game::jurassique::lab_balanc
