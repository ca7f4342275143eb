/*
 * Turns table rows into display objects: each builder makes one object, gives it the row's look
 * and adds it to the parent. child() finds such an object again by the name it was given, so names
 * should be unique within a parent. write() is the one builder with several paths, chosen by the
 * caption's form.
 */
#include "game/common/rows.hpp"

#include <string>
#include <vector>

#include "game/center_txt.hpp"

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

engine::ObjPtr child(const engine::GroupPtr& parent, std::string_view name) {
    if (!parent) return nullptr;
    // Only direct children are searched, and the first match wins when a name occurs twice.
    for (const auto& c : parent->children())
        if (c->name == name) return c;
    return nullptr;
}

std::shared_ptr<engine::Rect> zone(const engine::GroupPtr& parent, const Zone& z, std::string_view name) {
    auto r = engine::display::newHitZone(parent, z.left, z.top, z.width, z.height);
    if (!name.empty()) r->name = std::string(name);
    return r;
}

std::shared_ptr<engine::Rect> rect(const engine::GroupPtr& parent, const Zone& z, engine::Color fill,
                                   std::string_view name) {
    auto r = engine::display::newRect(parent, z.left, z.top, z.width, z.height);
    r->fill = fill;
    if (!name.empty()) r->name = std::string(name);
    return r;
}

engine::ObjPtr write(const engine::GroupPtr& parent, const Caption& c, std::string_view name) {
    const std::string text(c.text), font(c.font);
    engine::ObjPtr obj;
    // The block form is tested first, so a gap of 0 or more wins even when a width is also set.
    if (c.form.lineGap >= 0) {
        std::vector<std::string> lines;
        // Empty lines are kept: "a\n\nb" gives "a", "" and "b", and an empty text still gives one
        // line.
        for (size_t from = 0;;) {
            size_t end = text.find('\n', from);
            lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
            if (end == std::string::npos) break;
            from = end + 1;
        }
        auto block = center_txt::newCenteredMultilineText(lines, font, c.size, c.form.lineGap);
        // The lines are separate objects, so the colour goes to each of them.
        center_txt::loopGroup(block, [&c](const engine::ObjPtr& line) { line->fill = c.color; });
        engine::display::add(parent, block);
        block->x = c.x;
        block->y = c.y;
        obj = block;
    } else if (c.form.width > 0) {
        // newText takes the box's left edge: a box 600 wide centred on 1024 starts at 724.
        const float left = c.form.topLeft ? c.x : c.x - c.form.width / 2;
        auto t = engine::display::newText(parent, text, left, c.form.topLeft ? c.y : 0, font, c.size, c.form.width, 0,
                                          engine::TextAlign::Center);
        // The height of the wrapped text is not known beforehand, so it is built at 0 and its
        // centre moved to y afterwards.
        if (!c.form.topLeft) t->y = c.y;
        t->fill = c.color;
        obj = t;
    } else {
        // A centred line is built at 0, 0 and then moved by its centre, since its width is known
        // only once it exists.
        auto t = engine::display::newText(parent, text, c.form.topLeft ? c.x : 0, c.form.topLeft ? c.y : 0, font,
                                          c.size);
        if (!c.form.topLeft) {
            t->x = c.x;
            t->y = c.y;
        }
        t->fill = c.color;
        obj = t;
    }
    obj->alpha = c.alpha;
    if (!name.empty()) obj->name = std::string(name);
    return obj;
}

}  // namespace game::common::kit
