// The labyrinth's plain dead end, the left room of block 1.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::lab_deadB {

engine::GroupPtr new_();

}  // namespace game::jurassique::lab_deadB
