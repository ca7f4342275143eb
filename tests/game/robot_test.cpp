// The robot guide, as the player meets it on a screen: where each family's
// robot and bubble stand on each device, what a touch on the robot does, the
// shows it plays by itself, and the four scripted briefings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/particles.hpp"
#include "engine/scene.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/main.hpp"
#include "launch.hpp"
#include "stage.hpp"

namespace robot = game::interface::robot;
using engine::GroupPtr;
using engine::ObjPtr;

namespace {

constexpr const char* click = "audio/interface/sfx/robot_6.mp3";
constexpr const char* bubblePicture = "images/trias/p4_bulle.png";
constexpr const char* testScreen = "test.robot";

using Point = gametest::Spot;

Point centre(const ObjPtr& o) {
    auto b = o->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

using gametest::plays;

std::shared_ptr<engine::Image> findPicture(const ObjPtr& root, const std::string& path) {
    std::shared_ptr<engine::Image> found;
    engine::walk(root, [&](engine::DisplayObject& o) {
        if (!found && o.kind == engine::Kind::Image && static_cast<engine::Image&>(o).path == path)
            found = std::static_pointer_cast<engine::Image>(o.shared_from_this());
    });
    return found;
}

// A launch at the summary menu, and a small screen of our own that calls one
// robot builder over a floor that counts the touches and taps reaching it.
struct RobotScreen : ::testing::Test {
    std::unique_ptr<harness::TestDriver> d;
    GroupPtr outer;
    int floorTouches = 0, floorTaps = 0;
    double t0 = 0;  // when the robot was built

    void launch(engine::Options opts = {}) {
        d.reset();
        d = std::make_unique<harness::TestDriver>(game::boot, opts);
        gametest::toMenu(*d);
        game::main::pref->set("brief_dino", 1);  // no first-visit show unless a test asks for it
    }
    void SetUp() override { launch(); }

    void show(engine::GroupPtr (*builder)()) {
        d->rt().scenes.add(testScreen, {nullptr, [this, builder] {
                                            auto root = std::make_shared<engine::Group>();
                                            auto floor = engine::display::newHitZone(root, 0, 0, 2048, 1536);
                                            floor->onTouch([this](engine::TouchEvent&) { return ++floorTouches, true; });
                                            floor->onTap([this](engine::TapEvent&) { return ++floorTaps, true; });
                                            outer = builder();
                                            return root;
                                        }});
        engine::scene::gotoScene(testScreen);
        t0 = d->rt().clock.now();
    }
    // Advances to `ms` after the robot was built.
    void until(double ms) { d->advance(std::max(0.0, t0 + ms - d->rt().clock.now())); }

    GroupPtr robotGroup() const { return std::static_pointer_cast<engine::Group>(outer->child(1)); }
    ObjPtr body() const { return findPicture(robotGroup(), "images/trias/p4_robot1.png"); }
    ObjPtr eye() const { return findPicture(robotGroup(), "images/trias/p4_eye.png"); }
    ObjPtr bubble() const { return findPicture(outer, bubblePicture); }
    bool bubbleShown() const { return d->isShown(bubblePicture); }
    void touchRobot() {
        Point p = centre(body());
        d->tap(p.x, p.y);
    }
};

}  // namespace

// ---- Placement ----

struct Family {
    const char* name;
    engine::GroupPtr (*builder)();
};

const Family families[] = {
    {"trias1", robot::robot_trias1},       {"trias2", robot::robot_trias2},
    {"trias_camp", robot::robot_trias_camp}, {"volcan", robot::robot_volcan},
    {"ssmarin", robot::robot_ssmarin},     {"eat2", robot::robot_eat2},
    {"eat3", robot::robot_eat3},           {"lab_dent", robot::robot_lab_dent},
    {"findRado", robot::robot_findRado},   {"jur_stegFight", robot::robot_jur_stegFight},
    {"empil", robot::robot_empil},         {"cre_explo2", robot::robot_cre_explo2},
    {"tyranEnd", robot::robot_tyranEnd},   {"flightEnd", robot::robot_flightEnd},
};

struct Device {
    const char* name;
    engine::Options opts;
};

// Inside the visible area, but for a sliver along its edge (the marsh's robot
// brushes the top of a tall iPhone's screen).
bool inside(const engine::Bounds& b, float left, float top, float right, float bottom) {
    constexpr float sliver = 5;
    return b.xMin >= left - sliver && b.yMin >= top - sliver && b.xMax <= right + sliver && b.yMax <= bottom + sliver;
}

// Whatever the device, each family's robot and its hint stand on the visible
// part of the screen, the hint beside the robot with its tail towards it, and
// the hint waits hidden until the robot is touched.
TEST_F(RobotScreen, EachFamilyKeepsRobotAndBubbleOnScreenOnEachDevice) {
    const engine::Options iphone = gametest::onDevice("iPhone", 640, 1136);
    const engine::Options ipad = gametest::onDevice("iPad", 1536, 2048);
    const Device devices[] = {{"desktop", {}}, {"tall iPhone", iphone}, {"iPad", ipad}};
    for (const auto& dev : devices) {
        launch(dev.opts);
        const auto& device = d->rt().device;
        const float top = static_cast<float>(device.screenOriginY());
        const float bottom = static_cast<float>(device.screenOriginY() + device.viewableContentHeight());
        const float right = static_cast<float>(device.viewableContentWidth());
        int bubbles = 0;
        for (const auto& f : families) {
            SCOPED_TRACE(std::string(dev.name) + " " + f.name);
            show(f.builder);
            auto robotBounds = body()->contentBounds();
            EXPECT_TRUE(inside(robotBounds, 0, top, right, bottom))
                << robotBounds.xMin << " " << robotBounds.yMin << " " << robotBounds.xMax << " " << robotBounds.yMax;
            if (!bubble()) continue;
            ++bubbles;
            auto bubbleBounds = bubble()->contentBounds();
            EXPECT_TRUE(inside(bubbleBounds, 0, top, right, bottom))
                << bubbleBounds.xMin << " " << bubbleBounds.yMin << " " << bubbleBounds.xMax << " " << bubbleBounds.yMax;
            Point r = centre(body()), c = centre(bubble());
            EXPECT_FALSE(c.x > robotBounds.xMin && c.x < robotBounds.xMax && c.y > robotBounds.yMin &&
                         c.y < robotBounds.yMax)
                << "the hint stands beside the robot, not over it";
            // The bubble's tail is on its left as drawn: mirrored, it points right.
            EXPECT_EQ(bubble()->worldTransform().a < 0, c.x > r.x) << "its tail points at the robot";
            EXPECT_FALSE(bubbleShown());
        }
        EXPECT_EQ(bubbles, 13) << "every family but the river's speaks in a bubble";
    }
}

TEST_F(RobotScreen, ATextBoxReachingBelowThePictureLiftsIt) {
    // The marsh's text box ends 30.2 below the picture: the picture rises by half of it.
    show(robot::robot_trias1);
    Point p = centre(bubble());
    EXPECT_NEAR(p.x, 450, 0.01);
    EXPECT_NEAR(p.y, 350 - 15.1, 0.01);
    EXPECT_NEAR(bubble()->contentBounds().height(), 238 * 1.2, 0.01);
}

TEST_F(RobotScreen, TheRobotHoversWithItsIdleLoop) {
    show(robot::robot_trias1);
    float y0 = centre(body()).y;
    d->advance(2100);  // 0.1 s delay, then 2 s down
    EXPECT_NEAR(centre(body()).y, y0 + 20, 0.5);
    d->advance(2000);
    EXPECT_NEAR(centre(body()).y, y0, 0.5);
    for (auto key : {"gt_mov_robot1", "gt_mov_robot2", "gt_mov_robot3"})
        EXPECT_TRUE(engine::tween::isPlaying(game::main::gtStash[key])) << key;

    // The treetop's bob is deeper and starts late, from the stash.
    show(robot::robot_eat2);
    float ty = robotGroup()->y;
    EXPECT_TRUE(game::main::timerStash.count("newTimer_bird"));
    d->advance(1500);
    EXPECT_NEAR(robotGroup()->y, ty, 0.01);
    d->advance(2150);
    EXPECT_NEAR(robotGroup()->y, 370, 0.5);
}

// ---- The bubble gate ----

TEST_F(RobotScreen, ATouchShowsTheBubbleForFiveSecondsAndShutsTheGateMeanwhile) {
    show(robot::robot_lab_dent);
    size_t m = gametest::mark();
    touchRobot();
    d->advance(600);
    EXPECT_TRUE(bubbleShown());
    EXPECT_EQ(plays(m, click), 1);
    // A second touch while it shows: no click, no new show.
    touchRobot();
    d->advance(4800);
    EXPECT_TRUE(bubbleShown());  // fading
    d->advance(150);
    EXPECT_EQ(plays(m, click), 1);
    EXPECT_FALSE(bubbleShown());  // 5500 ms after the first touch
    touchRobot();
    d->advance(600);
    EXPECT_TRUE(bubbleShown());
    EXPECT_EQ(plays(m, click), 2);
}

TEST_F(RobotScreen, ATouchOnTheRobotNeverReachesTheSceneBeneath) {
    show(robot::robot_lab_dent);
    Point p = centre(body());
    d->touch(engine::Phase::Began, p.x, p.y);
    d->touch(engine::Phase::Moved, p.x + 5, p.y);
    d->touch(engine::Phase::Ended, p.x + 5, p.y);
    EXPECT_EQ(floorTouches, 0);
    EXPECT_EQ(floorTaps, 0);
    d->tap(1000, 1300);
    EXPECT_EQ(floorTouches, 2);

    // The river's robot takes its first tap only, and no touches.
    show(robot::robot_trias2);
    floorTouches = floorTaps = 0;
    touchRobot();
    EXPECT_EQ(floorTaps, 0);
    EXPECT_EQ(floorTouches, 2);
    touchRobot();
    EXPECT_EQ(floorTaps, 1);
}

struct GateCase {
    const char* name;
    engine::GroupPtr (*builder)();
    std::vector<std::string> keys;  // of "biblio"; the bubble shows while one is 0
    int clicksWhenShown, clicksWhenNot;
};

TEST_F(RobotScreen, TheGateReadsTheLibraryAfreshAtEachTouch) {
    const GateCase cases[] = {
        {"trias1", robot::robot_trias1, {"T_massos", "T_coelo"}, 1, 1},
        {"eat3", robot::robot_eat3, {"J_diplo", "J_apato"}, 1, 0},
        {"cre_explo2", robot::robot_cre_explo2, {"C_trood", "C_anky", "C_raptor", "C_trice", "C_penta"}, 1, 0},
        {"jur_stegFight", robot::robot_jur_stegFight, {"J_allo"}, 0, 0},
    };
    auto biblio = d->box("biblio");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& k : c.keys) biblio->set(k, 1);
        biblio->set(c.keys.back(), 0);
        show(c.builder);
        size_t m = gametest::mark();
        touchRobot();
        d->advance(600);
        EXPECT_TRUE(bubbleShown());
        EXPECT_EQ(plays(m, click), c.clicksWhenShown);
        d->advance(5000);
        ASSERT_FALSE(bubbleShown());

