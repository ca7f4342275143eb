// The submarine steering game: the heading cursor in its gauge, the two
// steering buttons, the three alarm lamps, the radar and the cockpit over
// the moving sea, and the end of the dive (the marine clue at the first win,
// then the result panels).
#pragma once

#include <memory>

#include "engine/display.hpp"
#include "game/trias/ssmarin_run.hpp"

namespace game::trias::trias_ssmarin {

// Builds and starts the game as a layer in front of the screen's root group,
// under the toolbar and the robot guide; returns the layer.
engine::GroupPtr global_target();

// The run of the dive on show (null before the first build of the launch).
std::shared_ptr<const ssmarin_run::Run> currentRun();

}  // namespace game::trias::trias_ssmarin
