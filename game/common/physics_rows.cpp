/*
 * Turns table rows into display objects and gives them physics bodies. Picture and body are
 * separate steps, joined only in `block`, so a room can show its objects without physics.
 */
#include "game/common/physics_rows.hpp"

namespace game::common::physics_rows {

namespace physics = engine::physics;

std::shared_ptr<engine::Image> place(const engine::GroupPtr& parent, const Piece& p) {
    return kit::place(parent, p.picture, p.myName);
}

physics::Body addShape(const engine::ObjPtr& picture, const Piece& p, const shape_table::Table& table) {
    // The shape is looked up by the picture row's name, not by `myName`, so the two may differ.
    auto body = physics::addBody(picture, p.type, table.get(p.picture.name));
    if (p.fixedRotation) body.setFixedRotation(true);
    return body;
}

std::shared_ptr<engine::Rect> outline(const engine::GroupPtr& parent, const Block& b) {
    auto r = engine::display::newRect(parent, b.rect.left, b.rect.top, b.rect.width, b.rect.height);
    r->name = std::string(b.name);
    // Alpha 0 hides the rectangle, which still exists to carry a body.
    r->setFillColor(0, 0, 0, 0);
    return r;
}

void addBlockBody(const engine::ObjPtr& rect, const Block& b) {
    const auto& m = b.material;
    physics::addBody(rect, b.type, {physics::Fixture{}.material(m.density, m.friction, m.bounce).asSensor(b.sensor)});
}

std::shared_ptr<engine::Rect> block(const engine::GroupPtr& parent, const Block& b) {
    auto r = outline(parent, b);
    addBlockBody(r, b);
    return r;
}

}  // namespace game::common::physics_rows
