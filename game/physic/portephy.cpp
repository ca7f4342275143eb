/*
 * Hands the stone door's single outline, seven points in one fixture, to the shared table builder,
 * which applies the caller's scale, so the constants below stay unscaled.
 */
#include "game/physic/portephy.hpp"

namespace game::physic::portephy {

namespace {

using common::shape_table::Piece;
using common::shape_table::Shape;

constexpr float porte1[] = {-94, -1, -75, -138, 9, -168, 89, -142, 102, 1, 98, 149, -105, 151};
constexpr Piece porte[] = {{.id = "portePhy", .density = 1, .friction = 0, .shape = porte1}};

constexpr Shape shapes[] = {{"p12_porte", porte}};

}  // namespace

common::shape_table::Table physicsData(float scale) { return common::shape_table::build(shapes, scale); }

}  // namespace game::physic::portephy
