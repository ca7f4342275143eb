// The physics shape tables of the labyrinth's puzzles: for each irregular
// picture, the convex pieces that outline it, each with its own material and
// collision filter. A table module (game/physic/) holds its outlines as rows
// and hands them out scaled:
//
//   constexpr float porte1[] = {-94, -1, -75, -138, ...};
//   constexpr shape_table::Piece porte[] = {{.id = "portePhy", .density = 1, .friction = 0, .shape = porte1}};
//   constexpr shape_table::Shape shapes[] = {{"p12_porte", porte}};
//   Table physicsData(float scale) { return shape_table::build(shapes, scale); }
//
// A room then gives a body the fixtures of its picture:
//
//   auto table = portephy::physicsData();
//   engine::physics::addBody(door, table.get("p12_porte"));
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics.hpp"

namespace game::common::shape_table {

// One fixture as a table writes it: a convex polygon (x1, y1, x2, y2, ...: 3
// to 8 corners, in pixels from the picture's centre at the size the room
// shows it, y down, clockwise on screen) or, where `shape` is empty, a
// circle of `radius` on the picture's centre.
struct Piece {
    std::string_view id = {};  // the fixture's label; empty where the table gives none
    float density = 1;
    float friction = 0;
    float bounce = 0;
    int16_t groupIndex = 0;  // same positive group: always collide (category 1, mask 65535 in every table)
    std::span<const float> shape = {};
    float radius = 0;
};

// One picture's outline: its name is the picture's file stem ("p12_porte").
struct Shape {
    std::string_view name;
    std::span<const Piece> pieces;
};

// One fixture of a built table, with its label.
struct Entry {
    std::string pe_fixture_id;
    engine::physics::Fixture fixture;
};

// What `physicsData` returns: its own copy of the outlines, scaled.
class Table {
public:
    // Shape name to its fixtures, in the table's order.
    std::map<std::string, std::vector<Entry>, std::less<>> data;

    // The fixtures of `name` in order, ready for engine::physics::addBody (no
    // body type goes with them). A name the table lacks gives none, with one
    // console line.
    std::vector<engine::physics::Fixture> get(std::string_view name) const;
    // The label of the fixture at the 1-based `index` of `name`; empty, with
    // one console line, when there is none.
    std::string getFixtureId(std::string_view name, int index) const;
};

// A fresh table from the rows, every corner and radius times `scale`: a call
// shares nothing with an earlier one, so scales never add up.
Table build(std::span<const Shape> shapes, float scale = 1);

}  // namespace game::common::shape_table
