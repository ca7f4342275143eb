// The labyrinth's last block played through the test driver with its physics
// running: the seesaw won from a grid of drops onto the plank's raised end,
// from a fresh room and after a reset; a low drag that loses, the reset's
// timeline and a win after it; and the Ceratosaurus room's rock pulled off its
// ledge, its Ceratosaurus and its fossil.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/physics.hpp"
#include "engine/physics_joint.hpp"
#include "engine/scene.hpp"
#include "engine/storage.hpp"
#include "game/common/fit.hpp"
#include "game/dispose_all.hpp"
#include "game/jurassique/balanc_rules.hpp"
#include "game/jurassique/lab_balanc.hpp"
#include "game/jurassique/lab_dead_allo.hpp"
#include "era_screens.hpp"

namespace physics = engine::physics;
namespace balanc = game::jurassique::lab_balanc;
namespace allo = game::jurassique::lab_dead_allo;
namespace names = game::jurassique::balanc_rules::names;
namespace da = game::dispose_all;
using gametest::mark;
using gametest::plays;

namespace {

constexpr const char* seesaw = "jurassique.lab_balanc";
constexpr const char* ceratoRoom = "jurassique.lab_dead_allo";
constexpr const char* exitFilm = "jurassique.labEnd_vid";

constexpr const char* decept = "audio/voix_off/generique/gen_decept1.mp3";
constexpr const char* bravo = "audio/voix_off/generique/gen_bravo.mp3";
constexpr const char* echo6 = "audio/interface/sfx/but_echo6.mp3";
constexpr const char* percu7 = "audio/interface/sfx/but_percu7.mp3";
constexpr const char* percu10 = "audio/interface/sfx/but_percu10.mp3";
constexpr const char* roc1 = "audio/jura/sfx/roc1.mp3";
constexpr const char* incent = "audio/voix_off/generique/gen_incent.mp3";
constexpr const char* cheer = "audio/interface/sfx/victory_simple.mp3";
constexpr const char* ceraLine = "audio/voix_off/jurassique/lab_cera.mp3";
constexpr const char* findDino = "audio/interface/sfx/find_dino.mp3";
constexpr const char* findObject = "audio/interface/sfx/find_object.mp3";

// When `file` first played from log entry `from` on (-1: not yet).
double playedAt(size_t from, const std::string& file, int channel = 0) {
    for (auto& e : gametest::since(from))
        if (e.op == "play" && e.file == file && (channel == 0 || e.channel == channel)) return e.time;
    return -1;
}

struct LastBlock : gametest::EraScreen {
    explicit LastBlock(engine::Options o = {}) : EraScreen({exitFilm, "interface.p_inv"}, o) {}
    void SetUp() override {
        toEra("jurassique", game::interface::sfx::Bank::Jura);
        game::main::pref->set("labBrief", 2);
        da::Victory.reset();
        da::gameAllo.reset();
        record({"J_cera"}, 0);
        auto inv = engine::Box::open("inv");
        inv->set("fossile", 0);
        inv->set("jur_objet", 4);
        inv->save();
    }
    static std::vector<engine::ObjPtr> allNamed(const std::string& n) {
        std::vector<engine::ObjPtr> out;
        engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
            if (o.name == n && !o.isRemoved()) out.push_back(o.shared_from_this());
        });
        return out;
    }
    static engine::ObjPtr named(const std::string& n) {
        engine::ObjPtr f;
        engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
            if (o.name == n && !o.isRemoved()) f = o.shared_from_this();
        });
        return f;
    }
    void tapOn(const engine::ObjPtr& o) {
        ASSERT_TRUE(o);
        auto b = o->contentBounds();
        d.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    // The finger moves from `x0, y0` to `x, y` in `steps` frames.
    void slide(float x0, float y0, float x, float y, int steps) {
        for (int i = 1; i <= steps; ++i) d.touch(engine::Phase::Moved, x0 + (x - x0) * i / steps, y0 + (y - y0) * i / steps);
    }
    // The heavy rock grabbed where it lies, carried over a second to (x, y),
    // held there half a second and let go.
    void dropAt(float x, float y) {
        auto heavy = named(names::heavyRock);
        ASSERT_TRUE(heavy);
        float x0 = heavy->x, y0 = heavy->y;
        d.touch(engine::Phase::Began, x0, y0);
        slide(x0, y0, x, y, 60);
        for (int i = 0; i < 30; ++i) d.touch(engine::Phase::Moved, x, y);
        d.touch(engine::Phase::Ended, x, y);
    }
    // The heavy rock dragged low across the plank's end and back to the
    // left: the plank's rule takes it away before the finger lifts.
    void lowAcross(bool lift = true) {
        auto heavy = named(names::heavyRock);
        ASSERT_TRUE(heavy);
        float x0 = heavy->x, y0 = heavy->y;
        d.touch(engine::Phase::Began, x0, y0);
        slide(x0, y0, 1389, 1100, 60);
        slide(1389, 1100, 900, 1100, 30);
        if (lift) d.touch(engine::Phase::Ended, 900, 1100);
    }

    struct Outcome {
        bool thrown = false, won = false, lost = false;
        double leftPlankMs = -1, wonMs = -1;
    };
    // Follows the attempt for `ms`, frame by frame.
    Outcome follow(double ms) {
        Outcome r;
        auto top = named(names::topRock);
        double t0 = engine::clock().now();
        size_t m = mark();
        while (engine::clock().now() - t0 < ms) {
            d.frames(1);
            double t = engine::clock().now() - t0;
            if (!r.thrown && physics::isStarted() && physics::bodyOf(*top).type() == physics::BodyType::Dynamic)
                r.thrown = true;
            if (!r.won && da::Victory == 1) {
                r.won = true;
                r.wonMs = t;
            }
            if (r.leftPlankMs < 0 && plays(m, percu7) > 0) r.leftPlankMs = t;
            if (plays(m, decept) > 0) r.lost = true;
        }
        return r;
    }
    // The grid of drops onto the plank's raised end, each in a fresh visit;
    // `beforeEach` runs once the room has opened.
    template <class Before>
    void expectEveryDropWins(Before beforeEach) {
        for (float y = 200; y <= 700; y += 50)
            for (float x = 1330; x <= 1389; x += 6) {
                SCOPED_TRACE("released at " + std::to_string(int(x)) + ", " + std::to_string(int(y)));
                da::Victory.reset();
                enter(seesaw);
                at(1500);
                beforeEach();
                dropAt(x, y);
                Outcome r = follow(9000);
                EXPECT_TRUE(r.thrown) << "the counterweight reached the launch zone";
                EXPECT_TRUE(r.won);
                EXPECT_FALSE(r.lost);
                if (r.leftPlankMs >= 0 && r.won) {
                    EXPECT_LT(r.wonMs - r.leftPlankMs, 5000);
                }
            }
    }
    void lowDefeat() {
        size_t m = mark();
        lowAcross();
        d.advance(8000);
        ASSERT_EQ(plays(m, decept, 5), 1) << "the low drag loses";
        ASSERT_NE(da::Victory, 1);
    }
};

