// The shared repeats a screen writes in one call: a cycle that starts each
// round again from where it began.
#include <gtest/gtest.h>

#include <vector>

#include "engine/display.hpp"
#include "game/common/screen_kit.hpp"
#include "game/dispose_all.hpp"
#include "launch.hpp"

namespace kit = game::common::kit;

namespace {

struct Repeats : ::testing::Test {
    harness::TestDriver d{game::boot};
    void SetUp() override { gametest::toMenu(d); }
};

}  // namespace

// The longest leg listed first or last, the round is as long as it: each round
// starts from the start values, and the tear-down ends the cycle.
TEST_F(Repeats, ACycleBeginsEachRoundFromItsStartOnceItsLongestLegIsOver) {
    for (bool longestFirst : {true, false}) {
        SCOPED_TRACE(longestFirst ? "longest leg first" : "longest leg last");
        auto r = engine::display::newRect(engine::stage(), 0, 0, 10, 10);
        const kit::Leg fade{"c_fade", {.alpha = 1, .time = 200}};
        const kit::Leg fall{"c_fall", {.y = 400, .time = 600, .delay = 200}};
        kit::cycle(r, {.y = 100, .alpha = 0}, longestFirst ? std::vector{fall, fade} : std::vector{fade, fall});
        EXPECT_FLOAT_EQ(r->y, 100);
        EXPECT_FLOAT_EQ(r->alpha, 0);

        // Over two seconds: a round of 800 ms, so two fresh starts, each back at the top and unseen.
        int restarts = 0;
        for (int frame = 0; frame < 120; ++frame) {
            const float before = r->y;
            d.frames(1);
            EXPECT_GE(r->y, 100 - 1e-3f);
            EXPECT_LE(r->y, 400 + 1e-3f);
            if (before > 350 && r->y < 150) {
                ++restarts;
                EXPECT_LT(r->alpha, 0.2f);
            }
        }
        EXPECT_EQ(restarts, 2);

        game::dispose_all::distroy();
        const float y = r->y, alpha = r->alpha;
        d.advance(1000);
        EXPECT_FLOAT_EQ(r->y, y) << "the tear-down ends the cycle";
        EXPECT_FLOAT_EQ(r->alpha, alpha);
        r->removeSelf();
    }
}
