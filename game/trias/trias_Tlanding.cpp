#include "game/trias/trias_Tlanding.hpp"

#include "game/common/film_scene.hpp"

namespace game::trias::trias_Tlanding {

namespace {
// The resume point stays where it was: the camp writes its own.
constexpr common::film_scene::Landing landing{
    .film = {"video/trias_land.mp4", "trias.trias_camp"},
    .bank = interface::sfx::Bank::Trias,
    .epochMem = "trias",
};
}  // namespace

engine::GroupPtr new_() { return common::film_scene::land(landing); }

}  // namespace game::trias::trias_Tlanding
