// A game's result pop-up: a panel drawn on the stage over the finished game,
// with a growing title, its centred captions and two buttons, one back to
// the game's briefing and one on (to the camp, or further in the adventure).
// The music and ambience go down while it shows and its sounds play as it
// opens. A game scored with stars shows them against its record on its
// victory panel (star_record's rule). Each game gives a table per panel.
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
// particle has been cleaned up at once. With a `square`, that hit zone takes
// the tap instead, over the picture or over the panel itself (a picture row
// without a file draws nothing and names the square).
struct Button {
    kit::Picture picture;
    const char* target;
    bool soon = false;
    kit::Zone square{};  // width 0: none
};

// The stars of the run against the record, on a victory panel.
struct Stars {
    const char* countKey;   // of the box "game": the stars of the run, saved by the game
    const char* recordKey;  // of the box "game": the record
    kit::Caption line;      // the star line's font, size and place (its text is made from the stars)
    float raisedBy;         // with the record line, the star line stands this much higher
    kit::Caption record;    // "Tu as battu ton record !" under it
    std::span<const kit::Caption> hints;  // instead, for a run without a star
};

struct Panel {
    const char* name;    // the panel group's
    kit::Picture picture;  // the panel itself, which takes no taps: what lies beneath still does
    std::span<const kit::Picture> pictures = {};  // on the panel, under its buttons, taking no taps
    double duckMs;       // music and ambience (channels 1 to 4) down to 0.05 over this long
    std::span<const Sound> sounds;
    kit::Caption title;  // grows from alpha 0 and half size to full over 1000 ms (out-quadratic)
    std::span<const kit::Caption> captions;
    std::array<Button, 2> buttons;
    const Stars* stars = nullptr;
    bool titleGrows = true;  // false: the title stands at full size from the start
    float lift = 0;          // the whole panel stands this much higher than its rows say
};

// The panel over the current screen, kept weakly in `popGroup`. Its buttons
// act once between them: after the first tap neither does anything. With
// stars, the record is raised by the rule if the game has not done it yet.
engine::GroupPtr show(const Panel& p);

// What a tap on `b` does for the panel on show (a module's own call for one
// of its buttons): it leaves unless a button of that panel has already acted;
// before the launch's first panel, nothing.
void take(const Button& b);

}  // namespace game::common::result_panel
