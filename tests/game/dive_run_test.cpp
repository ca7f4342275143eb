// One run of the submarine dive on its own, frame by frame: the buttons the
// player holds go in, the frames outside the band, the alarms and the end of
// the run come out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/trias/ssmarin_run.hpp"

using namespace game::trias::ssmarin_run;
using Model = game::trias::ssmarin_run::Run;

namespace {

// The current: a fixed draw inside the band, another outside.
struct Current {
    int inside = 0, outside = 0;
    int operator()(int, int hi) const { return hi == driftSpreadInside ? inside : outside; }
};

struct Hold {
    int frames;
    bool left, right;
};

struct Seen {
    std::vector<std::pair<int, Alarm>> alarms;  // frame (1-based), step
    int maxOutside = 0;
    float minX = 1e9f, maxX = -1e9f;
};

Seen play(Model& run, const std::vector<Hold>& holds) {
    Seen s;
    for (const auto& h : holds) {
        if (h.left != run.leftHeld()) h.left ? run.press(true) : run.release(true);
        if (h.right != run.rightHeld()) h.right ? run.press(false) : run.release(false);
        for (int i = 0; i < h.frames; ++i) {
            Alarm a = run.frame();
            if (a != Alarm::None) s.alarms.push_back({run.frameCount(), a});
            s.maxOutside = std::max(s.maxOutside, run.framesOutside());
            s.minX = std::min(s.minX, run.cursorX());
            s.maxX = std::max(s.maxX, run.cursorX());
        }
    }
    return s;
}

std::vector<Alarm> steps(const Seen& s) {
    std::vector<Alarm> out;
    for (auto& [f, a] : s.alarms) out.push_back(a);
    return out;
}

int frameOf(const Seen& s, Alarm a, int nth = 1) {
    for (auto& [f, x] : s.alarms)
        if (x == a && --nth == 0) return f;
    return -1;
}

enum class End { Running, Won, Lost };

}  // namespace

TEST(DiveRun, ButtonsHeldDecideAlarmsAndTheEnd) {
    using A = Alarm;
    struct Case {
        std::string name;
        Current current;
        std::vector<Hold> holds;
        End end;
        std::vector<Alarm> alarms;
        int maxOutside;  // -1: not checked
    };
    const std::vector<Case> cases = {
        {"calm sea, hands off: won at frame 5000", {0, 0}, {{5000, false, false}}, End::Won, {}, 0},
        {"both buttons: the steering moves nothing", {0, 0}, {{5000, true, true}}, End::Won, {}, 0},
        {"right held: all three lamps, then lost", {0, 0}, {{5000, false, true}}, End::Lost,
         {A::Lamp1, A::Lamp2, A::Lamp3, A::Lost}, 500},
        {"left held: the same on the other side", {0, 0}, {{5000, true, false}}, End::Lost,
         {A::Lamp1, A::Lamp2, A::Lamp3, A::Lost}, 500},
        {"a short excursion lights lamp 1 and puts it out", {0, 0},
         {{30, false, true}, {30, true, false}, {4940, false, false}}, End::Won, {A::Lamp1, A::LampsOff}, -1},
        {"a long excursion back in time, then a second one", {0, 0},
         {{250, false, true}, {40, true, false}, {40, false, false}, {30, true, false}, {4600, false, true}},
         End::Lost,
         {A::Lamp1, A::Lamp2, A::LampsOff, A::Lamp1, A::LampsOff, A::Lamp1, A::Lamp2, A::Lamp3, A::Lost}, 500},
        {"outside when frame 5000 comes: won, no more alarms", {0, 0},
         {{4560, false, false}, {440, false, true}, {600, false, true}}, End::Won, {A::Lamp1, A::Lamp2, A::Lamp3},
         -1},
        {"lost a few frames before 5000 stays lost", {0, 0}, {{4470, false, false}, {1000, false, true}},
         End::Lost, {A::Lamp1, A::Lamp2, A::Lamp3, A::Lost}, 500},
        {"a current that carries the ship out loses the dive", {300, 0}, {{5000, false, false}}, End::Lost,
         {A::Lamp1, A::Lamp2, A::Lamp3, A::Lost}, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model run(c.current);
        Seen s = play(run, c.holds);
        EXPECT_EQ(run.won(), c.end == End::Won);
        EXPECT_EQ(run.lost(), c.end == End::Lost);
        EXPECT_EQ(steps(s), c.alarms);
        if (c.maxOutside >= 0) {
            EXPECT_EQ(s.maxOutside, c.maxOutside);
        }
        EXPECT_LE(s.maxX, clampHigh);
        EXPECT_GE(s.minX, clampLow);
        if (c.end == End::Lost) {
            // The lamps come at 5, 200 and 300 frames outside, the loss at 500.
            int first = frameOf(s, A::Lamp1, static_cast<int>(std::count(c.alarms.begin(), c.alarms.end(), A::Lamp1)));
            EXPECT_EQ(frameOf(s, A::Lost) - first, lossAt - alarm1);
            EXPECT_EQ(frameOf(s, A::Lamp3) - first, alarm3 - alarm1);
            EXPECT_LT(frameOf(s, A::Lost), winAt);
        }
    }
}

TEST(DiveRun, WinComesAtFrame5000AndTheShipStopsAtTheRadarCentre) {
    Model run(Current{});
    for (int i = 0; i < winAt - 1; ++i) run.frame();
    EXPECT_FALSE(run.won());
    run.frame();
    EXPECT_TRUE(run.won());
    EXPECT_NEAR(run.shipY(), shipStartY - 120, 0.01);
    for (int i = 0; i < 600; ++i) run.frame();
    EXPECT_NEAR(run.shipY(), shipStartY - 120, 0.01);
    EXPECT_EQ(run.frameCount(), winAt + 600);
}

TEST(DiveRun, BandEdgesCountAsOutside) {
    EXPECT_TRUE(outsideBand(785));
    EXPECT_TRUE(outsideBand(1245));
    EXPECT_FALSE(outsideBand(786));
    EXPECT_FALSE(outsideBand(1244));
    EXPECT_FALSE(outsideBand(cursorStart));
}

// Pushed past either end the cursor stands one unit inside it and its moves
// stop at once; the held button pushes it there again.
TEST(DiveRun, ClampStandsAt1599Or401AndStopsTheMoves) {
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "left" : "right");
        Model run(Current{});
        run.press(left);
        float end = left ? clampLow + 1 : clampHigh - 1;
        bool reached = false;
        for (int i = 0; i < 120; ++i) {
            float before = run.cursorX();
            run.steerFrame();
            if (run.cursorX() == end && before != end) {
                reached = true;
                EXPECT_EQ(run.movesRunning(), 0);  // the clamp stopped every move
            }
            EXPECT_LE(run.cursorX(), clampHigh);
            EXPECT_GE(run.cursorX(), clampLow);
        }
        EXPECT_TRUE(reached);
        run.release(left);
        for (int i = 0; i < 20; ++i) run.steerFrame();
        EXPECT_EQ(run.cursorX(), end);
        EXPECT_EQ(run.movesRunning(), 0);
    }
}

