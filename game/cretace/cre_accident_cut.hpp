// The crash film: once the four clues are held, the time machine's jump ends
// here. The Cretaceous sound bank becomes the loaded one, the crash landing
// becomes the resume point, and the film leads to it.
#pragma once

#include "engine/display.hpp"

namespace game::cretace::cre_accident_cut {

engine::GroupPtr new_();

}  // namespace game::cretace::cre_accident_cut
