// The physics world as the puzzle rooms and the scrolling games use it, on the
// headless clock: one step of 1/60 s a frame, 30 content units a metre.
//
// Hand-checked falls: from rest, after n steps of h under gravity g, the world's
// integrator (velocity first, then position) gives v = n g h and
// y = y0 + g h^2 n (n + 1) / 2. At g = 6 m/s^2 and n = 60: 6 m/s and
// 6 * 1830 / 3600 = 3.05 m, that is 180 units/s and 91.5 units.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/log.hpp"
#include "engine/physics.hpp"
#include "engine/physics_collision.hpp"
#include "engine/physics_joint.hpp"
#include "harness/test_driver.hpp"

using namespace engine;
using namespace harness;
namespace ph = engine::physics;

namespace {

// The driver is declared first so that it exists before the root group is made. Every test starts
// with a running world and an empty log.
struct Physics : ::testing::Test {
    TestDriver d;
    GroupPtr root = display::newGroup();

    void SetUp() override {
        setLogQuiet(true);
        clearLoggedLines();
        // Bodies never fall asleep here, so a body at rest keeps reacting when a test changes what
        // it stands on. The sleeping test starts the world again with each setting.
        ph::start(ph::Sleeping::Never);
    }
    void TearDown() override { setLogQuiet(false); }

    // A rectangle by its centre, as the rooms' bodies are placed.
    std::shared_ptr<Rect> box(float cx, float cy, float w, float h, const GroupPtr& parent = nullptr) {
        // The rectangle is made from its top left corner, so half the size is taken off the
        // centre: box(100, 100, 30, 30) starts at (85, 85). At 30 units a metre that is one square
        // metre, or 1 kg at density 1.
        auto r = display::newRect(parent ? parent : root, cx - w / 2, cy - h / 2, w, h);
        return r;
    }
    std::shared_ptr<Circle> ball(float cx, float cy, float r) { return display::newCircle(root, cx, cy, r); }
    // A static floor whose top is at y 390.
    std::shared_ptr<Rect> staticFloor() {
        auto f = box(1000, 400, 2000, 20);
        f->name = "floor";
        ph::addBody(f, ph::BodyType::Static);
        return f;
    }
    int linesContaining(const std::string& part) const {
        int n = 0;
        // Each line counts once, however often the text occurs in it.
        for (const auto& l : loggedLines()) n += l.find(part) != std::string::npos;
        return n;
    }
};

// A log of collision events as "who:phase:other".
struct EventLog {
    // The listeners keep a pointer to this log, so it must outlive every step that can still call
    // them.
    std::vector<std::string> lines;
    ph::CollisionListener listener(const std::string& who) {
        return [this, who](const ph::CollisionEvent& e) {
            lines.push_back(who + ":" + (e.phase == ph::CollisionPhase::Began ? "began" : "ended") + ":" + e.other->name);
        };
    }
};

}  // namespace

// ---- Motion and syncing ----

