#include "game/interface/machine.hpp"

namespace game::interface::machine {

// The screen is not drawn yet: the scene shows nothing.
void machine_go() {}

}  // namespace game::interface::machine
