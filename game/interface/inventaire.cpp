#include "game/interface/inventaire.hpp"

namespace game::interface::inventaire {

// The screen is not drawn yet: the scene shows nothing.
void inventaire_go() {}

}  // namespace game::interface::inventaire
