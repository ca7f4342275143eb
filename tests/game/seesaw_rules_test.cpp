// The seesaw room's rules with no display: what each contact sets off, given
// the contacts before it, and how a win, a defeat and the card disarm them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/jurassique/balanc_rules.hpp"

namespace rules = game::jurassique::balanc_rules;
using rules::Phase;
using rules::Rule;
using rules::With;

namespace {

// One contact in the three arguments that Attempt::contact takes, kept as a plain aggregate so a
// table row can write it in braces.
struct Contact {
    Rule rule;
    Phase phase;
    With with;
};

// What one contact should set off; `sound` empty for none.
struct Expect {
    // The rules hand their sound back as a pointer that is null for silence; the test turns null
    // into an empty string before comparing, so a row left as {} expects silence.
    std::string sound;
    double flagMs = 0;
    // Rows fill these by position, so their order is part of the table: in {"roc2", 500, false,
    // false, false, false, true, true} the last two are defeatCancelled and won. A flag inserted
    // in the middle would shift the meaning of the longer rows without a compile error.
    bool launch = false, dragTaken = false, maskLedgeSensor = false, defeatStarts = false, defeatCancelled = false,
         won = false;
};

struct Case {
    const char* what;
    // Replayed in order on the same attempt just before the contact under test; what these
    // contacts return is dropped.
    std::vector<Contact> before;  // contacts of the same attempt, earlier
    Contact contact;
    Expect expect;
};

// Named because these three serve both as the contact under test and as the history of other rows.
constexpr Contact arrival{Rule::Launch, Phase::Began, With::Counterweight};
constexpr Contact offThePlank{Rule::Plank, Phase::Ended, With::HeavyRock};
constexpr Contact offTheWall{Rule::Mask, Phase::Ended, With::LeftWall};

// Fields a row leaves out keep the defaults of Expect, so {} asserts that nothing at all is set
// off, not that the result is unchecked.
const Case cases[] = {
    // The launch zone: every arrival of the counterweight throws, its sound held 500 ms.
    {"the counterweight arrives", {}, arrival, {"roc2", 500, true}},
    {"it arrives again within its flag", {arrival}, arrival, {"", 0, true}},
    {"it leaves the zone", {}, {Rule::Launch, Phase::Ended, With::Counterweight}, {}},
    {"the heavy rock in the zone", {}, {Rule::Launch, Phase::Began, With::HeavyRock}, {}},
    // The plank: the heavy rock leaving it, once an attempt.
    {"the heavy rock leaves the plank", {}, offThePlank, {"but_percu7", 500, false, true, true, true}},
    {"the heavy rock lands on it", {}, {Rule::Plank, Phase::Began, With::HeavyRock}, {}},
    {"the counterweight leaves it", {}, {Rule::Plank, Phase::Ended, With::Counterweight}, {}},
    {"the heavy rock leaves it a second time", {offThePlank}, offThePlank, {}},
    // The mask rock: off the left wall or the floor is the win; its roc2 is its own.
    {"the mask rock comes off the wall", {}, offTheWall, {"roc2", 500, false, false, false, false, false, true}},
    {"the mask rock comes off the floor",
     {},
     {Rule::Mask, Phase::Ended, With::Floor},
     {"roc2", 500, false, false, false, false, false, true}},
    {"right after the launch's roc2", {arrival}, offTheWall, {"roc2", 500, false, false, false, false, false, true}},
    {"the mask rock touches the wall", {}, {Rule::Mask, Phase::Began, With::LeftWall}, {}},
    {"the mask rock leaves another rock", {}, {Rule::Mask, Phase::Ended, With::Other}, {}},
    {"a win with a defeat pending",
     {offThePlank},
     offTheWall,
     {"roc2", 500, false, false, false, false, true, true}},
    {"a second win", {offTheWall}, offTheWall, {}},
    // The floor: anything but the heavy rock leaving it, held 1000 ms.
    {"a rock leaves the floor", {}, {Rule::Floor, Phase::Ended, With::Other}, {"but_percu5", 1000}},
    {"again within its flag",
     {{Rule::Floor, Phase::Ended, With::Counterweight}},
     {Rule::Floor, Phase::Ended, With::Other},
     {}},
    {"the heavy rock leaves the floor", {}, {Rule::Floor, Phase::Ended, With::HeavyRock}, {}},
    // A win disarms the plank's rule: the heavy rock dragged off it afterwards brings nothing.
    {"the heavy rock leaves the plank after a win", {offTheWall}, offThePlank, {}},
};

TEST(SeesawRules, EachContactSetsOffItsSoundsSensorsImpulseAndTimers) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh attempt for each row, since sound flags, a win and a left plank all persist
        // within one attempt.
        rules::Attempt a;
        // No flag is cleared in between, so sounds started here still hold their flag. In "it
        // arrives again within its flag" the second arrival therefore gives no sound and 0 ms, yet
        // still launches: the flag mutes the sound and leaves the throw alone.
        for (const auto& b : c.before) a.contact(b.rule, b.phase, b.with);
        auto r = a.contact(c.contact.rule, c.contact.phase, c.contact.with);
        // The null check has to come first, because comparing a null char pointer with a
        // std::string is undefined behaviour.
        EXPECT_EQ(r.sound ? r.sound : "", c.expect.sound);
        EXPECT_EQ(r.soundFlagMs, c.expect.flagMs);
        EXPECT_EQ(r.launchStep, c.expect.launch);
        EXPECT_EQ(r.dragTaken, c.expect.dragTaken);
        EXPECT_EQ(r.maskLedgeSensor, c.expect.maskLedgeSensor);
        EXPECT_EQ(r.defeatStarts, c.expect.defeatStarts);
        EXPECT_EQ(r.defeatCancelled, c.expect.defeatCancelled);
        EXPECT_EQ(r.won, c.expect.won);
    }
}

