// The raft descent played as a child would: the steering buttons held, rocks,
// red pterosaurs and plesiosaurs run into, the passing pterosaur touched, and
// the two ends of a run to the millisecond, with what is saved and what stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/particles.hpp"
#include "engine/physics.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "harness/test_driver.hpp"
#include "game/boot.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/jeu_radeau.hpp"
#include "game/main.hpp"
#include "era_screens.hpp"
#include "launch.hpp"
#include "screen_probe.hpp"
#include "stage.hpp"

namespace {

namespace physics = engine::physics;
using game::common::scroll_game::Screen;

constexpr const char* raft = "jurassique.jeu_radeau";
constexpr const char* briefing = "jurassique.jur_radobrief";
constexpr const char* camp = "jurassique.jur_camps";
constexpr const char* waterfall = "jurassique.lab_chut";
constexpr float rightX = 1874, leftX = 174, buttonY = 1000;
constexpr int runLength = 8000;

constexpr const char* chocFile = "audio/jura/sfx/choc.mp3";
constexpr const char* starFile = "audio/jura/sfx/star.mp3";
constexpr const char* starPteroFile = "audio/jura/sfx/star_ptero.mp3";
constexpr const char* looseFile = "audio/interface/sfx/loose.mp3";
constexpr const char* fin1File = "audio/voix_off/jurassique/jeu_radeau_fin1.mp3";
constexpr const char* fin2File = "audio/voix_off/jurassique/jeu_radeau_fin2.mp3";

physics::Body bodyOf(const engine::ObjPtr& o) { return o ? physics::bodyOf(*o) : physics::Body{}; }

class Raft : public ::testing::Test {
protected:
    harness::TestDriver d{gametest::bootWithStandIns({briefing, camp, waterfall})};

    void SetUp() override {
        gametest::toMenu(d);
        auto pref = d.box("pref");
        pref->set("epoch", "jurassique");
        pref->set("epochMem", "jurassique");
        pref->set("memRado", 1);
        pref->set("varscreen", briefing);
        pref->save();
        game::interface::sfx::switchToBank(game::interface::sfx::Bank::Jura);
    }
    void open(std::optional<int> level = 1) {
        game::dispose_all::level = level;
        game::dispose_all::distroy();
        engine::scene::gotoScene(raft);
        ASSERT_EQ(d.scene(), raft);
    }
    std::shared_ptr<Screen> g() { return game::jurassique::jeu_radeau::currentGame(); }

    // The body of that physics name's object runs into the raft in the next step.
    engine::ObjPtr hazard(const std::string& name, int nth = 0) {
        auto all = gametest::allNamed(name);
        return nth < static_cast<int>(all.size()) ? all[static_cast<size_t>(nth)] : nullptr;
    }
    void bump(const engine::ObjPtr& o) {
        ASSERT_TRUE(o);
        o->x = g()->body->x;
        o->y = g()->body->y;
        d.frames(1);
        o->y = -1500;  // away up the river, so that it may run into the raft again
        d.frames(1);
    }
    void hit(int times, const char* name = "pierre1") {
        for (int i = 0; i < times; ++i) bump(hazard(name));
    }
    // No rock, plesiosaur or red pterosaur can reach the raft any more (the
    // red pterosaurs still to come do, unless `noMoreReds`).
    void clearRiver(bool noMoreReds = true) {
        for (const char* n : {"pierre1", "pierre2", "pierre3", "pierre4", "pierreBL", "pierreRL", "plesio", "BirdRed"})
            for (auto& o : gametest::allNamed(n)) bodyOf(o).setActive(false);
        if (!noMoreReds) return;
        if (auto it = game::main::timerStash.find("redptero"); it != game::main::timerStash.end()) it->second.cancel();
    }
    void toTheWin() {
        clearRiver();
        d.frames(runLength - g()->run->frames());
        ASSERT_TRUE(g()->run->ended());
    }
};

}  // namespace

