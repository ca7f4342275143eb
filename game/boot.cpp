#include "game/boot.hpp"

#include "engine/runtime.hpp"

namespace game {

void boot() {
    auto& scenes = engine::runtime().scenes;
    scenes.add("interface.p_menu", {nullptr, [] { return std::make_shared<engine::Group>(); }});
    scenes.setFallback("interface.p_menu");
    scenes.gotoScene("interface.p_menu");
}

}  // namespace game