// Raises two flags, clears one, and repeats both contacts: the launch must sound again while the
// floor stays mute, which shows that flags are kept per rule.
TEST(SeesawRules, AClearedFlagLetsTheSoundPlayAgainAndOnlyItsOwnRule) {
    rules::Attempt a;
    a.contact(Rule::Launch, Phase::Began, With::Counterweight);
    a.contact(Rule::Floor, Phase::Ended, With::Other);
    a.flagCleared(Rule::Launch);
    EXPECT_STREQ(a.contact(Rule::Launch, Phase::Began, With::Counterweight).sound, "roc2");
    EXPECT_EQ(a.contact(Rule::Floor, Phase::Ended, With::Other).sound, nullptr) << "the floor's flag still holds";
}

// defeat() both answers whether the attempt is lost and disarms the rules, so each row looks at
// its answer first and then at what later contacts do.
TEST(SeesawRules, TheDefeatFollowsOnlyALeftPlankWithoutAWinAndDisarmsEverything) {
    struct DefeatCase {
        const char* what;
        std::vector<Contact> before;
        bool lost;
    };
    // The two orders of plank and win end alike by different ways: a win after the plank cancels
    // the pending defeat, while a win before it keeps the plank's rule from starting one.
    const DefeatCase defeats[] = {
        {"the heavy rock left the plank", {offThePlank}, true},
        {"it left the plank, then the win", {offThePlank, offTheWall}, false},
        {"the win, then it left the plank", {offTheWall, offThePlank}, false},
        {"nothing left the plank", {arrival}, false},
    };
    for (const auto& c : defeats) {
        SCOPED_TRACE(c.what);
        rules::Attempt a;
        for (const auto& b : c.before) a.contact(b.rule, b.phase, b.with);
        EXPECT_EQ(a.defeat(), c.lost);
        // Checked on the rows that are not lost too: after a lone arrival defeat() answers false,
        // and the four rules are disarmed all the same.
        for (Rule r : {Rule::Launch, Rule::Plank, Rule::Mask, Rule::Floor}) EXPECT_FALSE(a.armed(r));
        // An arrival throws even while its sound flag holds, so a missing launch here can come
        // from the disarming alone, not from the flag raised in the last row.
        EXPECT_FALSE(a.contact(Rule::Launch, Phase::Began, With::Counterweight).launchStep);
        EXPECT_FALSE(a.contact(Rule::Mask, Phase::Ended, With::Floor).won);
    }
}

TEST(SeesawRules, TheCardDisarmsEveryRule) {
    rules::Attempt a;
    // The win is taken first so that won() can be checked after the tap: the card disarms the
    // rules but does not erase the result.
    a.contact(Rule::Mask, Phase::Ended, With::LeftWall);
    a.cardTapped();
    for (Rule r : {Rule::Launch, Rule::Plank, Rule::Mask, Rule::Floor}) EXPECT_FALSE(a.armed(r));
    EXPECT_TRUE(a.won());
    EXPECT_EQ(a.contact(Rule::Floor, Phase::Ended, With::Other).sound, nullptr);
}

// The lookup is exact and case-sensitive: "mur_Sol" is the floor while "mur_sol" falls to Other,
// as do the empty name and bodies the rules have no part for.
TEST(SeesawRules, TheRoomsBodiesAreKnownByTheirNames) {
    EXPECT_EQ(rules::withNamed("caillou_bal1"), With::Counterweight);
    EXPECT_EQ(rules::withNamed("caillou_moov"), With::HeavyRock);
    EXPECT_EQ(rules::withNamed("mur_Left"), With::LeftWall);
    EXPECT_EQ(rules::withNamed("mur_Sol"), With::Floor);
    for (const char* other : {"caillou_top", "mur_Right", "", "mur_sol"}) EXPECT_EQ(rules::withNamed(other), With::Other);
}

}  // namespace
