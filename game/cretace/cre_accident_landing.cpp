/*
 * Builds the crash scene and runs it from timers and transitions. new_() fills one Visit with the
 * display objects and flags, layers the scene back to front, then starts the particles and the
 * quakes. On the first visit of a launch, meteoritePass() pans up to the sky, flies the meteor,
 * pans back and only then brings in the hatch call and the book; later visits show both at once.
 * The meteors hang from the root, so pans and shakes of the scene layer leave them alone. Tapping
 * the hatch leaves for the briefing.
 */
#include "game/cretace/cre_accident_landing.hpp"

#include <memory>
#include <string>
#include <vector>

#include "engine/device.hpp"
#include "engine/particles.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/fit.hpp"
#include "game/common/lesson_viewer.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/cretace/cours_extinction.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::cretace::cre_accident_landing {

namespace {

namespace sfx = interface::sfx;
namespace kit = common::kit;
namespace weather = common::weather;
namespace particles = engine::particles;
namespace transition = engine::transition;
using engine::Easing;
using engine::GroupPtr;
using ImagePtr = std::shared_ptr<engine::Image>;

// Written to "varscreen" on entry, which makes this scene the resume point.
constexpr const char* screenPath = "cretace.cre_accident_landing";
constexpr const char* briefing = "game_pipe.brief_pipe";

// ---- The scene layer, back to front ----

constexpr kit::Picture background{"accident_fond", "images/cretace/accident_fond.jpg", 2048, 1536, 1024, 768};
// Above the background's top edge, brought into view by the look up.
constexpr kit::Picture sky{"sky", "images/cretace/sky.jpg", 2076, 861, 1024, -430};
// The book waits just off the left edge with its title, both hidden; y is
// lowered by the screen's top offset.
constexpr kit::Picture book{"livre_extinction", "images/cretace/livre_extinction.png", 141, 141, -100, 200, 0};
constexpr const char* bookTitle = "L'extinction \ndes dinosaures ";
constexpr float titleSize = 28, titleBox = 420, titleWaitX = 100;
// The slide ends with the title at 410, while a direct showing puts it at 400.
constexpr float bookShownX = 110, titleSlidX = 410, titleShownX = 400;
constexpr kit::Picture ledge{"accident_corniche", "images/cretace/accident_corniche.png", 1326, 209, 846, 1017};
constexpr kit::Picture machine{"accident_machine", "images/cretace/accident_machine.png", 1014, 1093, 948, 600};
constexpr kit::Picture hatchPlate{"accident_plak", "images/cretace/accident_plak.png", 148, 92, 839, 487, 0};
// Larger than the 148 by 92 plate, which is a small target for a finger.
constexpr kit::Zone hatchZone{750, 400, 200, 200};
constexpr float sceneRaise = 50;

// The meteor: three copies at one place, above the scene layer.
struct Meteor {
    float alpha, scale;
    // 0 leaves the scale out of the transition.
    float grow;   // added to the scale over the first 10 s
    // 0 leaves the rotation out; the sign gives the direction.
    float turn;   // degrees turned over the first 10 s
};
constexpr kit::Picture meteorPicture{"meteor", "images/cretace/meteor.png", 203, 202, 0, 0};
// The first copy grows from 2 to 2.1, while the other two make one full turn in opposite
// directions, the larger one half transparent.
constexpr Meteor meteors[] = {{1, 2, 0.1f, 0}, {0.5f, 2.5f, 0, 360}, {1, 2, 0, -360}};
// Counted from the build, not from the flight: with the flight starting at 2000, the turning
// covers its first 8 s.
constexpr double meteorSpinMs = 10000;
// The largest copy is 203 * 2.5, about 508 wide, so centred at -330 it ends near -76, left of the
// content's edge.
constexpr float meteorStartX = -330, meteorStartY = -150;
constexpr float meteorToX = 2800, meteorToY = 800, meteorToScale = 0.7f;
// The trail's emitter sits in the scene layer and moves with the pans, unlike the meteors, so it
// has a target of its own.
constexpr float trailToX = 2800, trailToY = 250;
constexpr double flightMs = 15000;

// ---- Particles ----

const weather::Type particleTypes[] = {
    {"SmokeParticles",
     {.image = "images/cretace/accident_smoke.png", .width = 350, .height = 280, .colorChange = {-80, -80, -80, 0},
      .shape = particles::Shape::Disc, .radius = 25, .lifeMs = 10000, .speed = 50, .speedVariation = 50,
      .spread = 70, .weight = -0.007f, .removeOffScreen = false, .alpha = 0, .fadeIn = 0.2f, .fadeOut = 0.1f,
      .fadeOutDelayMs = 3000, .scale = 1, .scaleVariation = 0.2f, .scaleIn = 0.2f, .scaleOut = 0.01f,
      .scaleOutDelayMs = 2500, .rotationVariation = 360, .spin = 10}},
    {"meteor_Particle",
     {.image = "images/cretace/accident_smoke.png", .width = 350, .height = 280, .colorChange = {-80, -80, -80, 0},
      .shape = particles::Shape::Disc, .radius = 25, .lifeMs = 10000, .speed = 50, .speedVariation = 50,
      .spread = 70, .weight = -0.002f, .removeOffScreen = false, .alpha = 0.5f, .fadeIn = 1, .fadeOut = 0.2f,
      .fadeOutDelayMs = 3000, .scale = 0.7f, .scaleVariation = 0.5f, .scaleIn = 0.4f, .scaleOut = 0.01f,
      .scaleOutDelayMs = 2500, .rotationVariation = 360, .spin = 10}},
    {"sparkle_part",
     {.image = "images/cretace/sparkle_red.png", .width = 49, .height = 59, .shape = particles::Shape::Disc,
      .radius = 20, .lifeMs = 3000, .speed = 300, .speedVariation = 200, .spread = 160, .weight = 0.7f,
      .faceMotion = true, .removeOffScreen = false, .alpha = 1, .alphaVariation = 0.2f, .fadeIn = 0.2f,
      .fadeOut = 1, .fadeOutDelayMs = 200, .scale = 0.5f, .rotationVariation = 360, .spin = 100}},
    {"brume",
     {.image = "images/cretace/accident_smoke.png", .width = 312, .height = 280, .shape = particles::Shape::Line,
      .radius = 750, .lifeMs = 10000, .speed = 80, .speedVariation = 50, .faceMotion = true,
      .removeOffScreen = false, .alpha = 1, .fadeOut = 1, .fadeOutDelayMs = 1500, .scale = 1,
      .scaleVariation = 0.7f}},
    {"sparkle_part2",
     {.image = "images/cretace/sparkle.png", .width = 49, .height = 59, .shape = particles::Shape::Disc,
      .radius = 20, .lifeMs = 3000, .speed = 150, .speedVariation = 200, .speedChange = 0.5f, .spread = 160,
      .weight = 0.3f, .faceMotion = true, .removeOffScreen = false, .alpha = 1, .alphaVariation = 0.2f,
      .fadeIn = 0.2f, .fadeOut = 1, .fadeOutDelayMs = 200, .scale = 0.5f, .rotationVariation = 360, .spin = 100}},
};
// Behind the ledge: the smoke over the machine, the meteorite's trail and the red sparks.
constexpr weather::Emitter backEmitters[] = {
    {.name = "Smoke1", .type = "SmokeParticles", .x = 500, .y = 420, .direction = 40, .rate = 3,
     .durationMs = 9999},
    {.name = "Smoke2", .type = "SmokeParticles", .x = 1250, .y = 620, .direction = 40, .rate = 3,
     .durationMs = 9999},
    {.name = "meteorite", .type = "meteor_Particle", .x = -150, .y = -500, .direction = 290, .loops = false,
     .rate = 10, .durationMs = 20000},
    {.name = "sparkle_emit", .type = "sparkle_part", .x = 1500, .y = 1000, .rate = 10, .durationMs = 500,
     .delayMs = 1500},
    {.name = "sparkle_emit2", .type = "sparkle_part", .x = 1500, .y = 1000, .rate = 10, .durationMs = 500,
     .delayMs = 1500},
};
// In front of the machine: the mist along the bottom and the sparks of the hatch.
constexpr weather::Emitter mist{.name = "E_brume", .type = "brume", .x = 200, .y = 1600, .rate = 15,
                                .durationMs = 99999, .startTimer = "brume", .startAfterMs = 500};
// This row has no delay; startParticles() draws one for each build on a copy.
constexpr weather::Emitter hatchSparks{.name = "sparkle_emit3", .type = "sparkle_part2", .x = 880, .y = 500,
                                       .direction = 45, .rate = 10, .durationMs = 500};
constexpr int hatchSparksAfterLo = 2000, hatchSparksAfterHi = 4000;

// The red sparks jump about, each on its own beat drawn once.
struct SparkJump {
    const char* emitter;
    // Key in main::timerStash; it must differ between rows, or one timer would replace the other
    // there.
    const char* stash;
    // Bounds in ms of the beat.
    int everyLo, everyHi;
    // Box of the new positions, in the coordinates of the layer behind the ledge.
    int xLo, xHi, yLo, yHi;
};
constexpr SparkJump sparkJumps[] = {
    {"sparkle_emit", "sparkMove1", 2000, 3000, 0, 2000, 800, 900},
    {"sparkle_emit2", "sparkMove2", 0, 1000, 0, 2000, 850, 900},
};
// With a beat of 2000 ms this lasts about five and a half hours, far beyond a normal visit.
constexpr int sparkJumpRepeats = 9999;

// The smoke puffs rising from the machine, once a build.
struct Puffs {
    int count;
    float x, y, w, h;  // where they start
};
constexpr kit::Picture puffPicture{"accident_smoke", "images/cretace/accident_smoke.png", 350, 280};
// Seven puffs start between x 400 and 600, ten between x 1300 and 1500.
constexpr Puffs puffs[] = {{7, 400, 100, 200, 300}, {10, 1300, 100, 200, 400}};
constexpr int puffMsLo = 20000, puffMsHi = 35000;
// The end heights are all negative, so each puff drifts up past the top of the background while it
// fades.
constexpr int puffToXHi = 2000, puffToYLo = -1000, puffToYHi = -400, puffTurnHi = 180;

// ---- The meteorite pass, from the build (ms) ----

constexpr double panDownAt = 1000, panMs = 2500;
// From -50 the layer goes to 850, which puts layer height -850 at the top of the view. The sky
// picture reaches up to about -860, so a larger value would show past its edge.
constexpr float panDownBy = 900;
// The flight starts inside the first pan, which runs from 1000 to 3500. The pan back ends at
// 12500, just before the book comes in.
constexpr double flightAt = 2000, meteoriteLineAt = 7000, panUpAt = 10000, bookAt = 13000;
// At the flight's start the pan is 0.4 through its time, and out-quadratic gives 1 - 0.6 * 0.6 =
// 0.64. The layer is then near -50 + 576 = 526, so it comes to rest near -24.
constexpr float panUpBy = 550;  // above the height at the flight's start
constexpr double bookSlideMs = 1500;
constexpr const char* meteoriteLine = "audio/voix_off/cretace/meteorite.mp3";
constexpr const char* robotLine = "audio/voix_off/cretace/rob_accident.mp3";
constexpr double platePulseMs = 500;

// ---- The quakes ----

constexpr int quakeCount = 10, quakeEveryLo = 8000, quakeEveryHi = 10000;
// A new limit is drawn at every shake, so a quake has 39 to 49 shakes.
constexpr int shakeStopLo = 40, shakeStopHi = 50;
constexpr float shakeBy = 8;
// A shake is two legs, 40 ms, so a quake moves the scene for about 1.6 to 2 s, well within the 8 s
// or more between quakes.
constexpr double shakeLegMs = 20;

// ---- The visit ----

struct Visit {
    // `scene` is the layer that pans and shakes; `meteorGroup` is its sibling under `root`.
    GroupPtr root, scene, meteorGroup, puffGroup;
    ImagePtr sky, book, plate;
    engine::ObjPtr title;
    std::shared_ptr<engine::Rect> hatch;
    std::vector<ImagePtr> meteors;
    std::shared_ptr<common::lesson_viewer::LessonBook> lesson;
    // Written by the "meteorFlight" timer and read by "panUp", so the first must fire before the
    // second.
    float heightAtFlight = 0;
    // Back at 0 after each quake, ready for the next.
    int shakeCount = 0;
    // Set by the first tap and not cleared again in this visit.
    bool hatchTaken = false;
};
using VisitPtr = std::shared_ptr<Visit>;

engine::Device& device() { return engine::device(); }
int draw(int lo, int hi) { return device().random(lo, hi); }

// `fn` is a plain function pointer, so a lambda given here can capture nothing and works through
// the Visit it receives.
void stash(const VisitPtr& v, const char* name, double ms, void (*fn)(Visit&)) {
    kit::stashTimer(name, ms, common::later(v, fn));
}

// ---- Building ----

void buildScene(Visit& v) {
    v.scene = engine::display::newGroup(v.root);
    kit::place(v.scene, background);
    v.sky = kit::place(v.scene, sky);
    // Shown by meteoritePass(), so it stays hidden on later visits.
    v.sky->isVisible = false;

    const float top = common::fit::topOffset();
    v.book = kit::place(v.scene, book);
    v.book->y += top;
    auto title = engine::display::newText(v.scene, bookTitle, 0, 0, main::biblioFontBold, titleSize, titleBox, 0,
                                          engine::TextAlign::Left);
    title->x = titleWaitX;
    // Takes the row's y rather than the placed picture's, which already includes `top`; the offset
    // is thus added once and both line up.
    title->y = book.y + top;
    title->alpha = 0;
    v.title = title;
}

void buildMachine(Visit& v) {
    kit::place(v.scene, ledge);
    kit::place(v.scene, machine);
    v.plate = kit::place(v.scene, hatchPlate);
    v.hatch = kit::zone(v.scene, hatchZone, "hatch");
    v.hatch->hitTestable = false;  // until the hatch call
}

void buildMeteors(Visit& v) {
    v.meteorGroup = engine::display::newGroup(v.root);
    v.meteorGroup->x = meteorStartX;
    v.meteorGroup->y = meteorStartY;
    for (const Meteor& m : meteors) {
        auto im = kit::place(v.meteorGroup, meteorPicture);
        im->alpha = m.alpha;
        im->xScale = im->yScale = m.scale;
        // Hidden until the flight, though the spin below is already running.
        im->isVisible = false;
        transition::Params spin{.time = meteorSpinMs};
        // The target is a final scale, not an amount to add, hence the sum.
        if (m.grow != 0) spin.xScale = spin.yScale = m.scale + m.grow;
        if (m.turn != 0) spin.rotation = m.turn;
        transition::to(im, spin);
        v.meteors.push_back(im);
    }
}

// The smoke and sparks; the emitters behind the ledge go into `back`, the
// mist and the hatch's sparks into `front`.
void startParticles(const GroupPtr& back, const GroupPtr& front) {
    // Registers all the types, including those of the front emitters, and installs the particles'
    // update in the default slot. It must come before the second call.
    weather::start(back, {particleTypes, backEmitters});
    weather::Emitter sparks = hatchSparks;
    sparks.delayMs = draw(hatchSparksAfterLo, hatchSparksAfterHi);
    const weather::Emitter frontEmitters[] = {mist, sparks};
    // No types, as they are registered already, and a null slot, as the update is installed once
    // for both layers.
    weather::start(front, {{}, frontEmitters}, nullptr);

    for (const SparkJump& j : sparkJumps) {
        const int every = draw(j.everyLo, j.everyHi);
        main::timerStash[j.stash] = engine::timer::performWithDelay(
            every,
            [j] {
                // Looked up by name at each beat, so the jump is skipped once the emitter is gone.
                if (auto e = particles::emitter(j.emitter))
                    e.setPosition(static_cast<float>(draw(j.xLo, j.xHi)), static_cast<float>(draw(j.yLo, j.yHi)));
            },
            sparkJumpRepeats);
    }
}

void buildPuffs(Visit& v) {
    v.puffGroup = engine::display::newGroup(v.scene);
    for (const Puffs& p : puffs)
        for (int k = 0; k < p.count; ++k) {
            // Casting the box sizes to int gives whole-unit offsets from the box's corner.
            auto puff = kit::place(v.puffGroup, kit::movedTo(puffPicture, p.x + static_cast<float>(draw(0, static_cast<int>(p.w))),
                                                             p.y + static_cast<float>(draw(0, static_cast<int>(p.h)))));
            // Tints the shared smoke picture black for these puffs alone; the emitters keep their
            // own colours.
            puff->tint = engine::Color{0, 0, 0, 255};
            puff->alpha = static_cast<float>(draw(0, 100)) / 100;
            // The transition runs once and nothing renews the puffs, so the last has faded 35 s
            // after the build.
            transition::to(puff, {.x = static_cast<float>(draw(0, puffToXHi)),
                                  .y = static_cast<float>(draw(puffToYLo, puffToYHi)),
                                  .xScale = 2, .yScale = 2,
                                  .rotation = puff->rotation + static_cast<float>(draw(0, puffTurnHi)), .alpha = 0,
                                  .time = static_cast<double>(draw(puffMsLo, puffMsHi)),
                                  .transition = Easing::OutQuad});
        }
}

// ---- The hatch and the book ----

void hatchCall(Visit& v) {
    sfx::loadSound("rob_accident", robotLine);
    sfx::playVoice("rob_accident");
    // The two legs take the plate to alpha 0 and to 1 in 500 ms each, so a full pulse lasts a
    // second.
    kit::pingPong(v.plate, {.alpha = 0, .time = platePulseMs}, {.alpha = 1, .time = platePulseMs}, "plak1",
                  "plak2");
}

void armHatch(const VisitPtr& visit) {
    // Kept apart from hatchCall(): in the meteorite pass the hatch takes taps as the pan back
    // starts, 2.5 s before the voice and the pulse.
    visit->hatch->hitTestable = true;
}

void showBook(Visit& v, float titleX, bool slide) {
    // Without the slide, the final place and alpha are set at once and no transition is made.
    if (!slide) {
        v.book->x = bookShownX;
        v.title->x = titleX;
        v.book->alpha = v.title->alpha = 1;
        return;
    }
    transition::to(v.book, {.x = bookShownX, .alpha = 1, .time = bookSlideMs, .transition = Easing::OutBounce});
    transition::to(v.title, {.x = titleX, .alpha = 1, .time = bookSlideMs, .transition = Easing::OutBounce});
}

// ---- The meteorite pass ----

void meteoritePass(const VisitPtr& visit) {
    Visit& v = *visit;
    v.sky->isVisible = true;
    // Reads the layer's height now, so the scene must already be raised. The pan back reuses the
    // name "pan" after this one has ended.
    kit::stashTransition("pan", v.scene, {.y = v.scene->y + panDownBy, .time = panMs, .delay = panDownAt,
                                          .transition = Easing::OutQuad});
    stash(visit, "meteorFlight", flightAt, [](Visit& v) {
        sfx::playSound("meteorite");
        for (auto& m : v.meteors) m->isVisible = true;
        transition::to(v.meteorGroup, {.x = meteorToX, .y = meteorToY, .xScale = meteorToScale,
                                       .yScale = meteorToScale, .time = flightMs, .transition = Easing::OutQuad});
        // The emitter has been running since the build and emits for 20 s, so it outlasts the
        // flight, which ends at 17 s.
        if (auto trail = particles::emitter("meteorite"))
            transition::to(trail.marker(), {.x = trailToX, .y = trailToY, .time = flightMs,
                                            .transition = Easing::OutQuad});
        // The look back up aims at this height, taken while the look down still runs.
        v.heightAtFlight = v.scene->y;
    });
    kit::stashTimer("meteoriteLine", meteoriteLineAt, [] {
        sfx::loadSound("voice_accident", meteoriteLine);
        sfx::playVoice("voice_accident");
    });
    // Nothing happens if the visit has ended by then; otherwise the pointer locked here keeps it
    // alive through the callback.
    kit::stashTimer("panUp", panUpAt, [w = std::weak_ptr(visit)] {
        auto v = w.lock();
        if (!v) return;
        armHatch(v);
        // The look down is some two thirds done at the flight's start, so the
        // layer comes to rest a little below where it began.
        kit::stashTransition("pan", v->scene,
                             {.y = v->heightAtFlight - panUpBy, .time = panMs, .transition = Easing::OutQuad,
                              .onComplete = common::later(v, hatchCall)});
    });
    stash(visit, "book", bookAt, [](Visit& v) {
        sfx::playSound("fastWoosh");
        sfx::playSound("robot_6");
        showBook(v, titleSlidX, true);
    });
}

// ---- The quakes ----

void shake(const std::weak_ptr<Visit>& w) {
    auto v = w.lock();
    // The layer can be removed while the visit still exists, so both are checked before the next
    // transition.
    if (!v || v->scene->isRemoved()) return;
    // This call also counts the shake; when it returns false the chain ends and the count is
    // already cleared.
    if (!shakesOn(v->shakeCount, draw)) return;
    // Left and back to where the layer stands between shakes.
    transition::to(v->scene, {.x = -shakeBy, .time = shakeLegMs, .onComplete = [w] {
                                  // Each leg starts from the end of the one before, and the visit
                                  // is locked again each time because it can end in between. Only
                                  // x changes, so a pan running on y is not disturbed.
                                  if (auto v = w.lock())
                                      transition::to(v->scene,
                                                     {.x = 0, .time = shakeLegMs, .onComplete = [w] { shake(w); }});
                              }});
}

void startQuakes(const VisitPtr& visit) {
    // One interval serves all ten quakes: a draw of 9000 puts them at 9 s, 18 s and so on up to 90
    // s.
    const int every = draw(quakeEveryLo, quakeEveryHi);
    main::timerStash["quake"] = engine::timer::performWithDelay(
        every,
        [w = std::weak_ptr(visit)] {
            sfx::playSound("tremblement");
            shake(w);
        },
        quakeCount);
}

}  // namespace

