// The scene of the summary menu: the screen is drawn by `go_som` of interface.sommaire.
#pragma once

#include "engine/display.hpp"

namespace game::interface::p_menu {

engine::GroupPtr new_();

}  // namespace game::interface::p_menu
