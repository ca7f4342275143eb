/*
 * Builds an era's map from its table row and runs the machine's trips on it. `build` places the
 * pictures, hit zones, counters, marker and replay icons, then stands the ship, shadow and marker
 * where the saved `ship_pos` says. A tap on a place goes through `tapPlace`: it either leaves at
 * once or calls `fly`, whose ship transition ends in `arrive`, which starts the timer that enters
 * the place. The tap handlers share one `MapState` and hold it weakly, but they refer to the
 * table's rows directly, so the `Era` and its rows must outlive the map.
 */
#include "game/common/era_map.hpp"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/device.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/fit.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/toolbar.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::common::era_map {

// `buildMarker` reassigns these on each build, so they refer to the marker of the map built last.
engine::ObjPtr croix_pos, flagstick, flag;

namespace sfx = interface::sfx;
namespace transition = engine::transition;
using engine::Easing;

namespace {

constexpr Picture machinePicture{"p8_machine", "images/trias/p8_machine.png", 102, 115};
constexpr Picture shadowPicture{"p8_shadow", "images/trias/p8_shadow.png", 81, 40};
// The marker: the cross on the ground, the flag's stick and the flag.
constexpr Picture crossPicture{"p8_croix_pos", "images/trias/p8_croix_pos.png", 63, 31, 310, 533};
constexpr Picture stickPicture{"p8_flagstick", "images/trias/p8_flagstick.png", 6, 56, 311, 502};
constexpr Picture flagPicture{"p8_flag", "images/trias/p8_flag.png", 50, 33, 293, 486};
constexpr float shadowDy = 50;
// The second wait counts from the landing, so a flown trip takes 2700 + 2500 = 5200 ms from tap to
// entry.
constexpr double flightMs = 2700, enterAfterMs = 2500;

constexpr const char* counterFont = "Helvetica-Bold";
constexpr float counterSize = 40.869f;
constexpr Point clueCounterAt{1165, 55}, objectCounterAt{1635, 55};

constexpr const char* briefVoice = "audio/voix_off/generique/briefcarte.mp3";
constexpr const char* finEpochVoice = "audio/voix_off/generique/fin_epoch.mp3";

struct MapState {
    const Era* era;
    std::shared_ptr<engine::Image> ship, shadow;
    engine::GroupPtr marker;
    std::vector<engine::ObjPtr> zones;
    std::vector<engine::ObjPtr> icons;  // the armed replay icons
};
using StatePtr = std::shared_ptr<MapState>;

std::string counterText(double n) {
    // Box numbers are doubles; rounding to an integer first prints 3 as "3", where `to_string` of
    // the double would give "3.000000".
    return std::to_string(static_cast<long long>(std::llround(n)));
}

void counter(const engine::GroupPtr& layer, double n, Point at) {
    auto t = engine::display::newText(layer, counterText(n), at.x, at.y, counterFont, counterSize);
    t->setTextColor(255, 168, 39);
}

// The flag waves from its stick without end.
void wave(const engine::ObjPtr& f) { kit::pingPong(f, {.xScale = 0.8f, .time = 300}, {.xScale = 1, .time = 300}); }

engine::GroupPtr buildMarker(const engine::GroupPtr& layer) {
    auto marker = engine::display::newGroup(layer);
    croix_pos = kit::place(marker, crossPicture);
    flagstick = kit::place(marker, stickPicture);
    flag = kit::place(marker, flagPicture);
    // Scaling works about this point, so the wave narrows the flag from 50 to 40 while its right
    // edge stays put.
    flag->setReferencePoint(engine::RefPoint::CenterRight);
    marker->setReferencePoint(engine::RefPoint::CenterRight);
    return marker;
}

void eraFinishedCue(const Era& era, const engine::Box& inv) {
    if (inv.num(era.clueCounter, 0) != 0 || inv.num(era.objectCounter, 0) != 0 || inv.num("victory", 0) != 0) return;
    if (*era.cuePlayed != 0) return;
    *era.cuePlayed = 1;
    sfx::loadSound("finEpoch", finEpochVoice);
    sfx::playVoice("finEpoch", 150);
    auto pointAtMachine = [] {
        toolbar::setState("go_machine", 2);
        palette_iphone::test_pulse();
        palette_iphone::openPalette();
    };
    if (era.cueToolbarMs > 0) main::timerStash["newTimer_machin"] = engine::timer::performWithDelay(era.cueToolbarMs, pointAtMachine);
    else pointAtMachine();
}

void arrive(const StatePtr& s, const Place& p, float shadowDx) {
    auto& stash = main::transitionStash;
    stash["tilt"] = transition::to(s->ship, {.rotation = 0, .time = 500, .transition = Easing::OutQuad});
    // The flight moved only the ship; the faded shadow is still at the old place and has to be put
    // under the machine before it shows again.
    s->shadow->x = s->ship->x + shadowDx;
    if (!p.hidesShadow) {
        s->shadow->y = s->ship->y + shadowDy;
        stash["shadow"] = transition::to(s->shadow, {.alpha = 1, .time = 500});
    }
    s->marker->x = p.marker.x;
    s->marker->y = p.marker.y;
    stash["marker"] = transition::to(s->marker, {.alpha = 1, .time = 500, .transition = Easing::OutQuad});
    main::pref->set("go_carte", 1);
    main::pref->set("go_ave", 0);
    main::pref->save();
    std::string next = p.afterFlight;
    main::timerStash[p.arrivalTimer] = engine::timer::performWithDelay(enterAfterMs, [next] { kit::leaveNow(next); });
}

void fly(const StatePtr& s, const Place& p) {
    // The machine faces its direction of travel: going from x 600 to 400 mirrors it and puts the
    // shadow 15 to the left, while an equal or larger x leaves it unmirrored with the shadow 10 to
    // the right.
    bool left = p.ship.x < s->ship->x;
    s->ship->xScale = left ? -1.f : 1.f;
    float shadowDx = left ? -15.f : 10.f;
    // Saved at take-off, not on landing: a map built again during the flight stands the machine at
    // its destination.
    main::pref->set("ship_pos", p.shipPos);
    main::pref->save();
    // This has to come before the new transitions are started, or it would cancel them too.
    if (!p.keepsFlagWaving) main::cancelAllTransitions();
    sfx::playSound("carte_ship");
    auto& stash = main::transitionStash;
    stash["marker"] = transition::to(s->marker, {.alpha = 0, .time = 500});
    stash["ship"] = transition::to(s->ship, {.x = p.ship.x, .y = p.ship.y, .alpha = 1, .time = flightMs,
                                             .transition = Easing::OutQuad,
                                             .onComplete = [w = std::weak_ptr(s), &p, shadowDx] {
                                                 if (auto s = w.lock()) arrive(s, p, shadowDx);
                                             }});
    // The tilt takes the first 500 ms and stays at -10 until `arrive` turns the machine level.
    stash["tiltOut"] = transition::to(s->ship, {.rotation = -10, .time = 500, .transition = Easing::OutQuad});
    stash["shadow"] = transition::to(s->shadow, {.alpha = 0, .time = 100});
}

void hideZones(const MapState& s) {
    for (auto& z : s.zones) z->alpha = 0;
}

void tapPlace(const StatePtr& s, const Place& p) {
    hideZones(*s);  // no place takes a tap any more: the machine flies or the place opens
    // The saved `ship_pos` decides, not the picture's coordinates, so a machine at its idle spot
    // flies to whichever place is tapped.
    if (main::pref->str("ship_pos") == p.shipPos) {
        // On the click channel: the tear-down right after would cancel a delayed effect.
        sfx::playPal("but_dong4");
        toolbar::writeStates(toolbar::onCamp);
        kit::leaveNow(p.direct);
        return;
    }
    sfx::playSound("but_dong4");
    fly(s, p);
}

// A replay icon's tap leaves the map for the game's briefing: from then on
// neither an icon nor a place answers, so a second tap before the scene
// change cannot tear the briefing down and build it again.
void tapIcon(MapState& s, const ReplayIcon& icon, bool clicks) {
    // The icons lose their listeners rather than their alpha, so they stay visible until the scene
    // changes.
    for (auto& i : s.icons) i->clearListeners();
    hideZones(s);
    if (clicks) sfx::playPal("but_dong4");
    main::pref->set("ship_pos", icon.shipPos);
    main::pref->set("go_carte", 1);
    main::pref->set("go_ave", 0);
    main::pref->save();
    kit::leaveSoon(icon.scene);
}

void replayIcon(const StatePtr& s, const engine::GroupPtr& layer, const ReplayIcon& icon) {
    auto pic = kit::place(layer, icon.picture);
    pic->xScale = pic->yScale = 0.5f;
    pic->alpha = 0;
    auto game = engine::Box::open("game");
    double state = game->num(icon.gameKey, 0);
    // Taken from the state read above, before a 1 is raised to 2, so it holds for the whole visit.
    bool clicks = !(state == 1 && icon.silentWhenRevealed);
    if (state == 2) {
        pic->xScale = pic->yScale = 1;
        pic->alpha = 1;
    } else if (state == 1) {
        // Writing 2 makes the next build show the icon at once; this build still runs the reveal,
        // with sound and growth both starting at 400 ms and the growth ending at 1400 ms.
        game->set(icon.gameKey, 2);
        game->save();
        sfx::playSound("but_echo4", 400);
        transition::to(pic, {.xScale = 1, .yScale = 1, .alpha = 1, .time = 1000, .delay = 400,
                             .transition = Easing::OutExpo});
    } else {
        // In any other state the picture stays in the layer at alpha 0, with no listener and
        // outside `icons`.
        return;
    }
    s->icons.push_back(pic);
    pic->onTap([w = std::weak_ptr(s), &icon, clicks](engine::TapEvent&) {
        if (auto st = w.lock()) tapIcon(*st, icon, clicks);
        return true;
    });
}

const Place* placeOf(const Era& era, const std::string& shipPos) {
    for (const auto& p : era.places)
        if (shipPos == p.shipPos) return &p;
    return nullptr;
}

}  // namespace

