/*
 * Adds a salamander and a fact about it to a labyrinth room, in a single step given to the lab
 * frame. One constant row describes the fact for both its panel and its tap zone, and no state is
 * kept here.
 */
#include "game/jurassique/lab_carefour.hpp"

#include "game/common/explore_scene.hpp"
#include "game/jurassique/lab_frame.hpp"

namespace game::jurassique::lab_carefour {

namespace {

constexpr lab_frame::Fact salamanderFact{
    {40, 880, 430, 170}, "Les salamandres étaient déjà présentes au Jurassique.", 370, {0, 1150, 500, 250}};

// At the left edge, partly beyond it.
constexpr common::explore::Skeleton salamander{"salam", 70, 1290, 1, 1, "animation", &main::spine_go};

}  // namespace

engine::GroupPtr new_() {
    return lab_frame::build(lab_frame::row(radar_rules::Care), {
                                                                   [](lab_frame::Frame& f) {
                                                                       common::explore::skeleton(f.layer, salamander);
                                                                       auto panel = lab_frame::factPanel(
                                                                           f.layer, salamanderFact);
                                                                       // Takes the panel returned by the call above, so the
                                                                       // panel has to be made first. Both calls must be
                                                                       // given the same row, or the zone would belong to
                                                                       // another fact than the one shown.
                                                                       lab_frame::factZone(f.layer, salamanderFact,
                                                                                           panel);
                                                                   },
                                                               });
}

}  // namespace game::jurassique::lab_carefour
