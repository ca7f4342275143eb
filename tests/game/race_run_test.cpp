// One tyrannosaur race on its own, frame by frame: the constants by level and
// display, the rock waves and their spacing at 60 and 30 frames a second, the
// life in tenths and the loss, the voice, the tyrannosaur's walk, the win,
// the one end of a run, and the strips' leapfrog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/cretace/tyran_run.hpp"

using namespace game::cretace::tyran_run;
using Race = game::cretace::tyran_run::Run;

namespace {

constexpr int spineRes = 1024;

// Draws: always the lowest, always the highest.
int lowest(int lo, int) { return lo; }
int highest(int, int hi) { return hi; }

Race race(std::optional<int> level, int width, std::function<int(int, int)> draw = lowest) {
    return Race(tuning(level, width, spineRes), std::move(draw));
}

// Frames at `fps` until the run is over (or `maxFrames`); `each` sees every
// frame with its time.
void play(Race& run, double fps, const std::function<void(const Frame&, double)>& each, int maxFrames = 1000000) {
    for (int i = 1; i <= maxFrames && !run.over(); ++i) {
        const double now = i * 1000.0 / fps;
        Frame f = run.frame(now);
        if (each) each(f, now);
    }
}

struct WaveStart {
    int row;
    double seconds;  // after the first wave's start
    int spacing;
    float speed;
};

std::vector<WaveStart> waveStarts(Race& run, double fps) {
    std::vector<WaveStart> out;
    double first = -1;
    play(run, fps, [&](const Frame& f, double now) {
        if (!f.waveStarted) return;
        if (first < 0) first = now;
        out.push_back({f.waveStarted, (now - first) / 1000, run.spacingMs(), run.scrollSpeed()});
    });
    return out;
}

}  // namespace

TEST(RaceRun, ConstantsByLevelAndDisplay) {
    struct Case {
        std::optional<int> level;
        int width;
        float speed, step;
        int spacing, length;
        float fallBack, impulse;
        bool small, dust, insects;
    };
    const Case cases[] = {
        {1, 1023, 2.2f, 0.1f, 4000, 7000, 2, 3000, true, false, false},
        {1, 1024, 1.5f, 0.1f, 3000, 7000, 2, 2600, false, true, false},
        {1, 1025, 1.5f, 0.1f, 3000, 7000, 2, 2600, false, true, true},
        {2, 1023, 2.4f, 0.2f, 3000, 7000, 1, 3000, true, false, false},
        {2, 1024, 1.8f, 0.2f, 2500, 7000, 1, 2600, false, true, false},
        {2, 1025, 1.8f, 0.2f, 2500, 7000, 1, 2600, false, true, true},
        {3, 1023, 2.2f, 0.2f, 3000, 7500, 1, 3000, true, false, false},
        {3, 1024, 2.2f, 0.2f, 2380, 8000, 1, 2600, false, true, false},
        {3, 1025, 2.2f, 0.2f, 2380, 8000, 1, 2600, false, true, true},
        // No briefing in this launch: level 1.
        {std::nullopt, 1023, 2.2f, 0.1f, 4000, 7000, 2, 3000, true, false, false},
        {std::nullopt, 1024, 1.5f, 0.1f, 3000, 7000, 2, 2600, false, true, false},
        {std::nullopt, 1025, 1.5f, 0.1f, 3000, 7000, 2, 2600, false, true, true},
        {0, 1025, 1.5f, 0.1f, 3000, 7000, 2, 2600, false, true, true},
        {4, 1025, 1.5f, 0.1f, 3000, 7000, 2, 2600, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.level ? std::to_string(*c.level) : std::string("unset")) + " at " + std::to_string(c.width));
        const Tuning t = tuning(c.level, c.width, spineRes);
        EXPECT_FLOAT_EQ(t.startSpeed, c.speed);
        EXPECT_FLOAT_EQ(t.speedStep, c.step);
        EXPECT_EQ(t.spacingMs, c.spacing);
        EXPECT_EQ(t.runLength, c.length);
        EXPECT_FLOAT_EQ(t.fallBack, c.fallBack);
        EXPECT_FLOAT_EQ(t.jumpImpulse, c.impulse);
        EXPECT_EQ(t.smallPictures, c.small);
        EXPECT_EQ(t.dust, c.dust);
        EXPECT_EQ(t.insects, c.insects);
    }
}

