// What the adventure toolbar and the home toolbar share: their button pairs
// (a plain picture that takes the taps and a highlighted one above it) and
// the button states of "pref", which the era screens also write.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/display.hpp"
#include "engine/storage.hpp"
#include "game/common/rows.hpp"

namespace game::common::toolbar {

using kit::Picture;

// One button: the plain picture, which alone takes taps, and the highlighted
// picture drawn above it without a handler.
struct Pair {
    std::shared_ptr<engine::Image> plain, lit;
};

// Lays out a pair, plain at alpha 1 and highlighted at alpha 0.
Pair placePair(const engine::GroupPtr& parent, const Picture& plain, const Picture& lit);
// The looks of a state: 0 highlighted (the plain picture at alpha 0 takes no
// taps), anything else plain.
void showState(const Pair& pair, double state);

// The box "pref" of the launch.
engine::Box& pref();

// The tapped button's key to 0, every other key of `keys` to 1, then saved.
void markChosen(std::span<const char* const> keys, const std::string& chosen);

// The five adventure-toolbar button states that the era screens write in one
// go (home, help and info are never touched here), and the usual sets.
struct States {
    int ave, inv, carte, machine, biblio;  // go_ave, go_inv, go_carte, go_machine, go_biblio
};
inline constexpr States onCamp{0, 1, 1, 1, 1};       // a camp or an era scene on show (adventure highlighted)
inline constexpr States onMap{1, 1, 0, 1, 1};        // the era map on show
inline constexpr States onInventory{1, 0, 1, 1, 1};  // on the way to the inventory

// Writes the five states into "pref" and saves it.
void writeStates(const States& s);
// Writes one button's state and saves "pref".
void setState(const char* key, int state);

}  // namespace game::common::toolbar
