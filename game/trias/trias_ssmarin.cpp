/*
 * Runs the dive: `global_target` builds the sea and the cockpit, then hangs the work on frame
 * slots, timers and touch handlers. Button touches go to `Run`, which keeps the steering and alarm
 * state. `frameWork` copies its cursor and ship positions to the pictures and notices the win,
 * while `alarmWork` turns its alarm results into lamps, a spoken warning or the loss. Winning and
 * losing both clear the alarm slot. The callbacks set up here reach the shared `Game` through weak
 * pointers, so they do nothing once it is freed.
 */
#include "game/trias/trias_ssmarin.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "engine/clock.hpp"
#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/particles.hpp"
#include "engine/runtime.hpp"
#include "engine/services.hpp"
#include "engine/skeleton.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "engine/tween.hpp"
#include "game/common/discovery.hpp"
#include "game/common/fit.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"
#include "game/trias/pop_marin.hpp"
#include "game/trias/ssmarin_scenery.hpp"
#include "game/trias/trias_finds.hpp"

namespace game::trias::trias_ssmarin {

namespace {

namespace sfx = game::interface::sfx;
namespace scenery = ssmarin_scenery;
namespace tween = engine::tween;
using engine::Easing;
using ssmarin_run::Alarm;
using ssmarin_run::Run;

using common::kit::Picture;
using common::kit::place;

// The cockpit, back to front. The layer tilts about the screen's centre.
constexpr float centreX = 1024, centreY = 768;
constexpr Picture windscreen{"p14_parebrise", "images/trias/p14_parebrise.png", 1576, 1444, 1024, 768};
constexpr Picture frame{"p14_machine", "images/trias/p14_machine.png", 2260, 1722, 1024, 768};
constexpr Picture lumRed{"p14_lum_red", "images/trias/p14_lum_red.png", 269, 324, 1024, 1060};
constexpr Picture lumBasse{"p14_lumiere_basse", "images/trias/p14_lumiere_basse.png", 195, 133, 1024, 1380};
constexpr Picture lumCadrant{"p14_lum_cadrant", "images/trias/p14_lum_cadrant.png", 774, 172, 1024, 1240};
constexpr Picture seat{"p14_fauteil", "images/trias/p14_fauteil.png", 1614, 619, 1024, 1227};
constexpr float kidX = 1000, kidY = 1010;
// The gauge hangs from the visible top edge.
constexpr float gaugeDrop = -40;
// The gauge parts share y 193 inside their group, which is itself moved by the top offset and
// `gaugeDrop`: with an offset of 0 they appear at 153.
constexpr Picture gaugePanel{"p14_fond_interface", "images/trias/p14_fond_interface.png", 1631, 222, 1024, 193};
constexpr Picture centralMarker{"p14_repere_central", "images/trias/p14_repere_central.png", 125, 74, 1017, 193};
constexpr Picture cursorPic{"p14_cursor", "images/trias/p14_cursor.png", 1709, 67, ssmarin_run::cursorStart, 193};
// Alpha 0 at the end: a lamp is unlit until `lampIn` fades it in.
constexpr Picture lampPicture{"lamp", "images/trias/alarm.png", 90, 90, 0, 110, 0};  // at each x of lampX
constexpr std::array<float, 3> lampX{933, 1015, 1098};
constexpr double lampInMs = 500, lampOutMs = 100;
// The radar, moved right by 20.
constexpr float radarShift = 20;
constexpr Picture radar{"radar", "images/trias/radar.png", 306, 306, 1860, 180};
constexpr float shipX = 1860;
// The ship goes into the cockpit content and not the radar's group, so the shift is added here:
// 1860 + 20 = 1880.
constexpr Picture shipPicture{"ship", "images/trias/ship.png", 27, 31, shipX + radarShift};  // y: where the run starts

// The sea layer's fish, on the layer's origin; the sway.
constexpr Picture fish{"fish_notho", "images/trias/fish_notho.png", 1099, 278, 1024, 768};
// The angle is 5 * cos(t / 500), which repeats every 2 * pi * 500, about 3142 ms: 5 degrees at t =
// 0, level near 785 ms, -5 near 1571 ms.
constexpr double swayDegrees = 5, swayPeriod = 500;

// The steering buttons.
struct ButtonPics {
    const char* off;
    const char* on;
    float x, y;
    float ridgeTilt, cockpitTilt;
};
// The last two values are the tilts of the ridges and of the cockpit. They have opposite signs,
// and the right button mirrors both.
constexpr ButtonPics leftButton{"images/trias/p14_bouton_left_off.png", "images/trias/p14_bouton_left_on.png", 122, 978,
                                20, -3};
constexpr ButtonPics rightButton{"images/trias/p14_bouton_right_of.png", "images/trias/p14_bouton_right_on.png", 1917,
                                 978, -20, 3};
constexpr float buttonSize = 229;
// After a release the view waits 0.2 s and takes 1 s more, so it is level again after 1.2 s.
constexpr double tiltS = 2, untiltS = 1, untiltDelayS = 0.2;

// The end of the run.
constexpr Picture cluePic{"indice_sub", "images/trias/indice_sub.png", 219, 266, 500, 300};
constexpr Picture gpsPic{"sub_GPS", "images/trias/sub_GPS.png", 219, 213, 500, 300};
// The end picture flies from (500, 300) to this point and then drifts between y 550 and y 500.
constexpr float endX = 1024, endY = 550, floatBy = 50;
constexpr double flyInMs = 2500, floatMs = 2500, popDelay = 500;
constexpr double cursorFadeWon = 200, cursorFadeLost = 2500;


constexpr const char* music = "music_ssmarin";
constexpr const char* openingVoice = "audio/voix_off/trias/ssmarin_1.mp3";
constexpr const char* warningVoice = "audio/voix_off/trias/ssmarin_2.mp3";

// One steering button with its two pictures, the finger that holds it and the tweens its press
// started.
struct Button {
    const ButtonPics* pics;
    bool left;
    engine::GroupPtr group;
    std::shared_ptr<engine::Image> off, on;
    // The id of the holding finger, or -1 when the button is free.
    int touch = -1;
    std::vector<engine::TweenHandle> tilts;
};

// The state of one dive, replaced at each entry. Handlers keep weak pointers to it, since a strong
// one stored in a global slot would hold the dive in memory after the screen has gone.
struct Game {
    std::shared_ptr<Run> run;
    engine::GroupPtr layer, sea, seaContent, cockpit, cockpitContent, names;
    std::shared_ptr<engine::Image> cursor, frame, ship;
    std::array<std::shared_ptr<engine::Image>, 3> lamps;
    scenery::Ridges ridges;
    std::shared_ptr<scenery::Parade> parade;
    std::array<Button, 2> buttons;
    // The tweens back to level, shared by both buttons because they move the same ridges and
    // cockpit.
    std::vector<engine::TweenHandle> untilts;
    // Read once at the start; it decides which picture a win brings and what a tap on it does.
    bool clueOwned = false;
    float top = 0;
};

// A layer that turns about the screen's centre while its children keep content coordinates.
engine::GroupPtr centredLayer(const engine::GroupPtr& parent, engine::GroupPtr& content) {
    // The two offsets cancel out while the layer is level: a child at (1024, 768) lands on the
    // layer's origin, which stands at (1024, 768) on the screen. Rotating the layer then turns its
    // children about that point.
    auto layer = engine::display::newGroup(parent);
    layer->x = centreX;
    layer->y = centreY;
    content = engine::display::newGroup(layer);
    content->x = -centreX;
    content->y = -centreY;
    return layer;
}

// Hiding must come before recording; the other way round, the new label would be hidden with the
// old ones.
void record(const std::shared_ptr<Game>& g, const scenery::Reptile& r) {
    // The name shown last makes way for the new one.
    for (auto& n : g->names->children()) n->isVisible = false;
    common::discovery::recordDinosaur(g->names, *r.find);
}

// Steering buttons.
void press(const std::shared_ptr<Game>& g, Button& b) {
    sfx::playSound("moteur", 0);
    g->run->press(b.left);
    b.on->isVisible = true;
    b.off->isVisible = false;
    // A return to level may still be waiting or running on these objects and would fight the new
    // tilt over the same rotation.
    for (auto& h : g->untilts) tween::cancel(h);
    g->untilts.clear();
    // Five ridge tweens and one for the cockpit are kept with the button, so that its release can
    // stop them half way.
    for (auto& r : g->ridges)
        b.tilts.push_back(tween::to(r, {.rotation = b.pics->ridgeTilt, .time = tiltS, .easing = Easing::OutQuad}));
    b.tilts.push_back(
        tween::to(g->cockpit, {.rotation = b.pics->cockpitTilt, .time = tiltS, .easing = Easing::OutQuad}));
}

// The reverse of `press`: steering stops at once, the unfinished tilts are cancelled, and the view
// eases back from whatever angle it had reached.
void release(const std::shared_ptr<Game>& g, Button& b) {
    g->run->release(b.left);
    b.on->isVisible = false;
    b.off->isVisible = true;
    for (auto& h : b.tilts) tween::cancel(h);
    b.tilts.clear();
    auto back = [&](const engine::ObjPtr& o) {
        g->untilts.push_back(
            tween::to(o, {.rotation = 0, .time = untiltS, .delay = untiltDelayS, .easing = Easing::OutQuad}));
    };
    for (auto& r : g->ridges) back(r);
    back(g->cockpit);
}

// Fills a button in place. The touch handler keeps a plain pointer to it, so `b` must be an
// element of `g->buttons`, which lives as long as the game; the handler locks the game before it
// uses that pointer.
void buildButton(const std::shared_ptr<Game>& g, Button& b, const ButtonPics& pics, bool left) {
    b.pics = &pics;
    b.left = left;
    b.group = engine::display::newGroup(g->layer);
    b.group->x = pics.x;
    b.group->y = pics.y;
    b.group->name = left ? "bouton_left" : "bouton_right";
    b.off = place(b.group, {"off", pics.off, buttonSize, buttonSize});
    b.on = place(b.group, {"on", pics.on, buttonSize, buttonSize});
    b.on->isVisible = false;
    std::weak_ptr<Game> wg = g;
    Button* bp = &b;
    b.group->onTouch([wg, bp](engine::TouchEvent& e) {
        auto g = wg.lock();
        if (!g) return true;
        // A second finger on a held button is ignored, so one press is matched by one release.
        if (e.phase == engine::Phase::Began && bp->touch < 0) {
            bp->touch = e.id;
            // With the focus set, the end of the touch still arrives here when the finger has slid
            // off the button; without it the ship could go on steering.
            engine::input::setFocus(bp->group, e.id);
            press(g, *bp);
        } else if ((e.phase == engine::Phase::Ended || e.phase == engine::Phase::Cancelled) && e.id == bp->touch) {
            // Freed for a cancelled touch too, or the button would stay pressed and refuse later
            // fingers.
            bp->touch = -1;
            engine::input::clearFocus(e.id);
            release(g, *bp);
        }
        return true;
    });
}

// Both buttons swell to 1.3 and shrink back, 300 ms each way, so a pulse fills the 600 ms between
// the timer's two shots.
void firstPlayHint(const std::shared_ptr<Game>& g) {
    std::weak_ptr<Game> wg = g;
    main::timerStash["pulbout"] = engine::timer::performWithDelay(
        600,
        [wg] {
            auto g = wg.lock();
            if (!g) return;
            for (auto& b : g->buttons) {
                std::weak_ptr<engine::Group> w = b.group;
                engine::transition::to(b.group, {.xScale = 1.3f, .yScale = 1.3f, .time = 300,
                                                 .transition = Easing::OutQuad, .onComplete = [w] {
                                                     if (auto o = w.lock())
                                                         engine::transition::to(o, {.xScale = 1, .yScale = 1,
                                                                                    .time = 300,
                                                                                    .transition = Easing::OutQuad});
                                                 }});
            }
        },
        2);
}

// The end picture floats up and down behind the windscreen.
void floatUp(const std::shared_ptr<engine::Image>& p) {
    // Reuses the name `p1` of the fly-in, which has ended by then, so the same two names cover the
    // picture's whole movement.
    common::kit::pingPong(p, {.y = endY - floatBy, .rotation = 0, .time = floatMs}, {.y = endY, .time = floatMs},
                          "p1", "p2");
}

// Called once, from the frame in which the run turns to won. It shows the clue if the player lacks
// it and the GPS otherwise.
void won(const std::shared_ptr<Game>& g) {
    engine::transition::to(g->cursor, {.alpha = 0, .time = cursorFadeWon});
    // Stops `alarmWork`, so no lamp or loss can follow the win.
    main::chronoTime.clear();
    const Picture& p = g->clueOwned ? gpsPic : cluePic;
    auto end = place(g->seaContent, p);
    end->name = g->clueOwned ? "sub_GPS" : "indice_sub";
    end->alpha = 0;
    end->rotation = 20;
    end->xScale = end->yScale = 0.2f;
    std::weak_ptr<engine::Image> w = end;
    main::transitionStash["p1"] =
        engine::transition::to(end, {.x = endX, .y = endY, .xScale = 1, .yScale = 1, .alpha = 1, .time = flyInMs,
                                     .transition = Easing::OutQuad, .onComplete = [w] {
                                         if (auto p = w.lock()) floatUp(p);
                                     }});
    bool clue = !g->clueOwned;
    std::weak_ptr<Game> wg = g;
    end->onTap([w, wg, clue](engine::TapEvent&) {
        auto self = w.lock();
        auto g = wg.lock();
        if (!self || !g) return true;
        self->clearListeners();  // only the first tap counts
        // The clue goes to the discovery step together with its picture; the GPS opens the victory
        // popup half a second later.
        if (clue) {
            common::discovery::clueFound(g->layer, trias_finds::era, trias_finds::marin, self);
        } else {
            main::timerStash["pop"] = engine::timer::performWithDelay(popDelay, pop_marin::popup_V);
        }
        return true;
    });
}

// Clears only the alarm slot: `frameWork` keeps running, so the sea goes on moving behind the
// popup.
void lost(const std::shared_ptr<Game>& g) {
    main::chronoTime.clear();
    engine::transition::to(g->cursor, {.alpha = 0, .time = cursorFadeLost});
    main::timerStash["pop"] = engine::timer::performWithDelay(popDelay, pop_marin::popup_D);
}

void lampIn(const std::shared_ptr<engine::Image>& lamp) {
    sfx::playSound("alarm", 0);
    // A fade-out may still be running from the last return to the middle and would pull the lamp
    // dark again.
    engine::transition::cancel(lamp);
    engine::transition::to(lamp, {.alpha = 1, .time = lampInMs});
}

// Asks the run for its alarm step once per call and acts on the answer. `None` leaves the lamps as
// they are, so a lit lamp needs no upkeep.
void alarmWork(const std::shared_ptr<Game>& g) {
    switch (g->run->alarmFrame()) {
        case Alarm::None: break;
        case Alarm::Lamp1: lampIn(g->lamps[0]); break;
        case Alarm::Lamp2:
            lampIn(g->lamps[1]);
            // The second lamp also brings the spoken warning, loaded just before it plays.
            sfx::loadSound("ssmarin_2", warningVoice);
            sfx::playVoice("ssmarin_2", 0);
            break;
        case Alarm::Lamp3: lampIn(g->lamps[2]); break;
        case Alarm::Lost: lost(g); break;
        case Alarm::LampsOff:
            // Once, on the way back in: the fades are not restarted every frame inside.
            for (auto& l : g->lamps) {
                // A lamp may still be fading in; that fade has to stop before this one starts.
                engine::transition::cancel(l);
                engine::transition::to(l, {.alpha = 0, .time = lampOutMs});
            }
            break;
    }
}

void frameWork(const std::shared_ptr<Game>& g) {
    // Taken before the steering step, so that `won` runs on the change from false to true and not
    // on each later frame.
    bool wasWon = g->run->won();
    g->run->steerFrame();
    g->cursor->x = g->run->cursorX();
    g->sea->rotation = static_cast<float>(swayDegrees * std::cos(engine::systemTimer() / swayPeriod));
    engine::particles::update();
    // The run works without the display's top offset, so it is added here, as it was when the ship
    // was placed.
    g->ship->y = g->run->shipY() + g->top;
    if (!wasWon && g->run->won()) won(g);
}

}  // namespace

// Null when there is no dive; otherwise a read-only view that shares ownership of the run.
std::shared_ptr<const Run> currentRun() {
    auto g = common::currentState<Game>();
    return g ? g->run : nullptr;
}

engine::GroupPtr global_target() {
    engine::analytics::init(dispose_all::flurryID);
    engine::analytics::logEvent("jeu ssmarin");
    // Lets the two buttons follow different fingers, which they tell apart by touch id.
    engine::input::setMultitouch(true);
    sfx::ensureMusic(music);
    sfx::loadSound("ssmarin_1", openingVoice);
    sfx::playVoice("ssmarin_1", 0);
    auto inv = engine::Box::open("inv");

    auto g = common::freshState<Game>();
    // The run gets its random numbers through this function, so it needs no access to the device.
    g->run = std::make_shared<Run>([](int lo, int hi) { return engine::device().random(lo, hi); });
    g->clueOwned = inv->num("indice_marin", 0) != 0;
    g->top = common::fit::topOffset();
    bool firstPlay = main::pref->num("memMarin", 0) == 0;
    // Saved before play begins, so the button hint is not repeated even if this first dive is left
    // early.
    if (firstPlay) {
        main::pref->set("memMarin", 1);
        main::pref->save();
    }

    // The layer goes on the display first, so that the toolbar and the robot lie over it.
    g->layer = engine::display::newGroup();
    g->layer->name = "trias_ssmarin";
    palette_iphone::callpal();
    interface::robot::robot_ssmarin();

    scenery::buildBeams(g->layer);
    auto gauge = engine::display::newGroup();  // goes into the cockpit below
    g->ridges = scenery::buildRidges(g->layer);
    g->sea = centredLayer(g->layer, g->seaContent);
    // The sea and the cockpit frame stay hidden until the `machineOn` timer shows them together
    // after 100 ms.
    g->sea->isVisible = false;
    g->sea->name = "sea";
    place(g->seaContent, fish);
    g->parade = scenery::buildParade(g->seaContent);
    auto particleLayer = engine::display::newGroup(g->layer);
    scenery::buildParticles(particleLayer);

    // Built after the sea and the particles, so the windscreen and the instruments lie over them.
    g->cockpit = centredLayer(g->layer, g->cockpitContent);
    auto& c = g->cockpitContent;
    place(c, windscreen);
    c->insert(gauge);
    gauge->y = g->top + gaugeDrop;
    place(gauge, gaugePanel);
    place(gauge, centralMarker);
    g->cursor = place(gauge, cursorPic);
    g->cursor->name = "cursor";
    // The lamps are named from 1 while the array counts from 0: `lamps[0]` is `lamp1`.
    for (size_t i = 0; i < lampX.size(); ++i) {
        g->lamps[i] = place(gauge, common::kit::movedTo(lampPicture, lampX[i], lampPicture.y),
                            "lamp" + std::to_string(i + 1));
    }
    g->frame = place(c, frame);
    g->frame->isVisible = false;
    place(c, lumRed);
    place(c, lumBasse);
    place(c, lumCadrant);
    engine::SkeletonOptions opts;
    opts.smallSetBelow = dispose_all::spineRes;
    auto kid = engine::newSkeleton(c, "kid_machine", opts);
    kid->x = kidX;
    kid->y = kidY;
    kid->setAnimation("stand", true);
    // Placed after the child so that the seat covers part of the figure.
    place(c, seat);
    auto radarGroup = engine::display::newGroup(c);
    radarGroup->x = radarShift;
    radarGroup->y = g->top;
    place(radarGroup, radar);
    scenery::startRadarRings(radarGroup, radar.x, radar.y);
    g->ship = place(c, common::kit::movedTo(shipPicture, shipPicture.x, ssmarin_run::shipStartY + g->top));
    // Outside the cockpit content, so the names stay level when the cockpit tilts.
    g->names = engine::display::newGroup(g->layer);

    std::weak_ptr<Game> wg = g;
    main::timerStash["machineOn"] = engine::timer::performWithDelay(100, [wg] {
        if (auto g = wg.lock()) {
            g->sea->isVisible = true;
            g->frame->isVisible = true;
        }
    });
    std::weak_ptr<engine::Skeleton> wk = kid;
    // The slot holds the skeleton weakly, so it does not keep the child's figure alive after the
    // layer is removed.
    main::spine_go.set([wk] {
        if (auto k = wk.lock()) k->updateMs(engine::Clock::frameMs);
    });

    main::main.set([wg] {
        if (auto g = wg.lock()) frameWork(g);
    });
    scenery::startRidges(g->ridges, [wg] {
        auto g = wg.lock();
        // A freed game also counts as stopped, which keeps the ridges from starting again after
        // the screen has gone.
        return !g || g->run->won();
    });
    scenery::startParade(g->parade);
    scenery::startBeams();
    // The drift interval is given in frames and turned into milliseconds; the final 0 repeats it
    // without end.
    main::timerStash["move_rnd"] = engine::timer::performWithDelay(
        ssmarin_run::driftEveryFrames * engine::Clock::frameMs,
        [wg] {
            if (auto g = wg.lock()) g->run->driftTick();
        },
        0);

    // Added last to the layer, above the cockpit and the names, and before the hint that makes
    // them pulse.
    buildButton(g, g->buttons[0], leftButton, true);
    buildButton(g, g->buttons[1], rightButton, false);
    main::chronoTime.set([wg] {
        if (auto g = wg.lock()) alarmWork(g);
    });
    scenery::armParade(g->parade, [wg](const scenery::Reptile& r) {
        if (auto g = wg.lock()) record(g, r);
    });
    if (firstPlay) firstPlayHint(g);
    return g->layer;
}

}  // namespace game::trias::trias_ssmarin
