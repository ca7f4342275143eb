// The volcano: the player sets off an earthquake (cracks run across the
// ground, dust rises, the landscape shakes) and an eruption (lava slides down,
// bombs fly, the smoke turns red and dark, the rumble starts), finds the
// pumice stone that the eruption throws out, and opens two video lessons from
// two books.
//
// The first visits are guided (spoken lines, the earthquake icon after 5 s,
// the eruption icon and the books only after their events) until the first
// eruption writes `volcanCours` 1 into "game"; from then on both icons and
// both books show at once and each event can be set off once a visit, in
// either order, without spoken lines.
//
// The screen has no exit of its own: the adventure toolbar leaves it. The
// eruption's rumble ends with the screen.
#pragma once

#include "engine/display.hpp"

namespace game::trias::p_volcan {

engine::GroupPtr new_();

}  // namespace game::trias::p_volcan
