/*
 * Turns frames, touches and contacts into state changes and small result values, which the caller
 * applies to what it shows. The clock and the energy step each set an end flag, and whichever
 * comes first shuts out the other. The frame methods advance counters, so call each once a frame.
 */
#include "game/common/scroll_run.hpp"

namespace game::common::scroll_run {

int playedLevel(std::optional<int> level) {
    int n = level.value_or(1);
    return n < 1 || n > 3 ? 1 : n;
}

const Level& levelRow(const Rules& rules, std::optional<int> level) {
    return rules.levels[static_cast<size_t>(playedLevel(level) - 1)];
}

std::span<const Step> stepsFor(const Rules& rules, std::string_view physicsName) {
    // The first row with the name wins; a later duplicate is never reached.
    for (const auto& c : rules.contacts)
        if (c.name == physicsName) return c.steps;
    return {};
}

std::optional<Voice> hitVoice(int draw) {
    if (draw <= hitVoiceLow || draw > hitVoiceHigh) return std::nullopt;
    // Draw 3 reads index 0 and draw 7 index 4, the last.
    return hitVoices[static_cast<size_t>(draw - hitVoiceLow - 1)];
}

int knockbackSide(float otherX, float playerX) { return otherX > playerX ? -1 : 1; }

// Only pointers into the rules are kept, so they must outlive the run.
Run::Run(const Rules& rules, std::optional<int> level)
    : rules_(&rules), level_(&levelRow(rules, level)), number_(playedLevel(level)) {}

Tick Run::clockFrame() {
    if (!live()) return Tick::None;
    ++frames_;
    if (frames_ == level_->runLength) {
        ended_ = true;
        return Tick::Won;
    }
    // Integer division: a length of 901 gives the half-time voice at frame 450.
    if (rules_->halfTimeVoice && frames_ == level_->runLength / 2) return Tick::HalfTime;
    return Tick::None;
}

bool Run::defeatDue() {
    if (!lost_ || defeatRun_) return false;
    defeatRun_ = true;
    return true;
}

Hit Run::energyStep() {
    if (!live()) return {energy_, orange(), false};
    bool fatal = false;
    // The subtraction isn't clamped: with a loss of 0.25, four hits bring 1 down to 0, and the
    // fifth is fatal and sets 0.1.
    if (energy_ > lethalAt) {
        energy_ -= level_->energyLoss;
    } else {
        energy_ = energyAtLoss;
        lost_ = fatal = true;
        push_.reset();
        flyArmed_ = false;
    }
    return {energy_, orange(), fatal};
}

bool Run::addStar() {
    if (!live()) return false;
    ++stars_;
    return true;
}

Press Run::button(Side side, Finger finger) {
    Press p;
    // Even a release is ignored here, so a push held at the win lasts until stopPushes.
    if (lost_ || ended_) return p;  // the buttons' handlers are gone
    const bool left = side == Side::Left;
    switch (finger) {
        case Finger::Down:
            p.scale = 1.2f;
            if (!locks_[index(side)]) {
                locks_[index(side)] = true;
                p.sound = true;
            }
            push_ = side;  // the other side's push makes way
            break;
        case Finger::Slides:
            // The push stops; the anchor keeps the velocity and spin it has.
            if (!left) p.scale = 1.2f;
            push_.reset();
            break;
        case Finger::Up:
            p.scale = 1.1f;
            p.tiltBack = true;
            // Only its own push is removed: lifting the left finger after pressing right leaves
            // the right push running.
            if (push_ == side) push_.reset();
            break;
    }
    return p;
}

std::optional<Push> Run::pushFrame(float anchorRotation) const {
    if (!push_ || lost_) return std::nullopt;
    const Tilt& t = rules_->tilt;
    const float sign = *push_ == Side::Left ? -1.f : 1.f;
    Push p{sign * level_->steeringSpeed, sign * t.anchorSpin, sign * t.bodySpin, std::nullopt};
    // The sign folds both sides into one test: pushing left at -31 with a limit of 30 gives 31 >
    // 30, so the turn becomes -29.
    if (sign * anchorRotation > t.tiltLimit) p.rotation = sign * t.tiltBackTo;
    return p;
}

float Run::knockback(int side) {
    throwSide_ = side < 0 ? -1 : 1;
    throwSpeed_ = level_->knockbackSpeed;
    throwFrames_ = rules_->knockback.frames;
    return static_cast<float>(throwSide_) * throwSpeed_;
}

std::optional<float> Run::knockbackFrame() {
    if (throwFrames_ <= 0) return std::nullopt;
    --throwFrames_;
    // At the default 50 frames and 4 a frame the speed drops by 200 in all; a lower starting speed
    // would pass zero and reverse.
    throwSpeed_ -= rules_->knockback.slowBy;
    return static_cast<float>(throwSide_) * throwSpeed_;
}

Anchor Run::bound(Anchor a) const {
    const Bounds& b = rules_->bounds;
    if (a.x < b.below) {
        a.x = b.belowTo;
        if (b.belowVelocity) a.velocity = *b.belowVelocity;
    } else if (a.x > b.above) {
        a.x = b.aboveTo;
        if (b.aboveVelocity) a.velocity = *b.aboveVelocity;
    }
    // Tested on the clamped x, after the clamps, so the drift overrides their velocity.
    if (b.rightFrom && a.x >= *b.rightFrom) a.velocity = b.rightDrift;
    return a;
}

bool Run::flyByDown() {
    if (!flyArmed_ || flyLock_ || !live()) return false;
    flyLock_ = true;
    ++stars_;
    return true;
}

// Neither the lock nor the run's end is checked, so a touch that gave no star can still return
// true.
bool Run::flyByUp() {
    if (!flyArmed_) return false;
    flyArmed_ = false;
    return true;
}

}  // namespace game::common::scroll_run
