#include "game/interface/sommaire.hpp"

namespace game::interface::sommaire {

// The screen is not drawn yet: the scene shows nothing.
void go_som() {}

}  // namespace game::interface::sommaire
