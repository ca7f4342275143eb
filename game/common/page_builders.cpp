/*
 * Makes page texts and pictures by direct calls to the display engine and looks up asset files on
 * disk. Each builder adds its object to the given parent and returns it, so the caller can go on
 * adjusting it.
 */
#include "game/common/page_builders.hpp"

#include <filesystem>

#include "engine/runtime.hpp"

namespace game::common::page {

std::shared_ptr<engine::Text> centredText(const engine::GroupPtr& parent, std::string_view text, std::string_view font,
                                          float size, float x, float y) {
    // The corner passed here is provisional; setting x and y afterwards centres the text, whatever
    // its length.
    auto t = engine::display::newText(parent, std::string(text), 0, 0, std::string(font), size);
    t->x = x;
    t->y = y;
    return t;
}

std::shared_ptr<engine::Text> textBox(const engine::GroupPtr& parent, std::string_view text, std::string_view font,
                                      float size, float left, float top, float width, float height) {
    return engine::display::newText(parent, std::string(text), left, top, std::string(font), size, width, height,
                                    engine::TextAlign::Left);
}

std::shared_ptr<engine::Image> picture(const engine::GroupPtr& parent, std::string_view path, float width,
                                       float height, float x, float y, float xScale, float yScale) {
    auto im = engine::display::newImage(parent, std::string(path), width, height, x, y);
    im->xScale = xScale;
    im->yScale = yScale;
    return im;
}

bool assetExists(std::string_view path) {
    // Takes up file system errors, so a failed lookup gives false instead of an exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(engine::runtime().assetPath(std::string(path)), ec);
}

}  // namespace game::common::page
