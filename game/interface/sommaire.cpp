/*
 * Builds the home menu and runs its three buttons. go_som draws the screen, starts its music and
 * leaves a Menu in the current state, where openPopup and onContinue find it again. A button
 * handler saves its choice in `pref` before it asks for the next scene. Two cases put a pop-up in
 * between: a new adventure while `aventure` is not 0, and continue while `popExploFlag` is true
 * and `victory` is 1. The pop-up's own button then does the leaving.
 */
#include "game/interface/sommaire.hpp"

#include <memory>
#include <string>

#include "engine/audio.hpp"
#include "engine/particles.hpp"
#include "engine/storage.hpp"
#include "game/common/eras.hpp"
#include "game/common/fit.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/dispose_all.hpp"
#include "game/initbox.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_acceuil.hpp"
#include "game/common/weather.hpp"

namespace game::interface::sommaire {

// The continue button's scene-change timer.
engine::TimerHandle timer_go_machine;

namespace {

using common::kit::Picture;
using engine::Easing;
namespace display = engine::display;
namespace particles = engine::particles;

// The menu's pictures, back to front.
constexpr Picture background{"p3_fond", "images/trias/p3_fond.jpg", 2048, 1418, 1024, 696};
constexpr Picture libraryButton{"p3_btn_biblio", "images/trias/p3_btn_biblio.png", 498, 96, 360, 670};
constexpr Picture continueButton{"p3_btn_continuer", "images/trias/p3_btn_continuer.png", 735, 81, 481, 490};
constexpr Picture newButton{"p3_btn_new_av", "images/trias/p3_btn_new_av.png", 654, 81, 442, 838};
constexpr Picture titleBlock{"p3_bloc_titre", "images/trias/p3_bloc_titre.png", 882, 435, 485, 0};
constexpr float titleTop = 50;
constexpr Picture helpPicture{"p1_help", "palette/p1_help.png", 150, 149, 1949, 1462};

// How the buttons come into view.
constexpr float buttonDrop = 230;                 // an adventure under way: each slides this far down
// Delay plus `dropMs` gives each arrival: continue at 1900 ms, library at 2100 ms, new adventure
// at 2150 ms.
constexpr double continueDelay = 1200, libraryDelay = 1400, newDelay = 1450, dropMs = 700;
constexpr float firstNewFromY = 550, firstNewToY = 780;  // no adventure yet: the new-adventure button alone
constexpr double firstNewDelay = 1200, firstNewMs = 790;

constexpr const char* click = "but_echo1";
constexpr const char* music = "sommaire";

// The two pop-ups, built alike.
struct PopupSpec {
    // The button slides sideways from its x here to `buttonToX` while it fades in: 980 to 1038 for
    // the reset, 980 to 1060 for the end message.
    Picture button;  // at its start place
    float buttonToX;
    float textLeft, textTop;
    float zoneLeft, zoneTop, zoneWidth, zoneHeight;
    const char* text;
};
constexpr Picture popupPanel{"p7_popup", "images/trias/p7_popup.png", 772, 569, 1038, 688, 0, 0.7f, 0.7f};
// The close zone covers y 300 to 900 (300 + 600) and the button is centred at y 1000, so the two
// do not compete for a tap. Keep that gap when moving either; the end pop-up has its zone down to
// 860 and its button at 930.
constexpr PopupSpec resetPopup{{"p3_btn_aventure", "images/trias/p3_btn_aventure.png", 543, 113, 980, 1000, 0},
                               1038, 700, 440, 600, 300, 900, 600, resetText};
constexpr PopupSpec endPopup{{"btn_continuer", "images/trias/btn_continuer.png", 269, 54, 980, 930, 0, 1.2f, 1.2f},
                             1060, 700, 500, 580, 260, 950, 600, endText};
constexpr float popupTextWidth = 700, popupTextHeight = 500, popupTextSize = 40;
constexpr engine::Color popupTextColor{167, 93, 23, 255};
constexpr double popupCloseArmMs = 600;

// The menu on show: its group (for the pop-ups) and what the continue button reads.
struct Menu {
    // Weak, so this state does not keep the display group alive; openPopup gives up when it is
    // gone.
    std::weak_ptr<engine::Group> group;
    // Read once from the "inv" box in go_som; a later change to the box shows only at the next
    // entry.
    double victory = 0;
};

engine::Box& pref() { return *main::pref; }

// Sets every pair first and saves once at the end.
void writeButtonStates(std::initializer_list<std::pair<const char*, int>> states) {
    for (auto& [k, v] : states) pref().set(k, v);
    pref().save();
}

// The mist: one looping emitter, turned 15 degrees, starting 500 ms after the build.
const common::weather::Type mistType[] = {
    {"brume",
     {.image = "images/trias/p16_brume.png", .width = 312, .height = 280, .blend = engine::BlendMode::Screen,
      .shape = particles::Shape::Line, .radius = 1500, .lifeMs = 10000, .speed = 100, .speedVariation = 50,
      .faceMotion = true, .removeOffScreen = false, .alpha = 0, .fadeIn = 5, .fadeOut = 0.75f,
      .fadeOutDelayMs = 6000, .scale = 1, .scaleVariation = 0.7f}},
};
constexpr common::weather::Emitter mistEmitter[] = {
    {.name = "brume", .type = "brume", .x = 1250, .y = 1500, .direction = 15, .rate = 15, .durationMs = 99999,
     .startTimer = "brume", .startAfterMs = 500},
};

// Closes a pop-up: every part to alpha 0, so that none takes taps any more. A part
// still fading in (the button comes in until 700 ms, the close is armed from 600 ms)
// stops there, or it would come back alone once the pop-up is closed.
struct Popup {
    std::shared_ptr<engine::Image> panel, button;
    std::shared_ptr<engine::Text> text;
    std::shared_ptr<engine::Rect> blocker, zone;
    bool closable = false;
    void close() {
        panel->xScale = panel->yScale = 0.7f;
        const engine::ObjPtr parts[] = {panel, text, button, blocker, zone};
        for (auto& o : parts) {
            engine::transition::cancel(o);
            o->alpha = 0;
        }
    }
};

// Builds the pop-up hidden and fades it in: panel and text are complete at 500 ms, the button at
// 700 ms. The blocker is created first, so it lies behind the panel, button and text and catches
// the taps that miss them. `onButton` runs on each tap of the button; the pop-up does not close
// itself then, as both callbacks leave the screen.
void openPopup(const PopupSpec& spec, std::function<void()> onButton) {
    auto menu = common::currentState<Menu>();
    auto menuGroup = menu ? menu->group.lock() : nullptr;
    if (!menuGroup) return;
    sfx::playSound("fastWoosh", 0);
    // A child of the menu's group, added last, so it is drawn over the whole menu and goes away
    // with it.
    auto group = display::newGroup(menuGroup);
    auto p = std::make_shared<Popup>();
    p->blocker = display::newHitZone(group, 0, 0, display::contentWidth, display::contentHeight);
    p->blocker->name = "popupBlocker";
    p->panel = common::kit::place(group, popupPanel);
    engine::transition::to(p->panel, {.xScale = 1.3f, .yScale = 1.3f, .alpha = 1, .time = 500,
                                      .transition = Easing::OutQuad});
    p->button = common::kit::place(group, spec.button);
    engine::transition::to(p->button, {.x = spec.buttonToX, .alpha = 1, .time = 500, .delay = 200,
                                       .transition = Easing::OutQuad});
    p->text = display::newText(group, spec.text, spec.textLeft, spec.textTop, main::infoFont, popupTextSize,
                               popupTextWidth, popupTextHeight, engine::TextAlign::Center);
    p->text->fill = popupTextColor;
    p->text->alpha = 0;
    engine::transition::to(p->text, {.alpha = 1, .time = 300, .delay = 200});
    p->zone = display::newHitZone(nullptr, spec.zoneLeft, spec.zoneTop, spec.zoneWidth, spec.zoneHeight);
    p->zone->name = "popupCloseZone";

    // The tap listeners and the timer hold the pop-up weakly; only the blocker's touch listener
    // below owns it. Drop that capture and the Popup dies when this function returns, after which
    // no tap could close it.
    std::weak_ptr<Popup> weak = p;
    // Returns true even while the pop-up is not closable yet: an early tap is swallowed instead of
    // reaching the menu buttons behind.
    auto closeTap = [weak](engine::TapEvent&) {
        if (auto q = weak.lock(); q && q->closable) q->close();
        return true;
    };
    p->blocker->onTap(closeTap);
    p->zone->onTap(closeTap);
    // Both swallow every touch, so nothing behind them reacts either; the
    // pop-up lives through its blocker's listener until the screen goes.
    p->blocker->onTouch([p](engine::TouchEvent&) { return true; });
    p->zone->onTouch(common::swallowTouch);
    // Does not wait for `closable`: the button works as soon as it is visible. Returning true
    // keeps the tap from going on to the blocker, which would close the pop-up.
    p->button->onTap([onButton = std::move(onButton)](engine::TapEvent&) {
        onButton();
        return true;
    });
    common::kit::stashTimer("vuna", popupCloseArmMs, [weak] {
        if (auto q = weak.lock()) q->closable = true;
    });
}

// The reset confirmation's button: a new adventure from nothing.
void reset() {
    // Runs before `aventure` is written, so the 1 stands whatever this call does to the box.
    initbox::fire();
    pref().set("aventure", 1);
    pref().save();
    dispose_all::flagBiblio = 0;
    common::kit::leaveSoon("interface.intro_video");
}

// The end-of-adventure message's button: back to the time machine.
void endOfAdventure() {
    // The delay of 0 puts the work off until the tap listener has returned, so the screen is not
    // torn down from inside its own button. That is why leaveNow can be used here.
    engine::timer::performWithDelay(0, [] {
        pref().set("epoch", "manoir");
        // onContinue reads `varscreen`, so a later continue leads to the time machine too.
        pref().set("varscreen", "interface.p_machine");
        pref().save();
        common::kit::leaveNow("interface.p_machine");
    });
}

// With an adventure under way nothing is written here: closing the pop-up leaves the saved game
// untouched, and only reset() starts over. Otherwise `aventure` goes from 0 to 1 and the intro
// follows at once.
void onNewAdventure() {
    sfx::playPal(click);
    if (pref().num("aventure", 0) != 0) {
        openPopup(resetPopup, reset);
        return;
    }
    pref().set("aventure", 1);
    pref().save();
    dispose_all::flagBiblio = 0;
    engine::audio::fadeOut(2, 1000);
    particles::cleanUp();
    common::kit::leaveSoon("interface.intro_video");
}

// Goes to the screen saved in `varscreen`, or to the summary menu when none is saved. The end
// message comes first when it is due; a missing `popExploFlag` counts as false.
void onContinue() {
    dispose_all::flagBiblio = 0;
    sfx::playPal(click);
    auto flag = pref().getBool("popExploFlag");
    auto menu = common::currentState<Menu>();
    if (flag.value_or(false) && menu && menu->victory == 1) {
        openPopExplo();
        return;
    }
    writeButtonStates({{"go_ave", 0}, {"go_inv", 1}, {"go_carte", 1}, {"go_machine", 1}, {"go_biblio", 1},
                       {"go_home", 1}});
    particles::cleanUp();
    // The tear-down cancels every stashed timer, transition and tween.
    timer_go_machine = common::kit::leaveSoon(pref().str("varscreen", common::eras::summaryMenu));
}

// The library is chosen by `epoch`, not by the `varscreen` that continue uses.
void onLibrary() {
    dispose_all::flagBiblio = 1;
    writeButtonStates({{"go_biblio", 0}, {"go_home", 1}, {"go_inv", 1}, {"go_carte", 1}, {"go_machine", 1},
                       {"go_ave", 1}, {"go_help", 1}});
    sfx::playPal(click);
    // Before the first trip there is no era, so no library: the menu stays.
    auto library = common::eras::eraLibrary(pref().str("epoch"));
    if (!library) return;
    particles::cleanUp();
    common::kit::leaveSoon(*library);
}

// The buttons come into view; each takes taps once its fade-in has begun.
void revealButtons(const std::shared_ptr<engine::Image>& cont, const std::shared_ptr<engine::Image>& lib,
                   const std::shared_ptr<engine::Image>& fresh) {
    // Hidden first, in both cases. Without an adventure only the new-adventure button is brought
    // back, so continue and library stay at alpha 0 and take no taps although their listeners are
    // attached below.
    for (auto& b : {cont, lib, fresh}) b->alpha = 0;
    if (pref().num("aventure", 0) == 0) {
        fresh->y = firstNewFromY;
        engine::transition::to(fresh, {.y = firstNewToY, .alpha = 1, .time = firstNewMs, .delay = firstNewDelay,
                                       .transition = Easing::OutQuad});
    } else {
        const std::pair<std::shared_ptr<engine::Image>, double> drops[] = {
            {cont, continueDelay}, {lib, libraryDelay}, {fresh, newDelay}};
        // The target is relative to where the button was placed: continue goes from 490 to 720,
        // library from 670 to 900, new adventure from 838 to 1068.
        for (auto& [b, delay] : drops)
            engine::transition::to(b, {.y = b->y + buttonDrop, .alpha = 1, .time = dropMs, .delay = delay,
                                       .transition = Easing::OutQuad});
    }
    common::kit::onTapDo(fresh, onNewAdventure);
    common::kit::onTapDo(cont, onContinue);
    common::kit::onTapDo(lib, onLibrary);
}

}  // namespace

void dispose() {
    main::cancelAllTweens();
    main::cancelAllTimers();
    main::cancelAllTransitions();
}

void openPopExplo() {
    // Cleared and saved before the message opens, so the next tap on continue goes on to the saved
    // screen.
    pref().set("popExploFlag", false);
    pref().save();
    openPopup(endPopup, endOfAdventure);
}

void go_som() {
    palette_acceuil::callpal();
    main::palette = main::Toolbar::Home;

    auto menu = common::freshState<Menu>();
    menu->victory = engine::Box::open("inv")->num("victory", 0);

    // Ambience alternates between channels 3 and 4, so both are faded. Clearing `ambimem` matters
    // as well: otherwise ensureAmbient would take the same ambience for still playing and not
    // start it again.
    engine::audio::fadeOut(3, 500);
    engine::audio::fadeOut(4, 500);
    sfx::ambimem = nullptr;
    sfx::ensureMusic(music);

    auto group = display::newGroup();
    group->name = "sommaire";
    menu->group = group;
    common::kit::place(group, background);
    auto lib = common::kit::place(group, libraryButton);
    auto cont = common::kit::place(group, continueButton);
    auto fresh = common::kit::place(group, newButton);

    auto title = common::kit::place(group, titleBlock);
    // With the reference point at the top centre, `y` is the title's top edge and the growth from
    // 0.3 to 1 runs downwards from it. The picture's own y of 0 is replaced here.
    title->setReferencePoint(engine::RefPoint::TopCenter);
    title->y = titleTop + common::fit::topOffset();
    title->xScale = title->yScale = 0.3f;
    engine::transition::to(title, {.xScale = 1, .yScale = 1, .time = 1000, .transition = Easing::OutExpo});

    common::kit::standingSkeleton(group, "coelophysis", 1400, 1200, main::spine_go);
    common::weather::start(display::newGroup(group), {mistType, mistEmitter});
    common::kit::place(group, helpPicture);

    // Comes after the placing, since the slides start from the buttons' placed positions.
    revealButtons(cont, lib, fresh);
}

}  // namespace game::interface::sommaire
