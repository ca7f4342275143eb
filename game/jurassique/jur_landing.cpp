/*
 * Hands one constant description, naming a film, a sound bank and an epoch key, to the shared
 * landing builder and returns its group.
 */
#include "game/jurassique/jur_landing.hpp"

#include "game/common/film_scene.hpp"

namespace game::jurassique::jur_landing {

namespace {
constexpr common::film_scene::Landing landing{
    .film = {"video/jurassique_land.mp4", "jurassique.jur_camps", "jurassique.jur_camps"},
    .bank = interface::sfx::Bank::Jura,
    .epochMem = "jurassique",
};
}  // namespace

engine::GroupPtr new_() { return common::film_scene::land(landing); }

}  // namespace game::jurassique::jur_landing
