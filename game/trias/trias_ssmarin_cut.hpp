// The dive film, on the way from the era map's sea to the dive briefing.
#pragma once

#include "engine/display.hpp"

namespace game::trias::trias_ssmarin_cut {

engine::GroupPtr new_();

}  // namespace game::trias::trias_ssmarin_cut
