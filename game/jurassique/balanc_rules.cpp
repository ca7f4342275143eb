/*
 * Decides what each contact in the seesaw puzzle sets off, without touching display, sound or
 * timers. contact() checks that the rule is armed and the contact is its own, updates the
 * attempt's state and returns a Reaction for the caller to carry out. The caller reports back
 * through flagCleared() and defeat() when its timers run out.
 */
#include "game/jurassique/balanc_rules.hpp"

#include <string_view>

namespace game::jurassique::balanc_rules {

With withNamed(std::string_view n) {
    if (n == names::counterweight) return With::Counterweight;
    if (n == names::heavyRock) return With::HeavyRock;
    if (n == names::leftWall) return With::LeftWall;
    if (n == names::floor) return With::Floor;
    // An unknown name is no error, and the top rock lands here too; the floor rule still answers
    // to it.
    return With::Other;
}

// A set flag silences only the sound: a second launch 300 ms after the first still throws the
// rock, without "roc2".
void Attempt::sound(Rule rule, Reaction& r) {
    if (flags_[index(rule)]) return;
    flags_[index(rule)] = true;
    r.sound = sounds[index(rule)].field;
    r.soundFlagMs = sounds[index(rule)].flagMs;
}

Reaction Attempt::contact(Rule rule, Phase phase, With with) {
    Reaction r;
    if (!armed(rule)) return r;
    switch (rule) {
        case Rule::Launch:
            // Every arrival of the counterweight throws the top rock again.
            if (phase != Phase::Began || with != With::Counterweight) return r;
            sound(rule, r);
            r.launchStep = true;
            break;
        case Rule::Plank:
            if (phase != Phase::Ended || with != With::HeavyRock) return r;
            // Disarmed at once, so a second contact cannot start another defeat.
            armed_[index(rule)] = false;
            sound(rule, r);
            r.dragTaken = true;
            r.maskLedgeSensor = true;
            r.defeatStarts = true;
            defeatPending_ = true;
            break;
        case Rule::Mask:
            if (phase != Phase::Ended || (with != With::LeftWall && with != With::Floor)) return r;
            // The win also disarms the plank's rule: the heavy rock dragged
            // off the plank afterwards brings no defeat.
            armed_[index(Rule::Mask)] = false;
            armed_[index(Rule::Plank)] = false;
            // True only when the heavy rock left the plank before the win.
            r.defeatCancelled = defeatPending_;
            defeatPending_ = false;
            sound(rule, r);
            r.won = true;
            won_ = true;
            break;
        case Rule::Floor:
            if (phase != Phase::Ended || with == With::HeavyRock) return r;
            sound(rule, r);
            break;
    }
    return r;
}

bool Attempt::defeat() {
    armed_ = {};
    // Read before the pending mark is cleared, so a second call returns false.
    bool lost = defeatPending_ && !won_;
    defeatPending_ = false;
    return lost;
}

}  // namespace game::jurassique::balanc_rules
