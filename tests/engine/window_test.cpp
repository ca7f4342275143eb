// The window driver on a real display (ctest runs it under Xvfb); skipped
// where no display can be had.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/log.hpp"
#include "engine/render/render_internal.hpp"
#include "engine/test_driver.hpp"
#include "engine/timer.hpp"
#include "engine/window.hpp"

using namespace engine;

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

// A screen whose pictures are still decoding when its first frame comes: the
// window keeps its last frame meanwhile (the game's clock and timers go on),
// then shows the screen whole, every picture decoded by the workers and its
// texture made before that frame.
TEST(WindowDriver, KeepsItsLastFrameUntilANewScreensPicturesAreReady) {
    setLogQuiet(true);
    namespace fs = std::filesystem;
    fs::path assets = fs::temp_directory_path() / ("dino-window-" + std::to_string(::getpid()));
    fs::create_directories(assets / "images");
    constexpr int pictures = 24;
    std::mt19937 rng(3);
    for (int i = 0; i < pictures; ++i) {
        // Noise, so that each takes a while to decode.
        render::PixelImage p{384, 384, std::vector<uint8_t>(384 * 384 * 4)};
        for (auto& c : p.rgba) c = static_cast<uint8_t>(rng());
        ASSERT_TRUE(render::writePng(p, (assets / "images" / ("n" + std::to_string(i) + ".png")).string()));
    }
    Options o;
    o.assetsDir = assets.string();
    {
        TestDriver d(nullptr, o);
        auto win = Window::open(d.rt());
        if (!win) {
            fs::remove_all(assets);
            GTEST_SKIP() << "no display for a window here";
        }
        win->frame(Clock::frameMs);  // an empty frame on screen
        auto screen = std::make_shared<Group>();
        for (int i = 0; i < pictures; ++i)
            display::newImage(screen, "images/n" + std::to_string(i) + ".png", 300, 300, 200 + 250.0f * (i % 8),
                              200 + 400.0f * (i / 8));
        display::add(stage(), screen);
        int ticks = 0;
        timer::performWithDelay(0, [&] { ++ticks; }, 0);
        int frames = 0;
        do {
            win->frame(Clock::frameMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (++frames < 600 && render::windowStats(d.rt()).objects == 0);
        int held = frames - 1;
        EXPECT_GE(held, 1) << "the first frame came before the pictures were decoded";
        EXPECT_GE(ticks, held) << "the game went on while the window held its frame";
        EXPECT_EQ(render::windowStats(d.rt()).objects, pictures);
        EXPECT_EQ(render::decodeStats().onEventLoop, 0u);
        EXPECT_EQ(render::decodeStats().outstanding, 0u);
    }
    fs::remove_all(assets);
}
