// The time machine.
#pragma once

namespace game::interface::machine {

// Draws the time machine on the stage, its toolbar included.
void machine_go();

}  // namespace game::interface::machine
