// The summary menu.
#pragma once

namespace game::interface::sommaire {

// Draws the summary menu on the stage, its toolbar included.
void go_som();

}  // namespace game::interface::sommaire
