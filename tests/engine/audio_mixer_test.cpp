// The mixer on its own, counted in samples.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/mixer.hpp"

using namespace engine::audio;

namespace {

// A sound of `frames` frames whose every sample is `value`.
std::unique_ptr<Source> constant(int frames, int16_t value = 16384) {
    // Two interleaved samples make one stereo frame. The default 16384 is half of the 16-bit scale
    // of 32768, so it is heard as 0.5 at full volume.
    return std::make_unique<PcmSource>(std::make_shared<std::vector<int16_t>>(static_cast<size_t>(frames) * 2, value));
}

// Mixes in blocks of one frame of the game (735 frames) until the channel stops; the frames it played.
int64_t playLength(Mixer& m, int ch, int64_t limit) {
    int64_t frames = 0;
    std::vector<float> out(735 * 2);
    // The limit is what ends the count for a sound that loops endlessly.
    while (m.active(ch) && frames < limit) {
        // Count exactly: mix one frame at a time near the end.
        m.mix(out.data(), 1);
        ++frames;
    }
    return frames;
}

}  // namespace

// The loop count is the number of repeats after the first pass, so 3 loops of 1000 frames last
// 4000. However many passes there are, one end is reported.
TEST(Mixer, LoopCountsPlayNPlusOneTimes) {
    struct Case {
        int loops;
        int64_t expected;  // frames, for a 1000-frame sound
    };
    for (Case c : {Case{0, 1000}, Case{1, 2000}, Case{3, 4000}}) {
        Mixer m;
        m.play(4, constant(1000), nullptr, c.loops, 0);
        EXPECT_EQ(playLength(m, 4, 100000), c.expected) << "loops " << c.loops;
        auto ends = m.takeEnds();
        ASSERT_EQ(ends.size(), 1u) << "loops " << c.loops;
        EXPECT_TRUE(ends[0].completed);
    }
    Mixer endless;
    endless.play(1, constant(1000), nullptr, -1, 0);
    // Fifty passes fill the limit exactly, and the play must still have reported no end.
    EXPECT_EQ(playLength(endless, 1, 50000), 50000);
    EXPECT_TRUE(endless.takeEnds().empty());
}

// Rewinding a source of no frames yields nothing to mix, so a mixer that kept looping until the
// block was full would never return.
TEST(Mixer, EmptySourceLoopingEndlesslyEndsInsteadOfSpinning) {
    Mixer m;
    m.play(1, std::make_unique<SilentSource>(0), nullptr, -1, 0);
    std::vector<float> out(735 * 2);
    m.mix(out.data(), 735);
    EXPECT_FALSE(m.active(1));
    ASSERT_EQ(m.takeEnds().size(), 1u);
}

TEST(Mixer, FadeMovesTheVolumeSampleBySampleAndKeepsPlaying) {
    Mixer m;
    m.play(2, constant(100000), nullptr, 0, 0);
    // The fade length is counted in frames and matches the block below, so the ramp spans it
    // exactly. At sample 500 the volume is 0.6 and the output 0.3.
    m.fade(2, 1000, 0.2f, false);
    std::vector<float> out(1000 * 2);
    m.mix(out.data(), 1000);
    // Sample i is heard at volume 1 - 0.8 * i / 1000 (the source is at half scale).
    for (int i : {0, 250, 500, 999}) EXPECT_NEAR(out[i * 2], 0.5 * (1 - 0.8 * i / 1000.0), 1e-4) << "sample " << i;
    EXPECT_FLOAT_EQ(m.volume(2), 0.2f);
    EXPECT_TRUE(m.playing(2));
    m.mix(out.data(), 10);
    EXPECT_NEAR(out[0], 0.5 * 0.2, 1e-4);
}

// Mixing 440 of the 441 frames and then a single one pins the stop to the exact frame. A fade-out
// counts as cut short, so its end is not a completed one.
TEST(Mixer, FadeOutStopsOnTheLastSampleAndLeavesTheVolumeAtZero) {
    Mixer m;
    m.setVolume(3, 0.8f);
    m.play(3, constant(100000), nullptr, -1, 0);
    m.fade(3, 441, 0, true);
    std::vector<float> out(441 * 2);
    m.mix(out.data(), 440);
    EXPECT_TRUE(m.active(3));
    m.mix(out.data(), 1);
    EXPECT_FALSE(m.active(3));
    EXPECT_EQ(m.volume(3), 0);
    auto ends = m.takeEnds();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].completed);
    // The next play on that channel is silent until its volume is set again.
    m.play(3, constant(1000), nullptr, 0, 0);
    m.mix(out.data(), 10);
    EXPECT_EQ(out[0], 0);
    m.setVolume(3, 1);
    m.mix(out.data(), 10);
    EXPECT_NEAR(out[0], 0.5, 1e-4);
}

