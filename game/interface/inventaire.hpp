// The inventory.
#pragma once

namespace game::interface::inventaire {

// Draws the inventory on the stage, its toolbar included.
void inventaire_go();

}  // namespace game::interface::inventaire
