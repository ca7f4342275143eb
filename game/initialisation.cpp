#include "game/initialisation.hpp"

#include "engine/film.hpp"
#include "engine/scene.hpp"
#include "engine/timer.hpp"
#include "game/main.hpp"

namespace game::initialisation {

engine::GroupPtr new_() {
    // The interface bank was loaded by start-up just before: it is not decoded a second time.
    auto root = std::make_shared<engine::Group>();
    engine::film::play("video/fp_1.mp4", [] {
        main::timerStash["newTimer_402"] =
            engine::timer::performWithDelay(50, [] { engine::scene::gotoScene("interface.p_menu"); });
    });
    return root;
}

}  // namespace game::initialisation
