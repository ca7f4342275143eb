// The two video lessons of the volcano: earthquakes and plate tectonics
// (six pages) and volcanoes (five pages).
//
// The volcano loads this module while it builds itself, then opens a lesson
// from its books; it closes a lesson by removing the panel in `coursGroup`.
#pragma once

#include "engine/display.hpp"

namespace game::trias::cours_trias {

// The panel the module opened last, whichever of its two lessons.
extern engine::GroupPtr coursGroup;

// Readies the module: initialises the usage-analytics service.
void load();

void coursTremblement();  // opens the earthquake lesson on page 1; logs "cours tremblement"
void coursVolcan();       // opens the volcano lesson on page 1; logs "cours volcan"

}  // namespace game::trias::cours_trias