TEST_F(Physics, BodiesMoveToHandCheckedPlacesAndTheirObjectsFollow) {
    struct Case {
        const char* what;
        ph::BodyType type;
        float gy;
        float vx, spin;  // set at the start, units/s and degrees/s
        int frames;
        float x, y, rotation;  // expected
    };
    // The first fall is the 91.5 units worked out at the top. For 30 steps n (n + 1) / 2 is 465,
    // which gives about 37.98 units at 9.8. Sideways speed adds 120 units in a second without
    // touching the fall. A kinematic body moves by its set speeds alone, and a static one ignores
    // them.
    const Case cases[] = {
        {"dynamic, 60 steps at 6", ph::BodyType::Dynamic, 6, 0, 0, 60, 100, 191.5f, 0},
        {"dynamic, 30 steps at 9.8", ph::BodyType::Dynamic, 9.8f, 0, 0, 30, 100, 100 + 30 * 9.8f * 465 / 3600, 0},
        {"dynamic thrown sideways", ph::BodyType::Dynamic, 6, 120, 0, 60, 220, 191.5f, 0},
        {"kinematic ignores gravity", ph::BodyType::Kinematic, 6, 60, 90, 60, 160, 100, 90},
        {"static stays", ph::BodyType::Static, 6, 60, 90, 60, 100, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ph::setGravity(0, c.gy);
        auto obj = box(100, 100, 30, 30);
        auto body = ph::addBody(obj, c.type);
        body.setLinearVelocity(c.vx, 0);
        body.setAngularVelocity(c.spin);
        d.frames(c.frames);
        EXPECT_NEAR(obj->x, c.x, 0.01);
        EXPECT_NEAR(obj->y, c.y, 0.01);
        EXPECT_NEAR(obj->rotation, c.rotation, 0.01);
        // All cases start at the same place. Without the removal the next body would be created
        // inside or near the last one and be pushed aside.
        body.remove();
    }
}

TEST_F(Physics, ABodyInAShiftedGroupActsInItsOwnGroupsSpace) {
    // The rock pile is drawn shifted by (-250, +50); its bodies keep their own coordinates.
    ph::setGravity(0, 6);
    auto pile = display::newGroup(root);
    pile->x = -250;
    pile->y = 50;
    // The expected place is the same as for a body directly under the root: 191.5, not 241.5. The
    // group's shift affects drawing and is not added to the object's own x and y.
    auto rock = box(100, 100, 30, 30, pile);
    ph::addBody(rock);
    d.frames(60);
    EXPECT_NEAR(rock->x, 100, 0.01);
    EXPECT_NEAR(rock->y, 191.5, 0.01);
}

TEST_F(Physics, ImpulseAndVelocityUseNewtonSecondsAndUnitsASecond) {
    ph::setGravity(0, 0);
    auto obj = box(100, 100, 60, 30);  // 2 m by 1 m at density 1: 2 kg
    auto body = ph::addBody(obj);
    EXPECT_NEAR(body.mass(), 2, 1e-4);
    // 60 newton seconds on 2 kg make 30 m/s. One step of 1/60 s at 900 units/s then moves the
    // object 15 units, to 115.
    body.applyLinearImpulse(60, 0);  // 30 m/s = 900 units/s
    d.frames(1);
    EXPECT_NEAR(body.linearVelocity().x, 900, 0.01);
    EXPECT_NEAR(obj->x, 115, 0.01);
}

TEST_F(Physics, MovingTheObjectMovesItsBodyAndKeepsItsVelocity) {
    ph::setGravity(0, 6);
    auto obj = box(100, 100, 30, 30);
    auto body = ph::addBody(obj);
    d.frames(30);
    // Plain writes to the object, with no call to the physics. The next step must carry them over
    // to the body without resetting its speed, so 30 + 30 steps still add up to the 60-step fall
    // of 91.5 units and 180 units/s.
    obj->x = 500;  // a clamp or a transition of the screen
    obj->rotation = 45;
    d.frames(30);
    EXPECT_NEAR(obj->x, 500, 0.01);
    EXPECT_NEAR(obj->y, 191.5, 0.01);  // the fall went on undisturbed
    EXPECT_NEAR(obj->rotation, 45, 0.01);
    EXPECT_NEAR(body.linearVelocity().y, 180, 0.01);
}

TEST_F(Physics, PauseHoldsEverythingAndResumeGoesOn) {
    ph::setGravity(0, 6);
    auto obj = box(100, 100, 30, 30);
    ph::addBody(obj);
    d.frames(30);
    float y = obj->y;
    ph::pause();
    EXPECT_TRUE(ph::isPaused());
    d.frames(30);
    // Compared exactly: a paused world must not write to the object at all.
    EXPECT_EQ(obj->y, y);
    ph::resume();
    d.frames(30);
    // The 30 paused frames do not count. The speed survived the pause, or two separate falls from
    // rest would have ended much higher.
    EXPECT_NEAR(obj->y, 191.5, 0.01);
}

TEST_F(Physics, SleepingFollowsTheStartFlagAndAMoveWakesTheBody) {
    for (auto sleeping : {ph::Sleeping::Allowed, ph::Sleeping::Never}) {
        // The fixture has already started the world, so it is stopped first to let the other
        // sleeping setting take effect. This also removes the bodies of the previous pass.
        ph::stop();
        ph::start(sleeping);
        ph::setGravity(0, 6);
        staticFloor();
        // The bottom edge is at 375 + 15 = 390, exactly the floor's top, so the body is at rest
        // from the start and has 2 s in which to fall asleep.
        auto obj = box(100, 375, 30, 30);  // resting on the floor
        auto body = ph::addBody(obj);
        d.frames(120);
        EXPECT_EQ(body.isAwake(), sleeping == ph::Sleeping::Never);
        // A sleeping body is not moved by gravity. The write has to wake it, and after a single
        // step it must already be lower than 200.
        obj->y = 200;
        d.frames(1);
        EXPECT_TRUE(body.isAwake());
        EXPECT_GT(obj->y, 200);
    }
}

TEST_F(Physics, TypeChangesAndSwitchingOffAct) {
    ph::setGravity(0, 6);
    auto obj = box(100, 100, 30, 30);
    auto body = ph::addBody(obj, ph::BodyType::Static);
    d.frames(30);
    EXPECT_EQ(obj->y, 100);
    // The fall starts from rest here: the time spent static stored up no speed, so 60 steps give
    // the usual 91.5 units.
    body.setType(ph::BodyType::Dynamic);  // a grab in the rock pile
    EXPECT_EQ(body.type(), ph::BodyType::Dynamic);
    d.frames(60);
    EXPECT_NEAR(obj->y, 191.5, 0.01);
    // It carries on at the 180 units/s reached by then, which adds exactly 180 units in a second.
    body.setType(ph::BodyType::Kinematic);  // keeps its speed, gravity no longer counts
    d.frames(60);
    EXPECT_NEAR(obj->y, 191.5 + 180, 0.01);
    body.setActive(false);  // neither moves nor collides
    EXPECT_FALSE(body.isActive());
    float y = obj->y;
    d.frames(10);
    EXPECT_EQ(obj->y, y);
    // No frame runs between the two calls, so the speed left from the kinematic phase moves
    // nothing. Turning static then clears it.
    body.setActive(true);
    body.setType(ph::BodyType::Static);
    d.frames(10);
    EXPECT_EQ(obj->y, y);
    EXPECT_EQ(body.linearVelocity().y, 0);
}

TEST_F(Physics, AnInactiveBodyIsPassedThrough) {
    ph::setGravity(0, 6);
    auto shelf = box(100, 200, 200, 20);
    shelf->name = "shelf";
    auto shelfBody = ph::addBody(shelf, ph::BodyType::Static);
    // A working shelf has its top at 190 and would stop the rock with its centre at 175. Reaching
    // 191.5 means that the rock was not even slowed.
    shelfBody.setActive(false);
    auto rock = box(100, 100, 30, 30);
    ph::addBody(rock);
    d.frames(60);
    EXPECT_NEAR(rock->y, 191.5, 0.01);  // fell through where the shelf is
}

TEST_F(Physics, FixedRotationKeepsAnObliqueBlowFromTurningTheBody) {
    ph::setGravity(0, 6);
    staticFloor();
    for (bool fixed : {false, true}) {
        // The flag counts as 0 or 1, so the second plank lands 300 units to the right of the
        // first, which still lies on the floor.
        auto obj = box(100 + 300 * fixed, 300, 100, 20);
        obj->rotation = 30;  // lands on one corner
        auto body = ph::addBody(obj);
        body.setFixedRotation(fixed);
        EXPECT_EQ(body.isFixedRotation(), fixed);
        d.frames(120);
        // The free plank only has to differ from 30 degrees by more than 5; settling flat would be
        // a change of 30. The fixed one must land on its corner and keep its angle.
        if (fixed)
            EXPECT_NEAR(obj->rotation, 30, 0.01);
        else
            EXPECT_GT(std::fabs(obj->rotation - 30), 5);
    }
}

// ---- Fixtures ----

TEST_F(Physics, FixtureOutlinesGiveTheMassOfTheirArea) {
    struct Case {
        const char* what;
        std::vector<ph::Fixture> fixtures;
        float xScale;
        int count;
        float mass;  // kg: square metres (900 square units each) times density
    };
    // The area of a circle of 1 m in square metres, which is also its mass in kg at density 1.
    const float circleMass = std::numbers::pi_v<float>;  // radius 30 units = 1 m
    // An empty list takes the object's own outline: 60 x 30 units are 2 square metres, and 4 when
    // xScale is 2. Masses of several fixtures add up, so two squares of 1 square metre at
    // densities 1 and 3 make 4 kg. The order of the corners must not matter, so both squares weigh
    // the same.
    const Case cases[] = {
        {"the object's own rectangle", {}, 1, 1, 2},
        {"the object's own rectangle, scaled", {}, 2, 1, 4},
        {"a given rectangle", {ph::Fixture::rectangle(90, 30)}, 1, 1, 3},
        {"a circle at density 2", {ph::Fixture::circle(30).material(2, 0.3f)}, 1, 1, 2 * circleMass},
        {"a square listed clockwise on screen", {ph::Fixture::polygon({-15, -15, 15, -15, 15, 15, -15, 15})}, 1, 1, 1},
        {"the same square listed the other way", {ph::Fixture::polygon({-15, -15, -15, 15, 15, 15, 15, -15})}, 1, 1, 1},
        {"two polygons of their own densities",
         {ph::Fixture::polygon({-30, -15, 0, -15, 0, 15, -30, 15}).material(1, 0.3f),
          ph::Fixture::polygon({0, -15, 30, -15, 30, 15, 0, 15}).material(3, 0.3f)},
         1, 2, 4},
        // Area 3 r^2 for a regular dodecagon of radius 60: 10800 square units, 12 m^2.
        {"twelve corners split in two", {ph::Fixture::polygon([] {
             // Corners every 30 degrees. The outline is more than one fixture can take and becomes
             // two, so fixtureCount counts the pieces, while the mass shows that the split neither
             // loses nor doubles any area.
             std::vector<float> v;
             for (int i = 0; i < 12; ++i) {
                 v.push_back(60 * static_cast<float>(std::cos(i * std::numbers::pi / 6)));
                 v.push_back(60 * static_cast<float>(std::sin(i * std::numbers::pi / 6)));
             }
             return v;
         }())},
         1, 2, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto obj = display::newImage(root, "images/x.png", 60, 30, 100, 100);
        obj->xScale = c.xScale;
        auto body = ph::addBody(obj, c.fixtures);
        EXPECT_EQ(body.fixtureCount(), c.count);
        EXPECT_NEAR(body.mass(), c.mass, 1e-3);
        body.remove();
    }
    // None of these outlines may be reported as faulty, including the one that had to be split.
    EXPECT_TRUE(loggedLines().empty());
}

TEST_F(Physics, ADegeneratePolygonIsSkippedWithOneLine) {
    struct Case {
        const char* what;
        std::vector<float> shape;
    };
    // Each shape fails for a different reason: corners that coincide, corners in line, 0.25 square
    // units of area, too few corners, a coordinate without its partner, or a value that cannot be
    // computed with.
    const Case bad[] = {
        {"one point three times", {10, 10, 10, 10, 10, 10}},
        {"points on a line", {0, 0, 10, 0, 20, 0, 30, 0}},
        {"next to no area", {0, 0, 10, 0, 10, 0.05f}},
        {"two points", {0, 0, 10, 10}},
        {"an odd number of values", {0, 0, 10, 0, 10}},
        {"not a number", {0, 0, 10, 0, NAN, 10}},
    };
    // The thinnest polygon of the seesaw's top rock is thin but real.
    const auto sliver = ph::Fixture::polygon({-21.5f, -86.5f, -20.5f, -86.5f, -47, -77});
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        clearLoggedLines();
        auto obj = display::newImage(root, "images/p17_caillou_top.png", 209, 172, 100, 100);
        obj->name = "caillou_top";
        // The good polygon comes first and must survive. One bad outline costs that outline only,
        // so the body is still made, with one fixture.
        auto body = ph::addBody(obj, {sliver, ph::Fixture::polygon(c.shape)});
        EXPECT_TRUE(body);
        EXPECT_EQ(body.fixtureCount(), 1);
        ASSERT_EQ(loggedLines().size(), 1u);
        // The line has to name the object, so that the faulty table can be found from the log.
        EXPECT_NE(loggedLines()[0].find("caillou_top"), std::string::npos);
        body.remove();
    }
}

TEST_F(Physics, FiltersDecideWhatCollides) {
    struct Case {
        const char* what;
        ph::Filter rock, floor;
        bool collide;
    };
    // Two fixtures collide when each one's mask contains the other's category. 0xFFFD lacks bit 2
    // and 0xFFFB lacks bit 4, and one such refusal is enough, from either side. An equal group
    // that is not zero decides before the masks: negative never collides, positive collides even
    // with masks of 0.
    const Case cases[] = {
        {"the tables' filters", {1, 0xFFFF, 0}, {1, 0xFFFF, 0}, true},
        {"the rock's mask leaves out the floor", {1, 0xFFFD, 0}, {2, 0xFFFF, 0}, false},
        {"the floor's mask leaves out the rock", {4, 0xFFFF, 0}, {1, 0xFFFB, 0}, false},
        {"the same negative group", {1, 0xFFFF, -1}, {1, 0xFFFF, -1}, false},
        {"the same positive group overrides the masks", {1, 0, 2}, {1, 0, 2}, true},
    };
    ph::setGravity(0, 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto floor = box(1000, 200, 2000, 20);
        ph::addBody(floor, ph::BodyType::Static, {ph::Fixture{}.collisionFilter(c.floor.categoryBits, c.floor.maskBits, c.floor.groupIndex)});
        auto rock = box(100, 150, 30, 30);
        ph::addBody(rock, {ph::Fixture{}.collisionFilter(c.rock.categoryBits, c.rock.maskBits, c.rock.groupIndex)});
        // A rock that is let through falls 6 * 7260 / 3600 = 12.1 m, or 363 units, in 120 steps
        // and ends near 513, well past the 300 asked for.
        d.frames(120);
        if (c.collide)
            EXPECT_NEAR(rock->y, 175, 1);  // resting on the floor's top at 190
        else
            EXPECT_GT(rock->y, 300);
        // Removing the objects takes their bodies along. A floor left behind would catch the next
        // case's rock.
        floor->removeSelf();
        rock->removeSelf();
    }
}

// ---- Joints ----

TEST_F(Physics, APivotJointStopsAtItsLimits) {
    // The seesaw: the plank turns on the base from -5 to 40 degrees.
    struct Case {
        float spin;  // degrees a second, clockwise
        bool limits;
        float angle;  // after 2 s
    };
    // At 90 degrees a second the free plank makes half a turn in 2 s, while the limited ones stop
    // at 40 or -5 and stay there.
    const Case cases[] = {{90, true, 40}, {-90, true, -5}, {90, false, 180}};
    ph::setGravity(0, 0);
    for (const auto& c : cases) {
        auto base = box(1569, 1289, 100, 100);
        ph::addBody(base, ph::BodyType::Static);
        auto plank = box(1569, 1169, 400, 40);
        auto body = ph::addBody(plank);
        // The pivot is the plank's own centre, so turning does not move its x and y. The free
        // plank reaches 200 units down and sweeps through the base 120 units below, so the two
        // joined bodies must not block each other.
        auto pivot = ph::newPivotJoint(base, plank, 1569, 1169);
        if (c.limits) pivot.setRotationLimits(-5, 40);
        EXPECT_EQ(pivot.isLimitEnabled(), c.limits);
        body.setAngularVelocity(c.spin);
        d.frames(120);
        EXPECT_NEAR(pivot.angle(), c.angle, 1);
        EXPECT_NEAR(plank->rotation, c.angle, 1);
        EXPECT_NEAR(plank->x, 1569, 0.1);  // held at the pivot
        EXPECT_NEAR(plank->y, 1169, 0.1);
        base->removeSelf();
        plank->removeSelf();
    }
    // No joint was removed by hand; each went when its bodies did.
    EXPECT_EQ(ph::jointCount(), 0);
}

TEST_F(Physics, ATouchJointDragsTheHeaviestRockToTheFingerAndLetsGo) {
    // The rock pile's big rock, density 5: about 1196 kg (215281 square units).
    ph::setGravity(0, 6);
    auto rock = display::newImage(root, "images/jurassique/p10_big_caillou.png", 531, 502, 1547, 672);
    auto body = ph::addBody(rock, {
        ph::Fixture::polygon({8.5f, -249, 148.5f, 224, 31.5f, 244, -87.5f, 244, -213.5f, 179, -264.5f, 70, -258.5f, -99,
                              -150.5f, -231})
            .material(5, 100)
            .collisionFilter(1, 0xFFFF, 1),
        ph::Fixture::polygon({148.5f, 224, 8.5f, -249, 133.5f, -227, 256.5f, -93, 265.5f, 47, 241.5f, 157})
            .material(5, 100)
            .collisionFilter(1, 0xFFFF, 1),
    });
    EXPECT_NEAR(body.mass(), 1196.0, 0.5);
    auto drag = ph::newTouchJoint(rock, 1547, 672);  // the finger on the rock's centre
    // The pull needed just to hold the rock against this gravity is 6 times its mass, so the
    // default leaves plenty for moving it quickly.
    EXPECT_GE(drag.maxForce(), body.mass() * 1000);
    for (int i = 1; i <= 30; ++i) {  // the finger moves over half a second
        // Thirty steps of 18 and 9 units bring the target to 1547 - 540 = 1007 and 672 - 270 =
        // 402. The rock lags behind a moving target, so a further second lets it settle before it
        // is measured.
        drag.setTarget(1547 - 18.0f * i, 672 - 9.0f * i);
        d.frames(1);
    }
    d.frames(60);
    EXPECT_EQ(drag.target().x, 1007);
    EXPECT_NEAR(rock->x, 1007, 1);
    EXPECT_NEAR(rock->y, 402, 1);

    drag.remove();  // the release: the rock falls
    d.frames(1);
    EXPECT_FALSE(drag);
    EXPECT_EQ(ph::jointCount(), 0);
    float y = rock->y;
    d.frames(30);
    // From rest, 30 steps at 6 give about 23 units. The loose bound leaves room for a little speed
    // left from the drag.
    EXPECT_GT(rock->y, y + 10);
    drag.remove();  // a second release does nothing
}

TEST_F(Physics, ATouchJointPullsWithTheBodysMassAndItsOwnForce) {
    struct Case {
        const char* what;
        // A grab may come while the body is still static, with the type changed only afterwards.
        // The joint must then pull with the mass the body has as a dynamic one.
        bool staticAtGrab;  // made dynamic only after the joint
        float maxForce;     // < 0: the default
        bool follows;
    };
    const Case cases[] = {
        {"grabbed dynamic", false, -1, true},
        {"grabbed static, then made dynamic", true, -1, true},
        {"no force at all", false, 0, false},
    };
    ph::setGravity(0, 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto stick = box(500, 500, 30, 90);
        auto body = ph::addBody(stick, c.staticAtGrab ? ph::BodyType::Static : ph::BodyType::Dynamic);
        auto drag = ph::newTouchJoint(stick, 500, 500);
        if (c.staticAtGrab) body.setType(ph::BodyType::Dynamic);
        // Zero is a real setting and is passed on; a negative number in the table leaves the
        // default alone.
        if (c.maxForce >= 0) drag.setMaxForce(c.maxForce);
        drag.setTarget(700, 400);
        d.frames(90);
        // Closer than 1 unit counts as having followed. With no force the stick just falls, far
        // from the target up and to the right.
        EXPECT_EQ(std::hypot(stick->x - 700, stick->y - 400) < 1, c.follows);
        stick->removeSelf();
    }
}

// The launch's floor is the least default pull; a heavier body pulls with its mass.
TEST_F(Physics, ATouchJointsDefaultPullHasTheLaunchsFloor) {
    struct Case {
        float floor;
        float density;  // of a 30 x 90 stick: 3 kg a unit of density
        float pull;
    };
    // The default is the larger of the floor and 1000 times the mass. 3 kg gives 3000 with no
    // floor and is raised to 50000 by one; 300 kg gives 300000, which the floor does not lower.
    const Case cases[] = {{0, 1, 3000}, {50000, 1, 50000}, {50000, 100, 300000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.floor);
        // Set before the joint is made, since it is the new joint's default that is being read.
        ph::setTouchForceFloor(c.floor);
        auto stick = box(500, 500, 30, 90);
        ph::addBody(stick, {ph::Fixture{}.material(c.density, 0.3f)});
        auto drag = ph::newTouchJoint(stick, 500, 500);
        EXPECT_NEAR(drag.maxForce(), c.pull, c.pull * 1e-3);
        stick->removeSelf();
    }
}

TEST_F(Physics, JointsGoWithTheirBodiesAndTheirHandlesGoQuiet) {
    auto door = box(1622, 765, 214, 348);
    auto handle = box(1620, 750, 170, 300);
    ph::addBody(door);
    ph::addBody(handle);
    auto pivot = ph::newPivotJoint(door, handle, 1620, 750);
    auto drag = ph::newTouchJoint(handle, 1620, 750);
    EXPECT_EQ(ph::jointCount(), 2);
    // One object leaves, and both joints go with it: the pivot shared with the door and the touch
    // joint. The door keeps its body.
    handle->removeSelf();  // the room is left
    EXPECT_FALSE(pivot);
    EXPECT_FALSE(drag);
    EXPECT_EQ(ph::jointCount(), 0);
    EXPECT_EQ(ph::bodyCount(), 1);
    // Calls through the dead handles must do nothing, and the frames that follow show that the
    // world still steps normally.
    pivot.remove();
    drag.setTarget(0, 0);
    drag.remove();
    d.frames(5);
    // The handle object no longer has a body, so the call returns an empty joint instead of
    // failing.
    EXPECT_FALSE(ph::newPivotJoint(door, handle, 0, 0));  // one line, no joint
    EXPECT_EQ(linesContaining("pivot joint"), 1);
}

// ---- Collisions ----

TEST_F(Physics, BeganAndEndedComeOncePerPairToBothObjectsThenTheWorld) {
    ph::setGravity(0, 6);
    EventLog log;
    auto floor = staticFloor();
    // Two fixtures that both land: still one contact between the two bodies.
    auto rock = box(100, 300, 60, 30);
    rock->name = "rock";
    // The two halves sit side by side under one 60 x 30 rock and reach the floor together. Events
    // are counted per pair of bodies, so the second fixture adds none.
    auto body = ph::addBody(rock, {ph::Fixture::rectangle(30, 30, -15, 0), ph::Fixture::rectangle(30, 30, 15, 0)});
    ph::setCollisionListener(*rock, log.listener("rock"));
    ph::setCollisionListener(*floor, log.listener("floor"));
    auto world = ph::addCollisionListener([&](const ph::CollisionEvent& e) {
        log.lines.push_back(std::string("world:") + (e.phase == ph::CollisionPhase::Began ? "began:" : "ended:") +
                            e.object1->name + "+" + e.object2->name);
    });
    d.frames(90);
    // The first object of the pair hears first, then the second, then the world's listener. The
    // floor was added first and is object1 here.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"floor:began:rock", "rock:began:floor", "world:began:floor+rock"}));
    // An upward push of 600 units/s lifts the rock about 100 units in 10 frames, enough to end the
    // contact. Three more lines follow in the same order.
    body.setLinearVelocity(0, -600);
    d.frames(10);
    EXPECT_EQ(log.lines.size(), 6u);
    EXPECT_EQ(log.lines[3], "floor:ended:rock");
    EXPECT_EQ(log.lines[5], "world:ended:floor+rock");
    ph::removeCollisionListener(world);
    EXPECT_FALSE(world);
}

TEST_F(Physics, SensorsReportBothPhasesEitherWayRound) {
    struct Case {
        const char* what;
        ph::BodyType moverType, zoneType;
        bool moverSensor, zoneSensor;
        float gy, vx;  // the mover falls or slides through the zone
    };
    // A single sensor on either side is enough to let the bodies through, and both must still hear
    // the beginning and the end. The pairs cover a sensor that stands still and one that moves.
    const Case cases[] = {
        {"a falling rock through a static sensor (the floor sensor)", ph::BodyType::Dynamic, ph::BodyType::Static,
         false, true, 30, 0},
        {"a kinematic sensor through a dynamic body (a river rock)", ph::BodyType::Kinematic, ph::BodyType::Dynamic,
         true, false, 0, 900},
        {"a dynamic sensor through a kinematic body (the race's child)", ph::BodyType::Dynamic, ph::BodyType::Kinematic,
         true, false, 0, 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ph::setGravity(0, c.gy);
        EventLog log;
        auto zone = box(300, 300, 100, 100);
        zone->name = "zone";
        // With a sideways speed the mover starts 200 units left of the zone, otherwise 200 units
        // above it. In a second it covers 900 units across or, at gravity 30, about 457 down, so
        // it has left the zone before the check.
        auto mover = ball(c.vx > 0 ? 100 : 300, c.vx > 0 ? 300 : 100, 20);
        mover->name = "mover";
        ph::addBody(zone, c.zoneType, {ph::Fixture{}.asSensor(c.zoneSensor)});
        auto body = ph::addBody(mover, c.moverType, {ph::Fixture::circle(20).asSensor(c.moverSensor)});
        body.setLinearVelocity(c.vx, 0);
        ph::setCollisionListener(*zone, log.listener("zone"));
        ph::setCollisionListener(*mover, log.listener("mover"));
        d.frames(60);
        // The zone's body is added first, so its listener comes first in both phases.
        EXPECT_EQ(log.lines, (std::vector<std::string>{"zone:began:mover", "mover:began:zone", "zone:ended:mover",
                                                       "mover:ended:zone"}));
        EXPECT_TRUE(c.vx > 0 ? mover->x > 400 : mover->y > 400);  // went through
        zone->removeSelf();
        mover->removeSelf();
    }
}

TEST_F(Physics, SwitchingASensorBothWaysChangesWhatStopsABody) {
    // The seesaw's top ledge: a sensor at first, solid once the counterweight lands in the zone.
    ph::setGravity(0, 6);
    auto ledge = box(100, 200, 200, 20);
    auto ledgeBody = ph::addBody(ledge, ph::BodyType::Static, {ph::Fixture{}.asSensor()});
    EXPECT_TRUE(ledgeBody.isSensor());
    // Switched before the rock exists, so the landing at 190 - 15 = 175 shows a ledge that is
    // truly solid.
    ledgeBody.setSensor(false);
    EXPECT_FALSE(ledgeBody.isSensor());
    auto rock = box(100, 100, 30, 30);
    ph::addBody(rock);
    d.frames(90);
    EXPECT_NEAR(rock->y, 175, 1);
    // The rock is already resting on the ledge, so the contact that holds it must give way at
    // once. A free fall of 91.5 units from 175 ends at 266.5, past the 250 asked for.
    ledgeBody.setSensor(true);
    d.frames(60);
    EXPECT_GT(rock->y, 250);
}

TEST_F(Physics, ChangesAskedForInACallbackWaitForTheEndOfTheStep) {
    ph::setGravity(0, 6);
    auto floor = staticFloor();
    // Both rocks start at the same height and so land in the same step. That puts the second event
    // after the changes made during the first.
    auto rock1 = box(100, 300, 30, 30);
    auto rock2 = box(300, 300, 30, 30);
    rock1->name = "rock1";
    rock2->name = "rock2";
    ph::addBody(rock1);
    auto body2 = ph::addBody(rock2);
    std::vector<std::string> seen;
    ph::Joint held;
    bool sawBodyInCallback = false;
    auto world = ph::addCollisionListener([&](const ph::CollisionEvent& e) {
        seen.push_back((e.phase == ph::CollisionPhase::Began ? "began:" : "ended:") + e.object2->name);
        if (e.object2 == rock1 && e.phase == ph::CollisionPhase::Began) {
            rock1->removeSelf();
            body2.setSensor(true);
            held = ph::newTouchJoint(rock2, 300, 375);
            // While the callback runs the removed rock can still be looked up and the new joint is
            // not counted yet: both changes are waiting.
            sawBodyInCallback = static_cast<bool>(ph::bodyOf(*rock1)) && ph::jointCount() == 0;
        }
    });
    d.frames(90);
    // Both rocks landed in the same step: both reported, though the first callback removed rock1.
    EXPECT_EQ(seen, (std::vector<std::string>{"began:rock1", "began:rock2"}));
    EXPECT_TRUE(sawBodyInCallback);
    EXPECT_FALSE(ph::bodyOf(*rock1));
    // The floor and rock2 are left. The changes have been carried out by now, and the joint's
    // handle, given out during the callback, has become valid.
    EXPECT_EQ(ph::bodyCount(), 2);
    EXPECT_TRUE(held);
    EXPECT_TRUE(body2.isSensor());
    // rock2 is now held by the touch joint in the floor; nothing more is said about rock1.
    d.frames(30);
    EXPECT_EQ(seen.size(), 2u);
    // 375 is also the height of a rock resting on the floor, but rock2 is a sensor now and would
    // sink without the joint. It stays in touch with the floor, so no end is reported either.
    EXPECT_NEAR(rock2->y, 375, 1);
    ph::removeCollisionListener(world);
}

TEST_F(Physics, AStopCalledInACallbackHappensAfterIt) {
    ph::setGravity(0, 6);
    staticFloor();
    auto rock = box(100, 300, 30, 30);
    rock->name = "rock";
    ph::addBody(rock);
    int calls = 0;
    ph::setCollisionListener(*rock, [&](const ph::CollisionEvent&) {
        ++calls;
        ph::stop();
        // The world must still be whole after the call to stop, because the step that is reporting
        // the contact has not finished. Both bodies go afterwards.
        EXPECT_EQ(ph::bodyCount(), 2);
    });
    d.frames(90);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ph::bodyCount(), 0);
    EXPECT_FALSE(ph::isStarted());
}

TEST_F(Physics, StopThenStartAgainLetsTheScreenAddTheSameObjects) {
    // The seesaw's reset: stop, put the rocks back, set the puzzle up again.
    ph::setGravity(0, 6);
    EventLog log;
    auto floor = staticFloor();
    auto rock = box(100, 100, 30, 30);
    rock->name = "rock";
    auto hook = box(500, 100, 10, 10);
    auto swing = box(500, 150, 10, 10);
    // The hook and the swing are there to give the world a joint, so that stop is seen to clear
    // joints as well as bodies.
    ph::addBody(hook, ph::BodyType::Static);
    ph::addBody(swing);
    auto joint = ph::newPivotJoint(hook, swing, 500, 100);
    auto body = ph::addBody(rock);
    ph::setCollisionListener(*rock, log.listener("rock"));
    d.frames(30);
    float y = rock->y;

    ph::stop();
    EXPECT_EQ(ph::bodyCount(), 0);
    EXPECT_EQ(ph::jointCount(), 0);
    EXPECT_FALSE(body);
    EXPECT_FALSE(joint);
    EXPECT_FALSE(ph::isStarted());
    // Stopping puts gravity back to its default, which is why it has to be set again after the
    // restart.
    EXPECT_EQ(ph::gravity().y, 9.8f);
    body.setLinearVelocity(0, -100);  // a handle from before the stop does nothing
    d.frames(30);
    EXPECT_EQ(rock->y, y);  // the objects stay where they were

    // Stop left the rock where it had fallen to, so the screen puts it back itself before adding
    // the body.
    rock->y = 100;
    ph::start(ph::Sleeping::Allowed);
    ph::setGravity(0, 6);
    ph::addBody(floor, ph::BodyType::Static);
    auto again = ph::addBody(rock);
    EXPECT_TRUE(again);
    d.frames(60);
    EXPECT_NEAR(rock->y, 191.5, 0.01);
    d.frames(60);
    // Falling from 100 to 375 takes about 105 steps, so the rock lands within the 120 since the
    // restart. No listener was set again: it belongs to the object and outlives the body and the
    // world.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"rock:began:floor"}));  // its listener stayed
}

TEST_F(Physics, RemovingAGroupRemovesTheBodiesOfItsWholeSubtree) {
    auto room = display::newGroup(root);
    auto a = box(100, 100, 30, 30, room);
    auto b = box(200, 100, 30, 30, room);
    auto keep = box(300, 100, 30, 30);
    ph::addBody(a);
    auto bodyB = ph::addBody(b);
    ph::addBody(keep);
    ph::newPivotJoint(a, b, 150, 100);
    // Only the group is removed, yet both bodies inside it and the joint between them must go. The
    // object outside keeps its body.
    room->removeSelf();
    EXPECT_EQ(ph::bodyCount(), 1);
    EXPECT_EQ(ph::jointCount(), 0);
    EXPECT_FALSE(bodyB);
    EXPECT_FALSE(ph::addBody(a));  // a removed object takes no body
    // A few steps show that the world holds nothing that still points at the removed objects.
    d.frames(5);
}

TEST_F(Physics, AddingABodyAgainReplacesTheFirst) {
    auto obj = box(100, 100, 30, 30);
    auto first = ph::addBody(obj, ph::BodyType::Static);
    // The second call gives no type and other fixtures. The old body is dropped rather than
    // extended: its handle is dead and the mass is that of the circle alone, not the circle plus
    // the 1 kg square.
    auto second = ph::addBody(obj, {ph::Fixture::circle(30)});
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(ph::bodyCount(), 1);
    EXPECT_NEAR(second.mass(), std::numbers::pi, 1e-3);
}
