// Image sheets and sprites: a four-frame sheet's frames over time, loops and
// their events, pause and held frames, and frame lists of separate pictures.
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/sprite.hpp"
#include "harness/test_driver.hpp"

using namespace engine;
using namespace harness;

namespace {
// A 64 x 64 sheet of four 32 x 32 frames, two to a row.
struct Sprites : ::testing::Test {
    // Members are built in this order, so the driver is running before the sheet is made, and it
    // goes last.
    TestDriver d;
    SheetPtr sheet = ImageSheet::grid("sprite/four.png", 32, 32, 4, 64, 64);
    // Wraps a single sequence in the list newSprite takes. Tests that need several sequences, or
    // another sheet, call newSprite themselves.
    SpritePtr make(SpriteSequence seq) { return sprite::newSprite(nullptr, sheet, {std::move(seq)}, 100, 100); }
};
}  // namespace

TEST_F(Sprites, GridFramesAreCutRowByRow) {
    struct Case {
        int frame;
        float u0, v0, u1, v1;
    };
    // Frames count from 1 and the edges are fractions of the sheet: 32 / 64 = 0.5, so frame 3
    // opens the second row at u 0 to 0.5, v 0.5 to 1.
    const Case cases[] = {{1, 0, 0, 0.5, 0.5}, {2, 0.5, 0, 1, 0.5}, {3, 0, 0.5, 0.5, 1}, {4, 0.5, 0.5, 1, 1}};
    auto s = make({.name = "all", .time = 400});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        s->setFrame(c.frame);
        EXPECT_FLOAT_EQ(s->u0, c.u0);
        EXPECT_FLOAT_EQ(s->v0, c.v0);
        EXPECT_FLOAT_EQ(s->u1, c.u1);
        EXPECT_FLOAT_EQ(s->v1, c.v1);
        EXPECT_FLOAT_EQ(s->width, 32);
        EXPECT_FLOAT_EQ(s->height, 32);
        // Each frame shares one picture; only the texture coordinates move.
        EXPECT_EQ(s->path, "sprite/four.png");
    }
}

TEST_F(Sprites, FourFramesOverTimeLoopingForEver) {
    auto s = make({.name = "all", .time = 400});  // 100 ms a frame
    std::vector<SpriteEvent::Phase> events;
    s->onEvent = [&](const SpriteEvent& e) { events.push_back(e.phase); };
    EXPECT_EQ(s->frame(), 1);
    d.advance(200);
    EXPECT_EQ(s->frame(), 1);  // a new sprite waits for play
    s->play();
    // Each step adds to the last, so the checks fall at 50, 100, 200, 300, 400 and 650 ms. A
    // boundary belongs to the frame that begins there: 100 ms already shows frame 2. 650 ms is 250
    // ms into the second loop, hence frame 3.
    const std::pair<double, int> expected[] = {{50, 1}, {50, 2}, {100, 3}, {100, 4}, {100, 1}, {250, 3}};
    for (auto [ms, frame] : expected) {
        d.advance(ms);
        EXPECT_EQ(s->frame(), frame) << "after " << ms << " more ms";
    }
    // The first loop ends at 400 ms and the second would at 800, past the 650 played.
    EXPECT_EQ(events, (std::vector<SpriteEvent::Phase>{SpriteEvent::Loop}));
}

TEST_F(Sprites, LoopCountEndsOnTheLastFrameWithOneEndEvent) {
    // Sheet frames 2, 3 and 4 at 100 ms each, twice over: done after 600 ms.
    auto s = make({.name = "twice", .start = 2, .count = 3, .time = 300, .loopCount = 2});
    int loops = 0, ends = 0;
    s->onEvent = [&](const SpriteEvent& e) {
        EXPECT_EQ(e.sequence, "twice");
        (e.phase == SpriteEvent::Loop ? loops : ends)++;
    };
    s->play();
    EXPECT_EQ(s->sheetFrame(), 2);
    d.advance(1000);
    // Loop marks the passage from one round to the next; the last round reports its end instead,
    // so two rounds give one of each.
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->sheetFrame(), 4);
    s->play();  // a finished sequence starts again
    EXPECT_EQ(s->sheetFrame(), 2);
    // The 400 ms spent past the end don't count: 120 ms after the restart is the second frame of
    // the sequence.
    d.advance(120);
    EXPECT_EQ(s->sheetFrame(), 3);
}

