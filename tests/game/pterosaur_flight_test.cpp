// The pterosaur flight played as a child would: the steering buttons held,
// pterosaurs and birds run into, the waves of each level, the bodies that come
// back at the top, and the two ends of a run to the millisecond, with what is
// saved and what stops.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/particles.hpp"
#include "engine/physics.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "engine/sprite.hpp"
#include "game/boot.hpp"
#include "game/cretace/jeu_flight.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "harness/test_driver.hpp"
#include "era_screens.hpp"
#include "launch.hpp"
#include "stage.hpp"

namespace {

namespace physics = engine::physics;
namespace sg = game::common::scroll_game;
using sg::Screen;

constexpr const char* flight = "cretace.jeu_flight";
constexpr const char* briefing = "cretace.cre_flightBrief";
constexpr const char* camp = "cretace.cre_camps";
constexpr const char* clue = "cretace.cre_flight_end";
constexpr float rightX = 1874, leftX = 174, buttonY = 1000;

constexpr const char* chocFile = "audio/cretace/sfx/flight_choc.mp3";
constexpr const char* starFile = "audio/jura/sfx/star.mp3";
constexpr const char* wingsFile = "audio/cretace/sfx/ptero_wings.mp3";
constexpr const char* looseFile = "audio/interface/sfx/loose.mp3";
constexpr const char* fin1File = "audio/voix_off/jurassique/jeu_radeau_fin1.mp3";
constexpr const char* tiredFile = "audio/voix_off/cretace/pteranodon.mp3";
constexpr const char* incentFile = "audio/voix_off/generique/gen_incent.mp3";

const std::vector<std::string> hazardNames = {"ptero1", "ptero2", "ptero3", "ptero4", "pteroSP1", "pteroSP2"};
const std::vector<std::string> birdNames = {"BirdRed", "BirdRed2", "BirdWhit", "BirdWhit2"};

physics::Body bodyOf(const engine::ObjPtr& o) { return o ? physics::bodyOf(*o) : physics::Body{}; }

class Flight : public ::testing::Test {
protected:
    harness::TestDriver d{gametest::bootWithStandIns({briefing, camp, clue})};

    void SetUp() override {
        gametest::toMenu(d);
        auto pref = d.box("pref");
        pref->set("epoch", "cretace");
        pref->set("epochMem", "cretace");
        pref->set("upMem", 1);
        pref->set("varscreen", briefing);
        pref->save();
        game::interface::sfx::switchToBank(game::interface::sfx::Bank::Cretace);
    }
    double opened = 0;
    void open(std::optional<int> level = 1) {
        game::dispose_all::level = level;
        game::dispose_all::distroy();
        engine::scene::gotoScene(flight);
        ASSERT_EQ(d.scene(), flight);
        opened = engine::clock().now();
    }
    std::shared_ptr<Screen> g() { return game::cretace::jeu_flight::currentGame(); }
    static engine::ObjPtr the(const std::string& name) { return gametest::named(name); }

    // Nothing in the sky can reach the young pteranodon any more.
    void clearSky() {
        for (const auto& names : {hazardNames, birdNames})
            for (const auto& n : names) bodyOf(the(n)).setActive(false);
    }
    // The body runs into the young pteranodon in the next step, on its left
    // (`dx` < 0) or its right, and is then taken far up out of the way.
    void bump(const std::string& name, float dx = 0) {
        auto o = the(name);
        ASSERT_TRUE(o) << name;
        bodyOf(o).setActive(true);
        o->x = g()->body->x + dx;
        o->y = g()->body->y;
        d.frames(1);
        o->y = -1500;
        d.frames(1);
    }
    void hit(int times, const std::string& name = "ptero1") {
        for (int i = 0; i < times; ++i) bump(name);
    }
    void toFrame(int frame) { d.frames(frame - g()->run->frames()); }
    double t0 = 0;  // the moment the run ended
    void toTheWin() {
        clearSky();
        toFrame(g()->run->level().runLength);
        ASSERT_TRUE(g()->run->ended());
        t0 = engine::clock().now();
    }
    // Advances to `ms` after the end of the run.
    void at(double ms) { d.advance(std::max(0.0, t0 + ms - engine::clock().now())); }
};

}  // namespace

