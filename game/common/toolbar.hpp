// What the adventure toolbar and the home toolbar share: their button pairs
// (a plain picture that takes the taps and a highlighted one above it), the
// button states of "pref" and the way a button leaves the screen.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/display.hpp"
#include "engine/storage.hpp"

namespace game::common::toolbar {

// A picture of the toolbars' tables: file, size and centre.
struct Picture {
    const char* path;
    float width, height, x, y;
};

// One button: the plain picture, which alone takes taps, and the highlighted
// picture drawn above it without a handler.
struct Pair {
    std::shared_ptr<engine::Image> plain, lit;
};

std::shared_ptr<engine::Image> place(const engine::GroupPtr& parent, const Picture& p);
// Lays out a pair, plain at alpha 1 and highlighted at alpha 0.
Pair placePair(const engine::GroupPtr& parent, const Picture& plain, const Picture& lit);
// The looks of a state: 0 highlighted (the plain picture at alpha 0 takes no
// taps), anything else plain.
void showState(const Pair& pair, double state);

// The box "pref" of the launch.
engine::Box& pref();
// The content y of the screen's visible bottom edge.
float bottomEdge();

// The tapped button's key to 0, every other key of `keys` to 1, then saved.
void markChosen(std::span<const char* const> keys, const std::string& chosen);

}  // namespace game::common::toolbar