// ---- the seesaw ----

TEST_F(LastBlock, TheHeavyRockDroppedOnThePlanksRaisedEndWinsFromAFreshRoom) {
    expectEveryDropWins([] {});
}

TEST_F(LastBlock, TheHeavyRockDroppedOnThePlanksRaisedEndWinsAfterAReset) {
    expectEveryDropWins([this] { lowDefeat(); });
}

TEST_F(LastBlock, ALowDragLosesAndTheResetPutsEveryRockBackExactly) {
    enter(seesaw);
    at(1500);
    auto heavy = named(names::heavyRock), cw = named(names::counterweight), top = named(names::topRock),
         mask = named(balanc::names::maskRock), plank = named(balanc::names::plank), card = named(balanc::names::card);
    // Where the room's table puts them.
    const float start[][2] = {{balanc::heavyRockX, balanc::heavyRockY}, {1758, 1115}, {1340, 478}, {550, 572}, {1569, 1162}};
    EXPECT_EQ(physics::jointCount(), 1) << "the plank on its base";
    size_t m = mark();
    lowAcross(false);
    // The plank's rule takes the drag away mid-gesture: the joint goes, the rock falls.
    EXPECT_EQ(plays(m, percu7), 1);
    EXPECT_EQ(physics::jointCount(), 1) << "the finger no longer holds the rock";
    float heldY = heavy->y;
    d.touch(engine::Phase::Moved, 900, 900);
    d.advance(500);
    EXPECT_GT(heavy->y, heldY) << "it falls";
    d.touch(engine::Phase::Ended, 900, 900);
    // No grab before the reset.
    size_t grab = mark();
    d.tap(heavy->x, heavy->y);
    EXPECT_EQ(plays(grab, percu10), 0);
    EXPECT_EQ(physics::jointCount(), 1);

    // The defeat 5000 ms after the rock left the plank; then the reset.
    double left = playedAt(m, percu7);
    d.advance(left + 4900 - engine::clock().now());
    EXPECT_EQ(plays(m, decept), 0);
    d.advance(200);
    ASSERT_EQ(plays(m, decept, 5), 1);
    double lost = playedAt(m, decept);
    d.advance(lost + 600 - engine::clock().now());
    EXPECT_FALSE(physics::isStarted()) << "the world stops at 500 ms";
    EXPECT_LT(card->alpha, 1);
    d.advance(lost + 1600 - engine::clock().now());
    const engine::ObjPtr pieces[] = {heavy, cw, top, mask, plank};
    for (size_t i = 0; i < std::size(pieces); ++i) {
        SCOPED_TRACE(pieces[i]->name);
        EXPECT_FLOAT_EQ(pieces[i]->x, start[i][0]);
        EXPECT_FLOAT_EQ(pieces[i]->y, start[i][1]);
        EXPECT_FLOAT_EQ(pieces[i]->rotation, 0);
        EXPECT_FLOAT_EQ(pieces[i]->alpha, 1);
    }
    EXPECT_FLOAT_EQ(card->alpha, 1);
    EXPECT_FALSE(physics::isStarted());
    d.advance(lost + 2100 - engine::clock().now());
    EXPECT_TRUE(physics::isStarted()) << "the puzzle set up again at 2000 ms";
    EXPECT_EQ(physics::bodyOf(*heavy).type(), physics::BodyType::Static);

    // And a win after it, with the card's click on the click channel.
    size_t w = mark();
    dropAt(1360, 400);
    Outcome r = follow(6000);
    EXPECT_TRUE(r.won);
    EXPECT_EQ(plays(w, bravo, 5), 1);
    tapOn(card);
    d.frames(2);
    EXPECT_EQ(plays(w, echo6, 7), 1);
    EXPECT_EQ(d.scene(), exitFilm);
}