        // The last one is recorded while the robot is on screen.
        biblio->set(c.keys.back(), 2);
        m = gametest::mark();
        touchRobot();
        d->advance(600);
        EXPECT_FALSE(bubbleShown());
        EXPECT_EQ(plays(m, click), c.clicksWhenNot);
        // The gate stayed open: a dinosaur forgotten again counts at the next touch.
        biblio->set(c.keys.front(), 0);
        touchRobot();
        d->advance(600);
        EXPECT_TRUE(bubbleShown());
    }
}

TEST_F(RobotScreen, TheFightsHintShowsByItselfUntilTheAllosaurusIsRecorded) {
    auto biblio = d->box("biblio");
    biblio->set("J_allo", 0);
    size_t m = gametest::mark();
    show(robot::robot_jur_stegFight);
    d->advance(600);
    EXPECT_TRUE(bubbleShown());
    d->advance(5000);
    EXPECT_FALSE(bubbleShown());
    EXPECT_EQ(plays(m, click), 0);

    biblio->set("J_allo", 2);
    show(robot::robot_jur_stegFight);
    d->advance(600);
    EXPECT_FALSE(bubbleShown());
}

TEST_F(RobotScreen, TheCampRobotClicksTwiceAndSetsItsFields) {
    show(robot::robot_trias_camp);
    EXPECT_EQ(robot::menuGroup, outer);
    size_t m = gametest::mark();
    touchRobot();
    d->advance(100);
    auto log = gametest::since(m);
    std::vector<double> times;
    for (auto& e : log)
        if (e.op == "play" && e.file == click) times.push_back(e.time);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0], times[1]);

    // The map show: silent, held 7 s, and it opens the gate at its end.
    d->advance(5500);
    m = gametest::mark();
    robot::carteBrief();
    d->advance(6900);
    EXPECT_TRUE(bubbleShown());
    d->advance(700);
    EXPECT_FALSE(bubbleShown());
    EXPECT_EQ(plays(m, click), 0);

    // The volcano's map show begins with a click.
    show(robot::robot_volcan);
    m = gametest::mark();
    robot::carteBrief();
    d->advance(600);
    EXPECT_TRUE(bubbleShown());
    EXPECT_EQ(plays(m, click), 1);
}

