#include "game/cretace/tyran_run.hpp"

#include <algorithm>

namespace game::cretace::tyran_run {

namespace {

// By level, below `spineRes` pixels and from it on.
struct Row {
    float startSpeed, speedStep;
    int spacingMs, runLength;
};
constexpr Row rows[3][2] = {
    {{2.2f, 0.1f, 4000, 7000}, {1.5f, 0.1f, 3000, 7000}},
    {{2.4f, 0.2f, 3000, 7000}, {1.8f, 0.2f, 2500, 7000}},
    {{2.2f, 0.2f, 3000, 7500}, {2.2f, 0.2f, 2380, 8000}},
};
constexpr float fallBackByLevel[3] = {2, 1, 1};
constexpr float jumpNarrow = 3000, jumpWide = 2600;

// Timers that fall due within a hair of the frame's time run in it.
constexpr double eps = 1e-6;

}  // namespace

Tuning tuning(std::optional<int> level, int pixelWidth, int spineRes) {
    const int l = level && *level >= 1 && *level <= 3 ? *level - 1 : 0;
    const bool wide = pixelWidth >= spineRes;
    const Row& r = rows[l][wide ? 1 : 0];
    return {.startSpeed = r.startSpeed,
            .speedStep = r.speedStep,
            .spacingMs = r.spacingMs,
            .runLength = r.runLength,
            .fallBack = fallBackByLevel[l],
            .jumpImpulse = wide ? jumpWide : jumpNarrow,
            .smallPictures = !wide,
            .dust = wide,
            .insects = pixelWidth > spineRes};
}

// The left copy leads: the right one stands a screen width after it, and
// once the left has gone to x -1024 (the right one has come to 1024) it
// jumps a screen width right of the other. A copy put at 3072 outright, as
// far as the other has gone past its mark in that frame would open a seam
// in strips only 2 to 32 units wider than a screen; two copies moved apart
// would drift apart as their rounding differs.
void StripCopies::scroll(float dx) {
    constexpr float width = stripRight - stripLeft;
    float& left = x[static_cast<size_t>(next)];
    float& right = x[static_cast<size_t>(1 - next)];
    left -= dx;
    right = left + width;
    if (left <= farLeft) {
        left = right + width;
        next = 1 - next;
    }
}

Run::Run(const Tuning& t, std::function<int(int, int)> random)
    : t_(t), random_(std::move(random)), speed_(t.startSpeed), rockSpeed_(t.startSpeed / rockSpeedDivisor),
      spacing_(t.spacingMs) {}

void Run::due(double now, Frame& f) {
    for (auto& s : schedules_) {
        for (; s.left > 0 && s.nextAt <= now + eps; --s.left, s.nextAt += s.every)
            f.rocks.push_back({random_(1, rockPictures), rockSpeed_});
        if (!s.ended && s.endsAt <= now + eps) {
            s.ended = true;
            wave_ = std::min(waveCount, wave_ + 1);
            waveDue_ = true;
        }
    }
    std::erase_if(schedules_, [](const Schedule& s) { return s.ended && s.left == 0; });
    for (auto& tree : trees_) {
        if (tree.waiting && tree.backAt <= now + eps) {
            tree.waiting = false;
            tree.x = treeBackAt;
        }
    }
}

void Run::tyranStep(Frame& f) {
    tyranX_ += advance_ + fallBack_;
    if (tyranX_ > tyranStopsPast) advance_ = 0;
    // Two thirds of the run, in whole frames: 4667 of 7000, 5000 of 7500, 5334 of 8000.
    if (!turned_ && frames_ * 3 >= t_.runLength * 2) {
        turned_ = true;
        advance_ = 0;
        fallBack_ = -t_.fallBack;
        f.turnBack = true;
    }
}

void Run::scroll(double now) {
    for (int s = 0; s < stripCount; ++s) strips_[s].scroll(stripShare[s] * speed_);
    for (auto& tree : trees_) {
        if (tree.waiting) continue;
        if (tree.x > treeGone) tree.x -= treeShare * speed_;
        if (tree.x <= treeGone) {
            tree.waiting = true;
            tree.backAt = now + random_(treeWaitLo, treeWaitHi);
        }
    }
}

void Run::startWave(double now, Frame& f) {
    waveDue_ = false;
    const Wave& w = waves[wave_ - 1];
    speed_ += w.raiseByStep ? t_.speedStep : w.raise;
    spacing_ = std::max(minSpacingMs, spacing_ - w.spacingDown);
    jitter_ = random_(w.jitterLo, w.jitterHi);
    const double every = spacing_ + jitter_;
    schedules_.push_back({w.rocks, every, now + every, now + double(spacing_) * (w.rocks + 1) + waveRestMs});
    f.waveStarted = wave_;
}

Frame Run::frame(double nowMs) {
    Frame f;
    if (over()) return f;
    due(nowMs, f);
    tyranStep(f);
    rockSpeed_ = speed_ / rockSpeedDivisor;
    // The loss comes first: a ninth hit in the last frame still loses.
    if (life_ < lostBelowTenths) {
        end_ = End::Lost;
        f.rocks.clear();
        f.end = end_;
        return f;
    }
    ++frames_;
    if (frames_ == t_.runLength / 2) f.courage = true;
    if (frames_ == t_.runLength) {
        end_ = End::Won;
        f.rocks.clear();
        f.end = end_;
        return f;
    }
    scroll(nowMs);
    if (waveDue_) startWave(nowMs, f);
    return f;
}

bool Run::hit() {
    if (over()) return false;
    life_ = std::max(0, life_ - 1);
    return true;
}

bool Run::addStar() {
    if (over()) return false;
    ++stars_;
    return true;
}

}  // namespace game::cretace::tyran_run
