// Timers, transitions and frame listeners on the virtual clock.
#include <gtest/gtest.h>

#include "engine/display.hpp"
#include "harness/test_driver.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"

using namespace engine;
using namespace harness;

namespace {
// The test framework builds a new fixture for each test, so timers, transitions and the clock
// start fresh every time. No boot function is given, so no game code runs.
struct Core : ::testing::Test {
    TestDriver d;
};
}  // namespace

// The latest timer is created first, so creation order alone would give 3, 1, 2. The two 10 ms
// timers fall due in the same frame and show the tie-break.
TEST_F(Core, TimersRunInDueOrderThenCreationOrder) {
    std::vector<int> order;
    timer::performWithDelay(30, [&] { order.push_back(3); });
    timer::performWithDelay(10, [&] { order.push_back(1); });
    timer::performWithDelay(10, [&] { order.push_back(2); });
    d.advance(40);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// The last argument is the number of runs: 3 stops after the third, 0 goes on until cancelled, and
// leaving it out gives one run.
TEST_F(Core, RepeatedEndlessAndCancelledTimers) {
    int three = 0, endless = 0, cancelled = 0;
    timer::performWithDelay(100, [&] { ++three; }, 3);
    auto e = timer::performWithDelay(100, [&] { ++endless; }, 0);
    auto c = timer::performWithDelay(100, [&] { ++cancelled; });
    timer::cancel(c);
    d.advance(1000);
    EXPECT_EQ(three, 3);
    EXPECT_EQ(endless, 10);
    EXPECT_EQ(cancelled, 0);
    timer::cancel(e);
    d.advance(500);
    EXPECT_EQ(endless, 10);
    timer::cancel(e);  // a second cancel does nothing
}

// A delay of 0 still waits for a frame and never runs inside the call that made it. The inner
// timer waits for one more, so a timer that keeps making new ones cannot hold up a single frame.
TEST_F(Core, ZeroTimerRunsAfterTheHandlerAndTimersMadeInATimerWaitAFrame) {
    std::vector<std::string> log;
    timer::performWithDelay(0, [&] {
        log.push_back("outer");
        timer::performWithDelay(0, [&] { log.push_back("inner"); });
        log.push_back("outer-end");
    });
    EXPECT_TRUE(log.empty());
    d.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "outer-end"}));
    d.frames(1);
    EXPECT_EQ(log.back(), "inner");
}

TEST_F(Core, TimerCancelledByAnEarlierOneInTheSameFrameDoesNotRun) {
    bool ran = false;
    // Declared ahead of the first callback, which captures it by reference; it is filled in before
    // any frame runs.
    TimerHandle second;
    timer::performWithDelay(10, [&] { timer::cancel(second); });
    second = timer::performWithDelay(10, [&] { ran = true; });
    d.advance(50);
    EXPECT_FALSE(ran);
}

// 400 ms have passed at the pause, so 600 remain. After the resume, 550 ms is too short and 650 ms
// is enough; the 5000 ms in between count for nothing.
TEST_F(Core, PausedTimerKeepsItsRemainingTime) {
    bool ran = false;
    auto h = timer::performWithDelay(1000, [&] { ran = true; });
    d.advance(400);
    timer::pause(h);
    d.advance(5000);
    EXPECT_FALSE(ran);
    timer::resume(h);
    d.advance(550);
    EXPECT_FALSE(ran);
    d.advance(100);
    EXPECT_TRUE(ran);
}

TEST_F(Core, TransitionReachesItsValuesAndCompletesOnce) {
    auto r = display::newRect(nullptr, 0, 0, 10, 10);
    r->x = 0;
    int done = 0;
    transition::to(r, {.x = 100, .alpha = 0, .time = 1000, .onComplete = [&] { ++done; }});
    d.advance(500);
    // One frame moves the object by about 1.7, so a tolerance of 2 allows for a frame's
    // difference.
    EXPECT_NEAR(r->x, 50, 2);
    // This runs past the end, so it also shows that the values hold and the completion is not
    // repeated.
    d.advance(600);
    EXPECT_FLOAT_EQ(r->x, 100);
    EXPECT_FLOAT_EQ(r->alpha, 0);
    EXPECT_EQ(done, 1);
}

