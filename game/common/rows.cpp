#include "game/common/rows.hpp"

#include <string>

namespace game::common::kit {

std::shared_ptr<engine::Image> place(const engine::GroupPtr& parent, const Picture& p, std::string_view name) {
    auto im = engine::display::newImage(parent, std::string(p.path), p.width, p.height, p.x, p.y);
    im->name = std::string(name.empty() ? p.name : name);
    im->alpha = p.alpha;
    im->xScale = p.xScale;
    im->yScale = p.yScale;
    im->rotation = p.rotation;
    return im;
}

engine::ObjPtr child(const engine::GroupPtr& parent, std::string_view name) {
    if (!parent) return nullptr;
    for (const auto& c : parent->children())
        if (c->name == name) return c;
    return nullptr;
}

std::shared_ptr<engine::Rect> zone(const engine::GroupPtr& parent, const Zone& z, std::string_view name) {
    auto r = engine::display::newHitZone(parent, z.left, z.top, z.width, z.height);
    if (!name.empty()) r->name = std::string(name);
    return r;
}

}  // namespace game::common::kit
