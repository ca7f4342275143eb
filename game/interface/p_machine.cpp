/*
 * Builds the time machine scene by passing the drawing function `machine_go` to the shared
 * wrapper.
 */
#include "game/interface/p_machine.hpp"

#include "game/common/scene_wrapper.hpp"
#include "game/interface/machine.hpp"

namespace game::interface::p_machine {

engine::GroupPtr new_() { return common::wrapScreen(machine::machine_go); }

}  // namespace game::interface::p_machine
