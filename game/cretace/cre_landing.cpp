#include "game/cretace/cre_landing.hpp"

#include "game/common/film_scene.hpp"

namespace game::cretace::cre_landing {

namespace {
// The camp is the resume point from the film's first frame, so a player who
// quits during the film comes back to the camp.
constexpr common::film_scene::Landing landing{
    .film = {"video/cretace_land.mp4", "cretace.cre_camps", "cretace.cre_camps"},
    .bank = interface::sfx::Bank::Cretace,
    .epochMem = "cretace",
};
}  // namespace

engine::GroupPtr new_() { return common::film_scene::land(landing); }

}  // namespace game::cretace::cre_landing