TEST_F(LastBlock, AWinDisarmsThePlanksRuleSoDraggingTheRockOffBringsNoDefeat) {
    enter(seesaw);
    at(1500);
    dropAt(1360, 400);
    ASSERT_TRUE(follow(6000).won);
    auto heavy = named(names::heavyRock);
    size_t m = mark();
    d.touch(engine::Phase::Began, heavy->x, heavy->y);
    slide(heavy->x, heavy->y, 700, 1000, 40);
    d.touch(engine::Phase::Ended, 700, 1000);
    d.advance(8000);
    EXPECT_EQ(plays(m, decept), 0);
    EXPECT_TRUE(physics::isStarted()) << "no reset";
    EXPECT_EQ(da::Victory, 1);
}

TEST_F(LastBlock, TheHeavyRockIsHeldNoFurtherRightThanThePlankNorBelowTheFloor) {
    for (bool solved : {false, true}) {
        SCOPED_TRACE(solved ? "solved" : "live");
        if (solved) da::Victory = 1;
        enter(seesaw);
        at(1500);
        auto heavy = named(names::heavyRock);
        if (!solved) {
            d.touch(engine::Phase::Began, heavy->x, heavy->y);
            slide(heavy->x, heavy->y, 1700, 1450, 40);
        }
        heavy->x = 1700;
        heavy->y = 1450;
        d.frames(1);
        EXPECT_LE(heavy->x, balanc::heavyRockMaxX);
        EXPECT_LE(heavy->y, balanc::heavyRockMaxY);
        if (!solved) d.touch(engine::Phase::Ended, 1389, 1279);
    }
}

TEST_F(LastBlock, ASolvedSeesawHasNoPhysicsAndItsCardLeavesAtTheFirstTap) {
    da::Victory = 1;
    physics::stop();
    enter(seesaw);
    at(1500);
    EXPECT_FALSE(physics::isStarted());
    EXPECT_FLOAT_EQ(named(balanc::names::maskRock)->alpha, 0);
    size_t m = mark();
    tapOn(named(balanc::names::card));
    d.frames(2);
    EXPECT_EQ(plays(m, echo6, 7), 1);
    EXPECT_EQ(d.scene(), exitFilm);
}

// ---- the Ceratosaurus room ----

TEST_F(LastBlock, TheRockPulledOffItsLedgeLandsOnceWithItsVoiceSoundsAndDust) {
    enter(ceratoRoom);
    at(1100);  // after the entry's rumble
    EXPECT_FLOAT_EQ(physics::gravity().y, 6);
    EXPECT_EQ(physics::jointCount(), 1) << "the rock pinned to the handle";
    size_t m = mark();
    d.drag(250, 160, 900, 700, 1500);
    d.advance(2000);
    ASSERT_EQ(da::gameAllo, 1) << "the rock reached the floor sensor";
    // Its rumble at once, the cheer 500 ms later, the line 1500 ms later.
    double landed = playedAt(m, roc1);
    ASSERT_GE(landed, 0);
    EXPECT_NEAR(playedAt(m, cheer) - landed, 500, 20);
    EXPECT_NEAR(playedAt(m, incent, 5) - landed, 1500, 20);
    auto dust = allNamed(allo::names::dust);
    ASSERT_EQ(dust.size(), 2u);
    EXPECT_GT(dust[0]->xScale, 1.5f) << "the landing's puff, twice as big as the entry's";
    // However it rolls on, the landing is once a visit.
    d.advance(4000);
    EXPECT_EQ(plays(m, roc1), 1);
    EXPECT_EQ(plays(m, incent), 1);
    EXPECT_EQ(plays(m, cheer), 1);
    auto rock = named(allo::names::bigRock), handle = named(allo::names::handle);
    EXPECT_LE(std::abs(std::remainder(rock->rotation - handle->rotation, 360.f)), 20.5f);
    EXPECT_LT(rock->x + 531 / 2.f, 1100 + 100) << "the wall holds it";
}

