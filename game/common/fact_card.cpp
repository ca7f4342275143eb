/*
 * Turns one `Card` into a finished screen. Pictures and texts are placed in card coordinates
 * inside one group, from back to front, since what is placed later is drawn on top. The globe's
 * map then starts sliding behind its mask while the dots wait for their delays, and the return
 * plate and its label get one shared tap handler. Only at the end is the whole group scaled to the
 * display and, if need be, moved right, so the code before that can ignore the screen's size.
 */
#include "game/common/fact_card.hpp"

#include <algorithm>
#include <fstream>

#include "engine/device.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/services.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/fit.hpp"
#include "game/common/page.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"

namespace game::common::fact_card {

namespace {

using engine::GroupPtr;

// The card on show.
struct Shown {
    // The plate and its label share this flag, so a second tap on either neither clicks nor leaves
    // again.
    bool leaving = false;  // its return button was tapped
};
using page::centredText;
using page::textBox;

constexpr std::string_view titleFont = "Lobster";
constexpr std::string_view meaningFont = "Helvetica-Oblique";
constexpr std::string_view descriptionFont = "Avenir";
constexpr float meaningSize = 28;
constexpr Point meaningCentre{400, 310};
constexpr float returnLabelSize = 42;

// A fixed row where the card's table puts it, at its scale.
constexpr Picture at(Picture row, Point p, float scale = 1) {
    row = kit::movedTo(row, p.x, p.y);
    // Overwrites both scales of the row, so a row with a scale of its own, such as the globe's, is
    // placed without this helper.
    row.xScale = row.yScale = scale;
    return row;
}

// The width and height a PNG file says it has; false when it is not a readable PNG.
bool pngSize(const std::string& file, float& w, float& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24];
    // A missing file and one shorter than these 24 bytes both end here; the header holds the width
    // at byte 16 and the height at byte 20.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (head[i] != sig[i]) return false;
    auto be32 = [&](int at) {
        // The bytes come highest first: 0, 0, 1, 44 gives 256 + 44 = 300. Each is widened before
        // the shift, since a byte of 128 or more shifted by 24 would not fit a signed int.
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) |
               uint32_t(head[at + 3]);
    };
    w = static_cast<float>(be32(16));
    h = static_cast<float>(be32(20));
    return w > 0 && h > 0;
}

// The globe window: the mask picture where the game has it, else a disc over the globe's face.
engine::Group::MaskSpec globeWindow() {
    engine::Group::MaskSpec m;
    float w = 0, h = 0;
    if (pngSize(engine::runtime().assetPath(std::string(fixed::mask)), w, h)) {
        m.path = fixed::mask;
        m.width = w;
        m.height = h;
        m.maskX = fixed::maskCentre.x;
        m.maskY = fixed::maskCentre.y;
        return m;
    }
    struct Noted {
        bool once = false;
    };
    if (auto& noted = engine::runtime().facility<Noted>(); !noted.once) {
        noted.once = true;
        engine::logLine("fiche: no globe mask picture, the map shows through a disc");
    }
    // The globe's picture is 314 wide at scale 0.925, about 290 on the card, so the disc just
    // covers its face.
    m.width = m.height = fixed::globeDiameter;
    m.maskX = fixed::globe.x;
    m.maskY = fixed::globe.y;
    m.ellipse = true;
    return m;
}

void colour(engine::DisplayObject& t) { t.setTextColor(fixed::textColour[0], fixed::textColour[1], fixed::textColour[2]); }

void buildTexts(const GroupPtr& g, const Card& c) {
    const Layout& l = c.layout;
    std::vector<std::shared_ptr<engine::Text>> texts;
    texts.push_back(centredText(g, c.texts.title.text, titleFont, c.texts.title.size, c.texts.title.centre.x,
                                c.texts.title.centre.y));
    if (!c.texts.meaning.empty())
        texts.push_back(centredText(g, c.texts.meaning, meaningFont, meaningSize, meaningCentre.x, meaningCentre.y));
    auto label = centredText(g, fixed::returnLabel, titleFont, returnLabelSize, l.returnLabelX, fixed::returnPlate.y);
    // `build` finds the label by this name to give it the return tap, so the two must change
    // together.
    label->name = "retour";
    texts.push_back(label);
    const std::string& font = page::fonts().regular;
    const std::string& bold = page::fonts().bold;
    auto box = [&](std::string_view text, std::string_view f, const Box& b, float height) {
        texts.push_back(textBox(g, text, f, b.size, b.left, b.top, b.width, height));
    };
    box(c.texts.diet, font, l.diet, fixed::textHeight);
    box(c.lines.period, font, l.period, fixed::textHeight);
    box(c.lines.size, bold, l.size, fixed::textHeight);
    box(c.lines.fossils, font, l.fossils, fixed::textHeight);
    box(c.description, descriptionFont, l.description, fixed::descriptionHeight);
    for (auto& t : texts) colour(*t);
}

