// The labyrinth's exit film, on the way to the raft finding.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::labEnd_vid {

engine::GroupPtr new_();

}  // namespace game::jurassique::labEnd_vid
