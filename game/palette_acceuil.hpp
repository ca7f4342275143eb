// The home toolbar: home, information (credits), sound on/off and help, near
// the bottom left of the screens outside the adventure.
#pragma once

#include "engine/display.hpp"

namespace game::palette_acceuil {

// Builds the bar for the calling screen, on the display above its root group.
engine::GroupPtr callpal();
// The bar group of the latest build.
extern engine::GroupPtr menuGroup;

}  // namespace game::palette_acceuil
