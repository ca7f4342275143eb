// Small builders shared by the library pages and the fact cards.
#pragma once

#include <string>
#include <string_view>

#include "engine/display.hpp"

namespace game::common::page {

// A one-line text centred on (x, y).
std::shared_ptr<engine::Text> centredText(const engine::GroupPtr& parent, std::string_view text, std::string_view font,
                                          float size, float x, float y);
// A left-aligned text box from its top-left corner.
std::shared_ptr<engine::Text> textBox(const engine::GroupPtr& parent, std::string_view text, std::string_view font,
                                      float size, float left, float top, float width, float height);
// A picture centred on (x, y) at a scale (a negative x scale mirrors it).
std::shared_ptr<engine::Image> picture(const engine::GroupPtr& parent, std::string_view path, float width,
                                       float height, float x, float y, float xScale = 1, float yScale = 1);
// Whether an asset file is there (the game runs on without it, with placeholders).
bool assetExists(std::string_view path);

}  // namespace game::common::page
