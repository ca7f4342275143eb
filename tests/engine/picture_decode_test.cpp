// Pictures decoded ahead on worker threads: the pool on its own, then a
// drawing launch whose screen puts its pictures in, draws them, hides them or
// goes before their decoding ends.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/display.hpp"
#include "engine/log.hpp"
#include "engine/render/decode.hpp"
#include "engine/render/render.hpp"
#include "harness/test_driver.hpp"

namespace fs = std::filesystem;
using namespace engine;
using namespace harness;
using render::PixelImage;

namespace {

PixelImage solid(int w, int h, std::array<uint8_t, 4> c) {
    PixelImage p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = c[i % 4];
    return p;
}

// A folder of pictures made for the test, removed after it.
struct Pictures {
    fs::path dir;
    Pictures() {
        dir = fs::temp_directory_path() / ("dino-decode-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "images");
    }
    ~Pictures() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string add(const std::string& name, const PixelImage& p) {
        std::string rel = "images/" + name;
        render::writePng(p, (dir / rel).string());
        return rel;
    }
    std::string file(const std::string& rel) const { return (dir / rel).string(); }
};

}  // namespace

// ---- the pool ----

TEST(DecodePool, HandsOverEachRequestedPictureOnce) {
    Pictures pics;
    std::string red = pics.file(pics.add("red.png", solid(8, 4, {255, 0, 0, 255})));
    std::string blue = pics.file(pics.add("blue.png", solid(3, 5, {0, 0, 255, 255})));
    render::DecodePool pool(2);
    pool.request(red);
    pool.request(red);  // asked twice, decoded once
    pool.request(blue);
    EXPECT_EQ(pool.outstanding(), 2u);
    struct Case {
        const std::string& file;
        int w, h;
    };
    for (const Case& c : {Case{red, 8, 4}, Case{blue, 3, 5}}) {
        SCOPED_TRACE(c.file);
        auto d = pool.take(c.file);
        ASSERT_TRUE(d);
        ASSERT_TRUE(d->surface());
        EXPECT_EQ(d->width(), c.w);
        EXPECT_EQ(d->height(), c.h);
        EXPECT_FALSE(pool.take(c.file)) << "handed over once";
    }
    EXPECT_EQ(pool.outstanding(), 0u);
    EXPECT_LE(pool.decodedByWorkers(), 2u);
}

// A missing file and a broken one come back without pixels, saying what is wrong.
TEST(DecodePool, MissingAndBrokenFilesComeBackWithoutPixels) {
    Pictures pics;
    std::string broken = pics.file("images/broken.png");
    std::ofstream(broken) << "not a picture";
    std::string missing = pics.file("images/nothing.png");
    render::DecodePool pool(2);
    for (auto [file, why] : {std::pair{broken, "is not a PNG or JPEG picture"}, std::pair{missing, "is missing"}}) {
        SCOPED_TRACE(file);
        pool.request(file);
        auto d = pool.take(file);
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->surface());
        EXPECT_EQ(d->why(), why);
    }
}

// A picture asked for and then given up is never handed over; one no worker
// started is decoded by whoever takes it.
TEST(DecodePool, CancelledPicturesAreDroppedAndUnstartedOnesDecodedByTheTaker) {
    Pictures pics;
    std::string a = pics.file(pics.add("a.png", solid(4, 4, {1, 2, 3, 255})));
    render::DecodePool none(0);  // no workers: nothing starts by itself
    none.request(a);
    none.cancel(a);
    EXPECT_FALSE(none.take(a));
    EXPECT_EQ(none.outstanding(), 0u);
    none.request(a);
    bool here = false;
    auto d = none.take(a, &here);
    ASSERT_TRUE(d && d->surface());
    EXPECT_TRUE(here);
    EXPECT_EQ(none.decodedByWorkers(), 0u);
}

// The pool goes with work still queued and under way: it waits for nothing
// but the pictures being decoded, and frees every one.
TEST(DecodePool, GoesWithWorkStillQueued) {
    Pictures pics;
    std::vector<std::string> files;
    for (int i = 0; i < 24; ++i) files.push_back(pics.file(pics.add("p" + std::to_string(i) + ".png", solid(256, 256, {9, 9, 9, 255}))));
    {
        render::DecodePool pool(2);
        for (auto& f : files) pool.request(f);
    }
    SUCCEED();
}

// ---- a drawing launch ----

namespace {

struct DrawingLaunch : ::testing::Test {
    Pictures pics;
    std::unique_ptr<TestDriver> d;
    void SetUp() override {
        setLogQuiet(true);
        Options o;
        o.assetsDir = pics.dir.string();
        o.drawHeadless = true;  // every frame is drawn, as in a window
        d = std::make_unique<TestDriver>(nullptr, o);
    }
    // A screen of `n` pictures of their own (w x h pixels), built in a group
    // and then put on the stage.
    GroupPtr screenOf(int n, int w = 128, int h = 96) {
        std::vector<std::string> files;
        for (int i = 0; i < n; ++i) files.push_back(pics.add("s" + std::to_string(i) + ".png", solid(w, h, {0, 200, 0, 255})));
        auto root = std::make_shared<Group>();
        for (int i = 0; i < n; ++i) display::newImage(root, files[i], 200, 150, 110 + 210.0f * (i % 9), 100 + 160.0f * (i / 9));
        display::add(stage(), root);
        return root;
    }
};

bool greenAt(const PixelImage& img, int x, int y) {
    const uint8_t* p = img.at(x, y);
    return p[0] < 30 && p[1] > 170 && p[2] < 30;
}

}  // namespace

