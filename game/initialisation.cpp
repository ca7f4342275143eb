#include "game/initialisation.hpp"

#include "engine/film.hpp"
#include "engine/scene.hpp"
#include "engine/timer.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"

namespace game::initialisation {

engine::GroupPtr new_() {
    auto root = std::make_shared<engine::Group>();
    interface::sfx::loadInterface();
    engine::film::play("video/fp_1.mp4", [] {
        main::timerStash["newTimer_402"] =
            engine::timer::performWithDelay(50, [] { engine::scene::gotoScene("interface.p_menu"); });
    });
    return root;
}

}  // namespace game::initialisation