TEST_F(Raft, EachLevelReleasesTheRiverAtItsOwnPace) {
    struct Case {
        std::optional<int> level;
        double spacingMs, redMs;
        float rockSpeed, plesioSpeed, steering;
    };
    const std::vector<Case> cases = {
        {1, 1000, 10000, 200, 150, 250},
        {2, 800, 10000, 280, 230, 250},
        {3, 650, 5000, 365, 265, 350},
        {std::nullopt, 1000, 10000, 200, 150, 250},  // no briefing chose: level 1
        {5, 1000, 10000, 200, 150, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level ? std::to_string(*c.level) : "unset");
        open(c.level);
        auto rock = hazard("pierre1");
        d.advance(c.spacingMs - 20);
        EXPECT_EQ(bodyOf(rock).linearVelocity().y, 0);
        d.advance(40);
        EXPECT_FLOAT_EQ(bodyOf(rock).linearVelocity().y, c.rockSpeed);
        d.advance(c.spacingMs / 2);
        EXPECT_FLOAT_EQ(bodyOf(hazard("plesio", 0)).linearVelocity().y, c.plesioSpeed);
        EXPECT_TRUE(gametest::allNamed("BirdRed").empty());
        d.advance(c.redMs - 1.5 * c.spacingMs);
        auto reds = gametest::allNamed("BirdRed");
        ASSERT_EQ(reds.size(), 1u);
        EXPECT_FLOAT_EQ(bodyOf(reds[0]).linearVelocity().y, 2 * c.rockSpeed);
        d.touch(engine::Phase::Began, rightX, buttonY, 1);
        d.frames(2);
        EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, c.steering);
        d.touch(engine::Phase::Ended, rightX, buttonY, 1);
    }
    // The game writes no resume point.
    EXPECT_EQ(d.box("pref")->str("varscreen"), briefing);
}

TEST_F(Raft, TheFirstRunPulsesTheButtonsOnce) {
    struct Case {
        double memRado;
        float restingScale;
        double memRadoAfter;
    };
    for (const auto& c : std::vector<Case>{{0, 1, 1}, {1, 1.1f, 1}, {2, 1.1f, 2}}) {
        SCOPED_TRACE(c.memRado);
        game::main::pref->set("memRado", c.memRado);
        open();
        EXPECT_EQ(d.box("pref")->num("memRado"), c.memRadoAfter);
        d.advance(700);
        if (c.memRado == 0) {
            EXPECT_GT(gametest::named("bouton_right")->xScale, 1.1f);  // growing
        }
        d.advance(1200);
        EXPECT_FLOAT_EQ(gametest::named("bouton_right")->xScale, c.restingScale);
        EXPECT_FLOAT_EQ(gametest::named("bouton_right_co")->xScale, -c.restingScale);
    }
}

// What each body does when the raft runs into it, by its physics name.
TEST_F(Raft, ContactsHitKnockOrGiveAStarByName) {
    struct Case {
        const char* name;
        int nth;
        double energy;
        int chocs;
        std::optional<float> thrown;  // the anchor's velocity just after: -300 left, 300 right
        int stars;
        bool voiceMayPlay;
    };
    const std::vector<Case> cases = {
        {"pierre1", 0, 0.95, 1, 300, 0, true},
        {"pierreBL", 0, 0.95, 1, 300, 0, false},  // a big rock says nothing
        {"BirdRed", 0, 0.95, 1, std::nullopt, 0, true},
        {"plesio", 0, 1, 0, std::nullopt, 1, false},
        {"plesio", 2, 1, 0, std::nullopt, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.nth));
        open(3);
        clearRiver(false);
        d.advance(5100);  // the first red pterosaur is out, still far up the river
        auto o = hazard(c.name, c.nth);
        ASSERT_TRUE(o);
        bodyOf(o).setActive(true);
        o->x = g()->body->x - 20;  // on the raft's left: a rock throws the raft right
        o->y = g()->body->y;
        int chocs = gametest::plays(0, chocFile), stars = gametest::plays(0, starFile);
        size_t voices = gametest::mark();
        d.frames(2);  // the contact, then the sounds it asked for
        EXPECT_DOUBLE_EQ(g()->run->energy(), c.energy);
        EXPECT_EQ(gametest::plays(0, chocFile) - chocs, c.chocs);
        EXPECT_EQ(g()->run->stars(), c.stars);
        EXPECT_EQ(gametest::plays(0, starFile) - stars, c.stars);
        EXPECT_EQ(g()->counter->text(), std::to_string(c.stars));
        if (c.thrown) {
            EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, *c.thrown - 4);  // a frame of the knockback
            EXPECT_EQ(g()->burst->alpha, 1);
        } else {
            EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, 0);
        }
        if (!c.voiceMayPlay) {
            EXPECT_FALSE(gametest::find(voices, "play", 5));
        }
        // Left and run into again, it counts again.
        o->y = -1500;
        d.frames(1);
        o->x = g()->body->x - 20;
        o->y = g()->body->y;
        d.frames(1);
        EXPECT_EQ(g()->run->stars(), 2 * c.stars);
        EXPECT_DOUBLE_EQ(g()->run->energy(), c.energy == 1 ? 1 : c.energy - 0.05);
    }
}

