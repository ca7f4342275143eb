/*
 * Starts the intro film and opens the manor once it ends; audio channels 1 and 2 fade over 500 ms
 * as it starts, and the returned group stays empty, since the film is the whole scene.
 */
#include "game/interface/intro_video.hpp"

#include "engine/audio.hpp"
#include "engine/film.hpp"
#include "engine/scene.hpp"
#include "game/common/screen_kit.hpp"
#include "game/interface/sfx.hpp"

namespace game::interface::intro_video {

engine::GroupPtr new_() {
    auto root = std::make_shared<engine::Group>();
    engine::audio::fadeOut(1, 500);
    engine::audio::fadeOut(2, 500);
    sfx::loadManoir();
    engine::film::play(
        "video/intro.mp4",
        [] { common::kit::stashTimer("newTimer_402", 50, [] { engine::scene::gotoScene("interface.manoir"); }); },
        engine::film::FilmOptions{.soundIgnoresMaster = true});
    return root;
}

}  // namespace game::interface::intro_video
