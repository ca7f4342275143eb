// The centred text block and the pulsing dot.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/center_txt.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/myWidget.hpp"
#include "launch.hpp"

namespace ct = game::center_txt;

namespace {

// GoogleTest builds a new fixture for each test, so the driver boots first and SetUp then brings
// it to the menu before the body runs.
struct Widgets : ::testing::Test {
    harness::TestDriver d{game::boot};
    void SetUp() override { gametest::toMenu(d); }
};

// Collects the live circles in the order the walk meets them. The shared pointers keep each circle
// readable even after it leaves the stage.
std::vector<std::shared_ptr<engine::Circle>> dots() {
    std::vector<std::shared_ptr<engine::Circle>> out;
    engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
        // The kind test comes first because the static cast below does no checking of its own.
        if (o.kind == engine::Kind::Circle && !o.isRemoved())
            out.push_back(std::static_pointer_cast<engine::Circle>(o.shared_from_this()));
    });
    return out;
}

}  // namespace

TEST_F(Widgets, LinesStackAboutTheAnchorByTheirCount) {
    struct Case {
        std::vector<std::string> lines;
        float size;
        std::optional<float> spacing;
        std::vector<float> ys;
    };
    // With a spacing, the pitch is half the size plus the spacing: 36 / 2 + 20 = 38. Even counts
    // start half their count of pitches up, so four lines begin at -76 and the third sits on 0.
    // Three lines also rise by a quarter of the size: at size 32 the middle one is at -8. A lone
    // line stays at 0.
    const Case cases[] = {
        {{}, 36, 20, {}},
        {{"Choisis un niveau de difficulté"}, 36, 20, {0}},
        {{"Veux-tu recommencer", "une descente de la rivière ?"}, 36, 20, {-38, 0}},
        {{"a", "b", "c"}, 32, 24, {-48, -8, 32}},
        {{"a", "b", "c", "d"}, 36, 20, {-76, -38, 0, 38}},
        {{"a", "b"}, 28, std::nullopt, {-28, 0}},  // no spacing: the pitch is the size
        {{"a", "b", "c", "d"}, 30, 0, {-30, -15, 0, 15}},  // spacing 0: half the size
        {{"a", "b", ""}, 40, 20, {-50, -10, 30}},  // an empty line keeps its place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines.size() << " lines, size " << c.size);
        auto block = ct::newCenteredMultilineText(c.lines, "Helvetica", c.size, c.spacing);
        // A wrong count must end the test here, since the loop below indexes the children by the
        // expected positions.
        ASSERT_EQ(block->numChildren(), static_cast<int>(c.ys.size()));
        for (size_t i = 0; i < c.ys.size(); ++i) {
            auto text = std::static_pointer_cast<engine::Text>(block->children()[i]);
            EXPECT_EQ(text->text(), c.lines[i]);
            EXPECT_FLOAT_EQ(text->x, 0);
            EXPECT_FLOAT_EQ(text->y, c.ys[i]) << "line " << i + 1;
            EXPECT_FLOAT_EQ(text->size, c.size);
            EXPECT_FALSE(text->embossed);
        }
    }
    auto embossed = ct::newCenteredMultilineText({"a", "b"}, "Helvetica", 30, 20, true);
    for (auto& t : embossed->children()) EXPECT_TRUE(std::static_pointer_cast<engine::Text>(t)->embossed);
}

TEST_F(Widgets, LoopGroupVisitsEveryChildInOrder) {
    auto block = ct::newCenteredMultilineText({"un", "deux", "trois"}, "Helvetica", 32, 24);
    std::vector<std::string> seen;
    ct::loopGroup(block, [&](const engine::ObjPtr& o) {
        auto t = std::static_pointer_cast<engine::Text>(o);
        t->setTextColor(124, 41, 8);
        seen.push_back(t->text());
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"un", "deux", "trois"}));
    // The colour set in the callback must show on the block's own children, so the loop hands out
    // the real objects.
    for (auto& t : block->children()) EXPECT_FLOAT_EQ(t->fill.g, 41);

    int calls = 0;
    ct::loopGroup(std::make_shared<engine::Group>(), [&](const engine::ObjPtr&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(Widgets, DotsPulseEachOnItsOwnAndLeaveWithTheScreen) {
    game::interface::myWidget::dot(712, 711, 5);
    // This gap sets the first dot at another point of its swing, which the check for dots being
    // apart relies on.
    d.advance(200);
    game::interface::myWidget::dot(1346, 710, 5);
    game::interface::myWidget::dot(1030, 1027, 5);
    auto all = dots();
    // An exact count also requires that the menu itself shows no circles.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_FLOAT_EQ(all[0]->x, 712);
    EXPECT_FLOAT_EQ(all[0]->radius, 5);
    EXPECT_FLOAT_EQ(all[0]->fill.g, 193);
    // Over four seconds each dot swings between 0.8 and 2 again and again,
    // the first a step ahead of the other two.
    std::vector<int> peaks(3, 0), troughs(3, 0);
    // A dot that is really falling at the start just flips this flag; no peak is counted unless
    // its scale was near 2.
    std::vector<bool> rising(3, true);
    bool apart = false;
    for (int frame = 0; frame < 240; ++frame) {
        // The scale before the step is the turning value: going from 1.97 to 1.93 counts a peak,
        // while a turn at 1.5 changes direction uncounted.
        std::vector<float> before;
        for (auto& c : all) before.push_back(c->xScale);
        d.frames(1);
        for (size_t i = 0; i < 3; ++i) {
            float now = all[i]->xScale;
            EXPECT_GE(now, 0.8f - 1e-3f);
            EXPECT_LE(now, 2.f + 1e-3f);
            if (rising[i] && now < before[i]) {
                rising[i] = false;
                if (before[i] > 1.95f) ++peaks[i];
            } else if (!rising[i] && now > before[i]) {
                rising[i] = true;
                if (before[i] < 0.85f) ++troughs[i];
            }
        }
        if (std::abs(all[0]->xScale - all[1]->xScale) > 0.3f) apart = true;
    }
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GE(peaks[i], 4) << "dot " << i;
        EXPECT_GE(troughs[i], 4) << "dot " << i;
    }
    EXPECT_TRUE(apart);
    for (auto& c : all) EXPECT_FLOAT_EQ(c->alpha, 1);

    game::dispose_all::distroy();
    // Read after the tear-down, while the dot still exists, so that any later change means a pulse
    // is still running.
    float held = all[2]->xScale;
    d.advance(1000);
    EXPECT_FLOAT_EQ(all[2]->xScale, held) << "the tear-down ends every pulse";

    engine::scene::gotoScene("interface.p_menu");
    d.frames(1);
    // Walks the stage again, because the pointers in the earlier list outlive the scene.
    EXPECT_TRUE(dots().empty());
}
