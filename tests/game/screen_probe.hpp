// Looking at a screen as a player would (with stage.hpp: find a picture by
// name, tap it where it shows): count the plays of a sound, stand in for
// screens not built yet, count the scene changes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/probe.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "harness/test_driver.hpp"
#include "stage.hpp"

namespace gametest {

// How many times a file has started playing since the launch (on `channel`, 0: any).
inline int plays(const std::string& file, int channel = 0) {
    auto& log = engine::probes().audioLog;
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const engine::AudioLogEntry& e) {
        return e.op == "play" && e.file == file && (channel == 0 || e.channel == channel);
    }));
}

// An empty screen under `path` when the game has none yet, so that a test
// sees the path a screen opens rather than the fallback.
inline void standIn(const std::string& path) {
    auto& scenes = engine::runtime().scenes;
    if (!scenes.has(path)) scenes.add(path, {nullptr, [] { return std::make_shared<engine::Group>(); }});
}

// How many screens have been shown since the launch.
inline size_t sceneChanges() { return engine::runtime().scenes.history().size(); }

}  // namespace gametest
