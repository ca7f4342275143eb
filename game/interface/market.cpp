/*
 * Builds the credits screen: a mammoth among drifting clouds and snow, a column of outside links,
 * a teaser, and credits that a tap on their title shows or hides. new_() puts empty layers in the
 * root first and fills them afterwards, so the order of the groups decides what covers what.
 * armLink() turns a completed touch on a panel into a request to the adult gate, and fitColumn()
 * scales the column's picture and panels as one group. A Credits object holds the two texts and
 * their fade-ins between calls of toggleCredits().
 */
#include "game/interface/market.hpp"

#include <memory>
#include <set>
#include <string>

#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/particles.hpp"
#include "engine/services.hpp"
#include "engine/skeleton.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/adult_gate.hpp"
#include "game/common/fit.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/toolbar.hpp"
#include "game/common/weather.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_acceuil.hpp"
#include "game/settings.hpp"

namespace game::interface::market {

namespace {

using engine::Easing;
using engine::GroupPtr;
using TextPtr = std::shared_ptr<engine::Text>;
namespace display = engine::display;
namespace particles = engine::particles;

using common::kit::Zone;

// ---- The link panels, in the column's coordinates as placed; each leads out
// of the game through the adult gate.
using Outside = common::adult_gate::Outside;
struct LinkPanel {
    std::string_view name;
    Zone zone;
    Outside link;
    std::string_view event;  // logged first; none for the mail
};
constexpr LinkPanel linkPanels[] = {
    {names::rate, {250, 430, 450, 300}, Outside::OtherAppInStore, "go_rating"},
    {names::social, {250, 750, 450, 180}, Outside::MakerSocialPage, "go_facebook"},
    {names::mail, {250, 960, 450, 200}, Outside::MailToMaker, ""},
};

using common::kit::Picture;
constexpr Picture background{"market_fond", "images/interface/market_fond.jpg", display::contentWidth,
                             display::contentHeight, display::contentWidth / 2, display::contentHeight / 2};
constexpr Picture columnPicture{"colonne", "images/interface/colonne.png", 882, 1392, 485, 675};
constexpr float columnLeftAt = 130, columnRoom = 110;
constexpr float mammothX = 1320, mammothY = 750;
constexpr std::string_view dust = "images/jurassique/dust.png";
constexpr float dustWidth = 350, dustHeight = 280;
constexpr std::string_view snow = "images/interface/snow.png";
constexpr float snowWidth = 27, snowHeight = 22;
// The drifting clouds and the falling flakes, each built at a place of its own.
constexpr Picture cloudPicture{"dust", dust, dustWidth, dustHeight, 0, 0, 1, 3, 3};
constexpr Picture flakePicture{"snow", snow, snowWidth, snowHeight};
constexpr float cloudsX = 500, cloudsY = 1000;
constexpr int cloudCount = 15, snowflakeCount = 25;
constexpr Zone homeZone{2000, 900, 150, 150};

constexpr const char* teaser = "Suivez nos prochaines aventures\n à l'époque de la préhistoire ";
constexpr const char* title = "Crédits ";
constexpr const char* makerLine = "Production, développement, \nillustrations, son & musique :\nTamarel Studio  ";
constexpr float creditsLeft = 1140, creditsWidth = 420;
constexpr engine::Color creditsColour{222, 128, 27, 255};

// ---- The screen on show.
struct Credits {
    TextPtr maker, voices;
    engine::TransitionHandle makerIn, voicesIn;
    bool shown = false;
};
using CreditsPtr = std::shared_ptr<Credits>;

int rnd(int lo, int hi) { return engine::device().random(lo, hi); }

// Edges count as inside, and an object with empty bounds contains nothing. The bounds are compared
// with the touch's own x and y, so the test needs no knowledge of the column's scale.
bool contains(const engine::DisplayObject& o, float x, float y) {
    auto b = o.contentBounds();
    return !b.empty && x >= b.xMin && x <= b.xMax && y >= b.yMin && y <= b.yMax;
}

// A link panel takes every phase of a touch and acts once, when a touch that
// began on it ends on it.
void armLink(const std::shared_ptr<engine::Rect>& panel, const LinkPanel& p) {
    auto down = std::make_shared<std::set<int>>();
    std::weak_ptr<engine::Rect> weak = panel;
    // The panel owns this handler, so a shared pointer to the panel inside it would form a cycle
    // and neither would be freed; hence the weak one. p is captured by reference and must outlive
    // the panel: the entries of linkPanels do, a temporary LinkPanel would not.
    panel->onTouch([weak, down, &p](engine::TouchEvent& e) {
        auto self = weak.lock();
        if (!self) return true;
        switch (e.phase) {
            case engine::Phase::Began:
                down->insert(e.id);
                // Focus keeps the later phases of this touch coming here when the finger slides
                // off the panel, so the id can be erased and the focus released below.
                engine::input::setFocus(self, e.id);
                break;
            case engine::Phase::Moved: break;
            case engine::Phase::Ended:
            case engine::Phase::Cancelled: {
                // The id and the focus are dropped on Cancelled too, so nothing is left over for
                // the next touch. Only Ended may open the link: a finger lifted outside fails
                // contains(), one that slid off and came back passes.
                bool began = down->erase(e.id) != 0;
                engine::input::clearFocus(e.id);
                if (e.phase == engine::Phase::Ended && began && contains(*self, e.x, e.y)) {
                    if (!p.event.empty()) engine::analytics::logEvent(std::string(p.event));
                    common::adult_gate::askToGo(p.link);
                }
                break;
            }
        }
        return true;
    });
}

void mammoth(const GroupPtr& root) {
    engine::SkeletonOptions options;
    options.scale = 1;
    options.smallSetBelow = 0;  // always the full pictures
    auto m = engine::newSkeleton(root, "mamouth", options);
    m->x = mammothX;
    m->y = mammothY;
    m->setAnimation("animation", true);
    common::kit::advanceEachFrame(m, main::spine_go);
}

// Mist from the left and snow from the top, a gust bending the snow.
const common::weather::Type weatherTypes[] = {
    {"brume",
     {.image = std::string(dust), .width = dustWidth, .height = dustHeight, .blend = engine::BlendMode::Screen,
      .shape = particles::Shape::Line, .radius = 300, .lifeMs = 15000, .speed = 300, .speedVariation = 500,
      .spread = 10, .faceMotion = true, .removeOffScreen = false, .alpha = 0, .fadeIn = 0.1f, .fadeOut = 0.5f,
      .fadeOutDelayMs = 5000, .scale = 2, .scaleVariation = 0.7f}},
    {"Rain",
     {.image = std::string(snow), .width = snowWidth, .height = snowHeight, .shape = particles::Shape::Line,
      .radius = 2048, .lifeMs = 7000, .speedVariation = 200, .spread = 200, .weight = 0.025f,
      .removeOffScreen = false, .alpha = 0, .fadeIn = 3, .fadeOut = 0.05f, .fadeOutDelayMs = 2000, .scale = 1,
      .scaleVariation = -0.5f, .rotateWithEmitter = true}},
};
constexpr common::weather::Emitter weatherEmitters[] = {
    {.name = "E_brume", .type = "brume", .x = -300, .y = 500, .direction = 90, .rate = 20, .durationMs = 1000,
     .delayMs = 5000},
    {.name = "E1", .type = "Rain", .x = 0, .y = -10, .direction = -180, .rate = 50, .durationMs = 99999},
};

void weather(const GroupPtr& layer) {
    common::weather::start(layer, {weatherTypes, weatherEmitters});
    particles::newField("A1", 500, 768, 1000, 15, 125);
}

void clouds(const GroupPtr& group) {
    for (int i = 0; i < cloudCount; ++i) {
        // The group sits at x 500, so starts from -3000 to 1000 lie between -2500 and 1500 on the
        // root. The picture's scale of 3 makes each cloud 1050 by 840 units.
        auto cloud = common::kit::place(group, common::kit::movedTo(cloudPicture, static_cast<float>(rnd(-3000, 1000)),
                                                                    static_cast<float>(rnd(-800, 800))));
        cloud->blend = engine::BlendMode::Screen;
        // These are end positions, not distances, as no delta is set. Each cloud finishes at x
        // 2000 or more, right of the furthest start at 1000, so it drifts rightwards, and it fades
        // to nothing on the way.
        engine::transition::Params drift{.x = static_cast<float>(rnd(2000, 3000)), .y = static_cast<float>(rnd(-1500, 1500)),
                            .rotation = static_cast<float>(rnd(0, 180)), .alpha = 0};
        drift.time = rnd(10000, 15000);
        drift.delay = 200;
        drift.transition = Easing::OutQuad;
        main::transitionStash["vap"] = engine::transition::to(cloud, drift);
    }
}

void snowflakes(const GroupPtr& group) {
    for (int i = 0; i < snowflakeCount; ++i) {
        auto flake = common::kit::place(group, common::kit::movedTo(flakePicture, static_cast<float>(rnd(0, 2000)),
                                                                    static_cast<float>(rnd(0, 1000))));
        engine::transition::Params fall{.x = static_cast<float>(rnd(1000, 3000)), .y = static_cast<float>(rnd(1000, 3000)),
                           .rotation = static_cast<float>(rnd(0, 180))};
        fall.time = rnd(8000, 15000);
        fall.transition = Easing::OutQuad;
        // Unlike the clouds, the flakes add these values to their start. A flake placed at 400,
        // 300 that draws 1500 and 2000 stops at 1900, 2300; even the smallest draws move it 1000
        // right and 1000 down.
        fall.delta = true;
        main::transitionStash["vap"] = engine::transition::to(flake, fall);
    }
}

TextPtr creditsText(const GroupPtr& root, const std::string& text, const char* font, float size, float top,
                    float height, std::string_view name) {
    auto t = display::newText(root, text, creditsLeft, top, font, size, creditsWidth, height, engine::TextAlign::Center);
    t->setTextColor(creditsColour.r, creditsColour.g, creditsColour.b);
    t->name = std::string(name);
    return t;
}

void toggleCredits(Credits& c) {
    sfx::playSound("but_blip2", 0);
    if (!c.shown) {
        // The flag flips at the tap, not at the end of a fade, so a tap during the fade-in already
        // closes the credits.
        c.shown = true;
        c.makerIn = engine::transition::to(c.maker, {.alpha = 1, .time = 1000, .transition = Easing::OutQuad});
        c.voicesIn =
            engine::transition::to(c.voices, {.alpha = 1, .time = 1000, .delay = 400, .transition = Easing::OutQuad});
    } else {
        c.shown = false;
        // The voices wait 400 ms before they fade in. If the credits were closed within that time
        // and this fade not cancelled, the voices would still appear afterwards.
        engine::transition::cancel(c.makerIn);
        engine::transition::cancel(c.voicesIn);
        for (auto& t : {c.maker, c.voices}) engine::transition::to(t, {.alpha = 0, .time = 200, .transition = Easing::OutQuad});
    }
}

// The column and its panels shrink together about the picture's top-left
// corner, which goes to x 130, and move down by the top offset.
void fitColumn(const GroupPtr& column) {
    const auto& d = engine::device();
    double h = d.viewableContentHeight(), top = common::fit::topOffset();
    // The share of the height left once the top offset and 110 units are taken away, or 1 when the
    // height is not positive. For a height of 1536 and no offset, k = 1426 / 1536, about 0.928,
    // and the 1392-unit picture shrinks to about 1292.
    float k = h > 0 ? static_cast<float>((h - top - columnRoom) / h) : 1;
    // The corner in column coordinates is 485 - 441 = 44 and 675 - 696 = -21. A column point such
    // as 250, 430 then lands at 130 + 206k and -21 + top + 451k, about 321 and 398 for k = 0.928
    // and no offset.
    column->xReference = columnPicture.x - columnPicture.width / 2;
    column->yReference = columnPicture.y - columnPicture.height / 2;
    column->xScale = column->yScale = k;
    column->x = columnLeftAt;
    column->y = column->yReference + static_cast<float>(top);
}

}  // namespace

engine::GroupPtr new_() {
    engine::analytics::init(dispose_all::flurryID);
    sfx::ensureMusic("market");
    // The flag is set at the first build, so coming back to this screen does not replay the voice
    // while it stays 1.
    if (dispose_all::memVoice == 0) {
        dispose_all::memVoice = 1;
        sfx::loadSound("conclusion", "audio/voix_off/generique/conclusion.mp3");
        sfx::playVoice("conclusion", 0);
    }
    const float top = common::fit::topOffset();
    auto c = common::freshState<Credits>();

    auto root = std::make_shared<engine::Group>();
    root->name = "market";
    common::kit::place(root, background);
    mammoth(root);
    // The three groups go in empty to fix their depth. The clouds are created 50 ms later and
    // still end up behind the snow and the weather.
    auto cloudGroup = display::newGroup(root);
    cloudGroup->x = cloudsX;
    cloudGroup->y = cloudsY;
    auto snowGroup = display::newGroup(root);
    auto particleGroup = display::newGroup(root);
    weather(particleGroup);

    auto column = std::make_shared<engine::Group>();
    column->name = std::string(names::column);
    common::kit::place(column, columnPicture);
    main::palette = main::Toolbar::Home;
    palette_acceuil::callpal();

    auto teaserText = display::newText(root, teaser, 1000, -50, "Lobster", 60, 800, 900, engine::TextAlign::Center);
    teaserText->name = std::string(names::teaser);
    teaserText->alpha = 0;
    // A relative move: from y -50 the teaser comes down by 100 + top and rests at 50 + top. Alpha
    // starts at 0, so adding 1 gives full opacity.
    engine::transition::to(teaserText, {.y = 100 + top, .alpha = 1, .time = 2000, .transition = Easing::OutQuad,
                                        .delta = true});

    auto home = common::kit::zone(root, homeZone, names::home);
    home->setFillColor(0, 255, 255, 10);  // a faint tint, more than a bare hit zone's
    home->onTap([](engine::TapEvent&) {
        // The credits are no longer on show: the menu's information button
        // must not stay lit and dead there.
        common::toolbar::setState("go_info", 1);
        if (main::cleanupParticles) main::cleanupParticles();
        common::kit::leaveSoon("interface.p_menu");
        return true;
    });

    main::timerStash["vapor"] = engine::timer::performWithDelay(50, [cloudGroup] { clouds(cloudGroup); });
    snowflakes(snowGroup);

    for (const auto& p : linkPanels) {
        auto panel = common::kit::zone(column, p.zone, p.name);
        panel->setFillColor(0, 0, 0, 1);
        armLink(panel, p);
    }
    // Joining the root after the weather layers puts the column in front of the mist and snow.
    root->insert(column);
    fitColumn(column);

    auto titleText = creditsText(root, title, "Lobster", 60, 1260 - top / 7, 350, names::title);
    // The voices move up twice as far as the maker and the title. With an offset of 70 the tops
    // are 1040, 1155 and 1250 for maker, voices and title, so the step from maker to voices
    // shrinks from 125 to 115.
    c->maker = creditsText(root, makerLine, main::biblioFontBold, 25, 1050 - top / 7, 350, names::maker);
    c->voices = creditsText(root, settings::voiceCredits(), main::biblioFontBold, 25, 1175 - 2 * top / 7, 100,
                            names::voices);
    c->maker->alpha = 0;
    c->voices->alpha = 0;
    // Armed once both texts are set, since toggleCredits() uses them without a null test.
    titleText->onTap(common::tapOn(c, toggleCredits));
    return root;
}

}  // namespace game::interface::market
