// Stand-in until the toolbar is built: an empty bar on the display.
#include "game/palette_iphone.hpp"

namespace game::palette_iphone {

engine::GroupPtr menuGroup;
engine::GroupPtr paletteGroup;

engine::GroupPtr callpal() {
    menuGroup = engine::display::newGroup();
    paletteGroup = engine::display::newGroup(menuGroup);
    return paletteGroup;
}
void test_pulse() {}
void openPalette() {}
void labelShow(const std::string&, float) {}

}  // namespace game::palette_iphone
