// Films: the full-screen film and the video view, on the virtual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/display_internal.hpp"
#include "engine/film.hpp"
#include "engine/film/media.hpp"
#include "engine/film/player.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "harness/test_driver.hpp"

using namespace engine;
using namespace harness;

namespace {

const std::string fixtureDir = std::string(DINO_TEST_DIR) + "/fixtures";

Options fixtures(bool draw = false) {
    Options o;
    o.assetsDir = fixtureDir;
    o.drawHeadless = draw;
    return o;
}

double filmMs() {
    std::string why;
    double ms = film::filmDurationMs(fixtureDir + "/film_3s.mp4", why);
    EXPECT_GT(ms, 2900) << why;
    return ms;
}

struct Film : ::testing::Test {
    Film() { setLogQuiet(true); clearLoggedLines(); }
    ~Film() override { setLogQuiet(false); }
};

}  // namespace

TEST_F(Film, EndsOnceAfterItsOwnLength) {
    TestDriver d{{}, fixtures()};
    double ms = filmMs();
    int ends = 0;
    film::play("film_3s.mp4", [&] { ++ends; });
    EXPECT_TRUE(film::isPlaying());
    d.advance(ms - 20);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(film::isPlaying());
    d.advance(20 + 17);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(film::isPlaying());
    d.advance(3000);
    EXPECT_EQ(ends, 1);
    for (auto& ch : stage()->children()) EXPECT_NE(ch->name, "film");
    EXPECT_TRUE(loggedLines().empty());
}

TEST_F(Film, MissingFilmShowsItsTitleCardThenEnds) {
    TestDriver d{{}, fixtures()};
    int ends = 0;
    film::play("video/fp_1.mp4", [&] { ++ends; });
    EXPECT_EQ(loggedLines().size(), 1u);
    d.frames(1);
    EXPECT_TRUE(d.textShown("fp_1.mp4"));
    d.advance(film::titleCardMs() - 40);
    EXPECT_TRUE(d.textShown("fp_1.mp4"));
    EXPECT_EQ(ends, 0);
    d.advance(40);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(d.textShown("fp_1.mp4"));

    film::setTitleCardMs(500);
    film::play("video/broken.mp4", [&] { ++ends; });
    d.advance(500);
    EXPECT_EQ(ends, 2);
}

TEST_F(Film, StaysInFrontThroughSceneChangesAndEatsTouches) {
    TestDriver d{{}, fixtures()};
    auto& sc = d.rt().scenes;
    int taps = 0;
    sc.add("one", {{}, [&] {
                       auto g = std::make_shared<Group>();
                       auto zone = display::newHitZone(g, 0, 0, 2048, 1536);
                       zone->onTap([&](TapEvent&) { ++taps; return true; });
                       return g;
                   }});
    sc.add("two", {{}, [&] { return std::make_shared<Group>(); }});
    sc.gotoScene("one");
    d.tap(1000, 700);
    EXPECT_EQ(taps, 1);

    bool ended = false;
    film::play("film_3s.mp4", [&] { ended = true; });
    d.tap(1000, 700);
    EXPECT_EQ(taps, 1);
    display::newRect(stage(), 0, 0, 100, 100);  // an overlay put up later goes behind the film
    d.frames(1);
    EXPECT_EQ(stage()->children().back()->name, "film");
    sc.gotoScene("two");
    d.frames(1);
    EXPECT_TRUE(film::isPlaying());
    film::stop();
    d.advance(4000);
    EXPECT_FALSE(ended);  // a stopped film reports no end
}

TEST_F(Film, VideoViewPlaysPausesAndSeeksBackToItsStart) {
    TestDriver d{{}, fixtures()};
    auto g = display::newGroup(stage());
    auto v = film::newVideoView(g, 1436, 532, 986, 780);
    v->load("film_3s.mp4");
    v->play();
    d.advance(1000);
    EXPECT_NEAR(v->positionMs(), 1000, 17);
    v->pause();
    d.advance(500);
    EXPECT_NEAR(v->positionMs(), 1000, 17);
    EXPECT_FALSE(v->isPlaying());
    v->seekToStart();
    EXPECT_EQ(v->positionMs(), 0);
    v->play();
    d.advance(500);
    EXPECT_NEAR(v->positionMs(), 500, 17);
    d.advance(filmMs());
    EXPECT_FALSE(v->isPlaying());  // a clip plays once
    v->seekToStart();
    v->play();
    EXPECT_TRUE(v->isPlaying());
    g->removeSelf();
    EXPECT_FALSE(v->isPlaying());
    d.advance(100);
}

TEST_F(Film, HeadlessRunsThatDrawDecodePicturesByTheirTimestamps) {
    TestDriver d{{}, fixtures(true)};
    auto v = film::newVideoView(stage(), 500, 500, 320, 240);
    v->load("film_3s.mp4");
    v->play();
    d.frames(1);
    ASSERT_TRUE(v->dynamicTexture);
    EXPECT_EQ(v->dynamicTexture->width, 160);
    EXPECT_EQ(v->dynamicTexture->height, 120);
    EXPECT_EQ(v->dynamicTexture->rgba.size(), 160u * 120 * 4);
    uint64_t first = v->dynamicTexture->version;
    d.advance(1000);  // 15 pictures a second
    EXPECT_NEAR(static_cast<double>(v->dynamicTexture->version - first), 15, 1);
    v->seekToStart();
    uint64_t before = v->dynamicTexture->version;
    d.frames(1);
    EXPECT_EQ(v->dynamicTexture->version, before + 1);  // the first picture again
}

TEST_F(Film, HeadlessRunsWithoutDrawingDecodeNothing) {
    TestDriver d{{}, fixtures()};
    auto v = film::newVideoView(stage(), 500, 500, 320, 240);
    v->load("film_3s.mp4");
    v->play();
    d.advance(1000);
    ASSERT_TRUE(v->dynamicTexture);
    EXPECT_EQ(v->dynamicTexture->version, 0u);
}

TEST_F(Film, DecodingThreadFeedsPicturesAndSound) {
    audio::Mixer mixer;
    film::FilmPlayer p;
    std::string why;
    ASSERT_TRUE(p.open(fixtureDir + "/film_3s.mp4", film::FilmPlayer::Mode::Thread, &mixer, true, why)) << why;
    DynamicTexture tex;
    p.play();
    std::vector<float> out(735 * 2);
    float loudest = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Faster than real time: each step moves the film on by 100 ms.
    while (!p.ended() && std::chrono::steady_clock::now() < until) {
        p.update(100, tex);
        for (int i = 0; i < 6; ++i) {
            mixer.mix(out.data(), 735);
            for (float s : out) loudest = std::max(loudest, std::abs(s));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(p.ended());
    EXPECT_GT(tex.version, 5u);
    EXPECT_EQ(tex.width, 160);
    EXPECT_GT(loudest, 0.05f);
}

TEST_F(Film, BrokenClipInAViewIsAMissingPicture) {
    TestDriver d{{}, fixtures()};
    auto v = film::newVideoView(stage(), 500, 500, 320, 240);
    v->load("video/cours_1.mp4");
    EXPECT_EQ(loggedLines().size(), 1u);
    v->play();
    d.advance(100);
    EXPECT_FALSE(v->isPlaying());
    EXPECT_EQ(v->path, "video/cours_1.mp4");
    EXPECT_FALSE(v->dynamicTexture);
}
