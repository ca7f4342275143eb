// The window driver on a real display (ctest runs it under Xvfb); skipped
// where no display can be had.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "engine/log.hpp"
#include "engine/render/render_internal.hpp"
#include "engine/timer.hpp"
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

// ---- the window driver's reading of the platform's events, without a window ----

namespace {

struct Seen {
    Phase phase;
    float x, y;
    int id;
};

struct Events : ::testing::Test {
    TestDriver d;
    WindowEvents events{d.rt()};
    std::vector<Seen> seen;
    Events() {
        input::setMultitouch(true);
        auto everywhere = display::newRect(stage(), -5000, -5000, 20000, 20000);
        everywhere->onTouch([this](TouchEvent& e) {
            seen.push_back({e.phase, e.x, e.y, e.id});
            return true;
        });
    }
    WindowEvents::Outcome send(const SDL_Event& e, WindowEvents::Sizes sz = {1024, 768, 1024, 768, false}) {
        return events.handle(e, sz);
    }
    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return e;
    }
    static SDL_Event finger(Uint32 type, long long id, float fx, float fy) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = fx;
        e.tfinger.y = fy;
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    static SDL_Event app(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    }
};

}  // namespace

// Points land in content units through the output's mapping: the mouse in window
// points (scaled to a high-density output's pixels), fingers as fractions of it;
// a wide output cuts the content's top and bottom.
TEST_F(Events, PointsGoThroughTheContentMapping) {
    struct Case {
        const char* what;
        WindowEvents::Sizes sizes;
        bool isFinger;
        float x, y;  // window points, or fractions for a finger
        float contentX, contentY;
    };
    const Case cases[] = {
        {"mouse, window of the output's size", {1024, 768, 1024, 768}, false, 512, 384, 1024, 768},
        {"mouse at the corner", {1024, 768, 1024, 768}, false, 0, 0, 0, 0},
        {"mouse on a high-density output", {1024, 768, 2048, 1536}, false, 256, 192, 512, 384},
        {"mouse on a wide output", {1280, 720, 1280, 720}, false, 0, 0, 0, 192},
        {"finger on a high-density output", {1024, 768, 2048, 1536}, true, 0.5f, 0.5f, 1024, 768},
        {"finger on a wide output", {1280, 720, 1280, 720}, true, 0.25f, 0, 512, 192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        if (c.isFinger) {
            send(finger(SDL_FINGERDOWN, 7, c.x, c.y), c.sizes);
            send(finger(SDL_FINGERUP, 7, c.x, c.y), c.sizes);
        } else {
            send(mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.x), static_cast<int>(c.y)), c.sizes);
            send(mouse(SDL_MOUSEBUTTONUP, static_cast<int>(c.x), static_cast<int>(c.y)), c.sizes);
        }
        d.frames(1);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].phase, Phase::Began);
        EXPECT_EQ(seen[1].phase, Phase::Ended);
        EXPECT_NEAR(seen[0].x, c.contentX, 0.01);
        EXPECT_NEAR(seen[0].y, c.contentY, 0.01);
    }
}

// The mouse is touch 1; each finger put down takes the next id from 2 on, kept
// until it is lifted and never given again. What is not a left-button touch, or
// a finger the driver does not know, makes nothing.
TEST_F(Events, TouchIdsAndWhatIsNoTouch) {
    send(mouse(SDL_MOUSEMOTION, 10, 10));                         // no button down
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));    // not the left button
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // a finger's copy
    send(finger(SDL_FINGERUP, 99, 0.5f, 0.5f));                   // never put down
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    send(finger(SDL_FINGERDOWN, 501, 0.1f, 0.1f));
    send(finger(SDL_FINGERDOWN, 502, 0.2f, 0.2f));
    send(finger(SDL_FINGERDOWN, 502, 0.2f, 0.2f));  // the same finger again
    send(finger(SDL_FINGERMOTION, 501, 0.15f, 0.1f));
    send(finger(SDL_FINGERUP, 501, 0.15f, 0.1f));
    send(finger(SDL_FINGERDOWN, 501, 0.3f, 0.3f));  // the same finger, down again: a new touch
    send(mouse(SDL_MOUSEBUTTONUP, 100, 100));
    d.frames(1);
    std::vector<std::pair<Phase, int>> got;
    for (auto& s : seen) got.push_back({s.phase, s.id});
    EXPECT_EQ(got, (std::vector<std::pair<Phase, int>>{{Phase::Began, 1},
                                                        {Phase::Began, 2},
                                                        {Phase::Began, 3},
                                                        {Phase::Moved, 2},
                                                        {Phase::Ended, 2},
                                                        {Phase::Began, 4},
                                                        {Phase::Ended, 1}}));
}

