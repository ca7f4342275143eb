/*
 * Builds the sheet for the picture at the given path by pairing each listed corner with the one
 * shared frame size.
 */
#include "game/common/pterosaur_sheet.hpp"

namespace game::common::pterosaurs {

namespace {

constexpr float frameWidth = 241, frameHeight = 244, sheetSide = 1024;

// The frames' top-left corners, in frame order.
struct Corner {
    float x, y;
};
// Neighbouring frames stand 2 pixels apart: columns step by 243 (241 + 2), rows by 246 (244 + 2).
constexpr Corner corners[] = {{245, 740}, {245, 494}, {245, 248}, {731, 2}, {488, 2},
                              {245, 2},   {2, 740},   {2, 494},   {2, 248}, {2, 2}};

}  // namespace

engine::SheetPtr sheet(const std::string& path) {
    std::vector<engine::SheetFrame> frames;
    for (const auto& c : corners) frames.push_back({c.x, c.y, frameWidth, frameHeight});
    return engine::ImageSheet::frames(path, std::move(frames), sheetSide, sheetSide);
}

}  // namespace game::common::pterosaurs
