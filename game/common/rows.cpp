#include "game/common/rows.hpp"

#include <string>

namespace game::common::kit {

std::shared_ptr<engine::Image> place(const engine::GroupPtr& parent, const Picture& p, std::string_view name) {
    // Its look is set before it joins the parent, which starts decoding a picture that is shown.
    auto im = std::make_shared<engine::Image>(std::string(p.path), p.width, p.height);
    im->x = p.x;
    im->y = p.y;
    im->name = std::string(name.empty() ? p.name : name);
    im->alpha = p.alpha;
    im->xScale = p.xScale;
    im->yScale = p.yScale;
    im->rotation = p.rotation;
    im->isVisible = p.shown;
    engine::display::add(parent, im);
    return im;
}

std::shared_ptr<engine::Rect> zone(const engine::GroupPtr& parent, const Zone& z, std::string_view name) {
    auto r = engine::display::newHitZone(parent, z.left, z.top, z.width, z.height);
    if (!name.empty()) r->name = std::string(name);
    return r;
}

}  // namespace game::common::kit
