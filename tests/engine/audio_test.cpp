// Sound through a headless launch: plays, loops, fades and ends in game time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio.hpp"
#include "engine/audio/decoder.hpp"
#include "engine/audio/sound.hpp"
#include "engine/log.hpp"
#include "engine/probe.hpp"
#include "harness/test_driver.hpp"
#include "made_media.hpp"

using namespace engine;
using namespace harness;

namespace {

Options fixtures() {
    Options o;
    o.assetsDir = std::string(DINO_TEST_DIR) + "/fixtures";
    return o;
}

// The tone's length once decoded, in ms.
double toneMs() {
    std::vector<int16_t> pcm;
    std::string why;
    EXPECT_TRUE(audio::decodeWhole(std::string(DINO_TEST_DIR) + "/fixtures/tone_1s.mp3", pcm, why)) << why;
    return pcm.size() / 2 * 1000.0 / audio::sampleRate;
}

struct Audio : ::testing::Test {
    Audio() { setLogQuiet(true); clearLoggedLines(); }
    ~Audio() override { setLogQuiet(false); }
    TestDriver d{{}, fixtures()};
    // Advances until the channel stops; the ms it took (capped).
    double timeToStop(int ch, double capMs = 20000) {
        double start = d.rt().clock.now();
        while (audio::isChannelActive(ch) && d.rt().clock.now() - start < capMs) d.frames(1);
        return d.rt().clock.now() - start;
    }
};

}  // namespace

TEST_F(Audio, ToneIsAboutOneSecondWholeOrStreamed) {
    double ms = toneMs();
    EXPECT_NEAR(ms, 1000, 60);
    for (bool stream : {false, true}) {
        auto s = stream ? audio::loadStream("tone_1s.mp3") : audio::loadSound("tone_1s.mp3");
        int ch = audio::play(s, {.channel = 12}).channel;
        ASSERT_EQ(ch, 12);
        EXPECT_NEAR(timeToStop(12), ms, 17) << (stream ? "stream" : "sound");
    }
    EXPECT_TRUE(loggedLines().empty());
}

TEST_F(Audio, LoopCountsInGameTime) {
    double ms = toneMs();
    struct Case {
        bool stream;
        int loops;
    };
    for (Case c : {Case{false, 0}, Case{false, 2}, Case{true, 1}, Case{true, 3}}) {
        auto s = c.stream ? audio::loadStream("tone_1s.mp3") : audio::loadSound("tone_1s.mp3");
        int ends = 0;
        bool completed = false;
        audio::play(s, {.channel = 2, .loops = c.loops, .onComplete = [&](bool done) { ++ends; completed = done; }});
        EXPECT_NEAR(timeToStop(2), ms * (c.loops + 1), 17) << "stream " << c.stream << " loops " << c.loops;
        d.frames(2);
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(completed);
    }
    auto s = audio::loadStream("tone_1s.mp3");
    audio::play(s, {.channel = 1, .loops = -1});
    d.advance(5500);
    EXPECT_TRUE(audio::isChannelPlaying(1));
}

TEST_F(Audio, MissingFileIsSilenceOfTheSetLengthAndIsLoggedAsPlayed) {
    for (double silent : {1500.0, 400.0}) {
        clearLoggedLines();
        audio::setSilentMs(silent);
        auto s = audio::loadSound("audio/nothing_here.mp3");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(loggedLines().size(), 1u);
        int ends = 0;
        int ch = audio::play(s, {.channel = 7, .onComplete = [&](bool done) { ends += done; }}).channel;
        ASSERT_EQ(ch, 7);
        EXPECT_EQ(probes().channelFile(7), "audio/nothing_here.mp3");
        d.advance(silent - 20);
        EXPECT_TRUE(audio::isChannelPlaying(7));
        EXPECT_EQ(ends, 0);
        d.advance(20);
        EXPECT_FALSE(audio::isChannelPlaying(7));
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(probes().channelFile(7), "");
        EXPECT_TRUE(d.played("audio/nothing_here.mp3", 7));
    }
    // A file that is there but is not sound is treated the same way.
    clearLoggedLines();
    audio::setSilentMs(1500);
    auto broken = audio::loadStream("make-fixtures.sh");
    EXPECT_EQ(loggedLines().size(), 1u);
    audio::play(broken, {.channel = 3});
    EXPECT_NEAR(timeToStop(3), 1500, 1);
}