// Each level releases the sky at its own pace and steers at its own speed; the
// white birds turn while they wait.
TEST_F(Flight, EachLevelReleasesTheSkyAtItsOwnPace) {
    struct Case {
        std::optional<int> level;
        double spacingMs;
        float hazard, bird, steering;
    };
    const std::vector<Case> cases = {
        {1, 800, 200, 100, 400}, {2, 800, 300, 200, 450}, {3, 700, 365, 265, 500},
        {std::nullopt, 800, 200, 100, 400},  // no briefing chose: level 1
        {7, 800, 200, 100, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level ? std::to_string(*c.level) : "unset");
        open(c.level);
        sg::disarmContacts(*g());  // the sky flies through the young pteranodon
        d.touch(engine::Phase::Began, rightX, buttonY, 1);
        d.frames(2);
        EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, c.steering);
        d.touch(engine::Phase::Ended, rightX, buttonY, 1);
        EXPECT_FLOAT_EQ(bodyOf(the("BirdWhit")).angularVelocity(), -3);
        EXPECT_FLOAT_EQ(bodyOf(the("BirdWhit2")).angularVelocity(), 3);

        struct Release {
            const char* body;
            double spacings;
            float vx, vy;
        };
        for (const Release& r : std::vector<Release>{{"ptero1", 1, 0, c.hazard},
                                                     {"BirdRed", 2, 0, c.bird + 50},
                                                     {"ptero2", 3, 0, c.hazard},
                                                     {"BirdRed2", 4, 0, c.bird + 80},
                                                     {"BirdWhit", 8, 50, c.bird + 10},
                                                     {"BirdWhit2", 12, -50, c.bird + 20}}) {
            SCOPED_TRACE(r.body);
            d.advance(opened + r.spacings * c.spacingMs - 20 - engine::clock().now());
            EXPECT_EQ(bodyOf(the(r.body)).linearVelocity().y, 0);
            d.advance(40);
            EXPECT_FLOAT_EQ(bodyOf(the(r.body)).linearVelocity().x, r.vx);
            EXPECT_FLOAT_EQ(bodyOf(the(r.body)).linearVelocity().y, r.vy);
        }
    }
    // The game writes no resume point.
    EXPECT_EQ(d.box("pref")->str("varscreen"), briefing);
}

// The run clock lets the other hazards go at its share of the run length:
// four pterosaurs at level 1, five at level 2, six at level 3.
TEST_F(Flight, TheWavesComeAtTheFramesOfEachLevel) {
    struct Case {
        int level, frame;
        const char* body;
        double afterMs;
        float speed;
    };
    const std::vector<Case> cases = {
        {1, 2285, "ptero3", 800, 200},    {1, 2285, "ptero4", 2400, 200},
        {2, 2571, "ptero3", 800, 300},    {2, 4500, "pteroSP1", 800, 300},
        {3, 2857, "ptero4", 2100, 365},   {3, 5000, "pteroSP1", 700, 365},
        {3, 5882, "pteroSP2", 350, 547.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.body);
        open(c.level);
        sg::disarmContacts(*g());
        toFrame(c.frame - 1);
        EXPECT_EQ(bodyOf(the(c.body)).linearVelocity().y, 0);
        toFrame(c.frame);
        double wave = engine::clock().now();
        d.advance(wave + c.afterMs - 20 - engine::clock().now());
        EXPECT_EQ(bodyOf(the(c.body)).linearVelocity().y, 0);
        EXPECT_FLOAT_EQ(the(c.body)->y, -250);  // waiting at its first place
        d.advance(40);
        EXPECT_FLOAT_EQ(bodyOf(the(c.body)).linearVelocity().y, c.speed);
    }
    // Level 1 never sends the fast ones, level 2 never the second.
    struct Never {
        int level;
        std::vector<std::string> bodies;
    };
    for (const auto& n : std::vector<Never>{{1, {"pteroSP1", "pteroSP2"}}, {2, {"pteroSP2"}}}) {
        SCOPED_TRACE(n.level);
        open(n.level);
        sg::disarmContacts(*g());
        toFrame(g()->run->level().runLength - 1);
        for (const auto& b : n.bodies) {
            EXPECT_EQ(bodyOf(the(b)).linearVelocity().y, 0) << b;
            EXPECT_FLOAT_EQ(the(b)->y, -250) << b;
        }
    }
}