// The knockback slows for 50 frames to 100 units a second and the anchor
// drifts on; a second rock in the middle starts it over.
TEST_F(Raft, AKnockbackSlowsForFiftyFramesAndANewOneStartsOver) {
    open(1);
    auto rock = hazard("pierre2");
    rock->x = g()->body->x + 20;  // on the right: thrown left
    rock->y = g()->body->y;
    d.frames(1);
    EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, -300);
    rock->y = -1500;
    d.frames(20);
    EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, -300 + 4 * 20);
    auto other = hazard("pierre3");
    other->x = g()->body->x - 20;  // now on the left: thrown right, afresh
    other->y = g()->body->y;
    d.frames(1);
    EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, 300);
    other->y = -1500;
    d.frames(50);
    EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, 100);
    d.frames(20);
    float v = bodyOf(g()->anchor).linearVelocity().x;
    EXPECT_TRUE(v == 100 || v == -100 || v == -50) << v;  // drifting on, or sent back by a bound
}

// Held against a bound the anchor stays there; released it drifts back in,
// at 100 from the left and 50 from the right.
TEST_F(Raft, AButtonHeldAtABoundKeepsTheAnchorThere) {
    struct Case {
        float buttonX;
        float low, high;   // where the anchor stands after each step while held
        float driftBack;   // its velocity once released there
    };
    const std::vector<Case> cases = {{leftX, 455, 462, 100}, {rightX, 1613, 1620, -50}};  // a frame's push beyond
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttonX);
        open(3);
        clearRiver();
        d.touch(engine::Phase::Began, c.buttonX, buttonY, 1);
        d.advance(6000);
        for (int i = 0; i < 30; ++i) {
            d.frames(1);
            EXPECT_GE(g()->anchor->x, c.low);
            EXPECT_LE(g()->anchor->x, c.high);
        }
        d.touch(engine::Phase::Ended, c.buttonX, buttonY, 1);
        d.frames(3);
        EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, c.driftBack);
    }
}

// A finger that moves on a button stops the push but leaves the anchor
// sliding; one that lifts elsewhere gives no tilt-back.
TEST_F(Raft, AFingerThatSlidesStopsThePushButTheAnchorSlidesOn) {
    open(1);
    clearRiver();
    d.touch(engine::Phase::Began, rightX, buttonY, 1);
    d.advance(500);
    d.touch(engine::Phase::Moved, rightX + 30, buttonY, 1);
    d.touch(engine::Phase::Moved, rightX + 400, buttonY - 600, 1);
    d.frames(2);
    EXPECT_FALSE(g()->run->pushing());
    EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, 250);
    d.touch(engine::Phase::Ended, rightX + 400, buttonY - 600, 1);
    d.frames(2);
    EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, 250);  // no tilt-back
    d.touch(engine::Phase::Began, leftX, buttonY, 2);
    d.frames(2);
    d.touch(engine::Phase::Ended, leftX, buttonY, 2);
    d.frames(2);
    EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, 0);  // the tilt-back
}

// The touch begun on the passing pterosaur is followed to its end, however
// far the pterosaur has flown from the finger: the end frees the lock.
TEST_F(Raft, TheFlyByPterosaurGivesOneStarAPassAndItsTouchIsFollowed) {
    open(1);
    clearRiver();
    d.advance(8000);
    auto ptero = gametest::named("pterosaure");
    float x = 0, y = 0;
    for (int i = 0; i < 600; ++i) {  // until a pass brings it well inside the screen
        d.frames(1);
        gametest::centreOf(ptero, x, y);
        if (x > 300 && x < 1700 && y > 300 && y < 1300) break;
    }
    ASSERT_TRUE(x > 300 && x < 1700 && y > 300 && y < 1300) << x << " " << y;
    d.touch(engine::Phase::Began, x, y, 3);
    d.frames(1);
    EXPECT_EQ(g()->run->stars(), 1);
    EXPECT_EQ(g()->counter->text(), "1");
    EXPECT_TRUE(g()->flyStar->isVisible);
    int heard = gametest::plays(0, starPteroFile);
    d.advance(1500);
    d.touch(engine::Phase::Moved, 100, 1400, 3);
    d.touch(engine::Phase::Ended, 100, 1400, 3);  // far from where the pterosaur flies now
    d.frames(1);
    EXPECT_EQ(gametest::plays(0, starPteroFile), heard + 1);
    EXPECT_TRUE(g()->run->flyByLocked());
    d.advance(2900);
    EXPECT_TRUE(g()->run->flyByLocked());
    d.advance(200);
    EXPECT_FALSE(g()->run->flyByLocked());
    // The same pass takes no more touches.
    gametest::centreOf(ptero, x, y);
    d.tap(x, y);
    d.frames(1);
    EXPECT_EQ(g()->run->stars(), 1);
}