// A bank read side by side gives what reading its files one by one gives:
// the same sounds in the same order, and the same console lines in that order.
TEST_F(Audio, ABankReadSideBySideMatchesItsFilesReadOneByOne) {
    std::vector<audio::SoundFile> bank;
    for (int i = 0; i < 12; ++i) {
        bank.push_back({"tone_1s.mp3", i % 3 == 0});
        if (i % 4 == 1) bank.push_back({"audio/missing_" + std::to_string(i) + ".mp3", i % 2 == 0});
    }
    bank.push_back({"make-fixtures.sh", true});
    std::vector<SoundPtr> one;
    for (auto& f : bank) one.push_back(f.stream ? audio::loadStream(f.path) : audio::loadSound(f.path));
    auto linesOne = loggedLines();
    clearLoggedLines();
    auto all = audio::loadSounds(bank);
    audio::finishReading();
    ASSERT_EQ(all.size(), bank.size());
    EXPECT_EQ(loggedLines(), linesOne);
    for (size_t i = 0; i < bank.size(); ++i) {
        SCOPED_TRACE(bank[i].path);
        EXPECT_EQ(all[i]->file, one[i]->file);
        EXPECT_EQ(all[i]->stream, one[i]->stream);
        EXPECT_EQ(all[i]->missing, one[i]->missing);
        ASSERT_EQ(static_cast<bool>(all[i]->pcm), static_cast<bool>(one[i]->pcm));
        if (all[i]->pcm) {
            EXPECT_EQ(*all[i]->pcm, *one[i]->pcm);
        }
    }
}

TEST_F(Audio, ChannelLessPlaysSkipTheReservedChannels) {
    audio::reserveChannels(10);
    auto s = audio::loadSound("missing.mp3");
    EXPECT_EQ(audio::findFreeChannel(), 11);
    EXPECT_EQ(audio::play(s).channel, 11);
    EXPECT_EQ(audio::play(s).channel, 12);
    EXPECT_EQ(audio::play(s, {.channel = 3}).channel, 3);  // a reserved channel by its number
    for (int ch = 13; ch <= 32; ++ch) EXPECT_EQ(audio::play(s).channel, ch);
    EXPECT_EQ(audio::findFreeChannel(), 0);
    EXPECT_EQ(audio::play(s).channel, 0);
    EXPECT_FALSE(audio::isChannelActive(1));
    audio::stop(20);
    d.frames(1);
    EXPECT_EQ(audio::play(s).channel, 20);
}

TEST_F(Audio, ReleaseWhilePlayingStopsThePlayFirst) {
    for (bool stream : {false, true}) {
        auto s = stream ? audio::loadStream("tone_1s.mp3") : audio::loadSound("tone_1s.mp3");
        auto kept = s;  // a field elsewhere that still holds it
        std::vector<bool> ends;
        audio::play(s, {.channel = 5, .loops = -1, .onComplete = [&](bool done) { ends.push_back(done); }});
        d.advance(300);
        audio::dispose(s);
        EXPECT_EQ(s, nullptr);
        EXPECT_FALSE(audio::isChannelActive(5));
        d.frames(1);
        EXPECT_EQ(ends, std::vector<bool>{false});
        EXPECT_EQ(audio::play(kept, {.channel = 6}).channel, 0);
        auto& log = probes().audioLog;
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().op, "release");
        EXPECT_EQ(log.back().file, "tone_1s.mp3");
    }
}

