// What the scrolling games' result panels (the raft descent's and the
// pterosaur flight's) share: their squares over the panel picture, the
// quieting of the music, the titles, the places of their texts and of the
// stars. Each game's module gives the rest, the way its panels differ.
#pragma once

#include <string_view>

#include "game/common/result_panel.hpp"
#include "game/common/star_record.hpp"

namespace game::common::scroll_panels {

using result_panel::Button;
using result_panel::Stars;

// The retry square on the panel's left, the camp's or the continue square on its right.
inline constexpr kit::Zone retrySquare{560, 730, 300, 300};
inline constexpr kit::Zone onSquare{1180, 730, 300, 300};
inline constexpr double duckMs = 150;

inline constexpr const char* font = "Helvetica";
inline constexpr engine::Color ink{80, 45, 20, 255};
inline constexpr kit::Caption wonTitle{"Bien joué !", "Lobster", 85, 1027, 340};
inline constexpr kit::Caption lostTitle{"Dommage !", "Lobster", 85, 1027, 340};

// A square with no picture of its own: the panel picture beneath shows it.
constexpr Button square(std::string_view name, const char* target, kit::Zone z) { return {{name, ""}, target, false, z}; }
// The continue square over its picture, centred at (x, 890).
constexpr Button onward(std::string_view name, std::string_view path, float x, const char* target) {
    return {{name, path, 270, 270, x, 890}, target, false, onSquare};
}

// The caption above the retry square, and the one above the right square.
constexpr kit::Caption retryCaption(std::string_view text) { return {text, font, 36, 710, 650, {.lineGap = 20}, ink}; }
constexpr kit::Caption onCaption(std::string_view text, float y = 670) {
    return {text, font, 36, 1330, y, {.lineGap = 20}, ink};
}
// The defeat's reason, wrapped in its box.
constexpr kit::Caption reason(std::string_view text, float size, float width) {
    return {text, font, size, 1027, 490, {.width = width}, ink};
}
// The hint lines of a run without stars.
constexpr kit::Caption hints(std::string_view text) { return {text, font, 28, 1027, 500, {.lineGap = 20}, ink}; }
// The star line and the record line, in the game's font.
constexpr Stars stars(const char* countKey, const char* recordKey, std::string_view starFont,
                      std::span<const kit::Caption> hintLines) {
    return {.countKey = countKey,
            .recordKey = recordKey,
            .line = {"", starFont, 36, 1027, 500, {}, ink},
            .raisedBy = 30,
            .record = {star_record::recordLine, starFont, 36, 1027, 540, {}, ink},
            .hints = hintLines};
}

}  // namespace game::common::scroll_panels
