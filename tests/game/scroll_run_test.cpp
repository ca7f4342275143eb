// The scrolling games' run on its own, frame by frame and touch by touch: the
// energy of each hit, what a contact does by name, the knockback, the steering
// buttons, the anchor's bounds, the fly-by pterosaur, the run's one end, and
// the result panel's stars and record. Each game is one table of rules; a new
// game adds its rows here.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/common/scroll_run.hpp"
#include "game/common/star_record.hpp"
#include "game/cretace/flight_run.hpp"
#include "game/jurassique/radeau_run.hpp"

using namespace game::common::scroll_run;
using Model = game::common::scroll_run::Run;
using namespace game::common::star_record;
namespace radeau = game::jurassique::radeau_run;
namespace flight_run = game::cretace::flight_run;

namespace {

struct Game {
    const char* name;
    const Rules* rules;
};
const Game raft{"raft", &radeau::rules};
const Game flight{"flight", &flight_run::rules};

// Hits the run n times and says what the nth hit did.
Hit hitTimes(Model& run, int n) {
    Hit h{};
    for (int i = 0; i < n; ++i) h = run.energyStep();
    return h;
}

}  // namespace

TEST(ScrollRun, EnergyTurnsOrangeAndLosesAtTheHitsOfEachLevel) {
    struct Case {
        Game game;
        int level;
        int orangeAt, lostAt;
        double beforeFatal;  // the energy the last hit before the fatal one leaves
    };
    // The flight's hits cost more at each level; in double precision level 3
    // is not yet orange at the fifth hit (0.4 and a little more).
    const std::vector<Case> cases = {
        {raft, 1, 12, 17, 0.2},    {raft, 2, 12, 17, 0.2},    {raft, 3, 12, 17, 0.2},
        {flight, 1, 12, 17, 0.2},  {flight, 2, 9, 13, 0.16},  {flight, 3, 6, 8, 0.16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game.name) + " level " + std::to_string(c.level));
        Model run(*c.game.rules, c.level);
        for (int n = 1; n <= c.lostAt; ++n) {
            SCOPED_TRACE("hit " + std::to_string(n));
            Hit h = run.energyStep();
            EXPECT_EQ(h.orange, n >= c.orangeAt);
            EXPECT_EQ(h.fatal, n == c.lostAt);
            EXPECT_EQ(run.lost(), n == c.lostAt);
            if (n == c.lostAt - 1) {
                // The last hit before the fatal one leaves the energy at or under 0.2.
                EXPECT_LE(h.energy, lethalAt);
                EXPECT_NEAR(h.energy, c.beforeFatal, 1e-9);
            }
        }
        EXPECT_DOUBLE_EQ(run.energy(), energyAtLoss);
        // The contacts have stopped: a later hit changes nothing and is not fatal again.
        Hit after = run.energyStep();
        EXPECT_FALSE(after.fatal);
        EXPECT_DOUBLE_EQ(after.energy, energyAtLoss);
    }
}

TEST(ScrollRun, AContactDoesItsStepsByTheOtherBodysName) {
    using S = Step;
    struct Case {
        Game game;
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {raft, "pierre1", {S::HitVoice, S::Energy, S::Knockback}},
        {raft, "pierre4", {S::HitVoice, S::Energy, S::Knockback}},
        {raft, "pierreBL", {S::Energy, S::Knockback}},  // a big rock says nothing
        {raft, "pierreRL", {S::Energy, S::Knockback}},
        {raft, "BirdRed", {S::HitVoice, S::Choc, S::Energy, S::BirdBurst}},  // never thrown aside
        {raft, "plesio", {S::Star}},
        {raft, "plesio3", {S::Star}},
        {raft, "pinpoint", {}},  // the anchor, and anything unnamed, does nothing
        {raft, "", {}},
        {raft, "Pierre1", {}},
        {flight, "ptero1", {S::HitVoice, S::Energy, S::Knockback}},
        {flight, "ptero4", {S::HitVoice, S::Energy, S::Knockback}},
        {flight, "pteroSP2", {S::HitVoice, S::Energy, S::Knockback}},
        {flight, "BirdRed", {S::Star}},  // a bird gives a star and costs nothing
        {flight, "BirdWhit2", {S::Star}},
        {flight, "pierre1", {}},  // the raft's names mean nothing in the sky
        {flight, "pterosaure_Chil", {}},
        {flight, "pinpoint", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game.name) + " " + c.name);
        auto steps = stepsFor(*c.game.rules, c.name);
        EXPECT_EQ(std::vector<Step>(steps.begin(), steps.end()), c.steps);
    }
}