TEST_F(RobotScreen, TheTyrannosaurNestChoosesItsTextAtTheBuild) {
    auto inv = d->box("inv");
    inv->set("indice_tyran", 0);
    show(robot::robot_tyranEnd);
    touchRobot();
    d->advance(600);
    EXPECT_TRUE(d->textShown("Il y a un indice à récupérer"));
    inv->set("indice_tyran", 1);
    d->advance(6000);
    touchRobot();
    d->advance(600);
    EXPECT_TRUE(d->textShown("Il y a un indice à récupérer"));  // only a new figure reads it again
    show(robot::robot_tyranEnd);
    touchRobot();
    d->advance(600);
    EXPECT_TRUE(d->textShown(" Un des oeufs va peut-être éclore !"));
    EXPECT_FALSE(d->textShown("indice"));
}

// ---- The first-visit show ----

TEST_F(RobotScreen, TheFirstVisitShowPlaysOncePerAdventure) {
    struct Case {
        const char* name;
        engine::GroupPtr (*builder)();
        int clicks;
    };
    const Case cases[] = {{"trias1", robot::robot_trias1, 0}, {"cre_explo1", robot::robot_cre_explo1, 1}};
    auto biblio = d->box("biblio");
    biblio->set("T_massos", 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game::main::pref->set("brief_dino", 0);
        size_t m = gametest::mark();
        show(c.builder);
        EXPECT_EQ(d->box("pref")->num("brief_dino"), 1);
        d->advance(600);
        EXPECT_TRUE(bubbleShown());
        EXPECT_EQ(plays(m, click), c.clicks);
        d->advance(4400);
        EXPECT_TRUE(bubbleShown());
        d->advance(600);
        EXPECT_FALSE(bubbleShown());
        // Once shown, neither scene shows it again.
        for (auto other : {robot::robot_trias1, robot::robot_cre_explo1}) {
            show(other);
            d->advance(600);
            EXPECT_FALSE(bubbleShown());
        }
    }
    // It was saved: a later launch does not show it either.
    d->restart();
    gametest::toMenu(*d);
    show(robot::robot_trias1);
    d->advance(600);
    EXPECT_FALSE(bubbleShown());
}

