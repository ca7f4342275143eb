/*
 * Describes five bodies as convex polygons with their materials and hands them to the shared
 * builder, which makes the physics table at the asked scale. Each outline is a flat run of x, y
 * pairs measured from the picture's centre, y growing downwards. Its corners run clockwise on
 * screen, eight at most, so a rounder or longer body is cut into several pieces listed together.
 */
#include "game/physic/bal_phys.hpp"

namespace game::physic::bal_phys {

namespace {

using common::shape_table::Piece;
using common::shape_table::Shape;

constexpr float baz1[] = {63, -66.5, -90, -72.5, -48, -122.5, 29, -121.5};
constexpr Piece baz[] = {{.density = 2, .friction = 2, .shape = baz1}};

// Both pieces hold the diagonal from (-199.5, -75.5) to (174.5, 73.5); moving one of those corners
// in a single piece would open a gap or an overlap.
constexpr float tronc1[] = {-200.5, -75.5, -199.5, -75.5, 174.5, 73.5, -224, -51, -225.5, -65.5};
constexpr float tronc2[] = {174.5, 73.5, -199.5, -75.5, 229, 28, 222.5, 50.5};
constexpr Piece tronc[] = {
    {.density = 2, .friction = 2, .shape = tronc1},
    {.density = 2, .friction = 2, .shape = tronc2},
};

constexpr float bal1[] = {-111, 3, -110, -36, 69, -82, 92.5, -63, 81, 69, 33, 96, -55, 72, -94, 52};
constexpr float bal2[] = {69, -82, -110, -36, -53, -94.5, 9, -109};
constexpr float bal3[] = {81, 69, 92.5, -63, 113.5, -9, 114, 26.5};
constexpr Piece bal[] = {
    {.density = 2, .friction = 2, .shape = bal1},
    {.density = 2, .friction = 2, .shape = bal2},
    {.density = 2, .friction = 2, .shape = bal3},
};

constexpr float moov1[] = {-101.5, 32.5, -102.5, -15.5, 25, -90, 26, -90, 88, 42.5, 61, 74.5, 7, 89, -63, 83};
constexpr float moov2[] = {88, 42.5, 26, -90, 89, -32};
constexpr float moov3[] = {-40, -88, 25, -90, -102.5, -15.5, -91.5, -61.5};
// Density is set per piece, so a change of weight must be made in all three.
constexpr Piece moov[] = {
    {.density = 300, .friction = 1, .shape = moov1},
    {.density = 300, .friction = 1, .shape = moov2},
    {.density = 300, .friction = 1, .shape = moov3},
};

constexpr float top1[] = {-47, -77, -20.5, -86.5, 89, -4, 31.5, 78, -44.5, 77, -71.5, 60.5, -91, 31, -88, -35};
constexpr float top2[] = {56, 69, 31.5, 78, 89, -4, 83, 37};
constexpr float top3[] = {83, -33, 89, -4, -20.5, -86.5, 39.5, -80.5, 64, -63};
// A sliver of 1 x 9.5 / 2 = 4.75 square units, adding next to no mass.
constexpr float top4[] = {-21.5, -86.5, -20.5, -86.5, -47, -77};
constexpr Piece top[] = {
    {.density = 10, .friction = 2, .shape = top1},
    {.density = 10, .friction = 2, .shape = top2},
    {.density = 10, .friction = 2, .shape = top3},
    {.density = 10, .friction = 2, .shape = top4},
};

constexpr Shape shapes[] = {
    {"p17_baz1", baz},
    {"p17_tronc1", tronc},
    {"p17_caillou_bal1", bal},
    {"p17_caillou_moov", moov},
    {"p17_caillou_top", top},
};

}  // namespace

common::shape_table::Table physicsData(float scale) { return common::shape_table::build(shapes, scale); }

}  // namespace game::physic::bal_phys
