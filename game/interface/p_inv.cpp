/*
 * Builds the inventory scene by passing the drawing function `inventaire_go` to the shared screen
 * wrapper.
 */
#include "game/interface/p_inv.hpp"

#include "game/common/scene_wrapper.hpp"
#include "game/interface/inventaire.hpp"

namespace game::interface::p_inv {

engine::GroupPtr new_() { return common::wrapScreen(inventaire::inventaire_go); }

}  // namespace game::interface::p_inv