TEST_F(Core, TransitionReadsItsStartWhenTheDelayEnds) {
    auto r = display::newRect(nullptr, 0, 0, 10, 10);
    r->x = 0;
    transition::to(r, {.x = 100, .time = 100, .delay = 500});
    d.advance(300);
    EXPECT_FLOAT_EQ(r->x, 0);
    r->x = 80;  // moved during the delay: the transition starts from here
    d.advance(250);
    // About 50 ms into the move, a start read at creation would put x near 50, while one read
    // after the delay keeps it between 80 and 100.
    EXPECT_GE(r->x, 80);
    d.advance(100);
    EXPECT_FLOAT_EQ(r->x, 100);
}

TEST_F(Core, RelativeAndFromTransitions) {
    auto r = display::newRect(nullptr, 0, 0, 10, 10);
    r->y = 200;
    // With delta the value is an offset from the start, so -50 takes y from 200 to 150.
    transition::to(r, {.y = -50, .time = 100, .delta = true});
    d.advance(200);
    EXPECT_FLOAT_EQ(r->y, 150);
    r->alpha = 1;
    // A from transition starts at the given value and returns to the one the object had, here from
    // 0 to 1. After two frames about a third of the 100 ms has passed, so alpha is still below a
    // half.
    transition::from(r, {.alpha = 0, .time = 100});
    d.frames(2);
    EXPECT_LT(r->alpha, 0.5f);
    d.advance(200);
    EXPECT_FLOAT_EQ(r->alpha, 1);
}

TEST_F(Core, CancelledOrOrphanedTransitionsCallNoCompletion) {
    auto a = display::newRect(nullptr, 0, 0, 10, 10);
    auto b = display::newRect(nullptr, 0, 0, 10, 10);
    auto c = display::newRect(nullptr, 0, 0, 10, 10);
    int done = 0;
    auto h = transition::to(a, {.x = 100, .time = 100, .onComplete = [&] { ++done; }});
    transition::to(b, {.x = 100, .time = 100, .onComplete = [&] { ++done; }});
    transition::to(c, {.x = 100, .time = 100, .onComplete = [&] { ++done; }});
    // A second transition on the same object, so that cancelling by object has to find more than
    // one.
    transition::to(c, {.y = 100, .time = 100, .onComplete = [&] { ++done; }});
    d.advance(50);  // half way
    float ax = a->x, cx = c->x, cy = c->y;
    EXPECT_GT(cx, 0);
    EXPECT_LT(cx, 100);
    transition::cancel(h);
    // Removing the object must end its transition without a completion, though nobody cancels it
    // by handle.
    b->removeSelf();
    transition::cancel(c);  // every transition of c
    d.advance(300);
    EXPECT_EQ(done, 0);
    // A cancelled transition leaves its object where it stood.
    EXPECT_FLOAT_EQ(a->x, ax);
    EXPECT_FLOAT_EQ(c->x, cx);
    EXPECT_FLOAT_EQ(c->y, cy);
    // The count also shows that the dropped transitions have left the list and are not just idle.
    EXPECT_EQ(d.rt().transitions.running(), 0u);
}

// Completions that start and cancel transitions while the frame's transitions
// run: the new ones begin on the next frame, the cancelled ones move no more and
// call nothing, however many are running.
TEST_F(Core, CompletionsStartAndCancelTransitionsMidFrame) {
    // These long transitions keep the list well filled and outlast the test, so they are the only
    // ones left for the final count.
    std::vector<std::shared_ptr<Rect>> crowd;
    for (int i = 0; i < 300; ++i) {
        crowd.push_back(display::newRect(nullptr, 0, 0, 10, 10));
        transition::to(crowd.back(), {.x = 1000, .time = 10000});
    }
    auto a = display::newRect(nullptr, 0, 0, 10, 10);
    auto b = display::newRect(nullptr, 0, 0, 10, 10);
    auto c = display::newRect(nullptr, 0, 0, 10, 10);
    int bDone = 0, chained = 0;
    TransitionHandle hb = transition::to(b, {.x = 100, .time = 200, .onComplete = [&] { ++bDone; }});
    transition::to(a, {.x = 100, .time = 100, .onComplete = [&] {
                           transition::cancel(hb);  // later in the same frame's list
                           // Enough new ones to move the list in memory.
                           for (int i = 0; i < 500; ++i) transition::to(crowd[i % crowd.size()], {.y = 1, .time = 50});
                           // Even with a time of 0 this one must not run in the frame that creates
                           // it, or a chain of such completions could go on within one frame.
                           transition::to(c, {.x = 60, .time = 0, .onComplete = [&] { ++chained; }});
                       }});
    float cAt = c->x;
    // 110 ms holds six whole frames, and the sixth brings the 100 ms transition to its end.
    d.advance(110);  // a completes
    float bAt = b->x;
    EXPECT_FALSE(d.rt().transitions.isActive(hb));
    EXPECT_FLOAT_EQ(c->x, cAt) << "starts on the next frame";
    d.frames(1);
    EXPECT_FLOAT_EQ(c->x, 60);
    EXPECT_EQ(chained, 1);
    // Long enough for b's 200 ms to have run out and for the 50 ms transitions to finish, so b
    // standing still is due to the cancel.
    d.advance(300);
    EXPECT_FLOAT_EQ(b->x, bAt);
    EXPECT_EQ(bDone, 0);
    EXPECT_EQ(d.rt().transitions.running(), crowd.size());
}