// The two races told second by second: the easiest on a narrow display ends
// in its fifth wave, the hardest on a wide one plays the sixth four times.
TEST(RaceRun, WavesStartOnTheirOwnRhythm) {
    struct Case {
        int level, width;
        std::vector<double> starts;  // seconds after the first
        std::vector<int> spacings;
        std::vector<float> speeds;
    };
    const Case cases[] = {
        {1, 1023, {0, 13.5, 31.0, 66.7, 100.6}, {4000, 4000, 3800, 3600, 3400}, {2.2f, 2.3f, 2.4f, 2.5f, 2.7f}},
        {3, 2048,
         {0, 8.64, 19.66, 40.78, 60.1, 81.18, 100.06, 116.74, 131.22},
         {2380, 2380, 2180, 1980, 1780, 1580, 1380, 1180, 980},
         {2.2f, 2.4f, 2.6f, 2.8f, 3.0f, 3.2f, 3.4f, 3.6f, 3.8f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.width));
        Race run = race(c.level, c.width);
        auto seen = waveStarts(run, 60);
        EXPECT_EQ(run.end(), End::Won);
        ASSERT_EQ(seen.size(), c.starts.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE("wave " + std::to_string(i + 1));
            EXPECT_EQ(seen[i].row, std::min<int>(static_cast<int>(i) + 1, waveCount));
            // Each wave starts in the first frame after its time: a frame late at most, each.
            EXPECT_NEAR(seen[i].seconds, c.starts[i], 0.06 + 0.017 * static_cast<double>(i));
            EXPECT_EQ(seen[i].spacing, c.spacings[i]);
            EXPECT_NEAR(seen[i].speed, c.speeds[i], 1e-4);
        }
    }
}

// At 30 frames a second a run lasts twice as long and the sixth wave comes
// round more often: its spacing stops at 980 ms.
TEST(RaceRun, SpacingNeverFallsBelow980) {
    struct Case {
        int level, width;
        double fps;
        std::vector<int> firstSpacings;
        size_t atLeastWaves;
    };
    const Case cases[] = {
        {3, 2048, 30, {2380, 2380, 2180, 1980, 1780, 1580, 1380, 1180, 980, 980, 980}, 14},
        {2, 1024, 30, {2500, 2500, 2300, 2100, 1900, 1700, 1500, 1300, 1100, 980, 980}, 12},
        {3, 1023, 30, {3000, 3000, 2800, 2600, 2400, 2200, 2000, 1800, 1600, 1400, 1200, 1000, 980}, 13},
        {3, 2048, 60, {2380, 2380, 2180, 1980, 1780, 1580, 1380, 1180, 980}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.width) + ", " +
                     std::to_string(static_cast<int>(c.fps)) + " fps");
        Race run = race(c.level, c.width);
        auto seen = waveStarts(run, c.fps);
        ASSERT_GE(seen.size(), c.atLeastWaves);
        for (size_t i = 0; i < c.firstSpacings.size(); ++i) EXPECT_EQ(seen[i].spacing, c.firstSpacings[i]) << i;
        for (const auto& w : seen) EXPECT_GE(w.spacing, minSpacingMs);
        // At the floor the waves keep a rhythm of 980 x 11 + 1500 ms.
        for (size_t i = 1; i < seen.size(); ++i)
            if (seen[i - 1].spacing == minSpacingMs) {
                EXPECT_NEAR(seen[i].seconds - seen[i - 1].seconds, 12.28, 1 / c.fps + 1e-6);
            }
    }
}

