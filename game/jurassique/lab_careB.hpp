// The centre of the labyrinth's block 3, where two Othnielia run in.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::lab_careB {

engine::GroupPtr new_();

}  // namespace game::jurassique::lab_careB
