/*
 * Copies rows of outlines into a table keyed by name, scaling them on the way, then answers
 * lookups by name. Both lookups follow the row order, so the label at index 1 belongs to the first
 * fixture returned.
 */
#include "game/common/shape_table.hpp"

#include "engine/log.hpp"

namespace game::common::shape_table {

namespace physics = engine::physics;

Table build(std::span<const Shape> shapes, float scale) {
    Table t;
    for (const auto& s : shapes) {
        // Shapes sharing a name add their pieces to one entry. A shape without pieces still gets
        // an entry, so looking it up returns nothing and logs nothing.
        auto& entries = t.data[std::string(s.name)];
        for (const auto& p : s.pieces) {
            physics::Fixture f;
            f.density = p.density;
            f.friction = p.friction;
            f.bounce = p.bounce;
            f.filter = physics::Filter{1, 0xFFFF, p.groupIndex};
            f.shape.reserve(p.shape.size());
            for (float v : p.shape) f.shape.push_back(v * scale);
            f.radius = p.radius * scale;
            entries.push_back({std::string(p.id), std::move(f)});
        }
    }
    return t;
}

std::vector<physics::Fixture> Table::get(std::string_view name) const {
    auto it = data.find(name);
    if (it == data.end()) {
        engine::logLine("physic: no shape " + std::string(name) + " in this table");
        return {};
    }
    std::vector<physics::Fixture> out;
    out.reserve(it->second.size());
    // Fixtures are copied out, so the table can serve several bodies.
    for (const auto& e : it->second) out.push_back(e.fixture);
    return out;
}

std::string Table::getFixtureId(std::string_view name, int index) const {
    auto it = data.find(name);
    // The missing name is tested first, since the size can't be read without an entry.
    if (it == data.end() || index < 1 || index > static_cast<int>(it->second.size())) {
        engine::logLine("physic: no fixture " + std::to_string(index) + " of " + std::string(name) + " in this table");
        return {};
    }
    return it->second[static_cast<size_t>(index - 1)].pe_fixture_id;
}

}  // namespace game::common::shape_table
