#include "game/cretace/cre_tyranIntro.hpp"

#include "game/common/film_scene.hpp"
#include "game/main.hpp"

namespace game::cretace::cre_tyranIntro {

namespace {
constexpr common::film_scene::Film chase{"video/tyran_intro.mp4", "cretace.cre_tyranBrief"};
}  // namespace

// The camp becomes the resume point without a save: the briefing after the
// film saves its own, and a launch that ends during the film resumes where
// it was saved before.
engine::GroupPtr new_() {
    main::pref->set("varscreen", "cretace.cre_camps");
    return common::film_scene::play(chase);
}

}  // namespace game::cretace::cre_tyranIntro
