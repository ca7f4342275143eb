// Every screen the game opens, by dotted path. A screen that is not built yet
// is not registered: opening it (or any unknown path, such as a resume point
// read back from "pref") shows "interface.p_menu" with one console line.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/display.hpp"
#include "game/common/eras.hpp"

namespace game::scenes {

struct Screen {
    std::string_view path;
    engine::GroupPtr (*create)() = nullptr;  // the module's `new_`; null: not built yet
    void (*load)() = nullptr;                // resets the module's state at each entry
};

// The whole table, built screens and not, but for the fact cards, whose
// screens come from the roster (one for each dinosaur).
std::span<const Screen> all();
// Whether the game has a screen of that path, built or not.
bool isKnown(std::string_view path);
// Whether that path is a dinosaur's fact card.
bool isCard(std::string_view path);
// Registers every built screen with the scene manager; the fallback is the summary menu.
void registerAll();

inline constexpr const char* fallback = common::eras::summaryMenu;

}  // namespace game::scenes
