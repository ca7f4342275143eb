#include "game/common/film_scene.hpp"

#include <string>

#include "engine/audio.hpp"
#include "engine/film.hpp"
#include "engine/scene.hpp"
#include "engine/timer.hpp"
#include "game/main.hpp"

namespace game::common::film_scene {

engine::GroupPtr play(const Film& f) {
    std::string next = f.next;
    engine::film::play(f.film, [next] {
        main::timerStash["newTimer_402"] = engine::timer::performWithDelay(50, [next] {
            main::cancelAllTimers();
            main::cancelAllTransitions();
            engine::composer::gotoScene(next);
        });
    });
    return std::make_shared<engine::Group>();
}

engine::GroupPtr land(const Landing& l) {
    engine::audio::fadeOut(1, 500);
    engine::audio::fadeOut(2, 500);
    interface::sfx::switchToBank(l.bank);
    auto& pref = *main::pref;
    if (l.resumePoint) pref.set("varscreen", l.resumePoint);
    pref.set("epochMem", l.epochMem);
    pref.save();
    return play(l.film);
}

}  // namespace game::common::film_scene
