// The rows of a screen's table: its pictures and its hit zones, and the one
// builder of each. Every screen lays its pictures out as rows of `Picture`
// near the top of its file and puts them on screen with `place`:
//
//   constexpr kit::Picture background{"p16_fond_trias", "images/trias/p16_fond_trias.jpg", 2048, 1536, 1024, 768};
//   constexpr kit::Zone coeloZone{1500, 1100, 400, 250};
//   kit::place(root, background);
//   kit::zone(root, coeloZone)->onTap(...);
#pragma once

#include <memory>
#include <string_view>

#include "engine/display.hpp"

namespace game::common::kit {

// One picture: the object's name (the file's stem unless the screen needs
// another), its file, its size, its centre and its look when it is built.
struct Picture {
    std::string_view name;
    std::string_view path;
    float width = 0, height = 0;
    float x = 0, y = 0;            // centre, in the parent's space
    float alpha = 1;
    float xScale = 1, yScale = 1;  // a negative scale mirrors it
    float rotation = 0;            // degrees, clockwise
    // Built hidden, it is not decoded until it is shown (a page of a stack
    // behind the one on show); with alpha 0 it is decoded, ready to fade in.
    bool shown = true;
};

// Puts one picture into `parent`, named as in the table, or `name` when one
// is given (rows whose object is named by a key, such as a find's).
std::shared_ptr<engine::Image> place(const engine::GroupPtr& parent, const Picture& p, std::string_view name = {});

// The same picture with its centre elsewhere (a library thumbnail on its shelf).
constexpr Picture movedTo(Picture p, float x, float y) {
    p.x = x;
    p.y = y;
    return p;
}

// A hit zone from its top-left corner: a rectangle that takes taps and does
// not show (fill alpha 1 of 255).
struct Zone {
    float left, top, width, height;
};

// Lays the zone in `parent`, named `name` when one is given (for the tests).
std::shared_ptr<engine::Rect> zone(const engine::GroupPtr& parent, const Zone& z, std::string_view name = {});

}  // namespace game::common::kit