// A body below y 1700 comes back at the top at a random x and falls by its
// own rule; a hazard turned 25 degrees or more comes back upright.
TEST_F(Flight, BodiesBelowTheLineComeBackAtTheTop) {
    struct Case {
        const char* body;
        float rotation;
        bool upright;  // its rotation is set to 0 (a frame's spin aside)
    };
    const std::vector<Case> cases = {
        {"ptero1", 40, true}, {"ptero2", 10, false}, {"ptero4", -25, true}, {"pteroSP1", 40, false},
        {"BirdRed", 30, true}, {"BirdWhit", 70, true}, {"BirdWhit2", -70, true},
    };
    open(2);
    sg::disarmContacts(*g());
    for (int lap = 0; lap < 3; ++lap) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.body) + " lap " + std::to_string(lap));
            auto o = the(c.body);
            o->x = 1000;
            o->y = 1750;
            o->rotation = c.rotation;
            d.frames(1);
            auto v = bodyOf(o).linearVelocity();
            EXPECT_NEAR(o->y, -250 + v.y / 60, 0.01);
            EXPECT_GE(o->x, 250 + v.x / 60 - 0.01);
            EXPECT_LE(o->x, 1800 + v.x / 60 + 0.01);
            if (c.upright) {
                EXPECT_NEAR(o->rotation, 0, 1);
            } else {
                EXPECT_NEAR(o->rotation, c.rotation, 1);
            }
            const std::string name = c.body;
            if (name.rfind("BirdWhit", 0) == 0) {
                EXPECT_EQ(std::abs(v.x), 50);  // towards the middle
                EXPECT_EQ(v.x > 0, o->x < 1024);
                EXPECT_EQ(bodyOf(o).angularVelocity(), v.x > 0 ? -2 : 2);
            }
            if (name.rfind("ptero", 0) == 0) {
                auto s = std::static_pointer_cast<engine::Sprite>(o);
                EXPECT_TRUE(s->isPlaying());
                EXPECT_TRUE(s->sequence() == "pt1" || s->sequence() == "pt2" || s->sequence() == "pt3");
            }
        }
    }
}

// What each body does when the young pteranodon runs into it.
TEST_F(Flight, PterosaursHitAndThrowBirdsGiveAStarAndFlyAside) {
    struct Case {
        const char* name;
        float dx;  // where it comes from
        double energy;
        std::optional<float> thrown;  // the anchor's velocity just after
        int stars;
        std::optional<float> birdVx, birdSpin;
    };
    const std::vector<Case> cases = {
        {"ptero1", -20, 0.93, 300, 0, std::nullopt, std::nullopt},  // from the left: thrown right
        {"pteroSP2", 20, 0.93, -300, 0, std::nullopt, std::nullopt},
        {"BirdRed", 0, 1, std::nullopt, 1, 400, -50},
        {"BirdRed2", 0, 1, std::nullopt, 1, -400, 50},
        {"BirdWhit", 10, 1, std::nullopt, 1, 400, -50},
        {"BirdWhit2", -10, 1, std::nullopt, 1, -400, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(2);
        clearSky();
        auto o = the(c.name);
        bodyOf(o).setActive(true);
        o->x = g()->body->x + c.dx;
        o->y = g()->body->y;
        int chocs = gametest::plays(0, chocFile), stars = gametest::plays(0, starFile);
        d.frames(2);  // the contact, then the sounds it asked for
        EXPECT_DOUBLE_EQ(g()->run->energy(), c.energy);
        EXPECT_EQ(gametest::plays(0, chocFile) - chocs, c.energy < 1 ? 1 : 0);
        EXPECT_EQ(g()->run->stars(), c.stars);
        EXPECT_EQ(gametest::plays(0, starFile) - stars, c.stars);
        EXPECT_EQ(g()->counter->text(), std::to_string(c.stars));
        if (c.thrown) {
            EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, *c.thrown - (*c.thrown > 0 ? 4 : -4));
            EXPECT_EQ(g()->burst->alpha, 1);
            // The burst shows on the hazard's side.
            EXPECT_EQ(g()->burst->x < g()->body->x, c.dx < 0);
        } else {
            EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, 0);
        }
        if (c.birdVx) {
            auto v = bodyOf(o).linearVelocity();
            EXPECT_FLOAT_EQ(v.x, *c.birdVx);
            EXPECT_FLOAT_EQ(v.y, 300);  // the hazard speed
            EXPECT_FLOAT_EQ(bodyOf(o).angularVelocity(), *c.birdSpin);
            EXPECT_TRUE(g()->catchStar->isVisible);
        }
    }
}

