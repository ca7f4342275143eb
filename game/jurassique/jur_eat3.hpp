// The sauropod meadow: a Diplodocus and an Apatosaurus graze there and are
// recorded by a tap; once both are recorded the completion icon comes into
// view and leads to the era map. The arrow leads back to the treetop.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::jur_eat3 {

engine::GroupPtr new_();

}  // namespace game::jurassique::jur_eat3
