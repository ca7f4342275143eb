// The labyrinth's entrance, the centre of block 1, with its lizard fact.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::lab_entre {

engine::GroupPtr new_();

}  // namespace game::jurassique::lab_entre
