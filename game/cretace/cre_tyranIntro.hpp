// The chase film, on the way from the era map's tyrannosaur place to the
// race briefing.
#pragma once

#include "engine/display.hpp"

namespace game::cretace::cre_tyranIntro {

engine::GroupPtr new_();

}  // namespace game::cretace::cre_tyranIntro