// The call itself changes nothing and calls nothing back, so a caller can finish its own work
// before the completion arrives.
TEST_F(Core, ZeroLengthTransitionCompletesOnTheNextFrame) {
    auto r = display::newRect(nullptr, 0, 0, 10, 10);
    bool done = false;
    transition::to(r, {.x = 7, .time = 0, .onComplete = [&] { done = true; }});
    EXPECT_FALSE(done);
    d.frames(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(r->x, 7);
}

TEST(Easing, EndsAndKnownMidpoints) {
    for (int e = 0; e <= static_cast<int>(Easing::InOutBounce); ++e) {
        // The start is checked loosely because an exponential curve may begin at 2 to the power
        // -10, about 0.00098, and not at exactly 0. The end must be exactly 1 so that objects land
        // on their target.
        EXPECT_NEAR(ease(static_cast<Easing>(e), 0), 0, 1e-3) << e;
        EXPECT_DOUBLE_EQ(ease(static_cast<Easing>(e), 1), 1) << e;
    }
    EXPECT_DOUBLE_EQ(ease(Easing::OutQuad, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(ease(Easing::InQuad, 0.5), 0.25);
    EXPECT_DOUBLE_EQ(ease(Easing::InOutQuad, 0.5), 0.5);
    EXPECT_NEAR(ease(Easing::OutExpo, 0.5), 1 - std::pow(2, -5), 1e-9);
    // At 1/2.75 the first arc of the bounce touches the target: 7.5625 divided by 2.75 squared is
    // 1.
    EXPECT_NEAR(ease(Easing::OutBounce, 1 / 2.75), 1, 1e-9);
}

TEST_F(Core, FrameListenersRunInOrderAndMayRemoveThemselves) {
    std::vector<int> seen;
    FrameHandle a, b;
    // The handle is captured by reference because it gets its value only after the callback has
    // been made.
    a = addFrameListener([&] {
        seen.push_back(1);
        removeFrameListener(a);
    });
    b = addFrameListener([&] { seen.push_back(2); });
    d.frames(2);
    // The first listener removes itself during the first frame, and the second must not be skipped
    // in that same frame because of it.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
}

// Time asked for during a suspension is dropped, not saved up: the count goes on from 10 to 20
// after the resume, with no burst for the lost 5000 ms.
TEST_F(Core, SuspendStopsTheGameClock) {
    int ticks = 0;
    timer::performWithDelay(100, [&] { ++ticks; }, 0);
    d.advance(1000);
    EXPECT_EQ(ticks, 10);
    double before = d.rt().clock.now();
    d.rt().suspend();
    d.advance(5000);
    EXPECT_EQ(ticks, 10);
    EXPECT_DOUBLE_EQ(d.rt().clock.now(), before);
    d.rt().resume();
    d.advance(1000);
    EXPECT_EQ(ticks, 20);
}

TEST_F(Core, HeadlessFramesAreExactSixtiethsOfASecond) {
    d.advance(1000);
    EXPECT_EQ(d.rt().clock.frame(), 60u);
    EXPECT_NEAR(d.rt().clock.now(), 1000, 1e-6);
    // Each 10 ms is shorter than a frame of about 16.7 ms, so dropping the remainders would give
    // no frame at all. Together the 30 ms give one frame and leave about 13.3 ms over.
    for (int i = 0; i < 3; ++i) d.advance(10);  // leftovers add up
    EXPECT_EQ(d.rt().clock.frame(), 61u);
}
