// The Triassic era map: the camp, the marsh, the volcano and the sea.
#pragma once

#include <span>

#include "engine/display.hpp"
#include "game/common/era_map.hpp"

namespace game::trias::carte_trias {

// Builds and runs the map as a layer of its own on the display; returns the layer.
engine::GroupPtr carte_T();

// The map's table: its four places and pictures.
const common::era_map::Era& era();

}  // namespace game::trias::carte_trias