// The energy bar of a level-3 run: orange from the sixth hit, the eighth loses.
// The fatal hit still says its word, still bumps and still throws.
TEST_F(Flight, TheEighthHitLosesAtLevelThreeAndTheDefeatRunsToItsPanel) {
    d.box("game")->set("countFlight", 4);
    open(3);
    clearSky();
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        hit(1);
        EXPECT_EQ(g()->run->orange(), n >= 6);
        d.advance(1100);  // the bar has scaled to the energy left
        EXPECT_NEAR(g()->energyBar->xScale, g()->run->energy(), 1e-4);
        const auto fill = g()->energyBar->fill;
        EXPECT_EQ(fill.g, n >= 6 ? 144 : 255);
    }
    EXPECT_FALSE(g()->run->lost());
    bump("pteroSP1", 20);  // the fatal hit, from the right
    EXPECT_TRUE(g()->run->lost());
    EXPECT_FALSE(gametest::named("bouton_right")->touchListener);
    EXPECT_TRUE(game::main::main.empty());  // the defeat ran on the frame after the hit
    EXPECT_TRUE(game::main::chronoTime.empty());
    EXPECT_FALSE(g()->pushes);
    EXPECT_FALSE(bodyOf(g()->body).isActive());
    EXPECT_FALSE(bodyOf(g()->anchor).isActive());
    EXPECT_FALSE(gametest::named("pterosaure")->touchListener);
    EXPECT_EQ(gametest::plays(0, chocFile), 8);
    EXPECT_FALSE(d.played(looseFile));  // the game says nothing of its own at a defeat
    double start = engine::clock().now() - 1000.0 / 60;  // the defeat's frame
    auto redBird = the("BirdRed");
    bodyOf(redBird).setActive(true);
    bodyOf(redBird).setLinearVelocity(0, 300);
    auto after = [&](double ms) { d.advance(std::max(0.0, start + ms - engine::clock().now())); };
    after(820);
    EXPECT_NEAR(the("ptero2")->alpha, 0, 1e-6);
    EXPECT_GT(g()->body->alpha, 0);
    EXPECT_GT(engine::particles::count(), 0u);
    after(1040);
    EXPECT_EQ(g()->body->alpha, 0);
    EXPECT_EQ(engine::particles::count(), 0u);
    EXPECT_FALSE(g()->body->isRemoved());  // the bodies stay, switched off
    // The birds are not faded and fall on.
    EXPECT_EQ(redBird->alpha, 1);
    EXPECT_FLOAT_EQ(bodyOf(redBird).linearVelocity().y, 300);
    after(1960);
    EXPECT_FALSE(gametest::named("popup_D"));
    after(2040);
    EXPECT_TRUE(gametest::named("popup_D"));
    EXPECT_TRUE(d.isShown("images/flight/p1_pop_loose_fligh.png"));
    EXPECT_TRUE(d.played(looseFile));
    EXPECT_TRUE(d.played(tiredFile, 5));
    after(3000);
    EXPECT_EQ(d.box("game")->num("countFlight"), 4);
    EXPECT_TRUE(physics::isStarted());  // the world is left running
    EXPECT_EQ(d.scene(), flight);
}

