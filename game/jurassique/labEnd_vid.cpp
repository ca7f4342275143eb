#include "game/jurassique/labEnd_vid.hpp"

#include "game/common/film_scene.hpp"

namespace game::jurassique::labEnd_vid {

namespace {
// The raft finding is the resume point from the film's start on.
constexpr common::film_scene::Film outOfTheLabyrinth{"video/outlab.mp4", "jurassique.jur_findrado",
                                                     "jurassique.jur_findrado"};
}  // namespace

engine::GroupPtr new_() { return common::film_scene::play(outOfTheLabyrinth); }

}  // namespace game::jurassique::labEnd_vid