TEST(ScrollRun, ALevelThatIsNotOneTwoOrThreePlaysLevelOne) {
    struct Case {
        std::optional<int> level;
        float hazardSpeed;
        int played;
        int flightRunLength;  // the flight's level flies that long
    };
    const std::vector<Case> cases = {
        {1, 200, 1, 8000}, {2, 280, 2, 9000}, {3, 365, 3, 10000}, {std::nullopt, 200, 1, 8000},
        {0, 200, 1, 8000}, {4, 200, 1, 8000}, {-3, 200, 1, 8000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level ? std::to_string(*c.level) : "unset");
        EXPECT_EQ(Model(radeau::rules, c.level).level().hazardSpeed, c.hazardSpeed);
        EXPECT_EQ(Model(radeau::rules, c.level).levelNumber(), c.played);
        EXPECT_EQ(Model(flight_run::rules, c.level).level().runLength, c.flightRunLength);
        EXPECT_EQ(Model(flight_run::rules, c.level).levelNumber(), c.played);
    }
}

TEST(ScrollRun, HitVoicesOneInSixIsSilence) {
    struct Case {
        int draw;
        std::optional<std::string> field;
    };
    const std::vector<Case> cases = {
        {2, std::nullopt}, {3, "aie"}, {4, "attention"}, {5, "ouille"}, {6, "oula"}, {7, "mais"},
        {1, std::nullopt}, {8, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        auto v = hitVoice(c.draw);
        EXPECT_EQ(v ? std::optional<std::string>(std::string(v->field)) : std::nullopt, c.field);
        if (v) {
            EXPECT_NE(v->path.find(std::string("game_") + std::string(v->field)), std::string_view::npos);
        }
    }
}

// The run clock: the raft's half-time voice at 4000, the win at the run
// length (the flight's level 3 flies 10000 frames and says nothing halfway),
// and a fatal hit on either side of the win.
TEST(ScrollRun, FramesBringTheHalfTimeVoiceAndOneEnd) {
    struct Case {
        const char* name;
        int fatalHitAtFrame;  // the physics step of that frame; 0: none
        bool won, lost;
        int defeatPass;  // the frame whose loop runs the defeat; 0: none
        Game game = raft;
        int level = 1, hitsBefore = 16;  // the hits that leave the next one fatal
    };
    const std::vector<Case> cases = {
        {"no fatal hit: won at 8000", 0, true, false, 0},
        {"fatal hit at 7999: lost on the next pass, never won", 7999, false, true, 8000},
        {"fatal hit at 8000: the win came first, the hit is ignored", 8000, true, false, 0},
        {"fatal hit at 10: lost at 11", 10, false, true, 11},
        {"flight: no fatal hit, won at 10000", 0, true, false, 0, flight, 3, 7},
        {"flight: fatal hit at 9999", 9999, false, true, 10000, flight, 3, 7},
        {"flight: fatal hit at 10000, after the win", 10000, true, false, 0, flight, 3, 7},
        {"flight level 1: won at 8000", 0, true, false, 0, flight, 1, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model run(*c.game.rules, c.level);
        const int length = run.level().runLength;
        hitTimes(run, c.hitsBefore);
        std::vector<std::pair<int, Tick>> ticks;
        int defeat = 0;
        for (int frame = 1; frame <= length + 200; ++frame) {
            // A frame: the frame loop, the run clock, then the physics step's contacts.
            if (run.defeatDue()) {
                EXPECT_EQ(defeat, 0);
                defeat = frame;
            }
            if (Tick t = run.clockFrame(); t != Tick::None) ticks.push_back({frame, t});
            if (frame == c.fatalHitAtFrame) run.energyStep();
        }
        EXPECT_EQ(run.ended(), c.won);
        EXPECT_EQ(run.lost(), c.lost);
        EXPECT_EQ(defeat, c.defeatPass);
        std::vector<std::pair<int, Tick>> expected;
        if (c.game.rules->halfTimeVoice && (c.fatalHitAtFrame == 0 || c.fatalHitAtFrame >= length / 2))
            expected.push_back({length / 2, Tick::HalfTime});
        if (c.won) expected.push_back({length, Tick::Won});
        EXPECT_EQ(ticks, expected);
        EXPECT_FALSE(run.ended() && run.lost());
    }
}

TEST(ScrollRun, StarsCountUntilTheRunEnds) {
    Model run(radeau::rules, 2);
    EXPECT_TRUE(run.addStar());
    EXPECT_TRUE(run.addStar());  // a plesiosaur run into again gives another star
    for (int i = 0; i < radeau::runLength; ++i) run.clockFrame();
    EXPECT_FALSE(run.addStar());
    EXPECT_EQ(run.stars(), 2);
}

// The knockback: 300 units a second, 4 less on each of the next 50 frames,
// then nothing more (the anchor drifts on at 100); a new one starts over.
TEST(ScrollRun, KnockbackSlowsOverFiftyFramesAndANewOneStartsOver) {
    EXPECT_EQ(knockbackSide(1200, 1000), -1);  // the rock on the right throws the raft left
    EXPECT_EQ(knockbackSide(800, 1000), 1);
    EXPECT_EQ(knockbackSide(1000, 1000), 1);

    Model run(radeau::rules, 3);
    EXPECT_FALSE(run.knockbackFrame());
    EXPECT_EQ(run.knockback(-1), -300);
    std::vector<float> speeds;
    while (auto v = run.knockbackFrame()) speeds.push_back(*v);
    ASSERT_EQ(speeds.size(), 50u);
    EXPECT_EQ(speeds.front(), -296);
    EXPECT_EQ(speeds.back(), -100);
    EXPECT_FALSE(run.knockbackRunning());

    // A second rock 20 frames into a knockback: the first stops there.
    EXPECT_EQ(run.knockback(1), 300);
    for (int i = 0; i < 20; ++i) run.knockbackFrame();
    EXPECT_EQ(run.knockback(-1), -300);
    int frames = 0;
    float last = 0;
    while (auto v = run.knockbackFrame()) {
        ++frames;
        last = *v;
        EXPECT_LT(*v, 0);
    }
    EXPECT_EQ(frames, 50);
    EXPECT_EQ(last, -100);
}

// The steering buttons' touch events: which push they leave in force, how
// big the button is, whether its sound plays and whether the raft tilts back.
TEST(ScrollRun, ButtonEventsInstallAndRemoveThePushes) {
    using F = Finger;
    using S = Side;
    struct Event {
        Side side;
        Finger finger;
        std::optional<Side> push;  // afterwards
        std::optional<float> scale;
        bool sound, tiltBack;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
    };
    const std::vector<Case> cases = {
        {"a press and a release",
         {{S::Left, F::Down, S::Left, 1.2f, true, false}, {S::Left, F::Up, std::nullopt, 1.1f, false, true}}},
        {"a finger that moves stops the push without a tilt-back",
         {{S::Right, F::Down, S::Right, 1.2f, true, false},
          {S::Right, F::Slides, std::nullopt, 1.2f, false, false},
          {S::Right, F::Up, std::nullopt, 1.1f, false, true}}},
        {"the left button keeps its size when the finger moves",
         {{S::Left, F::Down, S::Left, 1.2f, true, false}, {S::Left, F::Slides, std::nullopt, std::nullopt, false, false}}},
        {"the other button takes over; releasing the first leaves the later push",
         {{S::Left, F::Down, S::Left, 1.2f, true, false},
          {S::Right, F::Down, S::Right, 1.2f, true, false},
          {S::Left, F::Up, S::Right, 1.1f, false, true}}},
        {"releasing the later one leaves no push although the first is held",
         {{S::Left, F::Down, S::Left, 1.2f, true, false},
          {S::Right, F::Down, S::Right, 1.2f, true, false},
          {S::Right, F::Up, std::nullopt, 1.1f, false, true}}},
        {"a second press inside the lock's time is silent",
         {{S::Right, F::Down, S::Right, 1.2f, true, false},
          {S::Right, F::Up, std::nullopt, 1.1f, false, true},
          {S::Right, F::Down, S::Right, 1.2f, false, false},
          {S::Left, F::Down, S::Left, 1.2f, true, false}}},
        {"a finger sliding onto a button from elsewhere",
         {{S::Left, F::Slides, std::nullopt, std::nullopt, false, false},
          {S::Left, F::Up, std::nullopt, 1.1f, false, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model run(radeau::rules, 1);
        int i = 0;
        for (const auto& e : c.events) {
            SCOPED_TRACE(i++);
            Press p = run.button(e.side, e.finger);
            EXPECT_EQ(run.pushing(), e.push);
            EXPECT_EQ(p.scale, e.scale);
            EXPECT_EQ(p.sound, e.sound);
            EXPECT_EQ(p.tiltBack, e.tiltBack);
        }
    }
}

TEST(ScrollRun, TheLockLetsTheSoundPlayAgainAndTheRunsEndStopsTheButtons) {
    Model run(radeau::rules, 1);
    EXPECT_TRUE(run.button(Side::Left, Finger::Down).sound);
    EXPECT_TRUE(run.buttonLocked(Side::Left));
    EXPECT_FALSE(run.buttonLocked(Side::Right));
    run.unlockButton(Side::Left);
    EXPECT_TRUE(run.button(Side::Left, Finger::Down).sound);

    hitTimes(run, 17);  // lost: the pushes stop and the buttons do nothing more
    EXPECT_FALSE(run.pushing());
    EXPECT_FALSE(run.pushFrame(0));
    Press p = run.button(Side::Right, Finger::Down);
    EXPECT_FALSE(p.scale);
    EXPECT_FALSE(run.pushing());
}

// A frame of the anchor: the bounds (after the knockback step), then the
// push of the button held. Held against a bound it stays there; released the
// raft drifts back inwards, at 100 from the left and 50 from the right, while
// the flight's anchor keeps whatever velocity it has and stays at the bound.
TEST(ScrollRun, TheAnchorStaysInsideItsBounds) {
    struct Case {
        const char* name;
        float x, velocity;
        std::optional<Side> held;
        float x2, velocity2;
        Game game = raft;
    };
    const std::vector<Case> cases = {
        {"inside, nothing held", 1000, 0, std::nullopt, 1000, 0},
        {"inside, left held", 1000, 0, Side::Left, 1000, -250},
        {"past the left bound, held: pressed there", 456, -250, Side::Left, 461, -250},
        {"past the left bound, released: back at 100", 456, -250, std::nullopt, 461, 100},
        {"on the left bound itself", 460, -100, std::nullopt, 460, -100},
        {"past the right bound, held", 1618, 250, Side::Right, 1614, 250},
        {"past the right bound, released: back at 50", 1618, 250, std::nullopt, 1614, -50},
        {"at 1614 drifting right: sent back at 50", 1614, 100, std::nullopt, 1614, -50},
        {"just under 1614, drifting back", 1613.2f, -50, std::nullopt, 1613.2f, -50},
        {"on 1615 itself", 1615, 0, std::nullopt, 1615, -50},
        {"thrown right past the bound by a knockback", 1617, 200, std::nullopt, 1614, -50},
        {"flight: inside, right held", 1000, 0, Side::Right, 1000, 400, flight},
        {"flight: past the left bound, held: pressed there", 496, -400, Side::Left, 501, -400, flight},
        {"flight: past the left bound, sliding on: held there", 499, -400, std::nullopt, 501, -400, flight},
        {"flight: on 500 itself", 500, -400, std::nullopt, 500, -400, flight},
        {"flight: at 501 after a tilt-back: it stays", 501, 0, std::nullopt, 501, 0, flight},
        {"flight: past the right bound, held", 1526, 400, Side::Right, 1519, 400, flight},
        {"flight: on 1520 itself", 1520, 100, std::nullopt, 1520, 100, flight},
        {"flight: thrown past the right bound, still thrown", 1521, 296, std::nullopt, 1519, 296, flight},
        {"flight: no drift back from the right", 1519, 0, std::nullopt, 1519, 0, flight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model run(*c.game.rules, 1);
        if (c.held) run.button(*c.held, Finger::Down);
        Anchor a = run.bound({c.x, c.velocity});
        if (auto p = run.pushFrame(0)) a.velocity = p->velocity;
        EXPECT_FLOAT_EQ(a.x, c.x2);
        EXPECT_FLOAT_EQ(a.velocity, c.velocity2);
    }
}

// Held long, the push tilts the anchor to its limit and holds it there.
TEST(ScrollRun, APushTurnsTheAnchorUpToItsLimit) {
    struct Case {
        Side side;
        float rotation;
        std::optional<float> setTo;
        float velocity, anchorSpin, bodySpin;
        Game game = raft;
    };
    const std::vector<Case> cases = {
        {Side::Left, 0, std::nullopt, -350, -4, -30},
        {Side::Left, -30.5f, -29, -500, -4, -30, flight},  // the flight's level 3 steers at 500
        {Side::Right, 12, std::nullopt, 500, 4, 30, flight},
        {Side::Left, -30, std::nullopt, -350, -4, -30},
        {Side::Left, -30.1f, -29, -350, -4, -30},
        {Side::Left, 40, std::nullopt, -350, -4, -30},
        {Side::Right, 30.1f, 29, 350, 4, 30},
        {Side::Right, -40, std::nullopt, 350, 4, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game.name) + " " + std::to_string(c.rotation));
        Model run(*c.game.rules, 3);
        run.button(c.side, Finger::Down);
        auto p = run.pushFrame(c.rotation);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->rotation, c.setTo);
        EXPECT_EQ(p->velocity, c.velocity);
        EXPECT_EQ(p->anchorSpin, c.anchorSpin);
        EXPECT_EQ(p->bodySpin, c.bodySpin);
    }
}

// Touches on the fly-by pterosaur across its passes.
TEST(ScrollRun, TheFlyByPterosaurGivesOneStarAPass) {
    enum Act { Pass, Down, Up, Unlock };
    struct Case {
        const char* name;
        std::vector<Act> acts;
        int stars;
        bool locked;
        std::vector<bool> upsHeard;  // for each Up: the sound and the lock's release
    };
    const std::vector<Case> cases = {
        {"before its first pass it takes nothing", {Down, Up}, 0, false, {false}},
        {"a touch in a pass", {Pass, Down, Up}, 1, true, {true}},
        {"the lock goes 3 s after the touch", {Pass, Down, Up, Unlock}, 1, false, {true}},
        {"a second touch in the same pass gives nothing", {Pass, Down, Up, Unlock, Down, Up}, 1, false, {true, false}},
        {"two fingers at once: one star", {Pass, Down, Down, Up, Up}, 1, true, {true, false}},
        {"the next pass gives another", {Pass, Down, Up, Unlock, Pass, Down, Up}, 2, true, {true, true}},
        {"the next pass while still locked: no star, but the end frees it",
         {Pass, Down, Up, Pass, Down, Up, Unlock}, 1, false, {true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model run(radeau::rules, 1);
        std::vector<bool> ups;
        for (Act a : c.acts) {
            switch (a) {
                case Pass: run.flyByPass(); break;
                case Down: run.flyByDown(); break;
                case Up: ups.push_back(run.flyByUp()); break;
                case Unlock: run.flyByUnlock(); break;
            }
        }
        EXPECT_EQ(run.stars(), c.stars);
        EXPECT_EQ(run.flyByLocked(), c.locked);
        EXPECT_EQ(ups, c.upsHeard);
    }
}

TEST(ScrollRun, TheResultJudgesTheStarsAgainstTheRecordBefore) {
    struct Case {
        int stars, record;
        Shown shown;
        int after;
    };
    const std::vector<Case> cases = {
        {0, 0, Shown::Hints, 0},     {0, 5, Shown::Hints, 5},
        {1, 0, Shown::Stars, 1},     {1, 4, Shown::Stars, 4},
        {3, 3, Shown::Stars, 3},     {2, 3, Shown::Stars, 3},
        {4, 0, Shown::Stars, 4},     {4, 3, Shown::NewRecord, 4},
        {13, 12, Shown::NewRecord, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " against " + std::to_string(c.record));
        Judged j = judge(c.stars, c.record);
        EXPECT_EQ(j.shown, c.shown);
        EXPECT_EQ(j.record, c.after);
        EXPECT_GE(j.record, c.record);  // the record never falls
    }
    EXPECT_EQ(starLine(1), "Tu as gagné 1 étoile !");
    EXPECT_EQ(starLine(0), "Tu as gagné 0 étoiles !");
    EXPECT_EQ(starLine(12), "Tu as gagné 12 étoiles !");
}

TEST(ScrollRun, ASavedCountThatIsNoCountReadsZero) {
    struct Case {
        std::optional<double> saved;
        int read;
    };
    const std::vector<Case> cases = {
        {std::nullopt, 0}, {0.0, 0}, {7.0, 7}, {12.0, 12}, {-3.0, 0}, {std::nan(""), 0}, {2.9, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(wholeCount(c.saved), c.read);
}
