// The first lake shore: a Corythosaurus walks to the water where a
// Parasaurolophus and a Lambeosaurus drink, pterosaurs and butterflies cross
// the sky; a tap records each in the library, and the arrow leads on to the
// second shore.
#pragma once

#include "engine/display.hpp"

namespace game::cretace::cre_explo1 {

engine::GroupPtr new_();

}  // namespace game::cretace::cre_explo1
