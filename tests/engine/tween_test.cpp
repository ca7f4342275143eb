// Tweens on the virtual clock: positions at chosen times, repeats and reflection,
// pause, play and rewind, bezier paths, and the end of a tween whose object goes.
#include <gtest/gtest.h>

#include "engine/display.hpp"
#include "harness/test_driver.hpp"
#include "engine/tween.hpp"

using namespace engine;
using namespace harness;

namespace {
struct Tweens : ::testing::Test {
    TestDriver d;
    std::shared_ptr<Image> obj = display::newImage(nullptr, "images/test/bubble.png", 50, 50);
};
}  // namespace

TEST(TweenTimes, FieldsAtChosenTimes) {
    struct Case {
        const char* what;
        tween::Params p;
        double atMs;
        float x;
    };
    const Case cases[] = {
        {"linear, half way", {.x = 100, .time = 1}, 500, 50},
        {"linear, at the end and after", {.x = 100, .time = 1}, 1500, 100},
        {"delay holds the start", {.x = 100, .time = 1, .delay = 0.5}, 400, 0},
        {"delay, then half way", {.x = 100, .time = 1, .delay = 0.5}, 1000, 50},
        {"out-quadratic half way", {.x = 100, .time = 1, .easing = Easing::OutQuad}, 500, 75},
        {"repeat starts each leg again", {.x = 100, .time = 1, .repeat = 3}, 2250, 25},
        {"reflect runs the second leg back", {.x = 100, .time = 1, .repeat = 2, .reflect = true}, 1250, 75},
        {"reflect, two legs end at the start", {.x = 100, .time = 1, .repeat = 2, .reflect = true}, 5000, 0},
        {"reflect, three legs end at the end", {.x = 100, .time = 1, .repeat = 3, .reflect = true}, 5000, 100},
        {"endless reflect goes on", {.x = 100, .time = 1, .repeat = tween::endless, .reflect = true}, 7250, 75},
        {"endless repeat goes on", {.x = 100, .time = 1, .repeat = tween::endless}, 7250, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDriver fresh;
        auto o = display::newImage(nullptr, "a.png", 10, 10);
        tween::to(o, c.p);
        fresh.advance(c.atMs);
        EXPECT_NEAR(o->x, c.x, 0.01);
    }
}

TEST_F(Tweens, StartValuesAreReadWhenTheDelayEnds) {
    obj->alpha = 1;
    obj->xScale = 1;
    tween::to(obj, {.xScale = 2, .alpha = 0, .time = 1, .delay = 0.5});
    d.advance(200);
    obj->xScale = 3;  // moved by something else during the delay
    d.advance(800);   // half way through the leg
    EXPECT_NEAR(obj->xScale, 2.5, 0.01);
    EXPECT_NEAR(obj->alpha, 0.5, 0.01);
}

TEST_F(Tweens, OnCompleteRunsOnceAfterTheLastLeg) {
    int done = 0;
    tween::to(obj, {.x = 100, .time = 0.5, .repeat = 4, .reflect = true, .onComplete = [&] { ++done; }});
    d.advance(1900);
    EXPECT_EQ(done, 0);
    d.advance(200);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(obj->x, 0, 0.01);
    d.advance(3000);
    EXPECT_EQ(done, 1);
}

TEST_F(Tweens, PauseHoldsPlayGoesOnRewindGoesBack) {
    auto h = tween::to(obj, {.x = 100, .time = 1});
    d.advance(400);
    tween::pause(h);
    EXPECT_NEAR(obj->x, 40, 0.01);
    d.advance(1000);
    EXPECT_NEAR(obj->x, 40, 0.01);
    EXPECT_FALSE(tween::isPlaying(h));
    tween::play(h);
    d.advance(300);
    EXPECT_NEAR(obj->x, 70, 0.01);

    tween::rewind(h);  // at once, and it keeps playing
    EXPECT_NEAR(obj->x, 0, 0.01);
    d.advance(500);
    EXPECT_NEAR(obj->x, 50, 0.01);

    tween::rewind(h);  // rewind and stop: the pulse of a toolbar button
    tween::pause(h);
    d.advance(1000);
    EXPECT_NEAR(obj->x, 0, 0.01);
}

TEST_F(Tweens, AFinishedTweenCanBeRewoundAndPlayedAgain) {
    // The dive's ridges: when the move completes, it restarts from its beginning.
    int runs = 0;
    TweenHandle h;
    h = tween::to(obj, {.y = 1000, .time = 1, .onComplete = [&] {
                            if (++runs < 3) tween::rewind(h);
                        }});
    d.advance(1000 + 17);
    EXPECT_EQ(runs, 1);
    EXPECT_LT(obj->y, 50);  // started again
    d.advance(3000);
    EXPECT_EQ(runs, 3);
    EXPECT_NEAR(obj->y, 1000, 0.01);  // the last run stays at its end
    EXPECT_FALSE(tween::isPlaying(h));
    EXPECT_TRUE(tween::isActive(h));
}

TEST_F(Tweens, EndsQuietlyWhenItsObjectIsRemoved) {
    int done = 0;
    auto h = tween::to(obj, {.x = 100, .time = 1, .onComplete = [&] { ++done; }});
    d.advance(300);
    obj->removeSelf();
    d.advance(2000);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(tween::isActive(h));
    EXPECT_EQ(tween::count(), 0u);
    tween::pause(h);  // handles of ended work do nothing
    tween::play(h);
    tween::rewind(h);
}

TEST_F(Tweens, CancelEndsWithoutOnComplete) {
    int done = 0;
    auto h = tween::to(obj, {.x = 100, .time = 1, .onComplete = [&] { ++done; }});
    d.advance(500);
    tween::cancel(h);
    d.advance(1000);
    EXPECT_EQ(done, 0);
    EXPECT_NEAR(obj->x, 50, 0.01);
    EXPECT_FALSE(tween::isActive(h));
}

TEST(Bezier, SegmentMidpointAndSlope) {
    const PathPoint seg[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    PathPoint mid = tween::bezierPoint(seg, 0.5);
    EXPECT_FLOAT_EQ(mid.x, 50);
    EXPECT_FLOAT_EQ(mid.y, 75);
    PathPoint slope = tween::bezierSlope(seg, 0.5);
    EXPECT_FLOAT_EQ(slope.x, 150);
    EXPECT_FLOAT_EQ(slope.y, 0);
}

TEST_F(Tweens, PathMovesThroughItsSegmentsInEqualShares) {
    // Two segments: the first an arch, the second a straight line to the right.
    tween::to(obj, {.time = 2,
                    .path = {{0, 0}, {0, 100}, {100, 100}, {100, 0},
                             {100, 0}, {200, 0}, {300, 0}, {400, 0}}});
    d.advance(500);  // half of the first segment
    EXPECT_NEAR(obj->x, 50, 0.01);
    EXPECT_NEAR(obj->y, 75, 0.01);
    EXPECT_NEAR(obj->rotation, 90, 0.01);  // moving right, turned to face it
    d.advance(1000);  // half of the second
    EXPECT_NEAR(obj->x, 250, 0.01);
    EXPECT_NEAR(obj->y, 0, 0.01);
    d.advance(1000);
    EXPECT_NEAR(obj->x, 400, 0.01);
}

TEST_F(Tweens, PathTurnsBackOnReflectedLegsAndKeepsItsHeadingWhenStill) {
    // A line up the screen, then a resting segment (four equal points).
    tween::to(obj, {.time = 2, .repeat = 2, .reflect = true,
                    .path = {{0, 400}, {0, 300}, {0, 100}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}});
    d.advance(500);
    EXPECT_NEAR(obj->rotation, 0, 0.01);  // going up
    d.advance(1000);                      // on the resting segment
    EXPECT_NEAR(obj->rotation, 0, 0.01);
    EXPECT_NEAR(obj->y, 0, 0.01);
    d.advance(2000);  // the reflected leg, back on the line
    EXPECT_NEAR(std::fabs(obj->rotation), 180, 0.01);
    EXPECT_GT(obj->y, 0);
}

TEST_F(Tweens, PathWithATweenedRotationOrNoTurningLeavesTheHeadingAlone) {
    // The Eudimorphodon turns to -10 along its path instead of following it;
    // the radar's marker does not turn at all.
    const std::vector<PathPoint> path = {{0, 0}, {0, 0}, {500, 0}, {1000, 0}};
    auto marker = display::newImage(nullptr, "marker.png", 10, 10);
    marker->rotation = 12;
    obj->rotation = 25;
    tween::to(obj, {.xScale = 1.5, .rotation = -10, .time = 1, .easing = Easing::InOutQuad, .path = path});
    tween::to(marker, {.time = 1, .path = path, .orientToPath = false});
    d.advance(1000);
    EXPECT_NEAR(obj->rotation, -10, 0.01);
    EXPECT_NEAR(obj->xScale, 1.5, 0.01);
    EXPECT_NEAR(obj->x, 1000, 0.01);
    EXPECT_NEAR(marker->rotation, 12, 0.01);
    EXPECT_NEAR(marker->x, 1000, 0.01);
}

TEST_F(Tweens, EasingShapesTheProgressAlongTheWholePath) {
    // A straight path of one segment with evenly spread control points: x is linear in the parameter.
    tween::to(obj, {.time = 1, .easing = Easing::InQuad, .path = {{0, 0}, {100, 0}, {200, 0}, {300, 0}}});
    d.advance(500);
    EXPECT_NEAR(obj->x, 300 * 0.25, 0.01);
}