TEST_F(Raft, TheRecordStandsAtItsDigitsPlace) {
    struct Case {
        double saved;
        std::string shown;
        float left;
    };
    const std::vector<Case> cases = {{0, "0", 1916}, {9, "9", 1916}, {10, "10", 1907}, {23, "23", 1907}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        d.box("game")->set("high_P", c.saved);
        open();
        ASSERT_TRUE(g()->record);
        EXPECT_EQ(g()->record->text(), c.shown);
        auto b = g()->record->contentBounds();
        EXPECT_NEAR(b.xMin, c.left, 0.5);
    }
    d.box("game")->set("high_P", "beaucoup");  // not a number: 0
    open();
    EXPECT_EQ(g()->record->text(), "0");
}

// The 17th hit loses; the defeat runs on the next frame and the panel comes
// 2000 ms later; the stars of a lost run are not saved.
TEST_F(Raft, TheSeventeenthHitLosesAndTheDefeatRunsToItsPanel) {
    d.box("game")->set("countPlesio", 4);
    open(2);
    bump(hazard("plesio", 1));
    hit(16);
    EXPECT_FALSE(g()->run->lost());
    EXPECT_TRUE(g()->run->orange());
    int chocs = gametest::plays(0, chocFile);
    auto rock = hazard("pierre1");
    rock->x = g()->body->x + 20;
    rock->y = g()->body->y;
    d.frames(1);  // the fatal hit
    EXPECT_TRUE(g()->run->lost());
    EXPECT_FLOAT_EQ(bodyOf(g()->anchor).linearVelocity().x, -300);  // still thrown aside
    EXPECT_FALSE(gametest::named("bouton_right")->touchListener);
    d.frames(1);  // the defeat, and the sounds the hit asked for
    EXPECT_EQ(gametest::plays(0, chocFile), chocs + 1);  // still the bump
    EXPECT_TRUE(d.played(fin2File, 5));
    EXPECT_TRUE(game::main::main.empty());
    EXPECT_TRUE(game::main::chronoTime.empty());
    EXPECT_FALSE(bodyOf(g()->body).isActive());
    EXPECT_FALSE(gametest::named("pterosaure")->touchListener);
    d.advance(100);
    EXPECT_TRUE(d.played(looseFile));
    d.advance(880);
    EXPECT_FALSE(g()->body->isRemoved());
    d.advance(40);
    EXPECT_TRUE(g()->body->isRemoved());
    EXPECT_EQ(engine::particles::count(), 0u);
    d.advance(940);  // 1960
    EXPECT_FALSE(gametest::named("popup_D"));
    d.advance(60);
    EXPECT_TRUE(gametest::named("popup_D"));
    EXPECT_TRUE(d.isShown("images/rado/p1_loose_rado.png"));
    d.advance(1000);
    EXPECT_EQ(d.box("game")->num("countPlesio"), 4);
    EXPECT_TRUE(physics::isStarted());  // the world is left running
    EXPECT_EQ(d.scene(), raft);
}

