// The allosaurus fight's rules on their own: a tail strike judged on the
// frame of the attack the last frame left, the hits it brings, the pauses
// and the end of the fight.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "game/jurassique/fight_rules.hpp"

using namespace game::jurassique::fight_rules;

namespace {

int noRandom(int lo, int) { return lo; }

struct Outcome {
    Judgement judgement;
    int stegosaurusHits, allosaurusHits;
};

// One attack of `level` with a strike after `framesBefore` of its frames
// (-1: no strike), played to its end; a strike in time lands at once.
Outcome attack(std::optional<int> level, int framesBefore) {
    Fight f(noRandom);
    int first = 0;
    f.nextPause(level, first);
    f.startAttack();
    Judgement j = Judgement::None;
    for (int frame = 0; f.attacking(); ++frame) {
        if (frame == framesBefore) {
            j = f.strike();
            if (j == Judgement::InTime) f.hitAllosaurus();
        }
        f.attackFrame();
    }
    return {j, f.stegosaurusHits(), f.allosaurusHits()};
}

std::string name(Judgement j) {
    switch (j) {
        case Judgement::None: return "none";
        case Judgement::TooEarly: return "too early";
        case Judgement::InTime: return "in time";
        case Judgement::TooLate: return "too late";
    }
    return "?";
}

}  // namespace

// Each attack hurts one animal once: an early clash still lets the attack
// hurt the stegosaurus, a late strike hurts it at once and the end adds nothing.
TEST(FightRules, AStrikeIsJudgedOnTheFrameOfTheAttack) {
    struct Case {
        std::optional<int> level;
        int frame;  // frames of the attack before the strike
        Judgement judgement;
        int stego, allo;
    };
    const Case cases[] = {
        {1, 0, Judgement::None, 1, 0},       // the attack has not counted a frame: no strike
        {1, 1, Judgement::TooEarly, 1, 0},
        {1, 3, Judgement::TooEarly, 1, 0},
        {1, 4, Judgement::InTime, 0, 1},
        {2, 4, Judgement::InTime, 0, 1},
        {3, 4, Judgement::InTime, 0, 1},
        {1, 59, Judgement::InTime, 0, 1},
        {1, 60, Judgement::TooLate, 1, 0},
        {2, 34, Judgement::InTime, 0, 1},
        {2, 35, Judgement::TooLate, 1, 0},
        {3, 19, Judgement::InTime, 0, 1},
        {3, 20, Judgement::TooLate, 1, 0},
        {3, 69, Judgement::TooLate, 1, 0},
        {1, -1, Judgement::None, 1, 0},      // unanswered
        // Unset or outside 1 to 3: level 1.
        {std::nullopt, 59, Judgement::InTime, 0, 1},
        {0, 59, Judgement::InTime, 0, 1},
        {7, 60, Judgement::TooLate, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + (c.level ? std::to_string(*c.level) : std::string("unset")) + ", frame " +
                     std::to_string(c.frame));
        Outcome o = attack(c.level, c.frame);
        EXPECT_EQ(name(o.judgement), name(c.judgement));
        EXPECT_EQ(o.stegosaurusHits, c.stego);
        EXPECT_EQ(o.allosaurusHits, c.allo);
    }
}

TEST(FightRules, TheAttackResolvesOnItsSeventiethFrame) {
    Fight f(noRandom);
    f.startAttack();
    for (int frame = 1; frame < attackFrames; ++frame) {
        ASSERT_FALSE(f.attackFrame().resolved) << frame;
        EXPECT_EQ(f.counter(), frame);
    }
    auto last = f.attackFrame();
    EXPECT_TRUE(last.resolved);
    EXPECT_TRUE(last.stegosaurusHit);
    EXPECT_FALSE(f.attacking());
    EXPECT_EQ(f.counter(), 0);
    // After the attack a strike counts for nothing, and the frames do nothing.
    EXPECT_EQ(name(f.strike()), "none");
    EXPECT_FALSE(f.attackFrame().resolved);
    EXPECT_EQ(f.stegosaurusHits(), 1);
}

// A strike during the pause or the cry is forgotten by the attack's first
// frame: the attack that follows hurts the stegosaurus.
TEST(FightRules, AStrikeBeforeTheAttackCountsForNothing) {
    Fight f(noRandom);
    EXPECT_EQ(name(f.strike()), "none");
    f.startAttack();
    EXPECT_EQ(name(f.strike()), "none");  // started, not one frame counted yet
    Fight::Frame r;
    while (!r.resolved) r = f.attackFrame();
    EXPECT_TRUE(r.stegosaurusHit);
    EXPECT_EQ(f.stegosaurusHits(), 1);
}

TEST(FightRules, PausesByLevelAndTheLongFirstOne) {
    std::mt19937 gen(26);
    Fight f([&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); });
    int first = 1;
    EXPECT_EQ(f.nextPause(3, first), firstPauseMs);  // whatever the level
    EXPECT_EQ(first, 0);
    EXPECT_EQ(f.window(), 20);
    struct Case {
        std::optional<int> level;
        int lo, hi, window;
    };
    const Case cases[] = {{1, 3500, 5000, 60}, {2, 3500, 5000, 35}, {3, 3000, 4000, 20}, {std::nullopt, 3500, 5000, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level ? *c.level : 0);
        int seenLo = c.hi, seenHi = c.lo;
        for (int i = 0; i < 400; ++i) {
            int p = f.nextPause(c.level, first);
            EXPECT_GE(p, c.lo);
            EXPECT_LE(p, c.hi);
            seenLo = std::min(seenLo, p);
            seenHi = std::max(seenHi, p);
        }
        EXPECT_EQ(f.window(), c.window);
        EXPECT_LT(seenLo, c.lo + 100);  // the whole range is drawn
        EXPECT_GT(seenHi, c.hi - 100);
        EXPECT_EQ(first, 0);
    }
}

TEST(FightRules, LivesTurnOrangeAtTheSixthHitAndTheTenthEnds) {
    struct Case {
        int hits;
        float life;
        bool orange, ends;
    };
    const Case cases[] = {{0, 1, false, false}, {5, 0.5f, false, false}, {6, 0.4f, true, false},
                          {9, 0.1f, true, false}, {10, 0, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hits);
        EXPECT_FLOAT_EQ(life(c.hits), c.life);
        EXPECT_EQ(orange(c.hits), c.orange);
        Fight won(noRandom), lost(noRandom);
        for (int i = 0; i < c.hits; ++i) {
            won.hitAllosaurus();
            lost.startAttack();
            while (lost.attacking()) lost.attackFrame();
        }
        EXPECT_EQ(lost.stegosaurusHits(), c.hits);
        EXPECT_EQ(won.endNow() == End::Won, c.ends);
        EXPECT_EQ(lost.endNow() == End::Lost, c.ends);
    }
}

// The first end that comes about is the only one.
TEST(FightRules, TheFightEndsOnce) {
    Fight f(noRandom);
    for (int i = 0; i < hits; ++i) f.hitAllosaurus();
    EXPECT_EQ(f.endNow(), End::Won);
    EXPECT_EQ(f.endNow(), End::None);
    for (int i = 0; i < hits; ++i) {
        f.startAttack();
        while (f.attacking()) f.attackFrame();
    }
    EXPECT_EQ(f.endNow(), End::None);
    EXPECT_TRUE(f.ended());
}