// A won run to the millisecond, a button held through its end.
TEST_F(Flight, TheVictoryRunsItsTimeline) {
    d.box("game")->set("high_flight", 1);
    open(1);
    clearSky();
    bump("BirdRed");
    bump("BirdWhit2");
    d.touch(engine::Phase::Began, rightX, buttonY, 1);
    toTheWin();
    // At once: the stars saved and the record raised, the cliff on its way.
    EXPECT_EQ(d.box("game")->num("countFlight"), 2);
    EXPECT_EQ(d.box("game")->num("high_flight"), 2);
    EXPECT_TRUE(game::main::chronoTime.empty());
    EXPECT_FALSE(gametest::named("bouton_right")->touchListener);
    EXPECT_FALSE(gametest::named("pterosaure")->touchListener);
    ASSERT_TRUE(gametest::named("falaise"));
    EXPECT_EQ(g()->root->children().back(), gametest::named("falaise"));
    d.frames(1);
    EXPECT_TRUE(d.played(fin1File));  // as an effect...
    EXPECT_FALSE(d.played(fin1File, 5));  // ...not on the voice channel
    // The held push goes on until the frame loop goes, at 300 ms.
    at(280);
    EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, 400);
    EXPECT_FALSE(game::main::main.empty());
    EXPECT_TRUE(g()->pushes);
    EXPECT_EQ(gametest::named("player"), g()->root->children()[g()->root->children().size() - 2]);
    at(320);
    EXPECT_TRUE(game::main::main.empty());
    EXPECT_FALSE(g()->pushes);
    at(960);
    EXPECT_GT(engine::particles::count(), 0u);
    at(1020);
    EXPECT_EQ(engine::particles::count(), 0u);
    at(1180);
    EXPECT_EQ(bodyOf(g()->anchor).type(), physics::BodyType::Kinematic);
    at(1220);
    EXPECT_EQ(bodyOf(g()->anchor).type(), physics::BodyType::Static);
    EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, 0);
    EXPECT_FALSE(g()->burst->isVisible);
    EXPECT_FALSE(g()->catchStar->isVisible);
    // The anchor's glide from 800 ms to 3800 ms draws the young pteranodon up
    // onto the cliff, whose body then stays.
    at(3780);
    EXPECT_EQ(bodyOf(g()->body).type(), physics::BodyType::Dynamic);
    at(3820);
    EXPECT_EQ(bodyOf(g()->body).type(), physics::BodyType::Static);
    EXPECT_NEAR(g()->anchor->x, 900, 0.5);
    EXPECT_NEAR(g()->anchor->y, 0, 0.5);
    EXPECT_NEAR(gametest::named("falaise")->y, 120, 0.01);
    EXPECT_EQ(g()->body->alpha, 1);
    at(5960);
    EXPECT_FALSE(gametest::named("popup_V"));
    EXPECT_FALSE(g()->body->isRemoved());
    EXPECT_TRUE(the("ptero1"));
    at(6020);
    EXPECT_TRUE(gametest::named("popup_V"));
    EXPECT_TRUE(d.textShown("Tu as gagné 2 étoiles !"));
    EXPECT_TRUE(d.textShown("Tu as battu ton record !"));  // against the record the run found
    EXPECT_TRUE(d.isShown("images/flight/btn_indice.png"));
    EXPECT_TRUE(g()->body->isRemoved());
    EXPECT_TRUE(g()->anchor->isRemoved());
    for (const auto& h : hazardNames) EXPECT_FALSE(the(h)) << h;
    for (const auto& b : birdNames) EXPECT_FALSE(std::static_pointer_cast<engine::Sprite>(the(b))->isPlaying()) << b;
    at(6100);
    EXPECT_TRUE(d.played(incentFile, 5));
    at(6980);
    EXPECT_TRUE(physics::isStarted());
    at(7020);
    EXPECT_FALSE(physics::isStarted());
    d.touch(engine::Phase::Ended, rightX, buttonY, 1);
}

