// A game's result pop-up: a panel drawn on the stage over the finished game,
// with a growing title, its centred captions and two buttons, one back to
// the game's briefing and one on (to the camp, or further in the adventure).
// The music and ambience go down while it shows and its sounds play as it
// opens. Each game gives a table per panel.
//
//   constexpr result_panel::Panel won{.name = "popWin", .picture = endPanel, .duckMs = 500, .sounds = winSounds,
//                                     .title = {"Bien joué !", "Lobster", 85, 870, 310, {.topLeft = true}}, ...};
//   void popWin() { result_panel::show(won); }
#pragma once

#include <array>
#include <span>

#include "engine/display.hpp"
#include "game/common/rows.hpp"

namespace game::common::result_panel {

// A sound as the panel opens: a sound-service field (loaded from `file`
// first when one is given), played as the voice or as an effect.
struct Sound {
    const char* field;
    const char* file = nullptr;
    bool voice = false;
    double delayMs = 0;
};

// A button: its picture takes the tap, which opens `target` with the scene
// tear-down; at once in the tap, or (`soon`) from a 0 ms timer after every
// particle has been cleaned up at once.
struct Button {
    kit::Picture picture;
    const char* target;
    bool soon = false;
};

struct Panel {
    const char* name;    // the panel group's
    kit::Picture picture;  // the panel itself, which takes no taps: what lies beneath still does
    double duckMs;       // music and ambience (channels 1 to 4) down to 0.05 over this long
    std::span<const Sound> sounds;
    kit::Caption title;  // grows from alpha 0 and half size to full over 1000 ms (out-quadratic)
    std::span<const kit::Caption> captions;
    std::array<Button, 2> buttons;
};

// The panel over the current screen, kept weakly in `popGroup`. Its buttons
// act once between them: after the first tap neither does anything.
engine::GroupPtr show(const Panel& p);

}  // namespace game::common::result_panel
