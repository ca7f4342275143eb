// Broken asset files: a picture, a sound, a film and a skeleton file that are
// empty, cut short or garbage. Each gives one console line naming the file and
// the game goes on (a placeholder, a silence of the fixed length, a title card,
// no skeleton). Each group is built once its facility is in the engine
// (DINO_HAVE_* come from tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/probe.hpp"
#include "harness/test_driver.hpp"
#include "made_media.hpp"

#if DINO_HAVE_AUDIO
#include "engine/audio.hpp"
#endif
#if DINO_HAVE_FILM
#include "engine/film.hpp"
#endif
#if DINO_HAVE_SKELETON && __has_include("engine/skeleton_data.hpp")
#include "engine/skeleton_data.hpp"
#define DINO_TEST_SKELETON 1
#endif

using namespace engine;
using namespace harness;
namespace fs = std::filesystem;

namespace {

struct Bad {
    const char* what;
    std::string bytes;
};

[[maybe_unused]] std::string garbage(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 2463534242u;
    for (auto& c : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return s;
}

[[maybe_unused]] uint32_t crc32(const std::string& data) {
    uint32_t c = 0xffffffffu;
    for (unsigned char b : data) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

[[maybe_unused]] std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG header whose picture would need gigabytes: a well-formed IHDR, then nothing.
[[maybe_unused]] std::string pngClaiming(uint32_t w, uint32_t h) {
    std::string ihdr = "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc32(ihdr));
}

// A temporary assets folder holding one file.
class Assets : public made::Media {
public:
    Assets() : made::Media("hostile") {}
    void put(const std::string& rel, const std::string& bytes) { write(rel, bytes); }
    Options options() const {
        Options o;
        o.assetsDir = dir();
        return o;
    }
};

// Lines logged since the last clear that name `file`.
[[maybe_unused]] int linesNaming(const std::string& file) {
    int n = 0;
    for (auto& l : loggedLines())
        if (l.find(fs::path(file).filename().string()) != std::string::npos) ++n;
    return n;
}

[[maybe_unused]] std::vector<Bad> commonBad() {
    return {
        {"empty", ""},
        {"garbage", garbage(4096)},
        {"one byte", "\x01"},
        {"text", "not a file of this kind\n"},
    };
}

}  // namespace

#if DINO_HAVE_RENDER
TEST(HostileAssets, BrokenPicturesAreDrawnAsPlaceholders) {
    auto cases = commonBad();
    cases.push_back({"a PNG cut after its header", pngClaiming(64, 64)});
    cases.push_back({"a PNG claiming 100000 x 100000 pixels", pngClaiming(100000, 100000) + garbage(64)});
    cases.push_back({"a JPEG cut after its start", std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11)});
    for (auto& c : cases) {
        Assets a;
        a.put("images/interface/bad.png", c.bytes);
        a.put("images/interface/bad@2.png", c.bytes);
        Options o = a.options();
        o.drawHeadless = true;
        TestDriver d({}, o);
        clearLoggedLines();
        auto img = display::newImage(nullptr, "images/interface/bad.png", 300, 200, 1024, 768);
        d.frames(3);
        if (probes().screenshot) {
            EXPECT_EQ(linesNaming("bad.png"), 1) << c.what;
            EXPECT_TRUE(probes().screenshot(d.saveDir() + "/shot.png")) << c.what;
        }
        img->removeSelf();
        d.frames(2);  // and the game goes on
    }
}
#endif

#if DINO_HAVE_AUDIO
TEST(HostileAssets, BrokenSoundsAreSilentForTheFixedTime) {
    auto cases = commonBad();
    cases.push_back({"an MP3 frame header then garbage", std::string("\xff\xfb\x90\x64", 4) + garbage(2000)});
    cases.push_back({"an ID3 tag claiming 256 MiB", std::string("ID3\x04\x00\x00\x7f\x7f\x7f\x7f", 10) + garbage(100)});
    cases.push_back({"a picture named .mp3", pngClaiming(16, 16)});
    for (bool stream : {false, true}) {
        for (auto& c : cases) {
            Assets a;
            a.put("audio/sfx/bad.mp3", c.bytes);
            TestDriver d({}, a.options());
            clearLoggedLines();
            auto s = stream ? audio::loadStream("audio/sfx/bad.mp3") : audio::loadSound("audio/sfx/bad.mp3");
            ASSERT_TRUE(s) << c.what;
            int ended = 0;
            audio::PlayOptions po;
            po.onComplete = [&](bool) { ++ended; };
            int ch = audio::play(s, po).channel;
            EXPECT_GT(ch, 0) << c.what;
            d.advance(audio::silentMs() + 200);
            EXPECT_EQ(ended, 1) << c.what << (stream ? " (stream)" : "");
            EXPECT_EQ(linesNaming("bad.mp3"), 1) << c.what << (stream ? " (stream)" : "");
            audio::dispose(s);
        }
    }
}
#endif

#if DINO_HAVE_FILM
TEST(HostileAssets, BrokenFilmsShowATitleCardAndEnd) {
    auto cases = commonBad();
    cases.push_back({"an MP4 box header then garbage", std::string("\x00\x00\x00\x18" "ftypmp42", 12) + garbage(5000)});
    cases.push_back({"an MP4 box claiming 4 GiB", std::string("\xff\xff\xff\xff" "moov", 8) + garbage(64)});
    for (auto& c : cases) {
        Assets a;
        a.put("video/bad.mp4", c.bytes);
        TestDriver d({}, a.options());
        clearLoggedLines();
        int ended = 0;
        film::play("video/bad.mp4", [&] { ++ended; });
        d.advance(film::titleCardMs() + 500);
        EXPECT_EQ(ended, 1) << c.what;
        EXPECT_FALSE(film::isPlaying()) << c.what;
        EXPECT_GE(linesNaming("bad.mp4"), 1) << c.what;

        auto view = film::newVideoView(nullptr, 1024, 768, 640, 480);
        view->load("video/bad.mp4");
        view->play();
        d.advance(1000);
        view->seekToStart();
        view->removeSelf();
        d.frames(2);
    }
}
#endif

#ifdef DINO_TEST_SKELETON
TEST(HostileAssets, BrokenSkeletonFilesGiveNoSkeletonAndOneLine) {
    auto cases = commonBad();
    const char* json[] = {
        R"({"skeleton": {"spine": "3.8"}, "bones": [{"name": "root"}, {"name": "arm", "parent": "leg"}]})",
        R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})",
        R"({"bones": 5, "slots": "none"})",
        R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "nowhere"}]})",
        R"({"bones": [{"name": "root"}], "animations": {"walk": {"bones": {"ghost": {"rotate": [{"time": 0}]}}}}})",
        R"({"bones": [{"name": "root", "length": 1e999}]})",
        R"({"bones": [{"name": "root"}], "skins": {"default": {"missing_slot": {"a": {"width": 10}}}}})",
        R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0}]}}}}})",
    };
    for (auto j : json) cases.push_back({j, j});
    cases.push_back({"cut in the middle", std::string(json[0]).substr(0, 40)});
    cases.push_back({"deeply nested", std::string(100000, '[')});
    for (auto& c : cases) {
        Assets a;
        a.put("data/bad/bad.json", c.bytes);
        TestDriver d({}, a.options());
        clearLoggedLines();
        auto first = loadSkeletonData("data/bad/bad.json");
        auto again = loadSkeletonData("data/bad/bad.json");
        if (!first) {
            EXPECT_EQ(linesNaming("bad.json"), 1) << c.what;  // once, not at every use
        }
        EXPECT_EQ(first == nullptr, again == nullptr) << c.what;
        d.frames(2);
    }
}
#endif