TEST_F(Sprites, PauseAndSetFrameHoldAPicture) {
    auto s = make({.name = "all", .time = 400});
    s->play();
    d.advance(150);
    s->pause();
    EXPECT_EQ(s->frame(), 2);
    d.advance(1000);
    EXPECT_EQ(s->frame(), 2);
    s->setFrame(4);
    d.advance(1000);
    EXPECT_EQ(s->frame(), 4);
    s->play();
    // Playing goes on from the held frame 4, whose 100 ms run out and wrap to frame 1. A start
    // from the beginning would show frame 2 here.
    d.advance(100);
    EXPECT_EQ(s->frame(), 1);
}

TEST_F(Sprites, NamedSequencesAndExplicitFrameLists) {
    auto s = sprite::newSprite(nullptr, sheet,
                               {{.name = "up", .start = 1, .count = 2, .time = 200},
                                {.name = "back", .frames = {4, 3, 4}, .time = 300}});
    s->play();
    // Switching while playing begins the new sequence at its first entry and needs no second
    // play().
    s->setSequence("back");
    EXPECT_EQ(s->sheetFrame(), 4);
    d.advance(100);
    EXPECT_EQ(s->sheetFrame(), 3);
    EXPECT_TRUE(s->isPlaying());
    // Empties the log so that the count below covers the unknown name alone, which leaves the
    // current sequence in place.
    clearLoggedLines();
    s->setSequence("missing");
    EXPECT_EQ(s->sequence(), "back");
    EXPECT_EQ(loggedLines().size(), 1u);
}

TEST_F(Sprites, PackedFramesUseTheSheetSizeFromItsOptions) {
    // The pterodactyl sheet's table: frame 1 at (245, 740) in a 1024 x 1024 picture
    // that need not exist.
    auto ptero = ImageSheet::frames("sprite/pterod.png", {{245, 740, 241, 244}, {245, 494, 241, 244}}, 1024, 1024);
    auto s = sprite::newSprite(nullptr, ptero, {{.name = "fly", .time = 500}});
    EXPECT_FLOAT_EQ(s->u0, 245.0f / 1024);
    EXPECT_FLOAT_EQ(s->v0, 740.0f / 1024);
    // The far edges are position plus size: 245 + 241 = 486 and 740 + 244 = 984.
    EXPECT_FLOAT_EQ(s->u1, 486.0f / 1024);
    EXPECT_FLOAT_EQ(s->v1, 984.0f / 1024);
}

TEST_F(Sprites, FrameListOfPicturesHeldOnItsFirstOrLooping) {
    auto white = ImageSheet::files({"images/flight/whitBird_00000.png", "images/flight/whitBird_00001.png",
                                    "images/flight/whitBird_00002.png"},
                                   120, 80);
    auto held = sprite::newSprite(nullptr, white, {{.name = "fly"}});
    auto looping = sprite::newSprite(nullptr, white, {{.name = "fly"}});
    looping->play();
    d.advance(1000);
    EXPECT_EQ(held->path, "images/flight/whitBird_00000.png");
    // A sheet of separate files shows each picture whole and changes the path instead of the
    // coordinates.
    EXPECT_FLOAT_EQ(held->u1, 1);
    EXPECT_EQ(looping->frame(), 2);  // 100 ms a picture by default: 10 pictures, 3 a loop
    EXPECT_EQ(looping->path, "images/flight/whitBird_00001.png");
}

TEST_F(Sprites, RemovedSpritesLeaveTheClock) {
    auto s = make({.name = "all", .time = 400});
    s->play();
    d.advance(100);
    EXPECT_EQ(sprite::clockedCount(), 1u);
    // The test still holds the sprite through s, so it's the removal, not its destruction, that
    // must take it off the clock.
    s->removeSelf();
    d.advance(100);
    EXPECT_EQ(sprite::clockedCount(), 0u);
}