engine::GroupPtr screen(const Era& era) {
    auto root = std::make_shared<engine::Group>();
    build(era, root);
    return root;
}

float fitScale() {
    return static_cast<float>(engine::device().viewableContentHeight() / engine::display::contentHeight * 1.05);
}

// Repeats the fit that `build` ends with, so both must change together. At scale 1.05 a point 100
// right of the centre lands 105 right of it, and y 200 lands 210 below the top offset.
Point onScreen(Point m) {
    float k = fitScale();
    float half = engine::display::contentWidth / 2;
    return {half + (m.x - half) * k, fit::topOffset() + m.y * k};
}

engine::GroupPtr build(const Era& era, const engine::GroupPtr& parent) {
    auto inv = engine::Box::open("inv");
    auto& pref = *main::pref;
    // This key gates the toolbar's map hint, which shows only while it is 0, so opening a map ends
    // the hint.
    pref.set("brief_carte", 1);
    pref.save();
    // The key `carte` limits the spoken briefing to the first map opened, in whichever era, and is
    // saved straight away.
    if (pref.num("carte", 0) == 0) {
        sfx::loadSound("briefcarte", briefVoice);
        sfx::playVoice("briefcarte");
        pref.set("carte", 1);
        pref.save();
    }
    sfx::ensureMusic("interface");
    sfx::ambimem = nullptr;
    engine::audio::fadeOut(3, 500);
    engine::audio::fadeOut(4, 500);

    // The layer comes before the toolbar, so it lies under it.
    auto layer = engine::display::newGroup(parent);
    palette_iphone::callpal();
    eraFinishedCue(era, *inv);

    auto s = freshState<MapState>();
    s->era = &era;
    kit::place(layer, era.map);
    for (const auto& p : era.places) kit::place(layer, p.picture);
    if (era.topBar) kit::place(layer, *era.topBar);
    s->shadow = kit::place(layer, shadowPicture);
    s->shadow->blend = engine::BlendMode::Multiply;
    s->ship = kit::place(layer, machinePicture);
    for (const auto& p : era.places) {
        auto z = kit::zone(layer, p.zone);
        z->onTap([w = std::weak_ptr(s), &p](engine::TapEvent&) {
            if (auto s = w.lock()) tapPlace(s, p);
            return true;
        });
        s->zones.push_back(z);
    }
    counter(layer, inv->num(era.clueCounter, 0), clueCounterAt);
    counter(layer, inv->num(era.objectCounter, 0), objectCounterAt);
    s->marker = buildMarker(layer);
    wave(flag);
    for (const auto& icon : era.icons) replayIcon(s, layer, icon);

    const Place* here = placeOf(era, pref.str("ship_pos"));
    Point ship = here ? here->ship : era.idleShip;
    Point marker = here ? here->marker : era.idleMarker;
    s->ship->x = ship.x;
    s->ship->y = ship.y;
    // The same offset as after a flight to the right, since the machine starts unmirrored: a ship
    // at (300, 200) has its shadow at (310, 250).
    s->shadow->x = ship.x + 10;
    s->shadow->y = ship.y + shadowDy;
    if (here && here->hidesShadow) s->shadow->alpha = 0;
    s->marker->x = marker.x;
    s->marker->y = marker.y;

    toolbar::writeStates(toolbar::onMap);

    fit::toTopCentre(*layer, fitScale(), engine::display::contentWidth / 2);
    return layer;
}

}  // namespace game::common::era_map