// What fades at a win and when.
TEST_F(Flight, TheSkyFadesAtTheWin) {
    open(1);
    toTheWin();
    struct Look {
        const char* name;
        double ms;
        float alpha;
    };
    // In order of time: the buttons go in 500 ms, the white birds in 1000 at
    // once, the pterosaurs and the red birds in 1000 after 500.
    const std::vector<Look> looks = {
        {"bouton_right", 250, -1}, {"BirdWhit", 500, 0.5f}, {"ptero3", 500, 1}, {"BirdRed", 500, 1},
        {"bouton_right_co", 500, 0},
        {"ptero3", 1000, 0.5f},  {"BirdRed2", 1000, 0.5f}, {"BirdWhit2", 1000, 0}, {"ptero3", 1500, 0},
    };
    for (const auto& l : looks) {
        SCOPED_TRACE(std::string(l.name) + " at " + std::to_string(l.ms));
        at(l.ms);
        if (l.alpha < 0) {
            EXPECT_GT(the(l.name)->alpha, 0);
            EXPECT_LT(the(l.name)->alpha, 1);
        } else {
            EXPECT_NEAR(the(l.name)->alpha, l.alpha, 0.03);
        }
    }
}

// A retry quick enough to build a new run before the won run's 7 s: the new
// run keeps its world.
TEST_F(Flight, ARetryJustAfterTheVictoryPanelKeepsTheNewRunsWorld) {
    open(1);
    toTheWin();
    at(6050);
    ASSERT_TRUE(gametest::named("popup_V"));
    d.tap(710, 880);  // the retry square
    d.frames(2);
    EXPECT_EQ(d.scene(), briefing);
    at(6300);
    open(2);
    d.advance(2000);  // past the first run's 7 s
    EXPECT_TRUE(physics::isStarted());
    EXPECT_TRUE(bodyOf(g()->anchor));
    EXPECT_TRUE(g()->run->live());
    clearSky();
    hit(1);
    EXPECT_DOUBLE_EQ(g()->run->energy(), 0.93);
}

// Leaving by the toolbar 3 s after a win: no panel, the stars and the record
// kept all the same, and nothing of the game acts on the next screen.
TEST_F(Flight, LeavingBeforeThePanelKeepsTheStarsAndTheRecord) {
    d.box("game")->set("countFlight", 1);
    d.box("game")->set("high_flight", 2);
    open(1);
    clearSky();
    for (const char* b : {"BirdRed", "BirdRed2", "BirdWhit"}) bump(b);
    d.touch(engine::Phase::Began, leftX, buttonY, 1);  // held through the end
    toTheWin();
    at(3000);
    game::dispose_all::distroy();
    engine::scene::gotoScene(camp);
    at(8000);
    EXPECT_EQ(d.scene(), camp);
    EXPECT_FALSE(gametest::named("popup_V"));
    EXPECT_EQ(d.box("game")->num("countFlight"), 3);
    EXPECT_EQ(d.box("game")->num("high_flight"), 3);
    EXPECT_FALSE(g()->pushes);
    EXPECT_TRUE(physics::isStarted());  // the screen was no longer shown at 7 s
    EXPECT_EQ(physics::bodyCount(), 0);
}

TEST_F(Flight, LeavingMidRunSavesNothing) {
    d.box("game")->set("countFlight", 5);
    d.box("game")->set("high_flight", 6);
    open(3);
    clearSky();
    bump("BirdRed");
    d.touch(engine::Phase::Began, leftX, buttonY, 1);
    d.advance(3000);
    game::dispose_all::distroy();
    engine::scene::gotoScene(camp);
    d.advance(12000);
    EXPECT_EQ(d.box("game")->num("countFlight"), 5);
    EXPECT_EQ(d.box("game")->num("high_flight"), 6);
    EXPECT_FALSE(g()->pushes);
    EXPECT_EQ(physics::bodyCount(), 0);
}

// No record shows while there is none; one digit and two stand at their places.
TEST_F(Flight, TheRecordStandsAtItsDigitsPlace) {
    struct Case {
        std::optional<double> saved;
        const char* savedText;  // a record that is not a number
        std::optional<std::string> shown;
        float left;
    };
    const std::vector<Case> cases = {
        {0, nullptr, std::nullopt, 0}, {9, nullptr, "9", 1916}, {10, nullptr, "10", 1907},
        {31, nullptr, "31", 1907},     {std::nullopt, "beaucoup", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.value_or("none"));
        if (c.saved) d.box("game")->set("high_flight", *c.saved);
        if (c.savedText) d.box("game")->set("high_flight", c.savedText);
        open();
        ASSERT_EQ(static_cast<bool>(g()->record), c.shown.has_value());
        if (!c.shown) continue;
        EXPECT_EQ(g()->record->text(), *c.shown);
        auto b = g()->record->contentBounds();
        EXPECT_NEAR(b.xMin, c.left, 0.5);
        EXPECT_NEAR(b.yMin, 48, 0.5);
    }
}

