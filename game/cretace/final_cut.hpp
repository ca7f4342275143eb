// The final film: after the pipe repair's win, the music and ambience fade,
// the film plays and the credits follow. The crash landing stays the resume
// point, so the puzzle can be played again from its hatch.
#pragma once

#include "engine/display.hpp"

namespace game::cretace::final_cut {

engine::GroupPtr new_();

}  // namespace game::cretace::final_cut
