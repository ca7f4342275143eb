// The Jurassic era map: the camp, the Brachiosaurus valley, the stegosaurus
// river and the labyrinth, with the replay icons of the raft game and of the
// allosaurus fight.
#pragma once

#include "engine/display.hpp"
#include "game/common/era_map.hpp"

namespace game::jurassique::carte_jurassique {

// The scene: the map in the screen's root group, the adventure toolbar over it.
engine::GroupPtr new_();

// The map's table: its places, icons and pictures.
const common::era_map::Era& era();

}  // namespace game::jurassique::carte_jurassique