TEST_F(RobotScreen, ATouchDuringTheFirstVisitShowOverlapsIt) {
    d->box("biblio")->set("T_massos", 0);
    game::main::pref->set("brief_dino", 0);
    show(robot::robot_trias1);
    d->advance(1000);
    size_t m = gametest::mark();
    touchRobot();  // the gate is open: a touch show starts at once
    d->advance(100);
    EXPECT_EQ(plays(m, click), 1);
    // The first show's fade-out hides the bubble and opens the gate 5500 ms after the build.
    d->advance(4450);
    EXPECT_FALSE(bubbleShown());
    m = gametest::mark();
    touchRobot();
    d->advance(50);
    EXPECT_EQ(plays(m, click), 1);
}

// ---- The time machine ----

TEST_F(RobotScreen, TheMachinesFirstBriefingDropsFlickersAndWaitsForItsCue) {
    game::main::pref->set("brief", 1);
    show(robot::robot_machine);
    EXPECT_NEAR(centre(body()).x, 1000, 0.01);
    EXPECT_NEAR(centre(body()).y, 200, 0.01);
    // The robot is seen at its normal size.
    EXPECT_NEAR(body()->contentBounds().height(), 317, 0.01);

    // Count the shrinking halves of the flicker until the idle loop takes over.
    std::set<uint64_t> shrinks;
    auto& stash = game::main::transitionStash;
    double idleAt = 0;
    for (int frame = 0; frame < 60 * 20 && !idleAt; ++frame) {
        d->frames(1);
        if (stash.count("p1")) shrinks.insert(stash["p1"].id);
        if (game::main::gtStash.count("gt_mov_robot1")) idleAt = d->rt().clock.now();
    }
    ASSERT_GT(idleAt, 0);
    EXPECT_EQ(shrinks.size(), 24u);
    EXPECT_GE(idleAt, 2000 + 24 * 100);
    d->advance(1000);
    EXPECT_EQ(shrinks.count(stash["p1"].id), 1u);  // no 25th cycle
    until(6300);
    EXPECT_NEAR(robotGroup()->x, 1900, 0.5);

    // No touch until the cue.
    size_t m = gametest::mark();
    touchRobot();
    d->advance(600);
    EXPECT_FALSE(bubbleShown());
    EXPECT_EQ(plays(m, click), 0);

    double cue = d->rt().clock.now();
    robot::machineBrief();
    d->advance(600);
    EXPECT_TRUE(bubbleShown());
    EXPECT_TRUE(d->textShown("bouton de saut temporel. "));
    d->advance(cue + 9900 - d->rt().clock.now());
    EXPECT_TRUE(bubbleShown());
    d->advance(650);
    EXPECT_FALSE(bubbleShown());
    EXPECT_EQ(plays(m, click), 0);

    // A touch during the cue's show, with the gate open, starts a touch show, which hides it first.
    robot::machineBrief();
    d->advance(600);
    touchRobot();
    d->advance(50);
    EXPECT_EQ(plays(m, click), 1);
    d->advance(4800);
    EXPECT_TRUE(bubbleShown());
    d->advance(700);
    EXPECT_FALSE(bubbleShown());
}

