// The labyrinth's dead end of block 2, where the iron meteorite lies.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::lab_fractur {

engine::GroupPtr new_();

}  // namespace game::jurassique::lab_fractur
