// A player's launch runs for hours: what the headless drivers record for their
// checks must not pile up in it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio.hpp"
#include "engine/probe.hpp"
#include "engine/runtime.hpp"

using namespace engine;

TEST(LongLaunch, APlayersLaunchKeepsNoSoundLog) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    struct Case {
        bool headless;
        bool logs;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        Options o;
        o.headless = c.headless;
        o.saveDir = ::testing::TempDir() + "/dino-long-launch";
        Runtime rt(o);
        for (int i = 0; i < 50; ++i) {
            audio::play(audio::loadSound("missing.mp3"), {.channel = 3});
            audio::stop(3);
            rt.frame(Clock::frameMs);
        }
        EXPECT_EQ(!probes().audioLog.empty(), c.logs) << (c.headless ? "headless" : "windowed");
    }
    unsetenv("SDL_AUDIODRIVER");
}