TEST_F(Audio, FadeOutInGameTimeLeavesTheVolumeAtZero) {
    auto s = audio::loadSound("missing.mp3");
    audio::setVolume(0.7, 4);
    std::vector<bool> ends;
    audio::play(s, {.channel = 4, .loops = -1, .onComplete = [&](bool done) { ends.push_back(done); }});
    d.advance(100);
    audio::fadeOut(4, 500);
    d.advance(250);
    EXPECT_NEAR(audio::getVolume(4), 0.35, 0.01);
    EXPECT_TRUE(audio::isChannelPlaying(4));
    d.advance(250);
    EXPECT_FALSE(audio::isChannelActive(4));
    EXPECT_EQ(audio::getVolume(4), 0);
    EXPECT_EQ(ends, std::vector<bool>{false});
    audio::play(s, {.channel = 4});
    EXPECT_EQ(audio::getVolume(4), 0);  // stays 0 until it is set again

    // A fade keeps the play going at its new volume.
    audio::setVolume(1, 4);
    audio::fade(4, 300, 0.25);
    d.advance(300);
    EXPECT_DOUBLE_EQ(audio::getVolume(4), 0.25);
    EXPECT_TRUE(audio::isChannelPlaying(4));

    // A voice cut short: fading out in 0 ms stops at once, volume 0.
    audio::setVolume(1, 5);
    audio::play(s, {.channel = 5});
    audio::fadeOut(5, 0);
    EXPECT_FALSE(audio::isChannelActive(5));
    EXPECT_EQ(audio::getVolume(5), 0);
}

TEST_F(Audio, EveryChangeIsInTheAudioLog) {
    auto s = audio::loadSound("sfx/click.mp3");
    d.advance(100);
    audio::setVolume(0.5);
    audio::setVolume(0.8, 7);
    audio::play(s, {.channel = 7, .loops = 2});
    audio::fade(7, 200, 0.3);
    audio::pause(7);
    audio::resume(7);
    audio::fadeOut(7, 100);
    audio::stop();
    std::vector<std::string> ops;
    for (auto& e : probes().audioLog) ops.push_back(e.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"master", "volume", "play", "fade", "pause", "resume", "fadeOut", "stop"}));
    auto& play = probes().audioLog[2];
    EXPECT_EQ(play.file, "sfx/click.mp3");
    EXPECT_EQ(play.channel, 7);
    EXPECT_EQ(play.loops, 2);
    EXPECT_NEAR(play.time, 100, 17);
    EXPECT_EQ(probes().audioLog[3].volume, 0.3);
    EXPECT_EQ(probes().audioLog[3].ms, 200);
}

TEST_F(Audio, PausedAndSuspendedChannelsHoldTheirPlace) {
    auto s = audio::loadSound("missing.mp3");  // 1500 ms of silence
    audio::play(s, {.channel = 9});
    d.advance(500);
    audio::pause(9);
    EXPECT_TRUE(audio::isChannelActive(9));
    EXPECT_FALSE(audio::isChannelPlaying(9));
    d.advance(3000);
    audio::resume(9);
    d.advance(500);
    d.rt().suspend();
    d.advance(3000);
    d.rt().resume();
    d.advance(483);
    EXPECT_TRUE(audio::isChannelPlaying(9));
    d.advance(17);
    EXPECT_FALSE(audio::isChannelActive(9));
}

// A launch with a sound device: the device's thread pulls the mixer, the
// feeder keeps the stream's buffer full, and the end still reaches the event loop.
TEST(AudioDevice, DeviceThreadPlaysAStreamToItsEnd) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Options o = fixtures();
    o.headless = false;
    o.saveDir = ::testing::TempDir() + "/dino-audio-device";
    Runtime rt(o);
    ASSERT_TRUE(audio::launchHasDevice());
    auto s = audio::loadStream("tone_1s.mp3");
    int ends = 0;
    audio::play(s, {.channel = 2, .onComplete = [&](bool done) { ends += done; }});
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ends == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        rt.frame(Clock::frameMs);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(audio::isChannelActive(2));
    unsetenv("SDL_AUDIODRIVER");
}

// ---- sound files as their makers hand them over: made with FFmpeg while the test runs ----

