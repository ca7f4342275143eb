// Every screen the game opens, by dotted path. A screen that is not built yet
// is not registered: opening it (or any unknown path, such as a resume point
// read back from "pref") shows "interface.p_menu" with one console line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/display.hpp"

namespace game::scenes {

struct Screen {
    std::string_view path;
    engine::GroupPtr (*create)() = nullptr;  // the module's `new_`; null: not built yet
    void (*load)() = nullptr;                // resets the module's state at each entry
};

// The whole table, built screens and not.
std::span<const Screen> all();
// Whether the game has a screen of that path, built or not.
bool isKnown(std::string_view path);
// Registers every built screen with the scene manager; the fallback is the summary menu.
void registerAll();

inline constexpr const char* fallback = "interface.p_menu";

// The era map and the era library of `epoch` ("trias", "jurassique",
// "cretace"); none for "manoir" or any other text.
std::optional<std::string> eraMap(std::string_view epoch);
std::optional<std::string> eraLibrary(std::string_view epoch);

}  // namespace game::scenes
