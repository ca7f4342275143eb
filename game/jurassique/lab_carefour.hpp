// The centre of the labyrinth's block 2, with its salamander fact.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::lab_carefour {

engine::GroupPtr new_();

}  // namespace game::jurassique::lab_carefour
