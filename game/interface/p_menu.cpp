/*
 * Builds the summary menu scene by passing `go_som` to the shared wrapper.
 */
#include "game/interface/p_menu.hpp"

#include "game/common/scene_wrapper.hpp"
#include "game/interface/sommaire.hpp"

namespace game::interface::p_menu {

engine::GroupPtr new_() { return common::wrapScreen(sommaire::go_som); }

}  // namespace game::interface::p_menu