void startGlobe(const std::shared_ptr<engine::Image>& map, const std::vector<std::shared_ptr<engine::Image>>& dots,
                const Globe& globe) {
    engine::transition::Params slide;
    slide.x = globe.mapEndX;
    slide.time = fixed::mapSlideMs;
    slide.transition = engine::Easing::OutQuad;
    kit::stashTransition("p02", map, slide);
    // `dots` and `globe.dots` run in the same order with the same length. The delays count from
    // the start of the map's slide, so a dot with a delay under 2000 ms lights up while the map
    // still moves.
    for (size_t i = 0; i < dots.size(); ++i) {
        engine::transition::Params fade;
        fade.alpha = 1;
        fade.time = globe.fade;
        fade.delay = globe.dots[i].delay;
        fade.transition = engine::Easing::OutQuad;
        engine::transition::to(dots[i], fade);
    }
}

// The fact lines start a little left of the card's frame. Where the card is
// not shrunk (a 4:3 screen shows it at full size) their first letters would
// fall off the screen's left edge, so the card moves right just enough to
// show them whole; a shrunk card already shows them and stays where it is.
void keepTextsOnScreen(engine::DisplayObject& card, const Layout& l) {
    constexpr float margin = 10;
    const float left = std::min({l.diet.left, l.period.left, l.size.left, l.fossils.left, l.description.left});
    const float visibleLeft = static_cast<float>(engine::device().screenOriginX());
    // Where the left edge of the texts lands after scaling about the reference point. At full
    // size, with the reference and x at 1027 and a left of -24, it is -24, so with the visible
    // edge at 0 the card moves right by 34. At scale 0.9 it is about 81 and nothing moves.
    const float shown = card.x + (left - card.xReference) * card.xScale;
    if (shown < visibleLeft + margin) card.x += visibleLeft + margin - shown;
}

}  // namespace

GroupPtr build(const Card& c) {
    page::cardToolbar();
    if (!c.event.empty()) {
        engine::analytics::init(page::analyticsKey());
        engine::analytics::logEvent(std::string(c.event));
    }

    auto root = std::make_shared<engine::Group>();
    auto card = engine::display::newGroup(root);
    card->name = names::card;
    const Layout& l = c.layout;

    kit::place(card, fixed::background);
    auto plate = kit::place(card, at(fixed::returnPlate, {l.returnPlateX, fixed::returnPlate.y}, l.returnScale));

    // Both icons are placed and the one that doesn't match the diet is made invisible.
    auto meat = kit::place(card, at(fixed::meat, l.meatIcon));
    auto plant = kit::place(card, fixed::plant);
    (c.texts.icon == Icon::Meat ? plant : meat)->alpha = 0;
    kit::place(card, fixed::globe);

    const Pictures& p = c.pictures;
    auto addFigure = [&] { kit::place(card, at(fixed::figure, p.figure.centre, p.figure.scale)); };
    auto addThumbnail = [&] { kit::place(card, p.thumbnail, "vignette"); };
    if (p.overlap == Overlap::FigureInFront) {
        addThumbnail();
        addFigure();
    } else {
        addFigure();
        addThumbnail();
    }
    kit::place(card, p.illustration, "illustr");

    buildTexts(card, c);

    // The map has a group of its own so that the mask cuts only the map; the dots go straight into
    // the card and are neither masked nor carried along by the slide.
    auto mapLayer = engine::display::newGroup(card);
    mapLayer->setMask(globeWindow());
    auto map = kit::place(mapLayer, at(fixed::map, c.globe.mapStart));
    std::vector<std::shared_ptr<engine::Image>> dots;
    for (size_t i = 0; i < c.globe.dots.size(); ++i) {
        // The first dot keeps the plain name and the next ones count from 2: "dotLUM", "dotLUM2",
        // "dotLUM3".
        const std::string name = std::string(fixed::dot.name) + (i == 0 ? "" : std::to_string(i + 1));
        dots.push_back(kit::place(card, at(fixed::dot, c.globe.dots[i].centre), name));
    }

    startGlobe(map, dots, c.globe);

    // The return button: the plate and its label take the tap; the card goes back to its own library.
    std::string library(c.texts.library);
    auto back = tapOn(freshState<Shown>(), [library](Shown& s) {
        if (s.leaving) return;
        s.leaving = true;
        page::click("but_blip1");
        kit::leaveSoon(library);
    });
    plate->onTap(back);
    for (auto& ch : card->children())
        if (ch->name == "retour") ch->onTap(back);

    fit::toTopCentre(*card, fit::cardFactor(), fixed::background.x);
    // Has to follow the fit, because it reads the position, reference point and scale that the fit
    // sets.
    keepTextsOnScreen(*card, l);
    return root;
}

}  // namespace game::common::fact_card
