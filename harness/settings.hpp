// What the command line gives the harness: the play script, the screenshot
// folder, the soak and the memory walk. The launch's own options (assets,
// saves, window, device, seed) are engine::Options; these never reach it.
//
//   harness::Settings hs;
//   hs.scriptFile = "tests/play/first_launch.play";
#pragma once

#include <string>

namespace harness {

struct Settings {
    // A play script to run headless (exit 0, 1 or 2), and where its relative
    // `screenshot` files go.
    std::string scriptFile;
    std::string screenshotDir;
    // Game time of a headless run without a script.
    double runForMs = 10000;
    // The random-touch soak: minutes of game time (0: no soak), the folder of
    // setup scripts (tests/soak) and a wall-clock budget (0: none).
    double soakMinutes = 0;
    std::string soakScripts = "tests/soak";
    bool soakScriptsGiven = false;
    double soakWallSeconds = 0;
    // The memory walk: scene changes (0: none) round the tour script.
    double memoryWalkChanges = 0;
    std::string memoryTour = "tests/memory/tour.play";
    bool memoryTourGiven = false;
};

}  // namespace harness