TEST_F(LastBlock, ASolvedCeratosaurusRoomShowsTheFallenRockWithoutPhysicsOrVoice) {
    struct Case {
        const char* what;
        bool solvedBefore;  // solved in an earlier visit
        double solveAtMs;   // or solved in this visit that long after entry (0: not)
    };
    const Case cases[] = {
        {"solved in an earlier visit", true, 0},
        {"solved before the hint", false, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        da::gameAllo.reset();
        if (c.solvedBefore) da::gameAllo = 1;
        physics::stop();
        size_t m = mark();
        enter(ceratoRoom);
        if (c.solveAtMs > 0) {
            at(200);
            d.drag(250, 160, 900, 700, c.solveAtMs - 400);
            at(c.solveAtMs + 300);
            ASSERT_EQ(da::gameAllo, 1);
        } else {
            auto rock = named(allo::names::bigRock);
            EXPECT_FLOAT_EQ(rock->x, allo::fallenRockX);
            EXPECT_FLOAT_EQ(rock->y, allo::fallenRockY);
            EXPECT_FALSE(named(allo::names::handle));
            EXPECT_FALSE(physics::isStarted());
        }
        at(5000);
        EXPECT_EQ(plays(m, ceraLine), 0);
    }
    // Unsolved, the hint comes at 3500 ms.
    da::gameAllo.reset();
    size_t m = mark();
    enter(ceratoRoom);
    at(3400);
    EXPECT_EQ(plays(m, ceraLine), 0);
    at(3600);
    EXPECT_EQ(plays(m, ceraLine, 5), 1);
}

// On a wide phone the room stands lower by the top offset, its physics with it.
struct LastBlockOnAPhone : LastBlock {
    LastBlockOnAPhone() : LastBlock(gametest::onAWidePhone()) {}
};

TEST_F(LastBlockOnAPhone, TheHandleIsPulledWhereItIsSeen) {
    enter(ceratoRoom);
    at(1100);
    float top = game::common::fit::topOffset();
    ASSERT_GT(top, 0);
    EXPECT_FLOAT_EQ(named(allo::names::content)->y, top);
    d.drag(250, 160 + top, 900, 700 + top, 1500);
    d.advance(2000);
    EXPECT_EQ(da::gameAllo, 1);
}

TEST_F(LastBlock, TheCeratosaurusRoomLeftEarlyPlaysNothingMore) {
    size_t m = mark();
    enter(ceratoRoom);
    at(900);
    enter("interface.p_inv");
    d.advance(10000);
    EXPECT_EQ(plays(m, roc1), 0);
    EXPECT_EQ(plays(m, ceraLine), 0);
    EXPECT_EQ(plays(m, "audio/jura/sfx/cerato.mp3"), 0);
}

TEST_F(LastBlock, TheCeratosaurusAndTheFossilAreEachFoundOnce) {
    enter(ceratoRoom);
    at(500);
    size_t m = mark();
    auto zone = named(allo::names::ceratosaurusZone);
    for (int i = 0; i < 2; ++i) {
        tapOn(zone);
        d.advance(300);
    }
    EXPECT_EQ(engine::Box::open("biblio")->num("J_cera", 0), 2);
    EXPECT_EQ(plays(m, findDino), 1);
    // The fossil, with the rock still on its ledge above it.
    auto fossil = named(allo::names::fossil);
    auto f = fossil->contentBounds();
    for (int i = 0; i < 2; ++i) {
        d.tap(f.xMin + 20, f.yMax - 20);
        d.advance(300);
    }
    auto inv = engine::Box::open("inv");
    EXPECT_EQ(inv->num("fossile", 0), 1);
    EXPECT_EQ(inv->num("jur_objet", 0), 3);
    EXPECT_EQ(plays(m, findObject), 1);
    // Not shown on a later visit; the Ceratosaurus, recorded, stays silent.
    enter(ceratoRoom);
    at(500);
    EXPECT_FALSE(named(allo::names::fossil)->isVisible);
    size_t again = mark();
    tapOn(named(allo::names::ceratosaurusZone));
    d.advance(300);
    EXPECT_EQ(plays(again, findDino), 0);
}

}  // namespace
