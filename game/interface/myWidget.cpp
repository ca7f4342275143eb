// Stand-in until the widgets are built.
#include "game/interface/myWidget.hpp"

namespace game::interface::myWidget {
void dot(float, float, float) {}
}  // namespace game::interface::myWidget
