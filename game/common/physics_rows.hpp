// The rows of a physics puzzle's table: its shaped pieces (a picture whose
// body takes its outline from a shape table) and its invisible blocks
// (ledges, walls, floors and sensors).
//
//   constexpr physics_rows::Piece bigRock{{"p10_big_caillou", "images/jurassique/p10_big_caillou.png", 531, 502,
//                                          1547, 672}, "big"};
//   constexpr physics_rows::Block floor{"floor", {500, 1110, 1700, 100}, {.friction = 2}};
//   auto big = physics_rows::place(pile, bigRock);       // the picture, named "big"
//   physics_rows::addShape(big, bigRock, empil_phys::physicsData());
//   physics_rows::block(root, floor);
#pragma once

#include <memory>
#include <string_view>

#include "engine/display.hpp"
#include "engine/physics.hpp"
#include "game/common/rows.hpp"
#include "game/common/shape_table.hpp"

namespace game::common::physics_rows {

// A body's material where a row gives its own; the engine's defaults otherwise.
struct Material {
    float density = 1, friction = 0.3f, bounce = 0;
};

// A picture with a body of its shape (the shape named as the picture's row).
struct Piece {
    kit::Picture picture;
    std::string_view myName = {};  // the object's name, by which collisions know it (none: the row's)
    engine::physics::BodyType type = engine::physics::BodyType::Dynamic;
    bool fixedRotation = false;
};

// An invisible rectangle (transparent fill) with a body.
struct Block {
    std::string_view name;
    kit::Zone rect;
    Material material = {};
    bool sensor = false;
    engine::physics::BodyType type = engine::physics::BodyType::Static;
};

// Places the piece's picture in `parent`, named `myName`; no body yet (a
// solved room shows its pieces without physics).
std::shared_ptr<engine::Image> place(const engine::GroupPtr& parent, const Piece& p);
// Gives the piece's picture its body: the fixtures of its shape, its type, its rotation.
engine::physics::Body addShape(const engine::ObjPtr& picture, const Piece& p, const shape_table::Table& table);
// Places the rectangle in `parent` with its body.
std::shared_ptr<engine::Rect> block(const engine::GroupPtr& parent, const Block& b);
// The two halves of block(), for a room that makes its world anew at every
// attempt: the rectangle alone, then its body (once per world).
std::shared_ptr<engine::Rect> outline(const engine::GroupPtr& parent, const Block& b);
void addBlockBody(const engine::ObjPtr& rect, const Block& b);

}  // namespace game::common::physics_rows
