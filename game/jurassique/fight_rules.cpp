#include "game/jurassique/fight_rules.hpp"

#include <algorithm>

namespace game::jurassique::fight_rules {

const Level& levelOf(std::optional<int> level) {
    if (!level || *level < 1 || *level > 3) return levels[0];
    return levels[*level - 1];
}

// Lives count whole hits: a sum of tenths could fall either side of 0.1.
float life(int hitsTaken) { return static_cast<float>(std::clamp(hits - hitsTaken, 0, hits)) / hits; }
bool orange(int hitsTaken) { return hitsTaken >= orangeFrom; }

Fight::Fight(std::function<int(int, int)> random) : random_(std::move(random)) {}

int Fight::nextPause(std::optional<int> level, int& firstOfLaunch) {
    const Level& l = levelOf(level);
    window_ = l.window;
    if (firstOfLaunch == 1) {
        firstOfLaunch = 0;
        return firstPauseMs;
    }
    return random_(l.pauseMin, l.pauseMax);
}

void Fight::startAttack() {
    attacking_ = true;
    counter_ = 0;
}

Fight::Frame Fight::attackFrame() {
    if (!attacking_) return {};
    // A strike before the attack's first frame counts for nothing.
    if (counter_ == 0) struck_ = false;
    if (++counter_ < attackFrames) return {};
    attacking_ = false;
    counter_ = 0;
    Frame f{.resolved = true};
    if (struck_) {
        struck_ = false;
    } else {
        ++stegoHits_;
        f.stegosaurusHit = true;
    }
    return f;
}

Judgement Fight::strike() {
    struck_ = true;
    if (counter_ == 0) return Judgement::None;
    if (counter_ <= earlyUpTo) {
        struck_ = false;  // the attack still resolves unanswered
        return Judgement::TooEarly;
    }
    if (counter_ < window_) return Judgement::InTime;
    ++stegoHits_;
    return Judgement::TooLate;
}

void Fight::hitAllosaurus() { ++alloHits_; }

End Fight::endNow() {
    if (ended_) return End::None;
    if (alloHits_ >= hits) {
        ended_ = true;
        return End::Won;
    }
    if (stegoHits_ >= hits) {
        ended_ = true;
        return End::Lost;
    }
    return End::None;
}

}  // namespace game::jurassique::fight_rules
