// The river's layer: the ancestors game, the robot, the Eudimorphodon's
// flight, the Placerias and the Postosuchus to record, the animals of the
// ancestors game, rain, ripples and insects, and the completion icon that
// opens the era map once the marsh and the river are done.
#pragma once

#include "engine/display.hpp"

namespace game::trias::trias_explo_2 {

// Builds the layer on the stage, above the screen's root group, and returns it.
engine::GroupPtr explo2();

}  // namespace game::trias::trias_explo_2
