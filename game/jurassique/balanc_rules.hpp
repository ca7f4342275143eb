// The seesaw room's rules, with no display: the four collision rules of one
// attempt with their sound flags, the defeat and the win, as the room's
// physics reports its contacts. The room makes one attempt at each set-up of
// its puzzle, hands it every contact of the four bodies that carry a rule and
// does what the reaction says:
//
//   auto r = attempt.contact(Rule::Launch, Phase::Began, With::Counterweight);
//   if (r.sound) playSound(r.sound);  if (r.soundFlagMs) a timer "init1" calls attempt.flagCleared(Rule::Launch)
//   if (r.launchStep) 50 ms later: the rocks go live and the top rock is thrown to the left
//   ...
//
// The attempt: waiting (the heavy rock on the floor, the counterweight on the
// plank) → thrown (the counterweight in the launch zone: the top rock and the
// mask rock live) → won (the mask rock off the left wall or the floor) or
// lost (the heavy rock off the plank and no win within 5 s).
#pragma once

#include <array>
#include <string_view>

namespace game::jurassique::balanc_rules {

// The bodies that carry a rule.
enum class Rule { Launch, Plank, Mask, Floor };
inline constexpr int ruleCount = 4;

// What touched it, by the name the room gives it.
enum class With { Counterweight, HeavyRock, LeftWall, Floor, Other };
With withNamed(std::string_view name);
// The names of the room's bodies that the rules know.
namespace names {
inline constexpr const char* counterweight = "caillou_bal1";
inline constexpr const char* topRock = "caillou_top";
inline constexpr const char* heavyRock = "caillou_moov";
inline constexpr const char* leftWall = "mur_Left";
inline constexpr const char* floor = "mur_Sol";
}  // namespace names

enum class Phase { Began, Ended };

// Each rule's sound, and how long the rule keeps it from playing again (its
// sound flag, cleared by a timer stashed under "init1").
struct Sound {
    const char* field;
    double flagMs;
};
inline constexpr Sound sounds[ruleCount] = {
    {"roc2", 500},        // launch zone: the counterweight arrives
    {"but_percu7", 500},  // plank: the heavy rock leaves it
    {"roc2", 500},        // mask rock: it comes off the wall or the floor
    {"but_percu5", 1000}, // floor: anything but the heavy rock leaves it
};

// The timeline, in ms.
inline constexpr double launchStepMs = 50;  // from the counterweight's arrival to the throw
inline constexpr double defeatMs = 5000;    // from the heavy rock leaving the plank to the defeat
inline constexpr double bravoMs = 500;      // from the win to its spoken line
// The reset, from the defeat: the world stopped and six pictures faded out;
// the rocks put back; the puzzle set up again.
inline constexpr double resetStopMs = 500, resetFadeMs = 500, resetPlaceMs = 1500, resetSetUpMs = 2000;

// The throw: the top rock's impulse in newton-seconds. The top rock weighs
// about 269 kg: 8000 N·s send it off at about 890 units a second, enough to
// cross the 790 units to the mask rock before it drops below it.
inline constexpr float throwX = -8000, throwY = 0;

// What the room does for one contact.
struct Reaction {
    const char* sound = nullptr;   // a field played at once
    double soundFlagMs = 0;        // > 0: the rule's sound flag is set, to be cleared this long after
    bool launchStep = false;       // `launchStepMs` later: the throw
    bool dragTaken = false;        // the heavy rock's drag goes; a drag under way ends, and the rock falls
    bool maskLedgeSensor = false;  // the mask ledge lets the mask rock through again
    bool defeatStarts = false;     // the defeat timer starts (`defeatMs`)
    bool defeatCancelled = false;  // a pending defeat timer is cancelled
    bool won = false;              // the win: "gen_bravo" `bravoMs` later, the card armed, `Victory` 1
};

class Attempt {
public:
    // A contact of `rule`'s body: what it sets off, nothing when the rule is
    // disarmed or the contact is not its own.
    Reaction contact(Rule rule, Phase phase, With with);
    // The sound flag's timer ran out: the rule's sound may play again.
    void flagCleared(Rule rule) { flags_[index(rule)] = false; }
    // The defeat timer ran out: every rule is disarmed; true when the defeat
    // voice and the reset follow (not after a win).
    bool defeat();
    // The card is tapped after the win: every rule is disarmed.
    void cardTapped() { armed_ = {}; }

    bool armed(Rule rule) const { return armed_[index(rule)]; }
    bool soundFlag(Rule rule) const { return flags_[index(rule)]; }
    bool won() const { return won_; }
    bool defeatPending() const { return defeatPending_; }

private:
    static int index(Rule r) { return static_cast<int>(r); }
    // The rule's sound, unless its flag holds it back.
    void sound(Rule rule, Reaction& r);

    std::array<bool, ruleCount> armed_{true, true, true, true};
    std::array<bool, ruleCount> flags_{};
    bool won_ = false, defeatPending_ = false;
};

}  // namespace game::jurassique::balanc_rules
