// The picture lesson on the birth of the dinosaurs (two pages), opened from
// the lesson book of the tyrannosaur nest.
#pragma once

#include "engine/display.hpp"

namespace game::cretace::cours_oeuf {

// The panel of the latest opening; the scene closes the lesson by removing it.
extern engine::GroupPtr coursGroup;

// Opens the lesson on page 1; initialises the usage analytics and logs "cours Oeuf".
void coursFire();

}  // namespace game::cretace::cours_oeuf
