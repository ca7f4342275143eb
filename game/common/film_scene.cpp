#include "game/common/film_scene.hpp"

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio.hpp"
#include "engine/film.hpp"
#include "engine/scene.hpp"
#include "engine/timer.hpp"
#include "game/main.hpp"

namespace game::common::film_scene {

namespace {

// Films started by film scenes, to tell the latest one.
uint64_t filmsStarted = 0;

// A film scene's root group: if the scene goes while its film still plays
// (nothing on it leads away, but another screen may be opened over it), the
// film goes with it.
class FilmRoot : public engine::Group {
public:
    FilmRoot(uint64_t film, std::shared_ptr<bool> ended) : film_(film), ended_(std::move(ended)) {}

protected:
    void onRemoved() override {
        engine::Group::onRemoved();
        if (!*ended_ && film_ == filmsStarted && engine::film::isPlaying()) engine::film::stop();
    }

private:
    uint64_t film_;
    std::shared_ptr<bool> ended_;
};

}  // namespace

namespace {

engine::GroupPtr playFilm(const Film& f) {
    std::string next = f.next;
    // The scene being built: the film moves on only from its own screen.
    std::string self = engine::scene::current();
    auto ended = std::make_shared<bool>(false);
    engine::film::play(f.film, [next, self, ended] {
        *ended = true;
        if (engine::scene::current() != self) return;
        main::timerStash["newTimer_402"] = engine::timer::performWithDelay(50, [next, self] {
            if (engine::scene::current() != self) return;
            main::cancelAllTimers();
            main::cancelAllTransitions();
            engine::scene::gotoScene(next);
        });
    });
    return std::make_shared<FilmRoot>(++filmsStarted, ended);
}

}  // namespace

engine::GroupPtr play(const Film& f) {
    if (f.resumePoint) {
        main::pref->set("varscreen", f.resumePoint);
        main::pref->save();
    }
    return playFilm(f);
}

engine::GroupPtr land(const Landing& l) {
    engine::audio::fadeOut(1, 500);
    engine::audio::fadeOut(2, 500);
    interface::sfx::switchToBank(l.bank);
    auto& pref = *main::pref;
    if (l.film.resumePoint) pref.set("varscreen", l.film.resumePoint);
    pref.set("epochMem", l.epochMem);
    pref.save();
    return playFilm(l.film);
}

}  // namespace game::common::film_scene
