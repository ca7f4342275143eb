// The rock pile's shape table: the big rock, the small rock under it, the
// base block and the stick that props the big rock (two fixtures each).
// The Ceratosaurus room's table (caillou_phys) outlines the same four
// pictures, so their outlines are given here once.
#pragma once

#include <array>
#include <span>

#include "game/common/shape_table.hpp"

namespace game::physic::empil_phys {

// `p10_big_caillou` (531 x 502, "gros", density 5, friction 100, group 1),
// `p10_bloc_baz` (275 x 164, "baz", 2, 3), `p10_petit_cai` (145 x 140,
// "petit", 2, 3), `p10_baton` (124 x 180, no label, 2, 5, group 2).
common::shape_table::Table physicsData(float scale = 1);

// The outlines, in pixels from each picture's centre, and the pieces both tables share.
namespace outlines {
inline constexpr float bigCaillou1[] = {8.5, -249, 148.5, 224, 31.5, 244, -87.5, 244,
                                        -213.5, 179, -264.5, 70, -258.5, -99, -150.5, -231};
inline constexpr float bigCaillou2[] = {148.5, 224, 8.5, -249, 133.5, -227, 256.5, -93, 265.5, 47, 241.5, 157};
inline constexpr float blocBaz1[] = {-117.5, -22.5, -91.5, -37, 12.5, -36, -15.5, 47, -91.5, 48, -122, 26, -137, 1};
inline constexpr float blocBaz2[] = {135, 10, 128, 31, 91.5, 46.5, -15.5, 47, 12.5, -36, 84.5, -35};
inline constexpr float petitCai1[] = {-67.5, -20, -45.5, -45, 62.5, 37, 37.5, 60, -33.5, 61, -64.5, 39};
inline constexpr float petitCai2[] = {62.5, -16, 62.5, 37, -45.5, -45, 36.5, -51};
inline constexpr float baton1[] = {14.5, -14, -18, -1.5, 2, -69, 53, -70};
inline constexpr float baton2[] = {-57, 85, -55.5, 71, -18, -1.5, 14.5, -14, -8, 84};

// The base block and the small rock, alike in both tables.
using common::shape_table::Piece;
inline constexpr Piece blocBaz[] = {
    {.id = "baz", .density = 2, .friction = 3, .shape = blocBaz1},
    {.id = "baz", .density = 2, .friction = 3, .shape = blocBaz2},
};
inline constexpr Piece petitCai[] = {
    {.id = "petit", .density = 2, .friction = 3, .shape = petitCai1},
    {.id = "petit", .density = 2, .friction = 3, .shape = petitCai2},
};

// The four shapes, with a table's own big rock and stick.
constexpr std::array<common::shape_table::Shape, 4> pile(std::span<const Piece> bigCaillou,
                                                         std::span<const Piece> baton) {
    return {{{"p10_big_caillou", bigCaillou}, {"p10_bloc_baz", blocBaz}, {"p10_petit_cai", petitCai},
             {"p10_baton", baton}}};
}
}  // namespace outlines

}  // namespace game::physic::empil_phys
