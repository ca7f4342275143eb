// The scene of the inventory: the screen is drawn by `inventaire_go` of interface.inventaire.
#pragma once

#include "engine/display.hpp"

namespace game::interface::p_inv {

engine::GroupPtr new_();

}  // namespace game::interface::p_inv
