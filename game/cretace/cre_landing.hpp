// The Cretaceous landing: the arrival film, after which the base camp opens.
#pragma once

#include "engine/display.hpp"

namespace game::cretace::cre_landing {

engine::GroupPtr new_();

}  // namespace game::cretace::cre_landing