TEST(DiveRun, DriftTicks) {
    // Inside the band a fresh amount, moved over 90 frames.
    {
        Model run(Current{300, 7});
        run.driftTick();
        EXPECT_EQ(run.driftAmount(), 300);
        for (int i = 0; i < driftFrames; ++i) run.steerFrame();
        EXPECT_FLOAT_EQ(run.cursorX(), cursorStart + 300);
        // Outside, the current keeps pushing the way it last pushed.
        run.driftTick();
        EXPECT_EQ(run.driftAmount(), 307);
    }
    // One button held through a tick: no move, but a new amount.
    {
        Model run(Current{-500, 0});
        run.press(true);
        run.driftTick();
        EXPECT_EQ(run.driftAmount(), -500);
        EXPECT_EQ(run.movesRunning(), 0);
    }
    // Both held: the steering does nothing, the tick moves the cursor.
    {
        Model run(Current{200, 0});
        run.press(true);
        run.press(false);
        for (int i = 0; i < 10; ++i) run.steerFrame();
        EXPECT_EQ(run.cursorX(), cursorStart);
        run.driftTick();
        for (int i = 0; i < driftFrames; ++i) run.steerFrame();
        EXPECT_FLOAT_EQ(run.cursorX(), cursorStart + 200);
    }
}

// A player who steers out at once: the first tick finds the cursor outside
// and nudges it by the small outside draw, instead of flinging it by a whole
// gauge width against the far clamp.
TEST(DiveRun, FirstTickOutsideOnlyNudges) {
    Model run(Current{0, 6});
    run.press(true);
    for (int i = 0; i < 60; ++i) run.frame();
    run.release(true);
    for (int i = 60; i < driftEveryFrames; ++i) run.frame();
    float before = run.cursorX();
    ASSERT_TRUE(outsideBand(before));
    run.frame();  // the first tick
    EXPECT_EQ(run.driftAmount(), 6);
    for (int i = 0; i < driftFrames; ++i) run.frame();
    EXPECT_NEAR(run.cursorX(), before + 6, 0.01);
}
