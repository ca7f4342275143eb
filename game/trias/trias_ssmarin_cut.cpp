/*
 * Hands the shared film player one constant record: the video's path and a dotted scene name.
 */
#include "game/trias/trias_ssmarin_cut.hpp"

#include "game/common/film_scene.hpp"

namespace game::trias::trias_ssmarin_cut {

namespace {
constexpr common::film_scene::Film dive{"video/ssmarin_cut.mp4", "trias.trias_marinBrief"};
}  // namespace

engine::GroupPtr new_() { return common::film_scene::play(dive); }

}  // namespace game::trias::trias_ssmarin_cut