// Advances `count` and tells whether another shake follows. At 39 every limit lets it go on, at 40
// a drawn 40 stops it, and at 50 no limit lets it pass.
bool shakesOn(int& count, const std::function<int(int, int)>& draw) {
    ++count;
    if (count < draw(shakeStopLo, shakeStopHi)) return true;
    count = 0;
    return false;
}

// Plays the stopping rule of one quake with no display. The call that stops is not counted, so the
// result lies between 39 and 49.
int quakeShakes(const std::function<int(int, int)>& draw) {
    int count = 0, shakes = 0;
    while (shakesOn(count, draw)) ++shakes;
    return shakes;
}

engine::GroupPtr new_() {
    sfx::ensureMusic("music_volcan");
    sfx::playAmbientFull("eruption");

    // Dereferenced without a test: main::pref must be open before this scene is built.
    auto& pref = *main::pref;
    pref.set("varscreen", screenPath);
    // 0 highlights the adventure button, and the four below are set plain.
    pref.set("go_ave", 0);
    pref.set("go_inv", 1);
    pref.set("go_carte", 1);
    pref.set("go_machine", 1);
    pref.set("go_biblio", 1);
    pref.save();

    palette_iphone::callpal();
    // The robot reads the once-a-launch flag before the scene sets it.
    interface::robot::robot_cre_accident();

    auto visit = common::freshState<Visit>();
    Visit& v = *visit;
    v.root = std::make_shared<engine::Group>();
    buildScene(v);
    // Children draw in the order they are made, so this layer must come after the background and
    // before the ledge and the machine.
    auto back = engine::display::newGroup(v.scene);
    buildMachine(v);
    auto front = engine::display::newGroup(v.scene);
    buildPuffs(v);
    // Done before meteoritePass(), which takes its pan from this height. The meteors, outside this
    // layer, are not raised.
    v.scene->y -= sceneRaise;
    buildMeteors(v);

    // The close zone lies over everything of the scene, and does not shake.
    auto zoneLayer = engine::display::newGroup(v.root);
    v.lesson = common::lesson_viewer::LessonBook::offer(v.book, zoneLayer, cours_extinction::coursFire,
                                                        cours_extinction::coursGroup, 0.9f);
    // The handler is set now, but the zone takes no taps until armHatch().
    v.hatch->onTap(common::tapOn(visit, [](Visit& v) {
        if (v.hatchTaken) return;
        // Set before leaving, so a second tap during the wait neither replays the sound nor leaves
        // twice.
        v.hatchTaken = true;
        sfx::playPal("trappe");
        kit::leaveSoon(briefing, "hatch");
    }));

    startParticles(back, front);
    startQuakes(visit);

    if (dispose_all::memMeteor == 0) {
        // Set before the pass starts, so coming back after leaving in the middle of it takes the
        // short branch.
        dispose_all::memMeteor = 1;
        meteoritePass(visit);
    } else {
        showBook(v, titleShownX, false);
        // With no pan to wait for, the voice and the pulse start during the build.
        hatchCall(v);
        armHatch(visit);
    }
    return v.root;
}

}  // namespace game::cretace::cre_accident_landing