TEST_F(RobotScreen, TheMachinesLaterVisitsHoverAtOnceAndAnswer) {
    // A new launch has no machine figure yet: its cues do nothing.
    d->restart();
    gametest::toMenu(*d);
    robot::machineBrief();
    robot::briefWipe();
    robot::carteBrief();
    EXPECT_FALSE(robot::btnUP);
    game::main::pref->set("brief", 0);
    show(robot::robot_machine);
    EXPECT_NEAR(centre(body()).x, 1900, 0.01);
    EXPECT_TRUE(game::main::gtStash.count("gt_mov_robot1"));
    // A wipe while the bubble is hidden changes nothing, and leaves the gate open.
    robot::briefWipe();
    d->advance(600);
    size_t m = gametest::mark();
    touchRobot();
    d->advance(600);
    EXPECT_TRUE(bubbleShown());
    EXPECT_EQ(plays(m, click), 1);
    // The note sheet wipes the bubble away at once.
    robot::briefWipe();
    d->advance(550);
    EXPECT_FALSE(bubbleShown());
}

// ---- The forest power-up ----

TEST_F(RobotScreen, TheForestPowerUpTimeline) {
    robot::btnUP.reset();
    game::dispose_all::perso = 0;
    size_t m = gametest::mark();
    show(robot::robot_eat1);
    auto power = findPicture(outer, "palette/icone_power.png");
    ASSERT_TRUE(power);
    EXPECT_NEAR(centre(body()).x, 700 + (1850 - 1935.375) * 0.65, 0.01);
    EXPECT_NEAR(centre(body()).y, 800 + (200 - 202.25) * 0.6, 0.01);

    // Before 7500 ms the icon is not there to touch.
    d->advance(4900);
    Point p = centre(power);
    d->tap(p.x, p.y);
    EXPECT_FALSE(robot::btnUP);
    EXPECT_NEAR(robotGroup()->x, 700, 0.01);
    until(8100);  // the flight to x 950 has ended at 8000 ms
    EXPECT_NEAR(robotGroup()->x, 950, 0.5);
    EXPECT_EQ(plays(m, "audio/interface/sfx/but_echo3.mp3"), 1);
    EXPECT_EQ(plays(m, "audio/interface/sfx/robot_4.mp3"), 1);
    EXPECT_TRUE(d->isShown("palette/icone_power.png"));

    m = gametest::mark();
    p = centre(power);
    d->tap(p.x, p.y);
    EXPECT_EQ(robot::btnUP, 1);
    d->advance(50);
    EXPECT_EQ(plays(m, "audio/voix_off/jurassique/rob_eat1.mp3", 5), 1);
    // A second touch while the icon fades changes nothing.
    d->tap(p.x, p.y);
    auto e3 = engine::particles::emitter("E3");
    auto e4 = engine::particles::emitter("E4");
    ASSERT_TRUE(e3 && e4);
    EXPECT_FALSE(e3.emitting());
    d->advance(2000);
    EXPECT_TRUE(e3.emitting() && e4.emitting());
    EXPECT_EQ(plays(m, "audio/jura/sfx/energie.mp3"), 1);
    d->advance(1800);  // 3900 ms after the touch
    EXPECT_EQ(game::dispose_all::perso, 0);
    d->advance(150);
    EXPECT_EQ(game::dispose_all::perso, 1);
    d->advance(150);
    EXPECT_EQ(plays(m, "audio/voix_off/generique/gen_genial.mp3", 5), 1);
    d->advance(8000);
    EXPECT_NEAR(e3.y(), -200, 0.5);
    EXPECT_EQ(plays(m, "audio/voix_off/jurassique/rob_eat1.mp3"), 1);
    EXPECT_EQ(plays(m, "audio/jura/sfx/energie.mp3"), 1);
}