// Every rock of every wave comes on its own wave's timing, spacing plus the
// wave's one jitter apart, also when a long wave is still spawning as the
// next begins; the frame that ends the run spawns none.
TEST(RaceRun, EveryRockComesOnItsWavesTiming) {
    struct Case {
        const char* name;
        int level, width;
        double fps;
        std::function<int(int, int)> draw;
        bool overlaps;  // two waves spawn at once somewhere
    };
    const Case cases[] = {
        {"level 1, narrow, jitter lowest", 1, 1000, 60, lowest, false},
        {"level 3, wide, jitter highest: the last waves overlap", 3, 2048, 60, highest, true},
        {"level 3, wide, 30 fps, jitter highest", 3, 2048, 30, highest, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Race run = race(c.level, c.width, c.draw);
        struct Started {
            double at, every;
            int rocks;
        };
        std::vector<Started> starts;
        std::vector<double> spawned;
        double endedAt = 0, frameMs = 1000 / c.fps;
        bool overlapped = false;
        play(run, c.fps, [&](const Frame& f, double now) {
            for (size_t i = 0; i < f.rocks.size(); ++i) spawned.push_back(now);
            if (f.end != End::None) {
                EXPECT_TRUE(f.rocks.empty());
                endedAt = now;
            }
            if (f.waveStarted) {
                starts.push_back(Started{now, double(run.spacingMs() + run.jitterMs()), waves[f.waveStarted - 1].rocks});
                overlapped = overlapped || run.wavesUnderWay() > 1;
            }
            for (const auto& r : f.rocks) {
                EXPECT_GE(r.picture, 1);
                EXPECT_LE(r.picture, rockPictures);
            }
        });
        // Each rock in the first frame at or after its time, before the frame that ends the run.
        std::vector<double> want;
        for (const auto& s : starts)
            for (int k = 1; k <= s.rocks; ++k) {
                double at = s.at + k * s.every;
                double frame = std::ceil(at / frameMs - 1e-6) * frameMs;
                if (frame < endedAt - 1e-6) want.push_back(frame);
            }
        std::sort(want.begin(), want.end());
        ASSERT_EQ(spawned.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(spawned[i], want[i], 1e-3) << i;
        EXPECT_EQ(overlapped, c.overlaps);
    }
}

// Rocks take the rock speed as it stood: the scroll speed over 0.0042.
TEST(RaceRun, RocksKeepTheSpeedOfTheirMoment) {
    Race run = race(3, 2048);
    std::vector<float> speeds;
    play(run, 60, [&](const Frame& f, double) {
        for (const auto& r : f.rocks) speeds.push_back(r.speed);
    }, 30000);
    ASSERT_FALSE(speeds.empty());
    EXPECT_NEAR(speeds.front(), 2.2f / 0.0042f, 0.01);
    EXPECT_GT(speeds.back(), speeds.front());
    EXPECT_TRUE(std::is_sorted(speeds.begin(), speeds.end()));
}

// Counted in tenths: eight hits leave 2 and the run goes on; the ninth
// leaves 1 and loses at the start of the next frame, before its count.
TEST(RaceRun, TheNinthHitLosesInTheNextFrame) {
    struct Case {
        int hits;
        int lifeAfter;
        bool lost;
    };
    const Case cases[] = {{1, 9, false}, {8, 2, false}, {9, 1, true}, {12, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hits);
        Race run = race(2, 2048);
        for (int i = 0; i < 100; ++i) run.frame(i * 1000.0 / 60);
        for (int i = 0; i < c.hits; ++i) EXPECT_TRUE(run.hit());
        EXPECT_EQ(run.life(), c.lifeAfter);
        EXPECT_FLOAT_EQ(run.lifeShare(), c.lifeAfter / 10.0f);
        const int before = run.frameCount();
        Frame f = run.frame(100 * 1000.0 / 60);
        EXPECT_EQ(f.end, c.lost ? End::Lost : End::None);
        EXPECT_EQ(run.frameCount(), c.lost ? before : before + 1);
        if (!c.lost) continue;
        EXPECT_FALSE(run.hit());
        EXPECT_FALSE(run.addStar());
        EXPECT_EQ(run.frame(200 * 1000.0 / 60).end, End::None) << "one end";
        EXPECT_EQ(run.frameCount(), before);
    }
}

// The frames of the half-time voice, the tyrannosaur's giving up and the
// win; the tyrannosaur stands at 601 from frame 1101, then walks back.
TEST(RaceRun, VoiceTurnBackAndWinFrames) {
    struct Case {
        int level, width;
        int voiceAt, turnsAt, wonAt;
        float backStep;
    };
    const Case cases[] = {
        {1, 1024, 3500, 4667, 7000, -2},
        {2, 1023, 3500, 4667, 7000, -1},
        {3, 1023, 3750, 5000, 7500, -1},
        {3, 1024, 4000, 5334, 8000, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.width));
        Race run = race(c.level, c.width);
        std::vector<int> voices, turns, wins;
        float xAt1100 = 0, xAt1101 = 0, xAtTurn = 0, xAtEnd = 0;
        int i = 0;
        while (!run.over()) {
            const int counter = run.frameCount();  // as it stands when the frame begins
            Frame f = run.frame(++i * 1000.0 / 60);
            if (f.courage) voices.push_back(run.frameCount());
            if (f.turnBack) {
                turns.push_back(counter);
                xAtTurn = run.tyranX();
            }
            if (f.end == End::Won) wins.push_back(run.frameCount());
            if (run.frameCount() == 1100) xAt1100 = run.tyranX();
            if (run.frameCount() == 1101) xAt1101 = run.tyranX();
        }
        xAtEnd = run.tyranX();
        EXPECT_EQ(voices, std::vector<int>{c.voiceAt});
        EXPECT_EQ(turns, std::vector<int>{c.turnsAt});
        EXPECT_EQ(wins, std::vector<int>{c.wonAt});
        EXPECT_FLOAT_EQ(xAt1100, 600);
        EXPECT_FLOAT_EQ(xAt1101, 601);
        EXPECT_FLOAT_EQ(xAtTurn, 601);
        EXPECT_TRUE(run.tyranTurned());
        // It walks back from the frame after it gave up, to the end of the run.
        EXPECT_FLOAT_EQ(xAtEnd, 601 + c.backStep * static_cast<float>(c.wonAt - c.turnsAt - 1));
        EXPECT_EQ(run.end(), End::Won);
        EXPECT_FLOAT_EQ(run.progress(), 1);
    }
}

// A run ends once, and the loss comes first when the ninth hit falls in the
// frame before the last.
TEST(RaceRun, LossAndLengthInOneFrame) {
    struct Case {
        int hits;
        End end;
    };
    for (const Case c : {Case{9, End::Lost}, Case{8, End::Won}}) {
        SCOPED_TRACE(c.hits);
        Race run = race(1, 2048);
        int i = 0;
        while (run.frameCount() < 6999) run.frame(++i * 1000.0 / 60);
        for (int h = 0; h < c.hits; ++h) run.hit();
        Frame f = run.frame(++i * 1000.0 / 60);
        EXPECT_EQ(f.end, c.end);
        EXPECT_EQ(run.frameCount(), c.end == End::Won ? 7000 : 6999);
        EXPECT_EQ(run.frame(++i * 1000.0 / 60).end, End::None);
        EXPECT_EQ(run.end(), c.end);
    }
}

// The strips leapfrog: the first copy jumps once the second has come to
// 1024, the second once it has come to -1024, each landing a screen width
// right of the other, so the copies (at least 2050 wide) always cover the
// screen, whatever the step.
TEST(RaceRun, StripsLeapfrogWithoutASeam) {
    struct Case {
        float dx;
        int firstJump;  // the frame of the first copy's jump
    };
    const Case cases[] = {{1.5f, 1366}, {2.2f, 931}, {8.8f, 233}, {15.2f, 135}, {100, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        StripCopies s;
        int jumps = 0, firstJump = 0, lastNext = 0;
        for (int frame = 1; frame <= 20000; ++frame) {
            s.scroll(c.dx);
            if (s.next != lastNext) {
                ++jumps;
                if (!firstJump) firstJump = frame;
                lastNext = s.next;
            }
            const float left = std::min(s.x[0], s.x[1]), right = std::max(s.x[0], s.x[1]);
            ASSERT_NEAR(right - left, 2048, 1e-2) << "frame " << frame;
            ASSERT_LE(left - 1025, 0) << "frame " << frame;  // the left copy reaches the screen's left edge
            ASSERT_GE(right + 1025, 2048) << "frame " << frame;
        }
        EXPECT_EQ(firstJump, c.firstJump);
        EXPECT_EQ(s.next, jumps % 2);
        EXPECT_GT(jumps, 1);
    }
}

// The big trees stop at x -270, wait their draw of 1 to 1500 ms, come back
// at 2800 and scroll in again.
TEST(RaceRun, BigTreesWaitAtTheLeftEdge) {
    struct Case {
        const char* name;
        std::function<int(int, int)> draw;
        double waitMs;
    };
    const Case cases[] = {{"shortest wait", lowest, 1}, {"longest wait", highest, 1500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Race run = race(1, 2048, c.draw);
        double stoppedAt = -1, backAt = -1;
        float stoppedX = 0;
        for (int i = 1; i <= 3000 && backAt < 0; ++i) {
            const double now = i * 1000.0 / 60;
            const float before = run.treeX(0);
            run.frame(now);
            if (stoppedAt < 0 && run.treeX(0) <= treeGone) {
                stoppedAt = now;
                stoppedX = run.treeX(0);
            } else if (stoppedAt >= 0 && run.treeX(0) != stoppedX) {
                backAt = now;
                EXPECT_NEAR(before, stoppedX, 1e-4) << "it stood still while it waited";
            }
        }
        ASSERT_GE(backAt, 0);
        EXPECT_GE(backAt - stoppedAt, c.waitMs);
        EXPECT_LT(backAt - stoppedAt, c.waitMs + 1000.0 / 60 + 1e-6);
        // It is back at 2800 and has already scrolled its step of that frame.
        EXPECT_NEAR(run.treeX(0), treeBackAt - treeShare * run.scrollSpeed(), 1e-3);
    }
}
