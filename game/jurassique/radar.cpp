// Stand-in until the labyrinth is built: the rooms' mini-map is not drawn yet.
#include "game/jurassique/radar.hpp"

namespace game::jurassique::radar {

void radar() {}

}  // namespace game::jurassique::radar
