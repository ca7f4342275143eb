// What the pipe repair's briefing and game show alike: the three diode lamps
// on the board's left, top and right edges, and the amber "Entrée" and
// "Sortie" labels at the circuit's two ends.
#pragma once

#include "engine/display.hpp"
#include "game/common/rows.hpp"
#include "game/main.hpp"

namespace game::game_pipe::pipe_look {

// Lamp 1 level with rows 3 to 5 (widened a little), lamp 2 over columns 8 to
// 11, lamp 3 level with rows 1 to 4; dark at alpha 0, lit at alpha 1.
inline constexpr common::kit::Picture lamps[3] = {
    {"voyant_1", "images/pipe/voyant_1.jpg", 156, 590, 75, 707, 0, 1.1f, 1},
    {"voyant_2", "images/pipe/voyant_2.jpg", 622, 161, 1536, 80, 0},
    {"voyant_3", "images/pipe/voyant_3.jpg", 153, 627, 1971, 468, 0},
};

struct Label {
    const char* text;
    float x, y;  // centre
};
inline constexpr Label entryLabel{"Entrée", 390, 80}, exitLabel{"Sortie", 1830, 1310};
inline constexpr float labelSize = 40;
inline constexpr engine::Color labelColor{255, 200, 0, 150};

inline void placeLabels(const engine::GroupPtr& parent) {
    for (const Label& l : {entryLabel, exitLabel}) {
        auto t = engine::display::newText(parent, l.text, 0, 0, main::infoFont, labelSize);
        t->x = l.x;
        t->y = l.y;
        t->fill = labelColor;
    }
}

}  // namespace game::game_pipe::pipe_look
