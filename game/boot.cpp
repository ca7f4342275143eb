/*
 * Applies the configuration before the scenes register and main starts.
 */
#include "game/boot.hpp"

#include "game/config.hpp"
#include "game/main.hpp"
#include "game/scenes.hpp"

namespace game {

void boot() {
    config::apply();
    scenes::registerAll();
    main::start();
}

}  // namespace game