// The pictures of a screen decode on the workers while it is built: once they
// are done, the first frame draws every one of them and decodes nothing itself.
TEST_F(DrawingLaunch, AScreenWhosePicturesAreReadyDrawsThemOnItsFirstFrame) {
    screenOf(6);
    EXPECT_EQ(render::decodeStats().outstanding, 6u) << "asked for as they were put in";
    render::waitForDecodes();
    d->frames(1);
    auto s = render::decodeStats();
    EXPECT_EQ(s.onEventLoop, 0u);
    EXPECT_EQ(s.byWorkers, 6u);
    EXPECT_EQ(s.outstanding, 0u);
    EXPECT_EQ(render::offscreenTextures(), 6);
    PixelImage img = render::snapshot(2048, 1536);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(greenAt(img, 110 + 210 * i, 100)) << i;
}

// The first frame comes before the workers are done: it waits for them (or
// decodes what they have not started) and still draws every picture.
TEST_F(DrawingLaunch, AFirstFrameBeforeTheDecodesEndStillDrawsEveryPicture) {
    screenOf(18);
    d->frames(1);
    EXPECT_EQ(render::decodeStats().outstanding, 0u);
    EXPECT_EQ(render::offscreenTextures(), 18);
    PixelImage img = render::snapshot(2048, 1536);
    for (int i = 0; i < 18; ++i) EXPECT_TRUE(greenAt(img, 110 + 210 * (i % 9), 100 + 160 * (i / 9))) << i;
}

// A screen left before its pictures are decoded leaves nothing behind: no
// job waits, none is handed over, no texture is made.
TEST_F(DrawingLaunch, AScreenLeftBeforeItsDecodesEndLeavesNothingBehind) {
    auto root = screenOf(40, 512, 384);
    root->removeSelf();
    EXPECT_EQ(render::decodeStats().outstanding, 0u);
    render::waitForDecodes();
    while (render::decodeStats().running) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto s = render::decodeStats();
    EXPECT_LT(s.byWorkers, 40u) << "the jobs not started were dropped";
    d->frames(2);
    EXPECT_EQ(render::decodeStats().outstanding, 0u);
    EXPECT_EQ(render::decodeStats().onEventLoop, 0u);
    EXPECT_EQ(render::offscreenTextures(), 0);
}

// A picture put in hidden is not decoded ahead; once hidden for a while a
// drawn picture lets go of its texture; shown again, it is drawn again.
TEST_F(DrawingLaunch, HiddenPicturesHoldNoPixels) {
    std::string rel = pics.add("page.png", solid(64, 48, {0, 200, 0, 255}));
    auto page = std::make_shared<Image>(rel, 2048, 1536);
    page->x = 1024;
    page->y = 768;
    page->isVisible = false;
    display::add(stage(), page);
    EXPECT_EQ(render::decodeStats().outstanding, 0u);
    d->frames(1);
    EXPECT_EQ(render::offscreenTextures(), 0);

    page->isVisible = true;
    d->frames(1);
    EXPECT_EQ(render::offscreenTextures(), 1);
    page->isVisible = false;
    d->advance(1500);
    EXPECT_EQ(render::offscreenTextures(), 0) << "let go while hidden";
    page->isVisible = true;
    d->frames(1);
    EXPECT_EQ(render::offscreenTextures(), 1);
    EXPECT_TRUE(greenAt(render::snapshot(2048, 1536), 1024, 768));
}

// Decoding ahead changes nothing in what is drawn: the same screen drawn by a
// launch that decodes each picture as it draws it gives the same pixels.
TEST_F(DrawingLaunch, DrawsTheSamePixelsAsALaunchThatDecodesAsItDraws) {
    auto build = [&] {
        for (int i = 0; i < 5; ++i) {
            std::string rel = pics.add("m" + std::to_string(i) + ".png",
                                       solid(32, 32, {uint8_t(40 * i), uint8_t(200 - 30 * i), 90, uint8_t(120 + 20 * i)}));
            auto im = display::newImage(stage(), rel, 600, 500, 300 + 350.0f * i, 700);
            im->rotation = 15.0f * i;
        }
    };
    build();
    d->frames(1);
    PixelImage ahead = render::snapshot(512, 384);

    Options o;
    o.assetsDir = pics.dir.string();
    d.reset();
    d = std::make_unique<TestDriver>(nullptr, o);  // draws only when asked: nothing decoded ahead
    build();
    PixelImage asDrawn = render::snapshot(512, 384);
    EXPECT_EQ(render::decodeStats().byWorkers, 0u);
    EXPECT_EQ(ahead.rgba, asDrawn.rgba);
}
