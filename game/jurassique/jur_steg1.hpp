// The stegosaurus river: an adult stegosaurus and its young in the river
// below a waterfall, the children seen from behind; either animal, tapped,
// records the Stegosaurus, and the next button leads to the allosaurus
// fight's briefing.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::jur_steg1 {

engine::GroupPtr new_();

// Names of the two record zones (on the display, above the river).
inline constexpr const char* adultZoneName = "zone_stego";
inline constexpr const char* youngZoneName = "zone_stego_petit";

}  // namespace game::jurassique::jur_steg1
