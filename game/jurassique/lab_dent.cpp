#include "game/jurassique/lab_dent.hpp"

#include <memory>

#include "engine/particles.hpp"
#include "engine/physics.hpp"
#include "engine/physics_joint.hpp"
#include "engine/skeleton.hpp"
#include "engine/storage.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/physics_rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/dispose_all.hpp"
#include "game/gameui.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/jur_finds.hpp"
#include "game/jurassique/lab_frame.hpp"
#include "game/jurassique/radar.hpp"
#include "game/physic/portephy.hpp"

namespace game::jurassique::lab_dent {

namespace {

namespace sfx = interface::sfx;
namespace kit = common::kit;
namespace physics = engine::physics;
namespace physics_rows = common::physics_rows;

// ---- The room's table ----

// Behind the door, the mini-map card; the rock edge covers the door's right side.
constexpr kit::Picture card{names::card, "images/jurassique/p12_map_icone.png", 150, 150, 1608, 760, 0};
constexpr physics_rows::Piece door{{names::door, "images/jurassique/p12_porte.png", 214, 348, 1622, 765},
                                   {}, physics::BodyType::Dynamic, true};
constexpr kit::Picture rockEdge{"p12_rock_mask", "images/jurassique/p12_rock_mask.png", 80, 456, 1698, 750};
constexpr kit::Picture cycad{"p12_cyca_avplan", "images/jurassique/p12_cyca_avplan.png", 268, 228, 360, 988};
// The handle the finger drags, seen by nobody but taking touches.
constexpr kit::Picture handle{names::handle, "images/jurassique/p1_pinpoint.png", 170, 300, 1620, 750, 0.01f};
// Where a door pulled down in an earlier visit of the launch lies.
constexpr float fallenX = 1300, fallenY = 850;

constexpr common::explore::Skeleton dryosaurus{"dryosaurus", 265, 930, 1, 1, "stand", &main::spine_go};
constexpr float dryoMix = 0.5f;
constexpr kit::Zone dryoZone{180, 630, 400, 380};

// The puzzle: the door stands on a ledge under a ceiling, between two walls;
// pulled off to the left it drops onto the landing ledge.
constexpr float gravity = 9.8f;
constexpr physics_rows::Block blocks[] = {
    {"ledge", {1500, 900, 300, 100}},
    {"landing_ledge", {1200, 1000, 300, 100}},
    {"ceiling", {1200, 350, 600, 100}},
    {"right_wall", {1735, 500, 50, 500}},
    {"left_wall", {1170, 520, 50, 500}},
};
constexpr float pivotX = 1620, pivotY = 750, swing = 20;

// The door watch: the card shows once the door is left of this, and the
// puzzle is solved once the door has sunk below that.
constexpr float cardShowsLeftOf = 1550, sunkBelow = 810;

// ---- The visit ----

struct Visit {
    engine::GroupPtr root;
    std::shared_ptr<engine::Image> card, door;
    bool sunk = false;  // the door sank in this visit
};

void watchDoor(Visit& v) {
    engine::particles::update();
    if (v.door->x < cardShowsLeftOf) v.card->alpha = 1;
    if (v.door->y > sunkBelow && !v.sunk) {
        v.sunk = true;
        sfx::playSound("roc1", 0);
        dispose_all::gameDent = 1;
    }
}

void setUpPuzzle(Visit& v, const engine::GroupPtr& layer) {
    physics::start(physics::Sleeping::Never);
    physics::setGravity(0, gravity);
    for (const auto& b : blocks) physics_rows::block(layer, b);
    auto h = kit::place(layer, handle);
    physics::addBody(h);
    physics_rows::addShape(v.door, door, physic::portephy::physicsData());
    physics::newPivotJoint(v.door, h, pivotX, pivotY).setRotationLimits(-swing, swing);
    h->onTouch([](engine::TouchEvent& e) { return gameui::dragBody(e); });
}

void recordDryosaurus(Visit& v) { common::discovery::recordDinosaur(v.root, jur_finds::dryosaurus); }

}  // namespace

engine::GroupPtr new_() {
    auto visit = common::freshState<Visit>();
    return lab_frame::build(
        lab_frame::row(radar_rules::Dent),
        {
            [](lab_frame::Frame&) { engine::Box::open("biblio"); },
            [](lab_frame::Frame&) {
                sfx::loadSound("dryo", "audio/jura/sfx/dryo.mp3");
                sfx::playSoundFade("dryo", -1, 0, 0);
            },
            [visit](lab_frame::Frame& f) {
                visit->root = f.root;
                visit->card = kit::place(f.layer, card);
                visit->door = physics_rows::place(f.layer, door);
                kit::place(f.layer, rockEdge);
            },
            [](lab_frame::Frame& f) {
                auto dryo = common::explore::skeleton(f.layer, dryosaurus);
                dryo->setMixBothWays("stand", "surprise", dryoMix);
                dryo->setAnimation("surprise", false);
                dryo->addAnimation("stand", true);
                kit::place(f.layer, cycad);
            },
            [visit](lab_frame::Frame& f) {
                main::main.set(common::later(visit, watchDoor));
                if (dispose_all::gameDent == 0) {
                    setUpPuzzle(*visit, f.layer);
                } else {
                    visit->door->x = fallenX;
                    visit->door->y = fallenY;
                }
                lab_frame::miniMapCard(visit->card, radar::bloc2);
                kit::zone(f.layer, dryoZone, names::dryoZone)->onTap(common::tapOn(visit, recordDryosaurus));
            },
        });
}

}  // namespace game::jurassique::lab_dent