// The ramp climbs to the channel's own volume, not to 1. Half way through its 100 frames the
// volume is 0.25, which gives 0.125 from a half-scale source.
TEST(Mixer, FadeInRisesFromSilenceToTheChannelVolume) {
    Mixer m;
    m.setVolume(5, 0.5f);
    m.play(5, constant(10000), nullptr, 0, 100);
    std::vector<float> out(200 * 2);
    m.mix(out.data(), 200);
    EXPECT_EQ(out[0], 0);
    EXPECT_NEAR(out[50 * 2], 0.5 * 0.25, 1e-4);
    EXPECT_NEAR(out[150 * 2], 0.5 * 0.5, 1e-4);
    EXPECT_FLOAT_EQ(m.volume(5), 0.5f);
}

// Ends wait in the order they happened until they are taken. Replacing a play ends it just as
// stopping does, while the second stop and the second block must add no further end.
TEST(Mixer, EveryPlayEndsExactlyOnce) {
    Mixer m;
    uint64_t a = m.play(1, constant(100), nullptr, 0, 0);
    uint64_t b = m.play(1, constant(100), nullptr, 0, 0);  // replaces a
    m.stop(1);
    m.stop(1);  // nothing left to stop
    uint64_t c = m.play(2, constant(100), nullptr, 0, 0);
    std::vector<float> out(735 * 2);
    m.mix(out.data(), 735);
    m.mix(out.data(), 735);
    auto ends = m.takeEnds();
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends[0].play, a);
    EXPECT_EQ(ends[1].play, b);
    EXPECT_EQ(ends[2].play, c);
    EXPECT_FALSE(ends[0].completed);
    EXPECT_FALSE(ends[1].completed);
    EXPECT_TRUE(ends[2].completed);
}

TEST(Mixer, MasterScalesChannelsAndFilmLanesThatFollowIt) {
    Mixer m;
    m.setMaster(0.5f);
    m.play(1, constant(1000), nullptr, 0, 0);
    auto follows = std::make_shared<AudioRing>(1000), ignores = std::make_shared<AudioRing>(1000);
    // The flag is set before the lane joins the mixer, so no block is mixed with the default.
    ignores->followsMaster = false;
    std::vector<int16_t> half(20, 16384);
    std::vector<float> out(10 * 2);

    // The source's 0.5 times the master's 0.5 gives 0.25.
    m.mix(out.data(), 10);
    EXPECT_NEAR(out[0], 0.25, 1e-4);

    // Channels and lanes add up in the output, so each source is taken away before the next one is
    // measured.
    m.stop(1);
    m.addLane(follows);
    // The ring counts in frames: the 20 samples are 10 stereo frames, just enough for the block
    // mixed next.
    follows->push(half.data(), 10);
    m.mix(out.data(), 10);
    EXPECT_NEAR(out[0], 0.25, 1e-4);
    m.removeLane(follows);

    m.addLane(ignores);
    ignores->push(half.data(), 10);
    m.mix(out.data(), 10);
    EXPECT_NEAR(out[0], 0.5, 1e-4);
}

TEST(Mixer, SuspendedMixerIsSilentAndHoldsItsPlace) {
    Mixer m;
    m.play(1, constant(1000), nullptr, 0, 0);
    m.setSuspended(true);
    // The buffer starts at 1 so that a zero proves the mixer wrote silence and did not just leave
    // the buffer alone. The 2000 frames are twice the sound's length, so a play that moved on
    // while suspended would have ended.
    std::vector<float> out(2000 * 2, 1.0f);
    m.mix(out.data(), 2000);
    EXPECT_EQ(out[0], 0);
    EXPECT_TRUE(m.active(1));
    m.setSuspended(false);
    // All 1000 frames are still to come, so nothing was used up during the suspension.
    EXPECT_EQ(playLength(m, 1, 5000), 1000);
}
