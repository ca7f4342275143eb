// The time machine: the cockpit from which the player travels between the
// eras. On the first visit of an adventure it plays its briefing (voice
// lines, a note to read, the lever that powers the machine up); afterwards the
// era panel is ready at once. An era label and the jump button start the
// 10-second jump to that era's landing; once all four clues are held the
// machine jumps by itself to the crash.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/timer.hpp"

namespace game::interface::machine {

// Draws the time machine on the stage, the robot and (on era visits) the
// adventure toolbar included, and starts its scripts. Called by the scene
// "interface.p_machine" at every entry.
void machine_go();

// The timer that shows the robot's era-choice bubble 5 s after the lever (outside the stashes).
extern engine::TimerHandle timerRobot;

// What the machine knows of each era.
struct Era {
    std::string_view epoch;    // as "pref" names it
    std::string_view label;    // its label on the panel
    std::string_view landing;  // the scene a jump ends in
    std::string_view camp;     // the ship's place at the era's camp
};
const Era* eraOf(std::string_view epoch);

// The window view for an era and a resume point (a file under "images/machine/").
std::string windowView(std::string_view epoch, std::string_view varscreen);

}  // namespace game::interface::machine