namespace {

struct AudioFiles : ::testing::Test {
    AudioFiles() { setLogQuiet(true); clearLoggedLines(); }
    ~AudioFiles() override { setLogQuiet(false); }
    made::Media media;

    // One second of AAC in ADTS frames: a tone per channel.
    std::string clip(const std::string& name, const std::string& channels, int rate) {
        return media.make(name, "-f lavfi -i 'aevalsrc=" + channels + ":s=" + std::to_string(rate) +
                                    ":d=1' -c:a aac -b:a 96k -f adts");
    }
    static size_t frames(double ms) { return static_cast<size_t>(ms * audio::sampleRate / 1000); }
};

}  // namespace

// Two clips joined end to end: the second's layout and rate differ from the first's.
TEST_F(AudioFiles, JoinedClipsKeepTheirPitchAndTheirChannels) {
    clip("stereo.aac", "0.5*sin(440*2*PI*t)|0.5*sin(660*2*PI*t)", 44100);
    clip("mono.aac", "0.5*sin(880*2*PI*t)", 22050);
    struct Case {
        const char* name;
        std::vector<std::string> parts;
        double left[2], right[2];  // pitch of the first and second second, each side
    };
    const Case cases[] = {
        {"stereo_then_mono.aac", {"stereo.aac", "mono.aac"}, {440, 880}, {660, 880}},
        {"mono_then_stereo.aac", {"mono.aac", "stereo.aac"}, {880, 440}, {880, 660}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string joined = media.join(c.name, {c.parts[0], c.parts[1]});
        std::vector<int16_t> pcm;
        std::string why;
        ASSERT_TRUE(audio::decodeWhole(joined, pcm, why)) << why;
        double ms = pcm.size() / 2 * 1000.0 / audio::sampleRate;
        EXPECT_NEAR(ms, 2100, 100);  // each clip keeps its coder's few ms of lead-in
        ASSERT_GT(ms, 1900);
        for (int half : {0, 1}) {
            const int16_t* at = pcm.data() + frames(200 + 1050.0 * half) * 2;
            EXPECT_NEAR(made::toneHz(at, frames(600), 0), c.left[half], 15) << "second " << half + 1;
            EXPECT_NEAR(made::toneHz(at, frames(600), 1), c.right[half], 15) << "second " << half + 1;
            EXPECT_GT(made::peak(at, frames(600), 1), 8000);
        }

        // Streamed through the mixer, it lasts as long as decoded whole.
        TestDriver d{{}, [&] { Options o; o.assetsDir = media.dir(); return o; }()};
        auto s = audio::loadStream(c.name);
        audio::play(s, {.channel = 3});
        double start = d.rt().clock.now();
        while (audio::isChannelActive(3) && d.rt().clock.now() - start < 5000) d.frames(1);
        EXPECT_NEAR(d.rt().clock.now() - start, ms, 17);
    }
    EXPECT_TRUE(loggedLines().empty());
}

// A container cut right after its header opens well and holds no sound: it is
// silence of the fixed length with one line, streamed as loaded whole.
TEST_F(AudioFiles, FileThatYieldsNoSoundIsTheFixedSilence) {
    std::string whole = media.make("whole.m4a", "-f lavfi -i sine=frequency=440:duration=20 -c:a aac -movflags +faststart");
    std::string bytes = media.read(whole);
    size_t data = bytes.find("mdat");
    ASSERT_NE(data, std::string::npos);
    media.cut("empty.m4a", whole, data + 4 + 16);
    TestDriver d{{}, [&] { Options o; o.assetsDir = media.dir(); return o; }()};
    for (bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "streamed" : "whole");
        clearLoggedLines();
        auto s = stream ? audio::loadStream("empty.m4a") : audio::loadSound("empty.m4a");
        EXPECT_EQ(loggedLines().size(), 1u);
        audio::play(s, {.channel = 4});
        double start = d.rt().clock.now();
        while (audio::isChannelActive(4) && d.rt().clock.now() - start < 5000) d.frames(1);
        EXPECT_NEAR(d.rt().clock.now() - start, audio::silentMs(), 17);
    }
}