TEST_F(RobotScreen, LeavingTheForestCancelsThePowerUp) {
    game::dispose_all::perso = 0;
    show(robot::robot_eat1);
    d->advance(8000);
    auto power = findPicture(outer, "palette/icone_power.png");
    Point p = centre(power);
    d->tap(p.x, p.y);
    d->advance(1000);
    game::dispose_all::distroy();
    engine::scene::gotoScene("interface.p_menu");
    size_t m = gametest::mark();
    d->advance(5000);
    EXPECT_EQ(game::dispose_all::perso, 0);
    EXPECT_EQ(plays(m, "audio/jura/sfx/energie.mp3"), 0);
    EXPECT_FALSE(d->isShown("images/trias/p4_robot1.png"));
}

// ---- The labyrinth ----

TEST_F(RobotScreen, TheLabyrinthEntranceBriefsOnceThenGuidesSilently) {
    game::main::pref->set("labBrief", 0);
    show(robot::robot_lab_entre);
    EXPECT_EQ(d->box("pref")->num("labBrief"), 1);
    EXPECT_FALSE(d->isShown("images/trias/p4_robot1.png"));
    d->advance(600);
    EXPECT_TRUE(d->isShown("images/trias/p4_robot1.png"));
    d->advance(4500);
    auto power = findPicture(outer, "palette/icone_power.png");
    EXPECT_TRUE(d->isShown("palette/icone_power.png"));
    d->advance(1500);
    EXPECT_NEAR(robotGroup()->x, 600, 1);

    size_t m = gametest::mark();
    Point p = centre(power);
    d->touch(engine::Phase::Began, p.x, p.y);
    d->advance(100);
    EXPECT_EQ(plays(m, "audio/voix_off/jurassique/rob_lab.mp3"), 0);  // only at the touch's end
    d->touch(engine::Phase::Ended, p.x, p.y);
    d->advance(50);
    EXPECT_EQ(plays(m, "audio/voix_off/jurassique/rob_lab.mp3", 5), 1);
    EXPECT_TRUE(game::main::transitionStash.count("p1"));
    d->tap(p.x, p.y);  // during the fade-out: nothing again
    d->advance(50);
    EXPECT_EQ(plays(m, "audio/voix_off/jurassique/rob_lab.mp3"), 1);
    d->advance(20000);
    EXPECT_TRUE(d->textShown("Retrouve les cartes !"));
    EXPECT_FALSE(d->isShown("palette/icone_power.png"));

    // The next visit: the robot waits at x 600 and answers with the steering bubble, silently.
    show(robot::robot_lab_entre);
    EXPECT_NEAR(centre(body()).x, 600, 0.01);
    EXPECT_FALSE(d->textShown("Retrouve les cartes !"));
    m = gametest::mark();
    touchRobot();
    d->advance(600);
    EXPECT_TRUE(d->textShown("Dirige-toi en cliquant sur les flèches."));
    EXPECT_EQ(plays(m, click), 0);
}

