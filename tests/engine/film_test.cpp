// Films: the full-screen film and the video view, on the virtual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/display_internal.hpp"
#include "engine/film.hpp"
#include "engine/film/media.hpp"
#include "engine/film/player.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "harness/test_driver.hpp"
#include "made_media.hpp"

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

    // Plays a film on its decoding thread into a mixer pulled faster than real
    // time: each step moves the film on by 100 ms and mixes 100 ms of sound,
    // handed to `heard`. Whether the film ended (within `capSeconds` of real time).
    static bool playOnItsThread(const std::string& path, DynamicTexture& tex,
                                const std::function<void(const std::vector<float>&)>& heard, int capSeconds = 20) {
        audio::Mixer mixer;
        film::FilmPlayer p;
        std::string why;
        EXPECT_TRUE(p.open(path, film::FilmPlayer::Mode::Thread, &mixer, true, why)) << why;
        p.play();
        std::vector<float> out(735 * 2);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(capSeconds);
        while (!p.ended() && std::chrono::steady_clock::now() < until) {
            p.update(100, tex);
            for (int i = 0; i < 6; ++i) {
                mixer.mix(out.data(), 735);
                heard(out);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return p.ended();
    }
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
    DynamicTexture tex;
    float loudest = 0;
    EXPECT_TRUE(playOnItsThread(fixtureDir + "/film_3s.mp4", tex, [&](const std::vector<float>& out) {
        for (float s : out) loudest = std::max(loudest, std::abs(s));
    }));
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

// ---- films as their makers hand them over: made with FFmpeg while the test runs ----

namespace {

struct FilmFiles : Film {
    made::Media media;

    // A clip of FFmpeg's test pattern: `seconds` at 15 pictures a second.
    std::string pattern(const std::string& name, const std::string& size, double seconds, const std::string& extra = "") {
        return media.make(name, "-f lavfi -i testsrc=size=" + size + ":rate=15:duration=" + std::to_string(seconds) +
                                    " " + extra + " -c:v libx264 -preset veryfast");
    }

    // Plays a film on the event loop's own decoding, frame by frame; the ms it took to end.
    double playThrough(const std::string& path, std::vector<std::pair<int, int>>* sizes = nullptr,
                       double capMs = 30000) {
        film::FilmPlayer p;
        std::string why;
        EXPECT_TRUE(p.open(path, film::FilmPlayer::Mode::EventLoop, nullptr, true, why)) << why;
        DynamicTexture tex;
        p.play();
        double ms = 0;
        uint64_t seen = 0;
        while (!p.ended() && ms < capMs) {
            p.update(1000.0 / 60, tex);
            ms += 1000.0 / 60;
            if (sizes && tex.version != seen) {
                seen = tex.version;
                EXPECT_EQ(tex.rgba.size(), static_cast<size_t>(tex.width) * tex.height * 4);
                if (sizes->empty() || sizes->back() != std::make_pair(tex.width, tex.height))
                    sizes->emplace_back(tex.width, tex.height);
            }
        }
        return ms;
    }

    // Every picture and every sound sample of a film, read in one go (the sound
    // into a ring big enough to hold it all).
    struct Read {
        int pictures = 0;
        std::vector<std::pair<int, int>> sizes;
        std::vector<int16_t> sound;  // stereo at the mixer's rate
        double endMs = 0;
    };
    Read readAll(const std::string& path) {
        Read out;
        film::MediaReader r;
        std::string why;
        EXPECT_TRUE(r.open(path, true, true, why)) << why;
        audio::AudioRing ring(audio::sampleRate * 30);
        film::VideoFrame f;
        std::vector<int16_t> block(8192 * 2);
        auto take = [&] {
            while (int n = ring.pop(block.data(), 8192)) out.sound.insert(out.sound.end(), block.begin(), block.begin() + n * 2);
        };
        while (r.nextFrame(f, &ring, nullptr)) {
            ++out.pictures;
            if (out.sizes.empty() || out.sizes.back() != std::make_pair(f.width, f.height))
                out.sizes.emplace_back(f.width, f.height);
            take();
        }
        take();
        out.endMs = r.endMs();
        return out;
    }

    static double soundMs(const std::vector<int16_t>& pcm) { return pcm.size() / 2 * 1000.0 / audio::sampleRate; }
    // The stretch of sound from `fromMs` to `toMs`.
    static const int16_t* at(const std::vector<int16_t>& pcm, double ms) {
        return pcm.data() + static_cast<size_t>(ms * audio::sampleRate / 1000) * 2;
    }
    static size_t framesIn(double ms) { return static_cast<size_t>(ms * audio::sampleRate / 1000); }
};

}  // namespace

// Widths the converter does not end on its block of pixels wrote past the end of
// the picture (the sanitizer cannot see it: the write is FFmpeg's own).
TEST_F(FilmFiles, PicturesOfAnySizeConvertInsideTheirRows) {
    struct Case {
        int w, h;
        const char* pixels;
    };
    const Case cases[] = {{1000, 750, "yuv420p"}, {268, 156, "yuv420p"}, {300, 200, "yuv420p"},
                          {1022, 576, "yuv420p"}, {301, 201, "yuv444p"}};
    for (const Case& c : cases) {
        std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        SCOPED_TRACE(size);
        std::string clip = pattern(size + ".mp4", size, 0.4, std::string("-pix_fmt ") + c.pixels);
        // FFmpeg's own conversion of the first picture, for its bytes.
        std::string ref = media.read(media.make(size + ".rgba", "-i " + clip +
                                                                    " -frames:v 1 -sws_flags bilinear -pix_fmt rgba -f rawvideo"));
        ASSERT_EQ(ref.size(), static_cast<size_t>(c.w) * c.h * 4);
        film::MediaReader r;
        std::string why;
        ASSERT_TRUE(r.open(clip, true, false, why)) << why;
        film::VideoFrame f;
        int n = 0;
        while (r.nextFrame(f, nullptr, nullptr)) {
            EXPECT_TRUE(r.pictureGuardsIntact()) << "picture " << n;
            ASSERT_EQ(f.width, c.w);
            ASSERT_EQ(f.height, c.h);
            ASSERT_EQ(f.rgba.size(), ref.size());
            if (n == 0) {
                int worst = 0;
                for (size_t i = 0; i < ref.size(); ++i)
                    worst = std::max(worst, std::abs(int(f.rgba[i]) - int(static_cast<uint8_t>(ref[i]))));
                EXPECT_LE(worst, 2);
                // The last pixel of the last row is the pattern's, not left over.
                size_t last = ref.size() - 4;
                EXPECT_EQ(f.rgba[last + 3], 255);
                EXPECT_NEAR(f.rgba[last], static_cast<uint8_t>(ref[last]), 2);
            }
            ++n;
        }
        EXPECT_EQ(n, 6);
    }
}

// Two clips joined: 640 x 360 with stereo sound at 44.1 kHz (440 Hz left, 660 Hz
// right), then 320 x 180 with mono sound at 22.05 kHz (880 Hz).
TEST_F(FilmFiles, PicturesAndSoundThatChangeFormatPartWay) {
    pattern("big.ts", "640x360", 1,
            "-f lavfi -i 'aevalsrc=0.5*sin(440*2*PI*t)|0.5*sin(660*2*PI*t):s=44100:d=1' -c:a aac -b:a 96k -f mpegts");
    pattern("small.ts", "320x180", 1,
            "-f lavfi -i 'aevalsrc=0.5*sin(880*2*PI*t):s=22050:d=1' -c:a aac -b:a 64k -output_ts_offset 1 -f mpegts");
    std::string joined = media.join("joined.ts", {"big.ts", "small.ts"});

    Read all = readAll(joined);
    EXPECT_EQ(all.pictures, 30);
    EXPECT_EQ(all.sizes, (std::vector<std::pair<int, int>>{{640, 360}, {320, 180}}));
    EXPECT_NEAR(soundMs(all.sound), 2000, 120);
    ASSERT_GT(soundMs(all.sound), 1900);
    EXPECT_NEAR(made::toneHz(at(all.sound, 200), framesIn(600), 0), 440, 10);
    EXPECT_NEAR(made::toneHz(at(all.sound, 200), framesIn(600), 1), 660, 10);
    // The second clip at its own pitch (not an octave up) on both sides.
    EXPECT_NEAR(made::toneHz(at(all.sound, 1250), framesIn(600), 0), 880, 15);
    EXPECT_NEAR(made::toneHz(at(all.sound, 1250), framesIn(600), 1), 880, 15);
    EXPECT_GT(made::peak(at(all.sound, 1250), framesIn(600), 1), 8000);

    std::vector<std::pair<int, int>> shown;
    EXPECT_NEAR(playThrough(joined, &shown), 2000, 50);
    EXPECT_EQ(shown, all.sizes);
}

// One second of pictures, four of sound: the film lasts four seconds, whichever
// way it is played, and its whole sound is heard.
TEST_F(FilmFiles, FilmEndsWhenItsSoundEndsAfterItsPictures) {
    std::string clip = pattern("long_sound.mp4", "160x120", 1,
                               "-f lavfi -i 'aevalsrc=0.5*sin(500*2*PI*t):s=44100:d=4' -c:a aac -b:a 64k");
    std::string why;
    EXPECT_NEAR(film::filmDurationMs(clip, why), 4000, 40);

    Read all = readAll(clip);
    EXPECT_EQ(all.pictures, 15);
    EXPECT_NEAR(soundMs(all.sound), 4000, 60);
    EXPECT_NEAR(made::toneHz(at(all.sound, 3300), framesIn(500), 0), 500, 10);
    EXPECT_NEAR(playThrough(clip), 4000, 50);

    {  // headless, without decoding: the length alone
        Options o;
        o.assetsDir = media.dir();
        TestDriver d{{}, o};
        int ends = 0;
        film::play("long_sound.mp4", [&] { ++ends; });
        d.advance(3900);
        EXPECT_EQ(ends, 0);
        d.advance(200);
        EXPECT_EQ(ends, 1);
    }

    // With a decoding thread and a mixer: every sample is heard before the end.
    DynamicTexture tex;
    size_t heard = 0;
    EXPECT_TRUE(playOnItsThread(clip, tex, [&](const std::vector<float>& out) {
        for (size_t k = 0; k < out.size(); k += 2) heard += std::abs(out[k]) > 1e-3f;
    }, 30));
    EXPECT_GT(heard * 1000.0 / audio::sampleRate, 3900);
}

// A copy cut short: its header claims twenty seconds, it holds a few.
TEST_F(FilmFiles, CutShortFilmEndsWhereItsPacketsEnd) {
    std::string whole = pattern("whole.mp4", "160x120", 20,
                                "-f lavfi -i sine=frequency=330:duration=20 -c:a aac -b:a 32k -movflags +faststart");
    std::string cut = media.cut("cut.mp4", whole, media.read(whole).size() / 3);
    film::MediaReader claim;
    std::string why;
    ASSERT_TRUE(claim.open(cut, false, false, why)) << why;
    EXPECT_NEAR(claim.durationMs(), 20000, 100);
    double ms = film::filmDurationMs(cut, why);
    EXPECT_GT(ms, 500);
    EXPECT_LT(ms, 10000);

    Options o;
    o.assetsDir = media.dir();
    TestDriver d{{}, o};
    int ends = 0;
    film::play("cut.mp4", [&] { ++ends; });
    d.advance(ms + 20);
    EXPECT_EQ(ends, 1);
    EXPECT_LT(playThrough(cut), ms + 200);
}

// A raw stream has no timestamps: its pictures follow each other at its rate.
TEST_F(FilmFiles, RawStreamPlaysAtItsFrameRate) {
    std::string raw = pattern("raw.h264", "160x120", 2, "-f h264");
    std::string why;
    EXPECT_NEAR(film::filmDurationMs(raw, why), 2000, 1);
    film::FilmPlayer p;
    ASSERT_TRUE(p.open(raw, film::FilmPlayer::Mode::EventLoop, nullptr, true, why)) << why;
    DynamicTexture tex;
    p.play();
    for (int i = 0; i < 60; ++i) p.update(1000.0 / 60, tex);
    EXPECT_NEAR(static_cast<double>(tex.version), 15, 1);
    EXPECT_FALSE(p.ended());
    EXPECT_NEAR(playThrough(raw), 2000, 20);
}
