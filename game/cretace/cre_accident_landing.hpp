// The crash landing: the time machine lies broken on a ledge, smoking and
// sparking. The first visit of a launch looks up at the meteorite crossing
// the sky; every visit the ground quakes ten times, the robot asks for the
// hatch, and a book opens the lesson on the dinosaurs' extinction. The hatch
// leads to the pipe repair's briefing.
#pragma once

#include <functional>

#include "engine/display.hpp"

namespace game::cretace::cre_accident_landing {

engine::GroupPtr new_();

// One quake's shakes: before each shake the step count rises by 1 and is
// compared with a number drawn afresh (`draw(40, 50)`); the quake shakes while
// the count is below it and ends at the first step where it is not.
bool shakesOn(int& count, const std::function<int(int, int)>& draw);
// How many shakes a quake makes with these draws (39 to 49).
int quakeShakes(const std::function<int(int, int)>& draw);

}  // namespace game::cretace::cre_accident_landing
