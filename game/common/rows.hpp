// The rows of a screen's table: its pictures, its hit zones and its texts,
// and the one builder of each. Every screen lays its pictures out as rows of `Picture`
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

// The child of `parent` that a row put there under `name`, or null (for the
// motion a screen gives the pictures of its table once they are placed).
engine::ObjPtr child(const engine::GroupPtr& parent, std::string_view name);

// A hit zone from its top-left corner: a rectangle that takes taps and does
// not show (fill alpha 1 of 255).
struct Zone {
    float left, top, width, height;
};

// Lays the zone in `parent`, named `name` when one is given (for the tests).
std::shared_ptr<engine::Rect> zone(const engine::GroupPtr& parent, const Zone& z, std::string_view name = {});

// A rectangle that shows, over the same row: filled with `fill` (opaque white
// unless told), named `name` when one is given.
std::shared_ptr<engine::Rect> rect(const engine::GroupPtr& parent, const Zone& z, engine::Color fill = {},
                                   std::string_view name = {});

// A text of a briefing or a panel: one line, a text wrapped in a box, or a
// centred block of one text a line (lines parted by '\n' in `text`).
//
//   constexpr kit::Caption prompt{"Choisis un niveau de difficulté", "AvenirNext-Medium", 38, 1024, 960};
//   constexpr kit::Caption rules{"Clic sur le bouton pour frapper\nl'allosaure avec la queue!", "Helvetica", 30,
//                                600, 640, {.width = 600}};
struct Caption {
    struct Form {
        float width = 0;       // > 0: one text wrapped in a box this wide, its lines centred
        float lineGap = -1;    // >= 0: a centred block, one text a line, this far apart (the block's own gap)
        bool topLeft = false;  // (x, y) is the top-left corner of a single line or of the box
    };
    std::string_view text;
    std::string_view font;
    float size = 0;
    float x = 0, y = 0;  // the centre (a block's: its origin); see `topLeft`
    Form form = {};
    engine::Color color = {255, 255, 255, 255};
    float alpha = 1;
};

// Writes the text into `parent` and returns it: a Text, or the block's group.
engine::ObjPtr write(const engine::GroupPtr& parent, const Caption& c, std::string_view name = {});

}  // namespace game::common::kit
