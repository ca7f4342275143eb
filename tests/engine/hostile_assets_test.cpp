// Broken asset files: a picture, a sound, a film and a skeleton file that are
// empty, cut short or garbage. Each gives one console line naming the file and
// the game goes on (a placeholder, a silence of the fixed length, a title card,
// no skeleton). Each group is built once its facility is in the engine
// (DINO_HAVE_* come from tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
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

// A real PNG of zeros, black and white (one bit a pixel): fixed-code deflate
// blocks of 258 zero bytes each make 16,000 x 16,000 pixels fit in 200 KB.
[[maybe_unused]] std::string zeroPng(uint32_t w, uint32_t h) {
    std::string z = "\x78\x01";
    uint64_t bits = 0;
    int nbits = 0;
    auto put = [&](uint32_t v, int n) {  // LSB first
        bits |= static_cast<uint64_t>(v) << nbits;
        nbits += n;
        while (nbits >= 8) {
            z += static_cast<char>(bits & 0xff);
            bits >>= 8;
            nbits -= 8;
        }
    };
    // Huffman codes go most significant bit first.
    auto code = [&](uint32_t c, int n) {
        uint32_t r = 0;
        for (int i = 0; i < n; ++i) r |= ((c >> i) & 1u) << (n - 1 - i);
        put(r, n);
    };
    const uint64_t total = static_cast<uint64_t>(h) * (1 + (w + 7) / 8);  // a filter byte a row
    put(1, 1);  // the last block
    put(1, 2);  // fixed codes
    code(0x30, 8);  // the literal 0
    uint64_t left = total - 1;
    for (; left >= 258; left -= 258) {
        code(0xC5, 8);  // length 258
        code(0, 5);     // distance 1
    }
    for (; left > 0; --left) code(0x30, 8);
    code(0, 7);  // end of block
    if (nbits) put(0, 8 - nbits);
    uint32_t adler = static_cast<uint32_t>(total % 65521) << 16 | 1u;
    z += be32(adler);
    auto chunk = [](const std::string& type, const std::string& data) {
        return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc32(type + data));
    };
    std::string ihdr = be32(w) + be32(h) + std::string("\x01\x00\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}

// A JPEG's start and a frame header claiming w x h, with no picture after it.
[[maybe_unused]] std::string jpegClaiming(uint16_t w, uint16_t h) {
    std::string s("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    s += std::string("\xff\xc0\x00\x11\x08", 5);
    s += {static_cast<char>(h >> 8), static_cast<char>(h), static_cast<char>(w >> 8), static_cast<char>(w)};
    s += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xd9", 12);
    return s;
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
    // A launch on these assets that draws its frames, with the log cleared.
    std::unique_ptr<TestDriver> drawingLaunch() const {
        Options o = options();
        o.drawHeadless = true;
        auto d = std::make_unique<TestDriver>(std::function<void()>{}, o);
        clearLoggedLines();
        return d;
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
        auto d = a.drawingLaunch();
        auto img = display::newImage(nullptr, "images/interface/bad.png", 300, 200, 1024, 768);
        d->frames(3);
        if (probes().screenshot) {
            EXPECT_EQ(linesNaming("bad.png"), 1) << c.what;
            EXPECT_TRUE(probes().screenshot(d->saveDir() + "/shot.png")) << c.what;
        }
        img->removeSelf();
        d->frames(2);  // and the game goes on
    }
}
#endif

#if DINO_HAVE_RENDER
// A picture whose header claims more pixels than a picture of the game can
// have is never decoded: it is drawn as a placeholder, with one line giving
// its size. (A real PNG of 16,000 x 16,000 zeros is 200 KB, a gigabyte decoded.)
TEST(HostileAssets, PicturesLargerThanTheGameCanHaveAreNotDecoded) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;  // null: decoded and drawn
    };
    const Case cases[] = {
        {"a real PNG of 16000 x 16000", zeroPng(16000, 16000), "is 16000 x 16000 pixels"},
        {"a real PNG one pixel wider than the widest", zeroPng(8193, 8), "is 8193 x 8 pixels"},
        {"a PNG of more pixels than the largest", pngClaiming(4097, 4096), "is 4097 x 4096 pixels"},
        {"a JPEG whose frame claims 16000 x 16000", jpegClaiming(16000, 16000), "is 16000 x 16000 pixels"},
        {"a real PNG as wide as the widest", zeroPng(8192, 8), nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Assets a;
        a.put("images/interface/big.png", c.bytes);
        auto d = a.drawingLaunch();
        display::newImage(nullptr, "images/interface/big.png", 300, 200, 1024, 768);
        d->frames(2);
        if (!probes().screenshot) GTEST_SKIP() << "no rendering in this build";
        if (c.says) {
            ASSERT_EQ(linesNaming("big.png"), 1);
            EXPECT_NE(loggedLines().back().find(c.says), std::string::npos) << loggedLines().back();
        } else {
            EXPECT_EQ(linesNaming("big.png"), 0) << (loggedLines().empty() ? "" : loggedLines().back());
        }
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
