// Stand-in until the home toolbar is built: an empty bar on the display.
#include "game/palette_acceuil.hpp"

namespace game::palette_acceuil {

engine::GroupPtr menuGroup;

engine::GroupPtr callpal() {
    menuGroup = engine::display::newGroup();
    return menuGroup;
}

}  // namespace game::palette_acceuil
