/*
 * Adds the lizard and its fact to the entrance row of the room frame. The first own step builds
 * the hidden panel, before the mist particles; the second, after them, adds the lizard and the
 * zone that shows the panel. The shared `panel` carries the group between the two.
 */
#include "game/jurassique/lab_entre.hpp"

#include "game/common/explore_scene.hpp"
#include "game/jurassique/lab_frame.hpp"

namespace game::jurassique::lab_entre {

namespace {

// The 490-unit column in the 530-unit panel leaves 20 units each side.
constexpr lab_frame::Fact lizardFact{
    {1020, 420, 530, 170},
    "Les lézards existaient déjà au Jurassique ! Ils ne sont pas les descendants des dinosaures.",
    490,
    {1850, 780, 150, 250}};

constexpr common::explore::Skeleton lizard{"lezard", 1760, 1040, 1, 1, "animation", &main::spine_go};

}  // namespace

engine::GroupPtr new_() {
    auto panel = std::make_shared<engine::GroupPtr>();
    return lab_frame::build(lab_frame::row(radar_rules::Entre),
                            {
                                [panel](lab_frame::Frame& f) { *panel = lab_frame::factPanel(f.layer, lizardFact); },
                                [panel](lab_frame::Frame& f) {
                                    common::explore::skeleton(f.layer, lizard);
                                    lab_frame::factZone(f.layer, lizardFact, *panel);
                                },
                            });
}

}  // namespace game::jurassique::lab_entre
