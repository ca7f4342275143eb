// Starts the game in a fresh launch: registers every screen, then runs start-up.
#pragma once

namespace game {

void boot();

}  // namespace game
