// Looking at a screen as a player would (with stage.hpp: find a picture by
// name, tap it where it shows; with launch.hpp: count the plays of a sound):
// stand in for screens not built yet, count the scene changes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/probe.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "harness/test_driver.hpp"
#include "launch.hpp"
#include "stage.hpp"

namespace gametest {

// An empty screen under `path` when the game has none yet, so that a test
// sees the path a screen opens rather than the fallback.
inline void standIn(const std::string& path) {
    auto& scenes = engine::runtime().scenes;
    if (!scenes.has(path)) scenes.add(path, {nullptr, [] { return std::make_shared<engine::Group>(); }});
}

// How many screens have been shown since the launch.
inline size_t sceneChanges() { return engine::runtime().scenes.history().size(); }

// How many times the screen `path` has been shown since the launch.
inline int openings(std::string_view path) {
    auto& h = engine::runtime().scenes.history();
    return static_cast<int>(std::count(h.begin(), h.end(), path));
}

}  // namespace gametest