TEST_F(RobotScreen, TheBlockThreeRoomShowsOnlyItsNote) {
    game::main::pref->set("labBrief", 0);
    size_t m = gametest::mark();
    show(robot::robot_lab_careB);
    EXPECT_NEAR(robotGroup()->y, 191, 0.01);  // the height of its reference point
    d->advance(3600);
    EXPECT_TRUE(d->isShown("palette/icone_power.png"));
    EXPECT_EQ(plays(m, "audio/interface/sfx/but_echo3.mp3"), 0);
    auto power = findPicture(outer, "palette/icone_power.png");
    Point p = centre(power);
    d->tap(p.x, p.y);
    d->advance(600);
    EXPECT_TRUE(d->textShown("Retrouve les cartes !"));
    EXPECT_EQ(plays(m, "audio/voix_off/jurassique/rob_lab.mp3"), 0);
    EXPECT_FALSE(game::main::transitionStash.count("p1"));

    show(robot::robot_lab_careB);
    EXPECT_NEAR(robotGroup()->x, 200, 0.01);
    EXPECT_NEAR(robotGroup()->y, 300, 0.01);
    EXPECT_NEAR(body()->contentBounds().width(), 126, 0.01);
}

// ---- The crash site ----

TEST_F(RobotScreen, TheCrashSiteRobotFollowsTheLookUpOnTheFirstEntryOnly) {
    game::dispose_all::memMeteor = 0;
    show(robot::robot_cre_accident);
    EXPECT_NEAR(robotGroup()->y, 400, 0.01);
    d->advance(4100);
    EXPECT_NEAR(robotGroup()->y, 1200, 0.5);
    size_t m = gametest::mark();
    touchRobot();
    d->advance(600);
    EXPECT_FALSE(bubbleShown());
    EXPECT_EQ(plays(m, click), 0);
    d->advance(8400);  // 13100 ms
    EXPECT_NEAR(robotGroup()->y, 500, 0.5);
    touchRobot();
    d->advance(600);
    EXPECT_TRUE(bubbleShown());
    EXPECT_EQ(plays(m, click), 1);
    // The bubble stayed at its place while the robot moved.
    EXPECT_NEAR(centre(bubble()).x, 1750, 0.01);
    EXPECT_NEAR(centre(bubble()).y, 490, 0.01);

    game::dispose_all::memMeteor = 1;
    show(robot::robot_cre_accident);
    EXPECT_NEAR(centre(body()).x, 1500, 0.01);
    EXPECT_NEAR(centre(body()).y, 400, 0.01);
    touchRobot();
    d->advance(600);
    EXPECT_TRUE(bubbleShown());
}
