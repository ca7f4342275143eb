/*
 * Simulates the dive frame by frame: queued moves push the cursor, its position drives the alarm
 * counters, and frame count or time outside ends the run. Within frame(), drift comes first, then
 * steering, then alarms, so each alarm check sees the cursor where this frame left it.
 */
#include "game/trias/ssmarin_run.hpp"

#include <algorithm>

#include "engine/easing.hpp"

namespace game::trias::ssmarin_run {

bool outsideBand(float x) { return x <= bandLeft || x >= bandRight; }

Run::Run(std::function<int(int, int)> random) : random_(std::move(random)) {}

void Run::press(bool left) { (left ? left_ : right_) = true; }
void Run::release(bool left) { (left ? left_ : right_) = false; }

void Run::advanceMoves() {
    for (auto& m : moves_) {
        ++m.age;
        if (m.age <= m.delay) continue;
        double t = std::min(1.0, double(m.age - m.delay) / m.duration);
        auto at = static_cast<float>(m.delta * engine::ease(m.outQuad ? engine::Easing::OutQuad : engine::Easing::Linear, t));
        // Adds just the progress since the last frame, so overlapping moves sum up. A steering
        // move of 15 over 6 frames gives 2.5 a frame; with the button held, six overlap and the
        // cursor gains 15 a frame.
        x_ += at - m.applied;
        m.applied = at;
    }
    std::erase_if(moves_, [](const Move& m) { return m.age >= m.delay + m.duration; });
}

void Run::steerFrame() {
    advanceMoves();
    if (left_ != right_) moves_.push_back({left_ ? -steerStep : steerStep, steerDelayFrames, steerFrames, false});
    if (x_ > clampHigh) {
        x_ = clampHigh - 1;
        // Without this, moves still queued would push the cursor straight back over the limit.
        stopMoves();
    } else if (x_ < clampLow) {
        x_ = clampLow + 1;
        stopMoves();
    }
    if (!won_) ++climbed_;
    ++frames_;
    // Tested before the alarm work, so a loss due on this same frame gives way to the win.
    if (frames_ == winAt && !over()) won_ = true;
}

Alarm Run::alarmFrame() {
    if (over()) return Alarm::None;
    if (!outsideBand(x_)) {
        bool lit = level_ > 0;
        level_ = 0;
        outside_ = 0;
        return lit ? Alarm::LampsOff : Alarm::None;
    }
    ++outside_;
    if (level_ == 0 && outside_ >= alarm1) {
        level_ = 1;
        return Alarm::Lamp1;
    }
    if (level_ == 1 && outside_ >= alarm2) {
        level_ = 2;
        return Alarm::Lamp2;
    }
    if (level_ == 2 && outside_ >= alarm3) {
        level_ = 3;
        return Alarm::Lamp3;
    }
    if (level_ == 3 && outside_ >= lossAt) {
        lost_ = true;
        return Alarm::Lost;
    }
    return Alarm::None;
}

// Inside the band the drift is drawn afresh; outside it keeps its last value and shifts by at most
// 10 a tick, so 600 becomes 590 to 610.
void Run::driftTick() {
    if (outsideBand(x_))
        drift_ += random_(-driftSpreadOutside, driftSpreadOutside);
    else
        drift_ = random_(-driftSpreadInside, driftSpreadInside);
    if (left_ && right_) stopMoves();
    if (left_ == right_) moves_.push_back({static_cast<float>(drift_), 0, driftFrames, true});
}

Alarm Run::frame() {
    if (frames_ > 0 && frames_ % driftEveryFrames == 0) driftTick();
    steerFrame();
    return alarmFrame();
}

}  // namespace game::trias::ssmarin_run