// Going to the background cancels every touch down where it last was and
// suspends the launch; what those fingers do afterwards makes nothing, and
// coming back resumes the launch (not while the window stays minimised).
TEST_F(Events, TheBackgroundCancelsTheTouchesDown) {
    struct Case {
        const char* what;
        SDL_Event away, back;
        bool windowed;  // a window's return counts only once it is no longer minimised
    };
    const Case cases[] = {
        {"the app goes to the background", app(SDL_APP_WILLENTERBACKGROUND), app(SDL_APP_DIDENTERFOREGROUND), false},
        {"the window is minimised", window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED), true},
        {"the window is hidden", window(SDL_WINDOWEVENT_HIDDEN), window(SDL_WINDOWEVENT_SHOWN), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        send(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
        send(finger(SDL_FINGERDOWN, 600, 0.5f, 0.5f));
        send(finger(SDL_FINGERMOTION, 600, 0.75f, 0.5f));
        d.frames(1);
        send(c.away);
        EXPECT_TRUE(d.rt().suspended());
        send(finger(SDL_FINGERUP, 600, 0.75f, 0.5f));
        send(mouse(SDL_MOUSEBUTTONUP, 100, 100));
        if (c.windowed) {
            send(c.back, {1024, 768, 1024, 768, true});  // still minimised: stays suspended
            EXPECT_TRUE(d.rt().suspended());
        }
        send(c.back);
        EXPECT_FALSE(d.rt().suspended());
        d.frames(1);
        ASSERT_EQ(seen.size(), 5u);  // two began, one moved, and two cancelled: nothing ended
        std::map<int, Seen> cancelled;
        for (auto& s : seen)
            if (s.phase == Phase::Cancelled) cancelled[s.id] = s;
        ASSERT_EQ(cancelled.size(), 2u);
        EXPECT_EQ(cancelled.begin()->first, 1);  // the mouse
        const Seen& fingerEnd = cancelled.rbegin()->second;
        EXPECT_NEAR(fingerEnd.x, 1536, 0.01);  // where the finger last was
        EXPECT_NEAR(fingerEnd.y, 768, 0.01);
    }
}

TEST_F(Events, ClosingAndResizingAreTheWindowsToHandle) {
    EXPECT_EQ(send(app(SDL_QUIT)), WindowEvents::Outcome::Closed);
    EXPECT_EQ(send(window(SDL_WINDOWEVENT_CLOSE)), WindowEvents::Outcome::Closed);
    EXPECT_EQ(send(window(SDL_WINDOWEVENT_SIZE_CHANGED)), WindowEvents::Outcome::Resized);
    EXPECT_EQ(send(mouse(SDL_MOUSEBUTTONDOWN, 1, 1)), WindowEvents::Outcome::None);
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
    {
        // One slow picture, for a hold that has made some textures already.
        render::PixelImage p{1536, 1536, std::vector<uint8_t>(1536 * 1536 * 4)};
        for (auto& c : p.rgba) c = static_cast<uint8_t>(rng());
        ASSERT_TRUE(render::writePng(p, (assets / "images" / "slow.png").string()));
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
        auto later = std::make_shared<Group>();  // put in last, see below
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

        // The window closes while it holds for pictures whose textures it has
        // partly made: they go with it, before its renderer.
        screen->removeSelf();
        display::newImage(later, "images/slow.png", 400, 400, 1024, 768);
        for (int i = 0; i < pictures; ++i)
            display::newImage(later, "images/n" + std::to_string(i) + ".png", 100, 100, 100 + 70.0f * i, 1300);
        display::add(stage(), later);
        for (int i = 0; i < 4; ++i) {
            win->frame(Clock::frameMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
        }
        EXPECT_EQ(render::windowStats(d.rt()).objects, pictures) << "still the first screen's frame";
        SDL_ClearError();
    }
    // A texture freed after its renderer would have said so.
    EXPECT_STREQ(SDL_GetError(), "");
    fs::remove_all(assets);
}
