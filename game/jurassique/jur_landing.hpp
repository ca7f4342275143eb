// The Jurassic landing: the arrival film, after which the base camp opens.
// The camp is the resume point before the film starts, so a film cut short
// by the player leaving the game resumes at the camp.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::jur_landing {

engine::GroupPtr new_();

}  // namespace game::jurassique::jur_landing
