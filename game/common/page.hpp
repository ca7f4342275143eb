// What the book pages share (the era libraries, the fact cards, the
// inventory, the help book and the market), besides the rows of every
// screen (pictures and zones, rows.hpp): small builders of texts and pictures, the side borders, and what the pages use of the runtime core:
// their fonts, toolbars, click, music and the library briefing.
#pragma once

#include <memory>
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
// A picture centred on (x, y) at a scale (a negative x scale mirrors it), placed as a row of the kit.
// What is left of the loose way: the help book's column, marker and background
// still use it; every other page lays its fixed parts out as rows (rows.hpp).
std::shared_ptr<engine::Image> picture(const engine::GroupPtr& parent, std::string_view path, float width,
                                       float height, float x, float y, float xScale = 1, float yScale = 1);

// The two side borders of the inventory and the library pages,
// "images/interface/inv_border.jpg" (616 x 1536): one with its left edge at x 0,
// one with its right edge at the viewable content width, both with their top
// at the screen's top offset and scaled by k about those outer top corners.
void sideBorders(const engine::GroupPtr& parent, double k);

// Whether an asset file is there (the game runs on without it, with placeholders).
bool assetExists(std::string_view path);

// ---- What the library pages and the fact cards use of the runtime core.
struct Fonts {
    std::string regular;  // the fact lines
    std::string bold;     // the size line
};
const Fonts& fonts();
const std::string& analyticsKey();

// Whether the library was entered from the summary menu.
bool fromSummaryMenu();
// A card's toolbar: the adventure toolbar, or the home toolbar when the
// library was entered from the summary menu.
void cardToolbar();
// The library's toolbar: the adventure toolbar (none from the summary menu).
void libraryToolbar();

// A click on channel 7, by its name in the interface sound bank.
void click(std::string_view sound);
// The library's music and ambience: the interface music unless it plays already, the ambience faded out.
void libraryMusic();
// The library briefing, once per adventure; true when it started.
bool libraryBriefing();

}  // namespace game::common::page
