/*
 * Builds the texts, pictures and borders of the book pages and links those pages to the game's
 * shared state: fonts, toolbars, sounds and saved preferences. The builders add to the parent
 * group they are given. The rest are thin calls into other modules, where `flagBiblio` picks a
 * card's toolbar and the saved "biblio" field decides whether the briefing plays.
 */
#include "game/common/page.hpp"

#include <filesystem>

#include "engine/audio.hpp"
#include "engine/device.hpp"
#include "engine/runtime.hpp"
#include "game/common/fit.hpp"
#include "game/common/rows.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_acceuil.hpp"
#include "game/palette_iphone.hpp"

namespace game::common::page {

namespace sfx = game::interface::sfx;

std::shared_ptr<engine::Text> centredText(const engine::GroupPtr& parent, std::string_view text, std::string_view font,
                                          float size, float x, float y) {
    // Created at 0, 0 and then moved: x and y set the centre, so the text's width need not be
    // known.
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
    return kit::place(parent, {.name = {}, .path = path, .width = width, .height = height, .x = x, .y = y, .xScale = xScale,
                               .yScale = yScale});
}

void sideBorders(const engine::GroupPtr& parent, double k) {
    constexpr kit::Picture border{"", "images/interface/inv_border.jpg", 616, 1536};
    const float s = static_cast<float>(k);
    // Rows are placed by their centres, hence the half sizes. With k = 0.5 the left border's
    // centre is at x 154 and 384 below the top offset.
    const float halfW = border.width / 2 * s, y = fit::topOffset() + border.height / 2 * s;
    const float right = static_cast<float>(engine::device().viewableContentWidth());
    kit::Picture row = border;
    row.xScale = row.yScale = s;
    kit::place(parent, kit::movedTo(row, halfW, y), "border_left");
    kit::place(parent, kit::movedTo(row, right - halfW, y), "border_right");
}

bool assetExists(std::string_view path) {
    // With an error code the check does not throw on a file system error; it yields false, as for
    // a missing file or a folder.
    std::error_code ec;
    return std::filesystem::is_regular_file(engine::runtime().assetPath(std::string(path)), ec);
}

namespace {
constexpr const char* interfaceMusic = "interface";
constexpr const char* briefingField = "briefbiblio";
constexpr const char* briefingLine = "audio/voix_off/generique/briefbiblio.mp3";
}  // namespace

const Fonts& fonts() {
    // Copied from main at the first call and kept from then on.
    static const Fonts f{main::biblioFont, main::biblioFontBold};
    return f;
}

const std::string& analyticsKey() { return dispose_all::flurryID; }

bool fromSummaryMenu() { return dispose_all::flagBiblio == 1; }

void cardToolbar() {
    if (fromSummaryMenu()) {
        main::palette = main::Toolbar::Home;
        palette_acceuil::callpal();
    } else {
        palette_iphone::callpal();
    }
}

void libraryToolbar() { palette_iphone::callpal(); }

void click(std::string_view sound) { sfx::playPal(std::string(sound)); }

void libraryMusic() {
    sfx::ensureMusic(interfaceMusic);
    sfx::ambimem = nullptr;
    engine::audio::fadeOut(3, 500);
    engine::audio::fadeOut(4, 500);
}

bool libraryBriefing() {
    auto& pref = main::pref;
    // Without preferences there is no briefing; a field not yet set counts as 0, so the first
    // visit passes.
    if (!pref || pref->num("biblio", 0) != 0) return false;
    sfx::loadSound(briefingField, briefingLine);
    // Marked and saved before the voice starts, so leaving in the middle of the briefing does not
    // bring it back.
    pref->set("biblio", 1);
    pref->save();
    sfx::playVoice(briefingField, 0);
    return true;
}

}  // namespace game::common::page
