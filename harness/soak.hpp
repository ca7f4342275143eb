// The soak run: a child's hands on the game for a long while. Random taps,
// drags, several fingers at once, fast repeats, taps on the game's toolbar
// along the bottom edge (where the game says it is) and near the screen's edges, now and then the app sent to the
// background or the launch restarted on the same saves. It starts from a fresh
// save folder and from saved states that small play scripts set up, and checks
// after every gesture that the launch still holds together.
//
// Headless and deterministic: the same seed plays the same run. One frame in
// thirty is drawn, so that pictures and film frames are decoded too.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime.hpp"

namespace harness {

// A toolbar along the visible bottom edge that part of the taps aim at: the
// height of its band, and the toggle that slides it, by its centre (x in
// content units, and how far above the visible bottom edge) and how far from
// that centre the taps land. A height of 0: no toolbar; those taps land anywhere.
struct ToolbarBand {
    float height = 0;
    float toggleX = 0, toggleAbove = 0, toggleReach = 0;
};

struct SoakOptions {
    double minutes = 1;  // of game time, shared out between the starting points
    uint64_t seed = 1;
    // Play scripts that each set up a saved state to start from (after a fresh
    // start). Each runs in the soak's own launch, so the hands take over on the
    // screen where the script leaves it (say, resumed through the menu's continue
    // button); the launch's later restarts start from the saves it left.
    std::vector<std::string> setupScripts;
    // Where the save folders go; empty: a temporary folder, removed unless a check failed.
    std::string saveRoot;
    engine::Options base;  // assets, device; the save folder and seed are the soak's
    std::function<void()> boot;
    ToolbarBand toolbar;
    // Game time between two restarts of the launch, on average.
    double restartEveryMs = 180000;
    // Wall-clock budget in seconds (0: none): past it the run ends early and
    // says how much game time it played.
    double wallSeconds = 0;
    // One frame in this many is drawn, so pictures and film frames are decoded
    // as on a device (0: none is drawn).
    int drawEvery = 30;
};

struct SoakReport {
    double minutes = 0;
    std::set<std::string> scenes;  // distinct scenes entered
    std::map<std::string, size_t> entries;  // how many times each was entered
    size_t sceneChanges = 0;
    size_t touches = 0;  // fingers put down
    size_t gestures = 0;
    size_t launches = 0;
    bool outOfTime = false;  // the wall-clock budget ended the run
    size_t startsPlayed = 0;  // starting points played
    std::vector<std::string> failures;  // failed checks, with where and when
    std::vector<std::string> notes;     // setup scripts that did not hold, and such
    // Highest counts seen after a gesture: what would grow if something leaked.
    size_t maxObjects = 0, maxTimers = 0, maxTransitions = 0, maxFrameListeners = 0;
    int exitCode() const { return failures.empty() ? 0 : 1; }
    // "soak: 10 min of game time, 7 scenes entered (distinct), 120 scene changes, 9000 touches, ..."
    std::string summary() const;
    // "interface.p_menu 120, trias.trias_camp 33, ..."
    std::string entriesText() const;
};

SoakReport runSoak(const SoakOptions& opts);

// Memory over scene changes, in one launch: changes screen `changes` times and
// samples the process's memory at each change. With a tour (a play script that
// goes round the screens through their own buttons and ends where it began) it
// plays the tour lap after lap: every lap is the same, so what a lap leaves
// behind shows as growth. Without one, random taps find the screens' buttons,
// and where they find none the scene manager goes round the registered screens.
// Pictures are drawn (one frame in a few) so that their textures count.
struct MemorySample {
    size_t change = 0;      // 1-based scene change
    std::string scene;
    double rssMiB = 0;      // resident now
    double peakRssMiB = 0;  // highest resident so far
    double heapMiB = 0;     // allocated and not freed: what a leak adds to, whatever the allocator keeps
};
struct MemoryWalkReport {
    std::vector<MemorySample> samples;  // at changes 1, 10, 50, 100, 150 and the last
    size_t viaButtons = 0, viaSceneManager = 0;
    size_t laps = 0;  // of the tour, begun
    std::vector<MemorySample> lapStarts;  // as each lap begins, on the same screen each time
    std::set<std::string> scenes;
    double peakMiB = 0;     // the highest resident memory
    std::string peakScene;  // the screen on show when it was reached
    std::vector<std::string> failures;  // a tour line that did not hold, and where
    int exitCode() const { return failures.empty() ? 0 : 1; }
    std::string summary() const;
};
MemoryWalkReport runMemoryWalk(const engine::Options& base, const std::function<void()>& boot, size_t changes, uint64_t seed,
                               const std::string& tourScript = {}, const ToolbarBand& toolbar = {});

}  // namespace harness