// Held at a bound the anchor stays there, and released there it stays; a
// finger that slides away stops the push but the anchor slides on to the bound.
TEST_F(Flight, TheAnchorStaysAtItsBounds) {
    struct Case {
        float buttonX;
        float bound;
    };
    for (const auto& c : std::vector<Case>{{leftX, 501}, {rightX, 1519}}) {
        SCOPED_TRACE(c.buttonX);
        open(3);
        clearSky();
        d.touch(engine::Phase::Began, c.buttonX, buttonY, 1);
        d.advance(3000);
        for (int i = 0; i < 20; ++i) {
            d.frames(1);
            EXPECT_NEAR(g()->anchor->x, c.bound, 500.f / 60 + 0.5f);  // a frame's push beyond at most
        }
        EXPECT_FLOAT_EQ(std::abs(bodyOf(g()->anchor).linearVelocity().x), 500);
        d.touch(engine::Phase::Ended, c.buttonX, buttonY, 1);
        d.advance(2000);
        EXPECT_FLOAT_EQ(g()->anchor->x, c.bound);
        EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, 0);
    }
    open(1);
    clearSky();
    d.touch(engine::Phase::Began, rightX, buttonY, 2);
    d.advance(300);
    d.touch(engine::Phase::Moved, rightX - 500, buttonY - 500, 2);
    d.touch(engine::Phase::Ended, rightX - 500, buttonY - 500, 2);  // lifted elsewhere: no tilt-back
    d.advance(3000);
    EXPECT_NEAR(g()->anchor->x, 1519 + 400.f / 60, 0.01);  // set back to the bound each frame, then a step on
    EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, 400);
}

// The wings beat under each button's own lock of 1.5 s.
TEST_F(Flight, EachButtonsWingsBeatAtMostOnceInASecondAndAHalf) {
    open(1);
    clearSky();
    auto press = [&](float x) {
        d.touch(engine::Phase::Began, x, buttonY, 1);
        d.frames(2);
        d.touch(engine::Phase::Ended, x, buttonY, 1);
        d.frames(2);
    };
    const double first = engine::clock().now();
    press(rightX);
    press(rightX);
    EXPECT_EQ(gametest::plays(0, wingsFile), 1);
    press(leftX);
    EXPECT_EQ(gametest::plays(0, wingsFile), 2);
    d.advance(first + 1420 - engine::clock().now());
    press(rightX);
    EXPECT_EQ(gametest::plays(0, wingsFile), 2);
    d.advance(first + 1560 - engine::clock().now());
    press(rightX);
    EXPECT_EQ(gametest::plays(0, wingsFile), 3);
}

// The passing pterosaur comes by in silence.
TEST_F(Flight, ThePassingPterosaurComesBySilently) {
    open(1);
    clearSky();
    auto ptero = gametest::named("pterosaure");
    size_t before = gametest::mark();
    d.advance(7900);
    EXPECT_FLOAT_EQ(ptero->x, 2300);
    for (int i = 0; i < 200 && ptero->x == 2300; ++i) d.frames(1);
    ASSERT_NE(ptero->x, 2300);  // a pass began
    d.frames(2);
    for (const auto& e : gametest::since(before)) {
        if (e.op != "play") continue;
        EXPECT_TRUE(e.file.find("music") != std::string::npos || e.file.find("ambiant") != std::string::npos)
            << e.file;
    }
}

