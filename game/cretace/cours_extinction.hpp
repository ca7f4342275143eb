// The picture lesson on the extinction of the dinosaurs (two pages), opened from
// the lesson book of the crash landing scene.
#pragma once

#include "engine/display.hpp"

namespace game::cretace::cours_extinction {

// The panel of the latest opening; the scene closes the lesson by removing it.
extern engine::GroupPtr coursGroup;

// Opens the lesson on page 1; initialises the usage analytics and logs "cours Extinction".
void coursFire();

}  // namespace game::cretace::cours_extinction
