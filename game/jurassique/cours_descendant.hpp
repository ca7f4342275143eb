// The picture lesson on birds, the dinosaurs' descendants (three pages),
// offered in the labyrinth's rock-pile room.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::cours_descendant {

// The panel of the latest opening; the room closes the lesson by removing it.
extern engine::GroupPtr coursGroup;

// Opens the lesson on page 1; initialises the usage analytics and logs "cours Oiseaux".
void coursFire();

}  // namespace game::jurassique::cours_descendant