// The flight's pictures: the young pteranodon's sheet laid from its last
// frame, the pterosaurs' from their table, the passing one as in the raft,
// the layers in their order, and the wake and trails with the flight's own
// settings though a screen before left the raft's under the same names.
TEST_F(Flight, TheSheetsTheLayersAndTheParticlesAreTheFlightsOwn) {
    engine::particles::ParticleType raftWake;
    raftWake.image = "images/rado/p1_mousse.png";
    raftWake.lifeMs = 1500;
    raftWake.speed = 200;
    engine::particles::newType("mousse_R", raftWake);
    open();
    auto wake = engine::particles::type("mousse_R");
    ASSERT_TRUE(wake);
    EXPECT_EQ(wake->image, "images/flight/p1_mousse.png");
    EXPECT_EQ(wake->speed, 300);
    EXPECT_EQ(wake->radius, 20);
    ASSERT_TRUE(engine::particles::type("mousse_P"));
    EXPECT_EQ(engine::particles::type("mousse_P")->lifeMs, 1000);

    struct Frame {
        const char* object;
        int n;
        float x, y, w, h;
    };
    const std::vector<Frame> frames = {
        {"pterosaure_Chil", 1, 1406, 854, 466, 211}, {"pterosaure_Chil", 2, 938, 854, 466, 211},
        {"pterosaure_Chil", 5, 1406, 641, 466, 211}, {"pterosaure_Chil", 20, 2, 2, 466, 211},
        {"ptero1", 1, 2342, 1493, 466, 211},         {"ptero1", 2, 2810, 1280, 466, 211},
        {"ptero1", 60, 2, 2, 466, 211},              {"pterosaure", 1, 2, 1190, 242, 196},
        {"pterosaure", 2, 246, 992, 242, 196},       {"pterosaure", 13, 2, 2, 242, 196},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(std::string(f.object) + " " + std::to_string(f.n));
        auto s = std::static_pointer_cast<engine::Sprite>(the(f.object));
        ASSERT_TRUE(s);
        const auto& r = s->sheet()->frameList.at(static_cast<size_t>(f.n - 1));
        EXPECT_EQ(r.x, f.x);
        EXPECT_EQ(r.y, f.y);
        EXPECT_EQ(r.width, f.w);
        EXPECT_EQ(r.height, f.h);
    }
    auto child = std::static_pointer_cast<engine::Sprite>(the("pterosaure_Chil"));
    EXPECT_EQ(child->sheet()->frameCount(), 20);
    EXPECT_TRUE(child->isPlaying());
    EXPECT_EQ(child->alpha, 1);
    EXPECT_EQ(std::static_pointer_cast<engine::Sprite>(the("ptero1"))->sheet()->frameCount(), 60);
    EXPECT_EQ(the("ptero2")->yScale, -1);  // upside down
    EXPECT_FALSE(std::static_pointer_cast<engine::Sprite>(the("BirdWhit"))->isPlaying());
    EXPECT_TRUE(std::static_pointer_cast<engine::Sprite>(the("BirdRed"))->isPlaying());

    d.frames(1);
    std::vector<std::string> order;
    for (const auto& c : g()->root->children()) order.push_back(c->name);
    const std::vector<std::string> layers = {"p1_decora", "p1_decor2",  "particles", "pterosaurs",
                                             "pterosaure", "clouds", "player",    "top"};
    EXPECT_EQ(order, layers);
}

// Clouds come 4 a second, or 2 on a display narrower than `particleRes`.
TEST(FlightClouds, FewerCloudsOnANarrowDisplay) {
    struct Case {
        int pixelWidth, pixelHeight;
        size_t low, high;  // clouds after 5 s
    };
    for (const auto& c : std::vector<Case>{{1536, 2048, 16, 24}, {768, 1024, 8, 12}}) {
        SCOPED_TRACE(c.pixelWidth);
        engine::Options o;
        o.pixelWidth = c.pixelWidth;
        o.pixelHeight = c.pixelHeight;
        harness::TestDriver d(gametest::bootWithStandIns({briefing}), o);
        gametest::toMenu(d);
        game::interface::sfx::switchToBank(game::interface::sfx::Bank::Cretace);
        game::dispose_all::level = 1;
        game::dispose_all::distroy();
        engine::scene::gotoScene(flight);
        d.advance(5000);
        auto clouds = engine::particles::emitter("P_nuage");
        ASSERT_TRUE(clouds);
        EXPECT_GE(clouds.liveCount(), c.low);
        EXPECT_LE(clouds.liveCount(), c.high);
    }
}
