#include "game/cretace/cre_accident_cut.hpp"

#include "game/common/film_scene.hpp"

namespace game::cretace::cre_accident_cut {

namespace {
// The era left as it was (`epoch` untouched): only the sounds and the resume point change.
constexpr common::film_scene::Landing crash{
    .film = {"video/arma_cut.mp4", "cretace.cre_accident_landing", "cretace.cre_accident_landing"},
    .bank = interface::sfx::Bank::Cretace,
    .epochMem = "cretace",
};
}  // namespace

engine::GroupPtr new_() { return common::film_scene::land(crash); }

}  // namespace game::cretace::cre_accident_cut
