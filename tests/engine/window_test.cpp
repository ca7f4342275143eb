// The window driver on a real display (ctest runs it under Xvfb); skipped
// where no display can be had.
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/render/render_internal.hpp"
#include "harness/test_driver.hpp"
#include "engine/window.hpp"

using namespace engine;
using namespace harness;

TEST(WindowDriver, OpensDrawsAFrameAndReadsItBack) {
    setLogQuiet(true);
    Options o;
    o.windowWidth = 768;  // given portrait: the window is still landscape
    o.windowHeight = 1024;
    TestDriver d(nullptr, o);
    auto win = Window::open(d.rt());
    if (!win) GTEST_SKIP() << "no display for a window here";
    // The game lays itself out for the window: 1024 x 768 landscape.
    EXPECT_EQ(d.rt().device.screenWidth(), 1024);
    EXPECT_EQ(d.rt().device.screenHeight(), 768);
    display::newRect(stage(), 0, 0, 1024, 1536)->setFillColor(255, 0, 0);
    display::newRect(stage(), 1024, 0, 1024, 1536)->setFillColor(0, 0, 255);
    // "screen" over grey: a custom blend on GL renderers, "add" where there is none.
    display::newRect(stage(), 0, 1200, 2048, 336)->setFillColor(100, 100, 100);
    auto glow = display::newRect(stage(), 0, 1200, 2048, 336);
    glow->setFillColor(100, 50, 0);
    glow->blend = BlendMode::Screen;
    ASSERT_TRUE(win->pumpEvents());
    win->frame(Clock::frameMs);
    render::PixelImage img = win->capture();
    ASSERT_EQ(img.width, 1024);
    ASSERT_EQ(img.height, 768);
    EXPECT_EQ(img.at(100, 400)[0], 255);
    EXPECT_EQ(img.at(100, 400)[2], 0);
    EXPECT_EQ(img.at(900, 400)[2], 255);
    EXPECT_EQ(img.at(900, 400)[0], 0);
    bool screen = render::windowScreenBlendNative(d.rt());
    EXPECT_EQ(screen, win->acceleratedRenderer());
    EXPECT_NEAR(img.at(500, 700)[0], screen ? 100 + 100 * (1 - 100 / 255.0) : 200, 2);
    EXPECT_NEAR(img.at(500, 700)[2], 100, 1);
    // Suspending stops the game's clock; resuming starts it again.
    double before = d.rt().clock.now();
    d.rt().suspend();
    win->frame(Clock::frameMs);
    EXPECT_EQ(d.rt().clock.now(), before);
    d.rt().resume();
    win->frame(Clock::frameMs);
    EXPECT_GT(d.rt().clock.now(), before);
}
