// The adventure toolbar: a bar of seven buttons that slides up from the bottom
// edge, its toggle, the hand that points at the toggle until the player has
// used it, the note that flies out of the library button and the label plates.
//
// The bar stays in front of everything its screen lays on the display while it
// builds itself, even of what it draws after calling callpal (the time machine
// and the inventory cover the whole content space): once the screen's build is
// over, the bar and its hand are put in front of every screen overlay. What
// comes later (medal and result pop-ups) goes in front of the bar, as it should,
// and what belongs to the launch (a full-screen film) stays in front of it.
#include "game/palette_iphone.hpp"

#include <array>
#include <optional>

#include "engine/audio.hpp"
#include "engine/runtime.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "engine/tween.hpp"
#include "game/common/eras.hpp"
#include "game/common/fit.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/toolbar.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"

namespace game::palette_iphone {

engine::GroupPtr menuGroup;
engine::GroupPtr paletteGroup;

namespace {

namespace tb = common::toolbar;
namespace sfx = interface::sfx;
using engine::Easing;
using common::kit::Picture;

// ---- the bar's tables ----

constexpr Picture background{"fond_toolbar", "palette/p1_fond_toolbar.png", 2090, 194, 1025, 1469};
constexpr float layoutCentreY = 1469;  // the bar is laid out around its background's centre
constexpr float closedBelow = 72;      // closed: the centre this far below the visible bottom edge
constexpr float openAbove = 95;        // open: this far above it

enum Id { Home, Adventure, Map, Machine, Inventory, Library, Help, buttonCount };
enum class Target { Fixed, ResumePoint, EraMap, EraLibrary };

struct Button {
    const char* key;
    Picture plain, lit;  // named for the tests
    bool stopsVoice;       // the tap stops the voice line in play
    const char* stashKey;  // of the leaving timer
    Target target;
    const char* path;       // Target::Fixed
    const char* pulseKey;   // in gtStash; null: no pulse
    float pulseScale;
};

constexpr Button buttons[buttonCount] = {
    {"go_home", {"accueil", "palette/p1_accueil.png", 150, 149, 275, 1463},
     {"acceuil_h", "palette/p1_accueil_h.png", 150, 149, 275, 1463},
     true, "_go_som", Target::Fixed, "interface.p_menu", nullptr, 0},
    {"go_ave", {"aventure", "palette/aventure.png", 228, 115, 525, 1463},
     {"aventure_h", "palette/aventure_h.png", 240, 143, 525, 1464},
     false, "go_av", Target::ResumePoint, nullptr, nullptr, 0},
    {"go_carte", {"carte", "palette/p1_carte.png", 198, 145, 855, 1462},
     {"carte_h", "palette/p1_carte_h.png", 198, 145, 855, 1462},
     true, "go_car", Target::EraMap, nullptr, "pulse_carte", 1.1f},
    {"go_machine", {"machine", "palette/p1_machine.png", 142, 145, 1160, 1468},
     {"machine_h", "palette/p1_machine_h.png", 142, 145, 1160, 1460},
     true, "go_machin", Target::Fixed, "interface.p_machine", "pulse_machine", 1.2f},
    {"go_inv", {"inventaire", "palette/p1_inventaire.png", 146, 140, 1425, 1463},
     {"inventaire_h", "palette/p1_inventaire_h.png", 151, 139, 1425, 1463},
     true, "go_inv", Target::Fixed, "interface.p_inv", "pulse_inventaire", 1.1f},
    {"go_biblio", {"biblio", "palette/p1_biblio.png", 131, 146, 1710, 1470},
     {"biblio_h", "palette/p1_biblio_h.png", 126, 142, 1710, 1462},
     true, "go_bib", Target::EraLibrary, nullptr, nullptr, 0},
    {"go_help", {"help", "palette/p1_help.png", 150, 149, 1949, 1462},
     {"help_h", "palette/p1_help_h.png", 150, 149, 1948, 1462},
     false, "go_machin", Target::Fixed, "interface.help", nullptr, 0},
};
constexpr const char* stateKeys[] = {"go_home", "go_ave", "go_carte", "go_machine", "go_inv", "go_biblio", "go_help"};

// The refresh goes through the buttons in this order; the dive-briefing look
// follows the time machine.
constexpr Id refreshOrder[] = {Machine, Map, Library, Inventory, Adventure, Home, Help};

// Resume points under which a button is dimmed and inert.
constexpr const char* diveBriefing = "trias.trias_marinBrief";
constexpr const char* mapless[] = {"cretace.cre_accident_landing", "game_pipe.game_pipe", "game_pipe.brief_pipe"};
constexpr engine::Color diveTint{250, 0, 0, 255};

constexpr Picture toggleArt{"bouton_up", "palette/bouton_up.png", 125, 125, 65, 0};
constexpr float toggleAbove = 100;
constexpr Picture handArt{"toolbar_hand", "images/interface/icon_hand.png", 153, 153, 0, 0};
constexpr Picture noteArt{"note_dino", "palette/note_dino.png", 75, 88, 0, 0};
constexpr Picture plateArt{"label", "palette/label.png", 271, 83, 850, 1140};
struct TextBox {
    float left, top, width, height, size;
    engine::Color colour;
};
constexpr TextBox plateText{715, 1105, 271, 350, 34, {153, 14, 41, 255}};

constexpr double slideMs = 500;
constexpr double autoCloseMs = 3000;
constexpr double handDelayMs = 100;

// ---- one bar ----

struct Bar {
    engine::GroupPtr menu, bar, holder, plates;
    std::shared_ptr<engine::Image> toggle, hand, note;
    std::array<tb::Pair, buttonCount> pairs;
    bool leaving = false;  // a button has started to leave the screen
    bool alive() const { return menu && !menu->isRemoved(); }
};

struct Launch {
    std::shared_ptr<Bar> latest;
    ~Launch() {
        menuGroup.reset();
        paletteGroup.reset();
    }
};

Launch& launch() { return engine::runtime().facility<Launch>(); }

Bar* latestBar() {
    auto* l = engine::runtime().findFacility<Launch>();
    return l && l->latest && l->latest->alive() ? l->latest.get() : nullptr;
}

float centreY(bool open) { return common::fit::bottomEdge() + (open ? -openAbove : closedBelow); }
}  // namespace

float closedTop() { return centreY(false) - background.height / 2; }

namespace {

float barCentre(const Bar& b) { return b.bar->y + layoutCentreY; }

void place(Bar& b, bool open) {
    b.bar->y = centreY(open) - layoutCentreY;
    b.toggle->rotation = open ? 180 : 0;
}

void slide(Bar& b, bool open) {
    engine::transition::to(b.bar, {.y = centreY(open) - layoutCentreY, .time = slideMs, .transition = Easing::OutQuad});
    engine::transition::to(b.toggle,
                           {.rotation = open ? 180.f : 0.f, .time = slideMs, .transition = Easing::OutQuad});
}

// Puts the bar and its hand in front of every screen overlay on the stage,
// behind the launch's own layers.
void keepInFront(Bar& b) {
    auto stage = engine::stage();
    if (b.menu->parent() != stage.get() || b.holder->parent() != stage.get()) return;
    const auto& kids = stage->children();
    auto isScreenOverlay = [&](const engine::ObjPtr& o) { return !o->isLaunchLayer() && o != b.menu && o != b.holder; };
    int lastOverlay = 0;
    for (int i = 1; i <= static_cast<int>(kids.size()); ++i)
        if (isScreenOverlay(kids[static_cast<size_t>(i - 1)])) lastOverlay = i;
    int menuAt = stage->indexOf(b.menu.get()), holderAt = stage->indexOf(b.holder.get());
    if (menuAt > lastOverlay && holderAt > menuAt) return;
    stage->remove(b.menu);
    stage->remove(b.holder);
    lastOverlay = 0;
    for (int i = 1; i <= static_cast<int>(kids.size()); ++i)
        if (isScreenOverlay(kids[static_cast<size_t>(i - 1)])) lastOverlay = i;
    stage->insert(lastOverlay + 1, b.menu);
    stage->insert(lastOverlay + 2, b.holder);
}


// ---- attention effects ----

void stopPulse(const char* key) {
    auto it = main::gtStash.find(key);
    if (it == main::gtStash.end()) return;
    engine::tween::rewind(it->second);
    engine::tween::pause(it->second);
}

void pulse(Bar& b, const Button& btn, Id id) {
    sfx::playPal("but_percu9");
    stopPulse(btn.pulseKey);
    float s = btn.pulseScale;
    main::gtStash[btn.pulseKey] =
        engine::tween::to(b.pairs[id].plain, {.xScale = s, .yScale = s, .rotation = 5, .time = 0.3, .delay = 0.1,
                                              .easing = Easing::Linear, .repeat = engine::tween::endless,
                                              .reflect = true});
}

void flyNote(Bar& b) {
    sfx::playPal("but_percu9");
    const float bottom = common::fit::bottomEdge();
    auto flight = std::make_shared<engine::Group>();
    flight->insert(b.note);
    b.note->x = b.note->y = 0;
    b.note->isVisible = true;
    b.note->alpha = 1;
    b.menu->insert(3, flight);  // in front of the bar and the toggle, behind any label plate
    flight->x = 1710;
    flight->y = bottom - 75;
    using engine::transition::to;
    to(flight, {.y = bottom - 300, .time = 200, .transition = Easing::Linear});
    to(flight, {.y = bottom - 400, .xScale = 1.3f, .yScale = 1.3f, .rotation = -80, .time = 600, .delay = 200,
                .transition = Easing::OutQuad});
    to(flight, {.y = bottom - 75, .xScale = 1, .yScale = 1, .rotation = -10, .time = 800, .delay = 1000,
                .transition = Easing::InExpo});
    to(flight, {.alpha = 0, .time = 100, .delay = 1700, .transition = Easing::InExpo});
}

bool hasEffect(Id id) { return id == Map || id == Machine || id == Inventory || id == Library; }

void refresh(Bar& b) {
    auto& pref = tb::pref();
    for (Id id : refreshOrder) {
        const Button& btn = buttons[id];
        double state = pref.num(btn.key, 1);
        if (state == 2 && hasEffect(id)) {
            if (id == Library) flyNote(b);
            else pulse(b, btn, id);
            pref.set(btn.key, 1);
            pref.save();
        } else {
            tb::showState(b.pairs[id], state);
        }
        if (id == Machine && pref.str("varscreen") == diveBriefing) {
            auto& machine = b.pairs[Machine];
            machine.plain->alpha = 0.5f;
            machine.plain->tint = diveTint;
            machine.lit->alpha = 0;
        }
    }
}

// ---- the hand hint ----


void showHand(Bar& b) {
    if (tb::pref().num("upMem", 0) != 0 || dispose_all::flagPop != 0) return;
    b.hand->isVisible = true;
    common::kit::pulse(b.hand, 0.9f, 400);
    engine::transition::to(b.holder, {.x = 200, .rotation = -60, .alpha = 0.8f, .time = 1000, .delay = 500,
                                      .transition = Easing::OutQuad});
}

// ---- taps ----

bool tapToggle(Bar& b) {
    sfx::playPal("but_blip1");
    if (dispose_all::flagPop == 0) {
        dispose_all::flagPop = 1;
        auto& pref = tb::pref();
        if (pref.num("upMem", 0) == 0) {
            b.hand->isVisible = false;
            pref.set("upMem", 1);
            pref.save();
        }
        slide(b, true);
    } else {
        b.plates->isVisible = false;
        b.hand->isVisible = false;
        dispose_all::flagPop = 0;
        engine::transition::to(b.note, {.alpha = 0, .time = 500, .transition = Easing::OutQuad});
        engine::transition::cancel(b.plates);
        engine::transition::to(b.plates, {.alpha = 0, .time = 250, .delay = 700, .transition = Easing::OutQuad});
        slide(b, false);
    }
    return true;
}

std::optional<std::string> targetOf(const Button& btn) {
    auto& pref = tb::pref();
    switch (btn.target) {
        case Target::Fixed: return std::string(btn.path);
        case Target::ResumePoint: return pref.str("varscreen", common::eras::summaryMenu);
        case Target::EraMap: return common::eras::eraMap(pref.str("epoch"));
        case Target::EraLibrary: return common::eras::eraLibrary(pref.str("epoch"));
    }
    return std::nullopt;
}

void tapButton(Bar& b, Id id) {
    const Button& btn = buttons[id];
    if (b.leaving) return;
    // The map and the library of no era: the button does nothing at all.
    auto target = targetOf(btn);
    if (!target) return;
    b.leaving = true;

    auto& pref = tb::pref();
    if (btn.stopsVoice && id != Home) sfx::shutVoice();
    sfx::playPal("but_percu10");
    if (id == Home) sfx::shutVoice();
    if (id == Map) {
        engine::audio::fade(3, 500, 0);
        engine::audio::fade(4, 500, 0);
        pref.set("brief_carte", 1);
        pref.save();
    }
    double state = pref.num(btn.key, 1);
    if (state == 2 && btn.pulseKey) stopPulse(btn.pulseKey);
    bool writes = state == 1 || (state == 2 && id != Home && id != Help);
    if (writes) tb::markChosen(stateKeys, btn.key);
    common::kit::leaveSoon(*target, btn.stashKey);
}

void arm(const std::shared_ptr<Bar>& b, Id id) {
    std::weak_ptr<Bar> weak = b;
    b->pairs[id].plain->onTap([weak, id](engine::TapEvent&) {
        if (auto bar = weak.lock()) tapButton(*bar, id);
        return true;
    });
}

bool isOneOf(const std::string& s, std::span<const char* const> list) {
    for (const char* v : list)
        if (s == v) return true;
    return false;
}

}  // namespace

engine::GroupPtr callpal() {
    auto b = std::make_shared<Bar>();
    std::weak_ptr<Bar> weak = b;
    engine::scene::afterBuild([weak] {
        if (auto bar = weak.lock()) keepInFront(*bar);
    });
    auto& pref = tb::pref();
    const float bottom = common::fit::bottomEdge();

    // 1. The groups, the pictures, the note, the toggle and the plate layer.
    b->menu = engine::display::newGroup();
    b->menu->name = "palette_iphone";
    b->holder = engine::display::newGroup();
    b->bar = std::make_shared<engine::Group>();
    common::kit::place(b->bar, background);
    for (int i = 0; i < buttonCount; ++i) {
        const Button& btn = buttons[i];
        b->pairs[static_cast<size_t>(i)] = tb::placePair(b->bar, btn.plain, btn.lit);
    }
    b->hand = common::kit::place(b->holder, handArt);
    b->hand->rotation = -50;
    b->hand->isVisible = false;
    b->holder->alpha = 0;
    b->holder->x = 400;
    b->holder->y = bottom - 170;
    b->note = common::kit::place(b->menu, noteArt);
    b->note->alpha = 0;
    b->note->isVisible = false;
    b->menu->insert(b->bar);
    b->toggle = common::kit::place(b->menu, toggleArt);
    b->toggle->y = bottom - toggleAbove;
    b->plates = std::make_shared<engine::Group>();

    launch().latest = b;
    menuGroup = b->menu;
    paletteGroup = b->bar;

    // 2, 3. Closed, or open and closing by itself 3 s later.
    if (dispose_all::flagPop == 0) {
        place(*b, false);
    } else {
        place(*b, true);
        main::timerStash["wipePal"] = engine::timer::performWithDelay(autoCloseMs, [weak] {
            auto bar = weak.lock();
            if (!bar || !bar->alive()) return;
            dispose_all::flagPop = 0;
            slide(*bar, false);
        });
    }

    // 4. The toggle.
    b->toggle->onTap([weak](engine::TapEvent&) {
        if (auto bar = weak.lock()) return tapToggle(*bar);
        return true;
    });

    // 5. The hand hint.
    main::timerStash["helpPal"] = engine::timer::performWithDelay(handDelayMs, [weak] {
        if (auto bar = weak.lock(); bar && bar->alive()) showHand(*bar);
    });

    // 6. The button states.
    refresh(*b);

    // 7-10. Which buttons take taps is decided now, from the resume point.
    const std::string resume = pref.str("varscreen");
    if (resume != diveBriefing) arm(b, Machine);
    sfx::shutVoice();
    if (isOneOf(resume, mapless)) b->pairs[Map].plain->alpha = 0.3f;
    else arm(b, Map);
    for (Id id : {Inventory, Library, Home, Adventure, Help}) arm(b, id);
    return b->bar;
}

void test_pulse() {
    if (Bar* b = latestBar()) refresh(*b);
}

void openPalette() {
    Bar* b = latestBar();
    if (!b) return;
    dispose_all::flagPop = 1;
    slide(*b, true);
}

void labelShow(const std::string& text, float x) {
    Bar* b = latestBar();
    if (!b) return;
    common::kit::place(b->plates, plateArt);
    auto label = engine::display::newText(b->plates, text, plateText.left, plateText.top, main::biblioFont,
                                          plateText.size, plateText.width, plateText.height,
                                          engine::TextAlign::Center);
    label->fill = plateText.colour;
    auto bounds = b->plates->localBounds();
    b->plates->x = x - (bounds.xMin + bounds.xMax) / 2;
    b->plates->y = barCentre(*b) + 10 - (bounds.yMin + bounds.yMax) / 2;
    b->plates->alpha = 0;
    b->menu->insert(b->plates);
    engine::transition::to(b->plates, {.alpha = 1, .time = 500, .transition = Easing::OutQuad});
}

}  // namespace game::palette_iphone
