// The frame probe: each frame goes to the screen shown at the end of its
// update, an entry is counted once with its first drawn frame, and frames a
// headless launch does not draw count for the update only.
#include <gtest/gtest.h>

#include <vector>

#include "engine/frame_stats.hpp"
#include "engine/scene.hpp"
#include "engine/timer.hpp"
#include "harness/test_driver.hpp"

using namespace engine;

TEST(FrameStats, QuantilesByNearestRank) {
    struct Case {
        std::vector<float> values;
        double q;
        double expected;
    };
    std::vector<float> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(static_cast<float>(101 - i));
    const Case cases[] = {
        {{}, 0.5, 0},       {{7}, 0.99, 7},      {{3, 1, 2}, 0.5, 2}, {{3, 1, 2}, 1, 3},
        {{3, 1, 2}, 0, 1},  {hundred, 0.99, 99}, {hundred, 0.5, 50},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(quantile(c.values, c.q), c.expected) << c.q;
}

TEST(FrameStats, FramesGoToTheScreenTheyEndOnAndEachEntryHasItsFirstDraw) {
    frameStats().clear();
    {
        Options o;
        o.frameStats = true;
        o.drawHeadless = true;
        o.drawHeadlessEvery = 4;  // three frames in four are not drawn
        harness::TestDriver d(nullptr, o);
        for (const char* path : {"a", "b"})
            d.rt().scenes.add(path, {nullptr, [] { return std::make_shared<Group>(); }});
        scene::gotoScene("a");
        d.frames(10);
        // Entered from a timer, as a button does.
        timer::performWithDelay(0, [] { scene::gotoScene("b"); });
        d.frames(10);
        timer::performWithDelay(0, [] { scene::gotoScene("a"); });
        d.frames(5);
    }
    const auto& screens = frameStats().screens();
    ASSERT_EQ(screens.count("a"), 1u);
    ASSERT_EQ(screens.count("b"), 1u);
    const ScreenFrames& a = screens.at("a");
    const ScreenFrames& b = screens.at("b");
    EXPECT_EQ(a.updateMs.size(), 10u + 5);
    EXPECT_EQ(b.updateMs.size(), 10u);  // the frame that built "b" is b's
    // "a" was entered outside a frame first: that entry has no frame of its own.
    EXPECT_EQ(a.entries, 1u);
    EXPECT_EQ(b.entries, 1u);
    EXPECT_EQ(b.firstDrawMs.size(), 1u);
    EXPECT_EQ(b.enteringMs.size(), 1u);
    EXPECT_LT(b.drawMs.size(), b.updateMs.size()) << "frames not drawn count for the update only";
    EXPECT_GE(b.drawMs.size(), 1u);
    frameStats().clear();
}
