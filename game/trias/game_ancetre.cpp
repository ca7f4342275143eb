/*
 * Runs a small search game on a layer of its own: an icon opens a panel with the question, and
 * tapping three zones, in any order, names the animal families and wins. ancetre() builds
 * everything up front, hidden or transparent, and schedules the icon's entrance. Taps then move
 * one Game from Icon to Open and back, or on to Won, which has no way out. A win without the
 * ammonite sends the pterosaur across to drop the trilobite, whose tap gives the find.
 * dispose_all::ancetreMem carries the outcome from one build to the next.
 */
#include "game/trias/game_ancetre.hpp"

#include <array>
#include <memory>

#include "engine/device.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "engine/tween.hpp"
#include "game/common/discovery.hpp"
#include "game/common/fit.hpp"
#include "game/common/page.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/trias/trias_finds.hpp"

namespace game::trias::game_ancetre {

// Replaced by each call of ancetre(), so it refers to the layer built last.
engine::GroupPtr gameGroup;

namespace {

namespace sfx = interface::sfx;
namespace transition = engine::transition;
namespace tween = engine::tween;
namespace kit = common::kit;
using common::kit::Picture;
using common::kit::Zone;
using engine::Easing;

constexpr const char* systemFont = "Helvetica";
constexpr const char* titleFont = "AvenirNext-Medium";

// Places below the top of the visible area are given from the content's top edge.
constexpr Picture iconPicture{"icon_game", "palette/icon_game.png", 173, 155, 300, 150, 1, 0.5f, 0.5f};
// The icon is placed at x 300 and slides to this x during its entrance.
constexpr float iconShownX = 360;
constexpr Picture handPicture{"ancetre_hand", "images/interface/icon_hand.png", 153, 153, 650, 350, 1, 0.8f, 0.8f};
constexpr float handTurn = 60, handPointX = 490, handPointY = 250, handPointTurn = -70;

constexpr Picture panelPicture{"popup_game", "palette/popup_game.png", 604, 376, 0, 0};
// The panel slides 100 to the right as it fades in, from panelOpenX to panelX.
constexpr float panelOpenX = 1300, panelX = 1400, panelY = 200;
constexpr const char* panelText =
    "Trouve les animaux d'aujourd'hui, dont les ancêtres existaient déjà \nau Trias...";
constexpr Picture logoPicture{"tortue_logo", "images/trias/tortue_logo.png", 81, 85, 240, 130};

struct Family {
    const char* label;
    float labelX, labelY;
    Zone zone;
    const char* sound;
};
// The index of a family is also its index in Game's labels, zones and named flags. A fourth family
// would need those arrays of three enlarged and the test at the end of name() extended.
constexpr std::array<Family, 3> families{{
    {"Mammifères", 150, 1050, {0, 850, 280, 150}, "but_dong1"},       // the mouse
    {"Tortues", 1250, 1050, {1150, 1100, 280, 150}, "but_dong2"},     // the tortoise
    {"Libellules", 1850, 1050, {1750, 1180, 260, 150}, "but_dong3"},  // the dragonfly
}};
constexpr double fadeMs = 500;  // the hand, the panel, the icon and the labels
constexpr float plateWidth = 250, plateHeight = 70, plateRadius = 12;

constexpr float titleX = 1050, titleY = 500;

constexpr Picture pterosaurPicture{"p17_pterosaure", "images/trias/p17_pterosaure.png", 432, 227, 0, 0};
constexpr Picture trilobitePicture{"trilobyte", "objets/trilobyte.png", 95, 95, -50, 20};
constexpr float pterosaurX = 800, pterosaurY = -150, pterosaurTurn = 25;
constexpr float flightX = 2500, flightY = 400, flightTurn = -10;
constexpr float restX = 255, restY = 1486;

constexpr const char* bravoVoice = "audio/voix_off/generique/gen_bravo.mp3";

// The icon takes taps only while it shows: not before its entrance, nor
// while the flag of the launch says the game was done.
enum class State { Icon, Open, Won };

// Holds strong references to the display objects, so their listeners capture the Game weakly. A
// strong capture would close a ring from Game to object to listener and back, and none of it would
// be freed.
struct Game {
    State state = State::Icon;
    bool ammoniteOwned = false;  // when the game was built
    engine::GroupPtr layer;
    std::shared_ptr<engine::Image> icon, hand, trilobite;
    engine::GroupPtr panel, pterosaur;
    std::array<engine::GroupPtr, 3> labels;
    std::array<std::shared_ptr<engine::Rect>, 3> zones;
    std::array<bool, 3> named{};
    std::shared_ptr<engine::Text> title;
};

// win() sets the zones to null once they are removed, hence the check.
void armZones(Game& g, bool armed) {
    for (auto& z : g.zones)
        if (z) z->hitTestable = armed;
}

// The plate runs from -125 to 125 across and from -35 to 35 down, so the group's position is the
// label's centre. The text is added after the plate so as to be drawn over it.
engine::GroupPtr familyLabel(const engine::GroupPtr& layer, const Family& f) {
    auto g = engine::display::newGroup(layer);
    auto plate = engine::display::newRoundedRect(g, -plateWidth / 2, -plateHeight / 2, plateWidth, plateHeight,
                                                 plateRadius);
    plate->setFillColor(50, 0, 0, 170);
    auto t = common::page::centredText(g, f.label, systemFont, 33, 0, 0);
    t->setTextColor(255, 255, 255);
    g->x = f.labelX;
    g->y = f.labelY;
    return g;
}

// The trilobite is a child of the pterosaur's group, so it shares the group's moves and turn until
// dropTrilobite() takes it out.
void buildPterosaur(Game& g) {
    g.pterosaur = engine::display::newGroup(g.layer);
    common::kit::place(g.pterosaur, pterosaurPicture);
    g.trilobite = common::kit::place(g.pterosaur, trilobitePicture);
}

// Back in its place above the top edge.
void resetPterosaur(Game& g) {
    g.pterosaur->x = pterosaurX;
    g.pterosaur->y = pterosaurY;
    g.pterosaur->rotation = pterosaurTurn;
}

// Starts each round from scratch, because an earlier round may have been closed halfway with some
// labels on show and some families named. The state check lets a second tap on the icon do
// nothing.
void open(const std::shared_ptr<Game>& g) {
    if (g->state != State::Icon) return;
    g->state = State::Open;
    // The hand may still be waiting out its 4000 ms delay. Without this its entrance would bring
    // it back after the fade.
    transition::cancel(g->hand);
    kit::fadeTo(g->hand, 0, fadeMs);
    sfx::playSound("robot_6");

    for (auto& l : g->labels) {
        l->isVisible = false;
        l->alpha = 0;
    }
    g->title->isVisible = false;
    // win() grows the title from this scale to 1.7, so the start size has to be set before each
    // round.
    g->title->xScale = g->title->yScale = 0.5f;
    resetPterosaur(*g);
    g->named = {};

    armZones(*g, true);
    transition::cancel(g->icon);  // reopened while the close still fades it in
    main::transitionStash["ic1"] = transition::to(g->icon, {.alpha = 0, .time = 500});
    g->panel->isVisible = true;
    g->panel->alpha = 0;
    g->panel->x = panelOpenX;
    main::transitionStash["ic2"] =
        transition::to(g->panel, {.x = panelX, .alpha = 1, .time = 1000, .transition = Easing::OutQuad});
    sfx::playSound("fastWoosh");
}

// Leaves the named flags and the labels as they stand; open() clears them. After a win the state
// is Won, so a tap on the fading panel changes nothing.
void close(const std::shared_ptr<Game>& g) {
    if (g->state != State::Open) return;
    g->state = State::Icon;
    // A quick tap can close the panel while it is still coming in: its entrance and the icon's
    // fade stop here, or the panel would stay on show over a closed game.
    transition::cancel(g->panel);
    // Both open() and this function fade the icon, in opposite directions, so the earlier fade has
    // to end before the new one starts.
    transition::cancel(g->icon);
    kit::fadeTo(g->panel, 0, fadeMs);
    // name() would ignore these taps anyway, but its listener returns true and so would still
    // swallow them.
    armZones(*g, false);
    kit::fadeTo(g->icon, 1, fadeMs);
}

// The flag is set at the pick-up, not at the win, so a player who leaves the trilobite lying is
// offered the icon again at the next build.
void takeAmmonite(const std::shared_ptr<Game>& g) {
    dispose_all::ancetreMem = 1;
    common::discovery::objectFound(g->layer, trias_finds::era, trias_finds::ammonite, g->trilobite);
}

// The pterosaur flies across and the trilobite falls out of it near the lower left corner.
void dropTrilobite(const std::shared_ptr<Game>& g) {
    main::timerStash["newTimer_woosh"] = engine::timer::performWithDelay(2000, [] { sfx::playSound("fastWoosh"); });
    main::timerStash["newTimer_roc"] = engine::timer::performWithDelay(3500, [] { sfx::playSound("roc2"); });

    // The trilobite leaves the group where it is, to fall on its own.
    auto t = g->trilobite;
    // The trilobite's x and y are relative to the pterosaur. Used unchanged on the layer they
    // would put it at (-50, 20), far from the group at (800, -150), so the group's transform turns
    // them into layer coordinates first.
    float sx = 0, sy = 0;
    g->pterosaur->localTransform().apply(t->x, t->y, sx, sy);
    g->pterosaur->remove(t);
    g->layer->insert(t);
    t->x = sx;
    t->y = sy;
    // On its own it no longer inherits the group's turn, so it takes the same angle to avoid a
    // visible jump.
    t->rotation = pterosaurTurn;

    // Flight and fall share the 1300 ms delay and so start together.
    transition::to(g->pterosaur, {.x = flightX, .y = flightY, .rotation = flightTurn, .time = 3500, .delay = 1300,
                                  .transition = Easing::OutQuad});
    // From 25 to 385 degrees is one full turn, so it lands at the angle it started with. The fall
    // ends at 1300 + 2000 = 3300 ms, just before the sound set for 3500.
    transition::to(t, {.x = restX, .y = restY, .rotation = pterosaurTurn + 360, .time = 2000, .delay = 1300,
                       .transition = Easing::InQuad});
    t->onTap([wg = std::weak_ptr(g), w = std::weak_ptr(t)](engine::TapEvent&) {
        if (auto self = w.lock()) self->clearListeners();  // one tap only
        if (auto g = wg.lock()) takeAmmonite(g);
        return true;
    });
}

// Reached from name() at the third family. Setting Won first shuts out further taps on the icon,
// the panel and the zones.
void win(const std::shared_ptr<Game>& g) {
    g->state = State::Won;
    g->title->isVisible = true;
    g->title->alpha = 0;
    // The title grows from 500 to 1200 ms, holds, then fades from 2500 to 3300 ms by the second
    // transition.
    transition::to(g->title, {.xScale = 1.7f, .yScale = 1.7f, .alpha = 1, .time = 700, .delay = 500,
                              .transition = Easing::OutQuad});
    transition::to(g->title, {.alpha = 0, .time = 800, .delay = 2500});
    kit::fadeTo(g->panel, 0, fadeMs, 1000);
    // The last label has only just begun its 500 ms fade-in. Waiting 1000 ms leaves it fully
    // visible for about half a second.
    for (auto& l : g->labels) kit::fadeTo(l, 0, fadeMs, 1000);
    kit::fadeTo(g->icon, 0, fadeMs, 1000);

    sfx::loadSound("bravo", bravoVoice);
    sfx::playVoice("bravo");

    for (auto& z : g->zones) {
        z->removeSelf();
        z = nullptr;
    }

    // Read when the game was built. An owner gets the voice and the title but no trilobite, so the
    // find is not given twice.
    if (g->ammoniteOwned) {
        // Owned already: the game counts as done for the river in this launch.
        dispose_all::ancetreMem = 1;
        return;
    }
    // When the title has finished growing.
    main::timerStash["newTimer_ptero"] = engine::timer::performWithDelay(1200, [w = std::weak_ptr(g)] {
        if (auto g = w.lock()) dropTrilobite(g);
    });
}

// A repeated tap plays the sound again but does not restart the label's fade. Flags are kept
// rather than a count, so three taps on the mouse name one family and do not win.
void name(const std::shared_ptr<Game>& g, size_t i) {
    if (g->state != State::Open) return;
    sfx::playSound(families[i].sound);
    auto& l = g->labels[i];
    if (!l->isVisible) {
        l->isVisible = true;
        l->alpha = 0;
        kit::fadeTo(l, 1, fadeMs);
    }
    g->named[i] = true;
    if (g->named[0] && g->named[1] && g->named[2]) win(g);
}

}  // namespace

// Objects are added from back to front: labels and zones, panel, title, pterosaur, then the icon
// and the hand. main::pref is used without a check, so it must be open before the call.
engine::GroupPtr ancetre() {
    auto inv = engine::Box::open("inv");
    auto g = common::freshState<Game>();
    // A missing entry reads as 0, so a new inventory counts as not owning it.
    g->ammoniteOwned = inv->num("ammonite", 0) == 1;
    // The launch's flag belongs to an adventure that has since been started afresh.
    if (!g->ammoniteOwned) dispose_all::ancetreMem = 0;

    float top = common::fit::topOffset();
    g->layer = engine::display::newGroup();
    gameGroup = g->layer;

    // The family labels and their zones.
    for (size_t i = 0; i < families.size(); ++i) {
        g->labels[i] = familyLabel(g->layer, families[i]);
        g->labels[i]->isVisible = false;
        g->zones[i] = common::kit::zone(g->layer, families[i].zone);
        g->zones[i]->onTap([w = std::weak_ptr(g), i](engine::TapEvent&) {
            if (auto g = w.lock()) name(g, i);
            return true;
        });
    }
    // The zones start unarmed and stay so until open() arms them.
    armZones(*g, false);

    // The panel.
    g->panel = engine::display::newGroup(g->layer);
    common::kit::place(g->panel, panelPicture);
    engine::display::newText(g->panel, panelText, -260, -150, titleFont, 32, 520, 200);
    common::kit::place(g->panel, logoPicture);
    g->panel->x = panelOpenX;
    g->panel->y = panelY + top;
    g->panel->alpha = 0;
    g->panel->isVisible = false;
    g->panel->onTap([w = std::weak_ptr(g)](engine::TapEvent&) {
        if (auto g = w.lock()) close(g);
        return true;
    });

    g->title = common::page::centredText(g->layer, "BRAVO !", titleFont, 60, titleX, titleY);
    g->title->setTextColor(255, 255, 255);
    g->title->isVisible = false;
    g->title->xScale = g->title->yScale = 0.5f;

    buildPterosaur(*g);
    resetPterosaur(*g);

    // The icon and the hand that points at it.
    Picture iconAt = iconPicture;
    iconAt.y += top;
    g->icon = common::kit::place(g->layer, iconAt);
    g->icon->alpha = 0;
    g->icon->onTap([w = std::weak_ptr(g)](engine::TapEvent&) {
        if (auto g = w.lock()) open(g);
        return true;
    });
    Picture handAt = handPicture;
    handAt.y += top;
    g->hand = common::kit::place(g->layer, handAt);
    g->hand->rotation = handTurn;
    g->hand->alpha = 0;

    // This saved entry shares its name with dispose_all::ancetreMem but records something else:
    // that the pointing hand has been scheduled once. It is saved at once, so the hand is not
    // scheduled again even if the player leaves before it appears.
    if (main::pref->num("ancetreMem", 0) == 0) {
        main::pref->set("ancetreMem", 1);
        main::pref->save();
        main::transitionStash["handgo"] =
            transition::to(g->hand, {.x = handPointX, .y = handPointY + top, .rotation = handPointTurn, .alpha = 1,
                                     .time = 1200, .delay = 4000, .transition = Easing::OutQuad});
    }
    // When the flag is set the icon gets no entrance and stays transparent.
    if (dispose_all::ancetreMem == 0) {
        main::transitionStash["icon_game"] =
            transition::to(g->icon, {.x = iconShownX, .xScale = 1.2f, .yScale = 1.2f, .alpha = 1, .time = 500,
                                     .delay = 3000, .transition = Easing::OutQuad});
        sfx::playSound("robot_4", 3000);
    }
    // At 3200 ms the entrance, which runs from 3000 to 3500, is still growing the icon. Once it
    // had reached 1.2 the pulse would have no range left to swing through. The weak pointer lets
    // the timer do nothing if the icon is gone.
    main::timerStash["newTimer_pulis"] = engine::timer::performWithDelay(3200, [w = std::weak_ptr(g->icon)] {
        if (auto icon = w.lock())
            main::gtStash["pulse_icone_game"] = tween::to(icon, {.xScale = 1.2f, .yScale = 1.2f, .time = 0.3,
                                                                 .delay = 0.1, .repeat = tween::endless,
                                                                 .reflect = true});
    });
    return g->layer;
}

}  // namespace game::trias::game_ancetre