// The won run to the millisecond.
TEST_F(Raft, TheVictoryRunsItsTimeline) {
    d.box("game")->set("high_P", 1);
    open(1);
    bump(hazard("plesio", 0));
    bump(hazard("plesio", 1));
    toTheWin();
    // At once: the stars saved and the record raised.
    EXPECT_EQ(d.box("game")->num("countPlesio"), 2);
    EXPECT_EQ(d.box("game")->num("high_P"), 2);
    d.frames(1);
    EXPECT_TRUE(d.played(fin1File, 5));
    EXPECT_TRUE(game::main::chronoTime.empty());
    EXPECT_FALSE(gametest::named("bouton_right")->touchListener);
    EXPECT_TRUE(gametest::named("plage"));
    d.advance(460);
    EXPECT_FALSE(game::main::main.empty());
    d.advance(40);
    EXPECT_TRUE(game::main::main.empty());
    d.advance(660);  // 1180
    EXPECT_EQ(bodyOf(g()->anchor).type(), physics::BodyType::Kinematic);
    d.advance(40);
    EXPECT_EQ(bodyOf(g()->anchor).type(), physics::BodyType::Static);
    EXPECT_FALSE(g()->burst->isVisible);
    d.advance(760);  // 1980
    EXPECT_GT(engine::particles::count(), 0u);
    d.advance(40);
    EXPECT_EQ(engine::particles::count(), 0u);
    d.advance(3460);  // 5480
    EXPECT_FALSE(gametest::named("popup_V"));
    d.advance(40);
    EXPECT_TRUE(gametest::named("popup_V"));
    EXPECT_TRUE(d.textShown("Tu as gagné 2 étoiles !"));
    // Judged against the record the run found (1), not the one the win raised (2).
    EXPECT_TRUE(d.textShown("Tu as battu ton record !"));
    size_t panel = gametest::mark();
    d.advance(460);  // 5980
    EXPECT_FALSE(g()->body->isRemoved());
    d.advance(40);
    EXPECT_TRUE(g()->body->isRemoved());
    EXPECT_TRUE(g()->anchor->isRemoved());
    // The game's clean-up at 6030 leaves the panel's voice, due at 6300, to play.
    d.advance(320);  // 6340
    EXPECT_EQ(gametest::plays(panel, "audio/voix_off/generique/gen_bravo.mp3", 5), 1);
    d.advance(640);  // 6980
    EXPECT_TRUE(physics::isStarted());
    d.advance(40);
    EXPECT_FALSE(physics::isStarted());
}

// Leaving by the toolbar 3 s after a win: no panel, the stars and the record
// kept all the same, and nothing of the game acts on the next screen.
TEST_F(Raft, LeavingThreeSecondsAfterAWinKeepsTheBestAndShowsNoPanel) {
    d.box("game")->set("high_P", 0);
    open(1);
    for (int i = 0; i < 3; ++i) bump(hazard("plesio", i));
    d.touch(engine::Phase::Began, rightX, buttonY, 1);  // held through the end
    toTheWin();
    d.advance(3000);
    game::dispose_all::distroy();
    engine::scene::gotoScene(camp);
    d.advance(4000);
    EXPECT_EQ(d.scene(), camp);
    EXPECT_FALSE(gametest::named("popup_V"));
    EXPECT_EQ(d.box("game")->num("countPlesio"), 3);
    EXPECT_EQ(d.box("game")->num("high_P"), 3);
    EXPECT_FALSE(g()->pushes);
    EXPECT_TRUE(physics::isStarted());  // the screen was no longer shown at 7 s
    EXPECT_EQ(physics::bodyCount(), 0);
}

// A retry quick enough to build a new run before the won run's 7 s: the new
// run keeps its world.
TEST_F(Raft, ARetryBeforeSevenSecondsKeepsTheNewRunsWorld) {
    open(1);
    toTheWin();
    d.advance(5600);
    game::dispose_all::distroy();
    engine::scene::gotoScene(briefing);
    d.advance(400);
    open(2);
    d.advance(2000);  // past the first run's 7 s
    EXPECT_TRUE(physics::isStarted());
    EXPECT_TRUE(bodyOf(g()->anchor));
    EXPECT_TRUE(g()->run->live());
    hit(1);
    EXPECT_DOUBLE_EQ(g()->run->energy(), 0.95);
}

// Leaving in the middle of a run saves nothing and leaves nothing acting.
TEST_F(Raft, LeavingMidRunSavesNothing) {
    d.box("game")->set("countPlesio", 5);
    d.box("game")->set("high_P", 6);
    open(3);
    bump(hazard("plesio", 0));
    d.touch(engine::Phase::Began, leftX, buttonY, 1);
    d.advance(3000);
    game::dispose_all::distroy();
    engine::scene::gotoScene(camp);
    d.advance(10000);
    EXPECT_EQ(d.box("game")->num("countPlesio"), 5);
    EXPECT_EQ(d.box("game")->num("high_P"), 6);
    EXPECT_FALSE(g()->pushes);
    EXPECT_TRUE(gametest::allNamed("BirdRed").empty());
    EXPECT_EQ(physics::bodyCount(), 0);
}
