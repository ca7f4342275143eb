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
// A rectangle given by its left, top, width and height.
struct Zone {
    float left, top, width, height;
};
// A hit zone over `z`, named for the tests.
std::shared_ptr<engine::Rect> hitZone(const engine::GroupPtr& parent, const Zone& z, std::string_view name);

// The two side borders of the inventory and the library pages,
// "images/interface/inv_border.jpg" (616 x 1536): one with its left edge at x 0,
// one with its right edge at the viewable content width, both with their top
// at the screen's top offset and scaled by k about those outer top corners.
void sideBorders(const engine::GroupPtr& parent, double k);

// Whether an asset file is there (the game runs on without it, with placeholders).
bool assetExists(std::string_view path);

}  // namespace game::common::page
