/*
 * Builds a table of two bodies from outlines kept in `empil_phys::outlines`, so a corner moved
 * there changes these bodies too.
 */
#include "game/physic/caillou_phys.hpp"

#include "game/physic/empil_phys.hpp"

namespace game::physic::caillou_phys {

namespace {

using common::shape_table::Piece;
using namespace empil_phys::outlines;

// Label, density and friction belong to a piece, so both halves must repeat them.
constexpr Piece bigCaillou[] = {
    {.id = "gros", .density = 3, .friction = 500, .shape = bigCaillou1},
    {.id = "gros", .density = 3, .friction = 500, .shape = bigCaillou2},
};
constexpr Piece baton[] = {
    {.density = 2, .friction = 5, .shape = baton1},
    {.density = 2, .friction = 5, .shape = baton2},
};

constexpr auto shapes = pile(bigCaillou, baton);

}  // namespace

common::shape_table::Table physicsData(float scale) { return common::shape_table::build(shapes, scale); }

}  // namespace game::physic::caillou_phys
