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
    bool leaving = false;  // its return button was tapped
};
using page::centredText;
using page::picture;
using page::textBox;

constexpr std::string_view titleFont = "Lobster";
constexpr std::string_view meaningFont = "Helvetica-Oblique";
constexpr std::string_view descriptionFont = "Avenir";
constexpr float meaningSize = 28;
constexpr Point meaningCentre{400, 310};
constexpr float returnLabelSize = 42;
constexpr float returnPlateWidth = 420, returnPlateHeight = 84;

// The width and height a PNG file says it has; false when it is not a readable PNG.
bool pngSize(const std::string& file, float& w, float& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (head[i] != sig[i]) return false;
    auto be32 = [&](int at) {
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
    m.width = m.height = fixed::globeDiameter;
    m.maskX = fixed::globeCentre.x;
    m.maskY = fixed::globeCentre.y;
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
    auto label = centredText(g, fixed::returnLabel, titleFont, returnLabelSize, l.returnLabelX, fixed::returnY);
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

    picture(card, fixed::background, 2500, 1536, fixed::backgroundCentre.x, fixed::backgroundCentre.y);
    auto plate = picture(card, fixed::returnPlate, returnPlateWidth, returnPlateHeight, l.returnPlateX, fixed::returnY,
                         l.returnScale, l.returnScale);
    plate->name = names::returnPlate;

    auto meat = picture(card, fixed::meat, 144, 92, l.meatIcon.x, l.meatIcon.y);
    auto plant = picture(card, fixed::plant, 135, 125, fixed::plantCentre.x, fixed::plantCentre.y);
    meat->name = "steak";
    plant->name = "plante";
    (c.texts.icon == Icon::Meat ? plant : meat)->alpha = 0;
    picture(card, fixed::globe, 314, 314, fixed::globeCentre.x, fixed::globeCentre.y, fixed::globeScale,
            fixed::globeScale);

    const Pictures& p = c.pictures;
    auto addFigure = [&] {
        picture(card, fixed::figure, 35, 49, p.figure.centre.x, p.figure.centre.y, p.figure.scale, p.figure.scale)
            ->name = "grouillot";
    };
    auto addThumbnail = [&] {
        kit::place(card, p.thumbnail)->name = "vignette";
    };
    if (p.overlap == Overlap::FigureInFront) {
        addThumbnail();
        addFigure();
    } else {
        addFigure();
        addThumbnail();
    }
    kit::place(card, p.illustration)->name = "illustr";

    buildTexts(card, c);

    auto mapLayer = engine::display::newGroup(card);
    mapLayer->setMask(globeWindow());
    auto map = picture(mapLayer, fixed::map, 704, 368, c.globe.mapStart.x, c.globe.mapStart.y);
    map->name = names::map;
    std::vector<std::shared_ptr<engine::Image>> dots;
    for (size_t i = 0; i < c.globe.dots.size(); ++i) {
        auto d = picture(card, fixed::dot, 61, 61, c.globe.dots[i].centre.x, c.globe.dots[i].centre.y);
        d->alpha = 0;
        d->name = i == 0 ? "dotLUM" : "dotLUM" + std::to_string(i + 1);
        dots.push_back(d);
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

    fit::toTopCentre(*card, fit::cardFactor(), fixed::backgroundCentre.x);
    keepTextsOnScreen(*card, l);
    return root;
}

}  // namespace game::common::fact_card
