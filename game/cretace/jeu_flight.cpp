/*
 * Runs the pterosaur flight. new_ builds the scene, its physics bodies and the release timers,
 * then gives one callback to main::main and one to main::chronoTime. The first, frameLoop, scrolls
 * the decor, moves the trails, sends bodies that have left at the bottom back to the top and
 * notices a defeat; the second, runClock, starts the waves and notices the win. Both ends disarm
 * buttons and contacts, fade the scene and open their panel by timer. The falls come from
 * flight_run, the player, buttons and gauges from scroll_game, and all steps share one Game.
 */
#include "game/cretace/jeu_flight.hpp"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/particles.hpp"
#include "engine/sprite.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/cretace/flight_run.hpp"
#include "game/cretace/pop_flight.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::cretace::jeu_flight {

namespace {

namespace sfx = game::interface::sfx;
namespace physics = engine::physics;
namespace sg = common::scroll_game;
namespace particles = engine::particles;
namespace rules = flight_run;
using common::kit::Picture;
using common::kit::place;
using engine::Easing;
using sg::Screen;

// ---- The table.

constexpr Picture decorA{"p1_decora", "images/flight/p1_decora.jpg", 2048, 1536, 1024, 768};
// One picture height above the first tile, 768 - 1536 = -768, so that the two meet without a gap.
constexpr Picture decor2{"p1_decor2", "images/flight/p1_decor2.jpg", 2048, 1536, 1024, -768};
// Starts with its centre at -410, so its lower edge lies at -410 + 174 = -236, above the top of
// the stage, until the victory slides it down to cliffTo.
constexpr Picture cliff{"falaise", "images/flight/p1_falaise.png", 1418, 348, 1000, -410};
constexpr float cliffTo = 120, decorGlide = 700;

// The six hazard pterosaurs, drawn upside down, each with the sequence it starts on.
struct Hazard {
    const char* name;
    // Holds for the first fall only: recycle draws one of pt1 to pt3 at random on each return.
    const char* sequence;
    float x;
};
// The position in this table counts: Game::hazards uses the same index, and the trail of row i is
// emitter i + 1 in trailEmitters. The names must also match the contacts, releases, waves and
// recyclings of flight_run, which find their bodies by name.
constexpr std::array<Hazard, 6> hazards{{{"ptero1", "pt1", 250},
                                         {"ptero2", "pt2", 600},
                                         {"ptero3", "pt3", 1500},
                                         {"ptero4", "pt3", 1800},
                                         {"pteroSP1", "pt1", 1800},
                                         {"pteroSP2", "pt2", 1800}}};
constexpr float hazardW = 466, hazardH = 211, hazardY = -250;

// "images/flight/pter_glob.png", 3278 x 1919: 60 frames of 466 x 211 in cells
// of 468 x 213. Frames 1, 2 and 60 stand where the sheet puts them; the
// others are laid 7 a row in frame order in the cells those leave free, until
// the sheet's own packing table replaces these rows.
constexpr std::array<sg::Frame, 60> hazardFrames{{
    {2342, 1493}, {2810, 1280}, {470, 2},     {938, 2},     {1406, 2},    {1874, 2},    {2342, 2},
    {2810, 2},    {2, 215},     {470, 215},   {938, 215},   {1406, 215},  {1874, 215},  {2342, 215},
    {2810, 215},  {2, 428},     {470, 428},   {938, 428},   {1406, 428},  {1874, 428},  {2342, 428},
    {2810, 428},  {2, 641},     {470, 641},   {938, 641},   {1406, 641},  {1874, 641},  {2342, 641},
    {2810, 641},  {2, 854},     {470, 854},   {938, 854},   {1406, 854},  {1874, 854},  {2342, 854},
    {2810, 854},  {2, 1067},    {470, 1067},  {938, 1067},  {1406, 1067}, {1874, 1067}, {2342, 1067},
    {2810, 1067}, {2, 1280},    {470, 1280},  {938, 1280},  {1406, 1280}, {1874, 1280}, {2342, 1280},
    {2, 1493},    {470, 1493},  {938, 1493},  {1406, 1493}, {1874, 1493}, {2810, 1493}, {2, 1706},
    {470, 1706},  {938, 1706},  {1406, 1706}, {2, 2},
}};
// The time of one sequence of 20 frames, so 35 ms a frame.
constexpr double hazardLoopMs = 700;

// "images/flight/pterochild.png", 1874 x 1067: 20 frames of 466 x 211 in 4 x 5
// cells of 468 x 213, laid from the last: frame 20 at (2, 2), frame 1 at (1406, 854).
constexpr int childFrames = 20, childColumns = 4;
constexpr float cellW = 468, cellH = 213;
constexpr double childLoopMs = 700;

// The birds: the red ones fly their three pictures, the white ones hold their first.
struct Bird {
    const char* name;
    bool white;
};
// Game::birds keeps this order. The names are the keys into the tables of flight_run and decide in
// knockedAside which way a caught bird flies.
constexpr std::array<Bird, 4> birds{{{"BirdRed", false}, {"BirdRed2", false}, {"BirdWhit", true}, {"BirdWhit2", true}}};
constexpr float birdSize = 256, birdY = -100;
// The range of x for the first fall; later falls draw theirs from backXLow to backXHigh in
// flight_run, which hold the same numbers.
constexpr int birdXLow = 250, birdXHigh = 1800;

// One shape serves the six hazards and the four birds.
constexpr sg::Shape sensorCircle{80, 10, 0.3f, 0, true};

// Besides going to begin, this table is read here directly: buildScenery takes the first place and
// the size of the player's sprite from it, and childSheet cuts its frames to the body's 466 x 211,
// so a change of that size changes the cut as well.
const sg::Table table{
    .rules = &rules::rules,
    .player = {.anchor = {"pinpoint", "images/flight/p1_pinpoint.png", 55, 55, 998, 1000},
               .body = {"pterosaure_Chil", "images/flight/pterochild.png", 466, 211, 998, 1096},
               .anchorShape = {0, 0.3f, 0.3f, 0.2f, false},
               .bodyShape = {85, 50, 0.3f, 0.2f, false},
               .pivotX = 995,
               .pivotY = 845,
               .lowerLimit = -45,
               .upperLimit = 45,
               .gravityX = 0,
               .gravityY = 3},
    .rightButton = sg::rightButton,
    .leftButton = sg::leftButton,
    .top = {.bar = {"p1_interface", "images/flight/p1_interface.png", 2000, 186, 1019, 90},
            .cursor = {"curseurP", "images/flight/p1_curseurp.png", 77, 98, 1317, 94},
            .cursorTravel = 500,
            .energy = {205, 82, 300, 13},
            .counterLeft = 1914,
            .counterTop = 95,
            .counterSize = 42,
            .counterFont = "Helvetica",
            .recordTop = 48,
            .recordLeftOne = 1916,
            .recordLeftTwo = 1907,
            .recordSize = 30,
            .recordFont = "Helvetica",
            .recordColour = {202, 82, 35, 255},
            .recordHiddenAtZero = true},
    .flyBy = sg::pterosaurFlyBy(nullptr),  // it comes by in silence
    .burst = {"eclat", "images/flight/p1_eclat.png", 106, 104, -500, -500},
    .catchStar = {"star", "images/flight/p1_star.png", 158, 154},
    .flyStar = {"star2", "images/flight/p1_star.png", 158, 154, 667, 113},
    .burstLeft = {.fadeMs = 300, .turnMs = 1000, .turnTo = 50},
    .burstRight = {.fadeMs = 300, .turnMs = 1000, .turnTo = -50},
    .sounds = {.button = "ptero_wings",
               .star = "star",
               .flyByTouch = "star_ptero",
               .energy = "flight_choc",
               .knockback = nullptr,
               .choc = nullptr},
    .recordKey = "high_flight",
    .countKey = "countFlight",
};

// The wake behind the young pteranodon and the trails of the six pterosaurs
// share the raft's names, not its settings; the clouds pass over the
// pterosaurs and under the player.
const common::weather::Type trailTypes[] = {
    {"mousse_R",
     {.image = "images/flight/p1_mousse.png", .width = 66, .height = 66, .shape = particles::Shape::Line,
      .radius = 20, .lifeMs = 1500, .speed = 300, .speedVariation = 80, .removeOffScreen = false, .alpha = 1,
      .fadeIn = 10, .fadeOut = 3, .fadeOutDelayMs = 700, .scale = 2.5f}},
    {"mousse_P",
     {.image = "images/flight/p1_mousse.png", .width = 66, .height = 66, .shape = particles::Shape::Line,
      .radius = 25, .lifeMs = 1000, .speed = 0, .speedVariation = 50, .removeOffScreen = true, .alpha = 0,
      .fadeIn = 10, .fadeOut = 5, .fadeOutDelayMs = 600, .scale = 2.5f}},
};
// A cloud lives 14 seconds and its fade out waits for 11, which leaves the last 3 for vanishing.
const common::weather::Type cloudTypes[] = {
    {"nuage",
     {.image = "images/flight/p1_nuage.png", .width = 343, .height = 336, .color = {200, 255, 255, 255},
      .colorChange = {4, 0, 4, 0}, .shape = particles::Shape::Line, .radius = 1800, .lifeMs = 14000, .speed = 0,
      .speedVariation = 50, .weight = 0.035f, .removeOffScreen = false, .alpha = 0.5f, .alphaVariation = 0.5f,
      .fadeIn = 0, .fadeOut = 0.4f, .fadeOutDelayMs = 11000, .scale = 0.1f, .scaleVariation = 1, .scaleIn = 0.1f,
      .rotation = 0, .rotationVariation = 180, .spin = 10}},
};
constexpr double span = 9999, trailRate = 15;
// The wake first, then the trails in the order of the hazards.
constexpr common::weather::Emitter trailEmitters[] = {
    {.name = "P_child", .type = "mousse_R", .y = -500, .rate = trailRate, .durationMs = span, .alpha = 0.5f},
    {.name = "P_ptero1", .type = "mousse_P", .y = -500, .rate = trailRate, .durationMs = span, .alpha = 0.4f},
    {.name = "P_ptero2", .type = "mousse_P", .y = -500, .rate = trailRate, .durationMs = span, .alpha = 0.4f},
    {.name = "P_ptero3", .type = "mousse_P", .y = -500, .rate = trailRate, .durationMs = span, .alpha = 0.4f},
    {.name = "P_ptero4", .type = "mousse_P", .y = -500, .rate = trailRate, .durationMs = span, .alpha = 0.4f},
    {.name = "P_pteroSP1", .type = "mousse_P", .y = -500, .rate = trailRate, .durationMs = span, .alpha = 0.4f},
    {.name = "P_pteroSP2", .type = "mousse_P", .y = -500, .rate = trailRate, .durationMs = span, .alpha = 0.4f},
};
// followBodies moves the trails only, so this emitter stays where it starts, at y -500.
constexpr common::weather::Emitter cloudEmitters[] = {
    {.name = "P_nuage", .type = "nuage", .y = -500, .rate = 4, .narrowRate = 2, .durationMs = span}};
// How far under the centre of the young pteranodon its wake starts.
constexpr float wakeBelow = 40;

// Spoken lines, loaded at the build so that a hit decodes no file.
constexpr const char* fin1 = "audio/voix_off/jurassique/jeu_radeau_fin1.mp3";

// The end of a run, in ms from its start.
constexpr double winLoopOff = 300, winParticles = 1000, winStill = 1200, winBodies = 6000, winWorld = 7000;
// The anchor's glide lasts from 800 to 3800 ms, and the young pteranodon begins to fade at 5800,
// shortly before winBodies removes the player and opens the panel.
constexpr double winAnchorAfter = 800, winAnchorMs = 3000, winChildFadeAfter = 5800;
constexpr float winAnchorX = 900, winAnchorY = 0;
// The particles are cleaned up at 1000 ms, the length of the longest fade in defeat, and the panel
// follows a second later.
constexpr double loseParticles = 1000, losePanel = 2000;

// ---- The state.

struct Game : Screen {
    engine::GroupPtr particleLayer, pteroLayer, cloudLayer;
    // Index 0 is the wake, so hazard i has its trail at i + 1. The list can be empty, and its
    // users test for that before they touch index 0.
    std::vector<particles::Emitter> trails;  // the wake, then each hazard's trail
    std::vector<particles::Emitter> clouds;
    sg::Decor decor;
    // The sprites of the table rows with the same index. In the functions below, plain hazards or
    // birds means the table and g.hazards or g.birds the sprites.
    std::array<engine::SpritePtr, 6> hazards;
    std::array<engine::SpritePtr, 4> birds;
    // Points into the constant wave table, so nothing here owns or frees a wave.
    std::vector<const rules::Wave*> waves;
};

// Timer callbacks receive the base type. The cast is unchecked and holds because the callbacks
// that use it are set on a Game.
Game& game(Screen& s) { return static_cast<Game&>(s); }

// A null object gives an empty body, which the callers' tests treat as no body, so a name that
// named does not find ends harmlessly in the timers.
physics::Body bodyOf(const engine::ObjPtr& o) { return o ? physics::bodyOf(*o) : physics::Body{}; }

// Looks through the hazards, then the birds, and returns null for any other name. The timers call
// it when they fire, so they need to keep only a name and no sprite.
engine::ObjPtr named(Game& g, std::string_view name) {
    for (size_t i = 0; i < hazards.size(); ++i)
        if (name == hazards[i].name) return g.hazards[i];
    for (size_t i = 0; i < birds.size(); ++i)
        if (name == birds[i].name) return g.birds[i];
    return nullptr;
}

// The order of hazardFrames is the order of the animation: the sequences set in buildScenery are
// ranges of it, counted from 1.
engine::SheetPtr hazardSheet() {
    std::vector<engine::SheetFrame> frames;
    for (const auto& f : hazardFrames) frames.push_back({f.x, f.y, hazardW, hazardH});
    return engine::ImageSheet::frames("images/flight/pter_glob.png", std::move(frames), 3278, 1919);
}

engine::SheetPtr childSheet() {
    std::vector<engine::SheetFrame> frames;
    for (int n = 1; n <= childFrames; ++n) {
        // Frames run backwards through the cells: frame 16 is cell 4, which is column 0 of row 1,
        // at (2, 215). The division for the row must stay in whole numbers, before the cast.
        const int cell = childFrames - n;
        frames.push_back({2 + cellW * static_cast<float>(cell % childColumns),
                          2 + cellH * static_cast<float>(cell / childColumns), table.player.body.width,
                          table.player.body.height});
    }
    return engine::ImageSheet::frames("images/flight/pterochild.png", std::move(frames), 1874, 1067);
}

// The pictures are numbered from 0 with five digits, so redBird with 3 pictures reads
// redBird_00000 to redBird_00002. The buffer holds stems of up to 39 characters; snprintf would
// cut a longer one short.
engine::SheetPtr birdSheet(const char* stem, int pictures) {
    std::vector<std::string> files;
    for (int n = 0; n < pictures; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "images/flight/%s_%05d.png", stem, n);
        files.emplace_back(name);
    }
    return engine::ImageSheet::files(files, birdSize, birdSize);
}

// ---- Building.

void buildScenery(Game& g) {
    // The order of creation is the drawing order, back to front: decor, trails, pterosaurs with
    // the birds, fly-by, clouds, player, top bar. Moving a block moves its layer.
    g.decor.tile1 = place(g.root, decorA);
    g.decor.tile2 = place(g.root, decor2);
    g.particleLayer = engine::display::newGroup(g.root);
    g.particleLayer->name = "particles";
    g.trails = common::weather::start(g.particleLayer, {trailTypes, trailEmitters}, nullptr);
    g.pteroLayer = engine::display::newGroup(g.root);
    g.pteroLayer->name = "pterosaurs";
    auto sheet = hazardSheet();
    for (size_t i = 0; i < hazards.size(); ++i) {
        // The three sequences split the 60 frames into 1 to 20, 21 to 40 and 41 to 60. Their names
        // must stay pt1 to pt3, because recycle puts the name together from a random number.
        auto p = engine::sprite::newSprite(g.pteroLayer, sheet,
                                           {{.name = "pt1", .start = 1, .count = 20, .time = hazardLoopMs},
                                            {.name = "pt2", .start = 21, .count = 20, .time = hazardLoopMs},
                                            {.name = "pt3", .start = 41, .count = 20, .time = hazardLoopMs}},
                                           hazards[i].x, hazardY);
        p->width = hazardW;
        p->height = hazardH;
        p->yScale = -1;
        p->name = hazards[i].name;
        p->setSequence(hazards[i].sequence);
        p->play();
        g.hazards[i] = p;
    }
    auto red = birdSheet("redBird", 3), white = birdSheet("whitBird", 6);
    for (size_t i = 0; i < birds.size(); ++i) {
        auto b = engine::sprite::newSprite(g.pteroLayer, birds[i].white ? white : red, {{.name = "fly"}},
                                           static_cast<float>(sg::random(birdXLow, birdXHigh)), birdY);
        b->width = b->height = birdSize;
        b->name = birds[i].name;
        if (!birds[i].white) b->play();
        g.birds[i] = b;
    }
    sg::buildFlyBy(g, g.root);
    g.cloudLayer = engine::display::newGroup(g.root);
    g.cloudLayer->name = "clouds";
    g.clouds = common::weather::start(g.cloudLayer, {cloudTypes, cloudEmitters}, nullptr);

    g.playerLayer = engine::display::newGroup(g.root);
    g.playerLayer->name = "player";
    const auto& body = table.player.body;
    auto child = engine::sprite::newSprite(g.playerLayer, childSheet(),
                                           {{.name = "fly", .count = childFrames, .time = childLoopMs}}, body.x, body.y);
    child->width = body.width;
    child->height = body.height;
    child->name = std::string(body.name);
    child->play();
    // The screen makes its own animated body and stores it before buildPlayer is called;
    // followBodies and both ends use it too.
    g.body = child;
    sg::buildPlayer(g, g.playerLayer);
    sg::buildBurstAndStar(g, g.playerLayer);
    g.topLayer = engine::display::newGroup(g.root);
    g.topLayer->name = "top";
    sg::buildTopLayer(g, g.topLayer);
    sg::buildGauges(g);
}

// Needs the sprites of buildScenery. The bodies are kinematic, so the table's gravity does not
// pull them: each stays in place until a timer gives it a velocity.
void startBodies(Game& g) {
    sg::startPhysics(g);
    for (size_t i = 0; i < hazards.size(); ++i)
        g.addBody(g.hazards[i], hazards[i].name, physics::BodyType::Kinematic, sensorCircle);
    for (size_t i = 0; i < birds.size(); ++i)
        g.addBody(g.birds[i], birds[i].name, physics::BodyType::Kinematic, sensorCircle);
}

// Must follow startBodies, because the spin of the white birds is set at once and without a test
// for a missing body. The other bodies are looked up when their timer fires.
void release(Game& g) {
    const auto& lv = g.run->level();
    for (const auto& r : rules::releases) {
        // The delay counts from the build: with a spacing of 1000 ms BirdWhit starts after 8
        // seconds. The row is captured by copy and the level read again inside, so the callback
        // holds no reference to this function's locals.
        g.timer(std::string("go_") + std::string(r.body), r.spacings * lv.releaseSpacingMs, [r](Screen& s) {
            const auto& lv = s.run->level();
            if (auto b = bodyOf(named(game(s), r.body)))
                b.setLinearVelocity(r.vx, r.bird ? lv.targetSpeed + r.plus : lv.hazardSpeed);
        });
    }
    // The white birds turn while they wait above the screen.
    bodyOf(named(g, "BirdWhit")).setAngularVelocity(-rules::whiteBirdWaitSpin);
    // The two turn opposite ways. Their release sets only the linear velocity, so the spin lasts
    // through the first fall until recycle replaces it.
    bodyOf(named(g, "BirdWhit2")).setAngularVelocity(rules::whiteBirdWaitSpin);
}

// A wave: its hazards leave their place above the screen, each after its delay.
void startWave(Game& g, const rules::Wave& w) {
    // Delays count from the frame of the wave, not from the build. For pteroSP2, a spacing of 1000
    // ms and a hazard speed of 400 give a start after 500 ms at speed 600.
    for (const auto& r : w.releases) {
        g.timer(std::string("wave_") + std::string(r.body), r.spacings * g.run->level().releaseSpacingMs,
                [r](Screen& s) {
                    if (auto b = bodyOf(named(game(s), r.body)))
                        b.setLinearVelocity(0, static_cast<float>(r.speedTimes) * s.run->level().hazardSpeed);
                });
    }
}

// ---- The frame loop.

void recycle(Game& g, const engine::SpritePtr& o) {
    // The sprite's name is the key, so it has to be spelled as in the recyclings table. A body
    // without a row is left as it is and falls on.
    const rules::Recycling* row = rules::recyclingOf(o->name);
    if (!row) return;
    const auto& lv = g.run->level();
    const float x = static_cast<float>(sg::random(rules::backXLow, rules::backXHigh));
    const bool hazard = row->fall == rules::Fall::Zones || row->fall == rules::Fall::Straight;
    // Each random number is drawn only for the kinds of fall that use it; the others get 0.
    const int drift = row->fall == rules::Fall::Zones ? sg::random(rules::driftLow, rules::driftHigh) : 0;
    const int extra = hazard ? 0 : sg::random(0, rules::birdExtraHigh);
    // Has a value here, since comeBack searches the same table in which the row was just found;
    // hence no test below. For ptero2 at x 1300, hazard speed 400 and drift 200 give -200 across,
    // 450 down and spin 8.
    auto back = rules::comeBack(o->name, x, lv.hazardSpeed, lv.targetSpeed, drift, extra, o->rotation);
    o->x = x;
    o->y = rules::backAtY;
    // An empty rotation or spin means leave it as it was, which differs from 0: a hazard tilted by
    // 10 degrees comes back with that tilt.
    if (back->rotation) o->rotation = *back->rotation;
    auto b = bodyOf(o);
    b.setLinearVelocity(back->vx, back->vy);
    if (back->spin) b.setAngularVelocity(*back->spin);
    if (hazard) {
        // A returning hazard may change its sequence, and is set playing again after the change as
        // at the build. Birds have one sequence and skip this.
        o->setSequence("pt" + std::to_string(sg::random(1, 3)));
        o->play();
    }
}

void followBodies(Game& g) {
    if (g.trails.empty()) return;
    g.trails[0].setPosition(g.body->x, g.body->y + wakeBelow);
    // Half a turn from the body, so the wake points the other way and banks with it: a body at 20
    // degrees gives 200.
    g.trails[0].setRotation(180 + g.body->rotation);
    // The second bound keeps i - 1 inside the hazards if emitters are ever added after theirs.
    for (size_t i = 1; i < g.trails.size() && i <= g.hazards.size(); ++i)
        g.trails[i].setPosition(g.hazards[i - 1]->x, g.hazards[i - 1]->y);
}

void defeat(Game& g);

void frameLoop(Game& g) {
    // defeat returns here and the rest of this pass still runs, so what follows must cope with a
    // scene that is already fading.
    if (g.run->defeatDue()) defeat(g);
    // Read once, after the defeat check, so that scrolling and recycling agree within a pass.
    const bool live = g.run->live();
    if (live) g.decor.scroll(g.run->level().decorStep);
    sg::cursorStep(g);
    // Updated whether or not the run is live, for as long as this loop is set.
    particles::update();
    if (live) {
        followBodies(g);
        sg::holdBodySpin(g);
        for (auto& h : g.hazards)
            if (h->y > rules::recycleBelow) recycle(g, h);
        for (auto& b : g.birds)
            if (b->y > rules::recycleBelow) recycle(g, b);
    }
    sg::anchorBounds(g);
    // The victory adds tiles and the cliff to the root after these layers, so they are raised on
    // each pass to stay in front, the top bar last.
    g.playerLayer->toFront();
    g.topLayer->toFront();
}

// A bird run into flies off aside and falls on.
void knockAside(Game& g, const engine::ObjPtr& bird) {
    // Hazards get no knock, as their names give none. A bird keeps its sideways speed and spin
    // until it passes below 1700, where recycle gives it a new fall.
    if (auto k = rules::knockedAside(g.physicsName(*bird), g.run->level().hazardSpeed)) {
        auto b = bodyOf(bird);
        b.setLinearVelocity(k->vx, k->vy);
        b.setAngularVelocity(k->spin);
    }
}

// ---- The two ends.

void fadeTrails(Game& g, double ms, double delayMs) {
    // Starts at 1 because the wake at index 0 is faded by the callers with a time of its own.
    for (size_t i = 1; i < g.trails.size(); ++i)
        g.fadeOut(std::string("fade_") + trailEmitters[i].name, g.trails[i].marker(), ms, delayMs);
}

// Called from runClock. It disarms contacts and buttons first, so that no hit or press counts
// during the ending, then starts the fades, the glide and the timers, which do the rest over 7
// seconds.
void victory(Game& g) {
    sfx::playSound("jeu_radeau_fin1");
    sg::disarmContacts(g);
    sg::disarmButtons(g);
    g.fadeOut("fade_right", g.buttons[1].image, 500, 0, Easing::OutQuad);
    g.fadeOut("fade_left", g.buttons[0].image, 500, 0, Easing::OutQuad);
    sg::stopFlyBy(g);
    g.fadeOut("fade_pterosaure", g.flyBy, 1000);
    g.fadeOut("fade_particles", g.particleLayer, 1500);
    if (!g.trails.empty()) g.fadeOut("fade_P_child", g.trails[0].marker(), 1000);
    fadeTrails(g, 800, 500);
    if (!g.clouds.empty()) g.fadeOut("fade_P_nuage", g.clouds[0].marker(), 1000);
    for (size_t i = 0; i < hazards.size(); ++i)
        g.fadeOut(std::string("fade_") + hazards[i].name, g.hazards[i], 1000, 500);
    for (size_t i = 0; i < birds.size(); ++i)
        g.fadeOut(std::string("fade_") + birds[i].name, g.birds[i], 1000, birds[i].white ? 0 : 500);
    // Stops the clock from whose callback this was called, so the win is handled once and no
    // further wave starts.
    main::chronoTime.clear();

    // The peak glides down under the cliff, which slides in over the mist.
    const float above = g.decor.tile1->y;
    // Two more pictures go above the first tile so that decor keeps coming while everything slides
    // down: with that tile at y 300 they stand at -1236 and -2772.
    auto more2 = place(g.root, common::kit::movedTo(decor2, decor2.x, above - 1536));
    auto moreA = place(g.root, common::kit::movedTo(decorA, decorA.x, above - 2 * 1536));
    // The new pictures were added in front of everything; these low places put them among the
    // decor tiles, behind the particles and the pterosaurs.
    g.root->insert(2, more2);
    g.root->insert(3, moreA);
    int n = 0;
    // The y of this transition is a distance, not a target: each tile moves 700 down from where it
    // is, so the gaps between them stay the same. The counter gives each one its own name, glide1
    // to glide4.
    for (const auto& t : {g.decor.tile1, g.decor.tile2, more2, moreA})
        g.transition("glide" + std::to_string(++n), t,
                     {.y = decorGlide, .time = 4000, .transition = Easing::OutQuad, .delta = true});
    auto rock = place(g.root, cliff);
    g.transition("falaise", rock, {.y = cliffTo, .time = 3000, .transition = Easing::OutQuad});
    g.fadeOut("child_fade", g.body, 1000, winChildFadeAfter, Easing::OutQuad);
    // The anchor draws the young pteranodon up onto the cliff, where it stays.
    g.transition("pinpoint_glide", g.anchor,
                 {.x = winAnchorX,
                  .y = winAnchorY,
                  .time = winAnchorMs,
                  .delay = winAnchorAfter,
                  .transition = Easing::OutQuad,
                  .onComplete = [w = g.weak_from_this()] {
                      // The glide can end after the screen is gone, hence the weak pointer. A
                      // static body no longer moves under gravity or the pull of the anchor.
                      if (auto s = w.lock())
                          if (auto b = bodyOf(s->body)) b.setType(physics::BodyType::Static);
                  }});
    // Called at the start of the ending, not with the panel 6 seconds in, so the result does not
    // wait for the animation.
    sg::saveWin(g);

    // The frame loop runs on for 300 ms, which lets it raise the player and the top bar over the
    // new cliff before it is cleared.
    g.timer("win_loop", winLoopOff, [](Screen& s) {
        main::main.clear();
        sg::stopPushes(s);
    });
    g.timer("win_particles", winParticles, [](Screen&) { main::cleanupParticles(); });
    g.timer("win_still", winStill, sg::holdStill);
    // The fades of hazards and birds are long over at 6000 ms. The hazards and the player are
    // removed before the panel opens; the birds stay, paused.
    g.timer("win_bodies", winBodies, [](Screen& s) {
        Game& g = game(s);
        for (auto& h : g.hazards) h->removeSelf();
        for (auto& b : g.birds) b->pause();
        sg::removePlayer(g);
        pop_flight::popup_V();
    });
    // A second after win_bodies, so that the removals there happen while the world still exists.
    sg::stopWorldLater(g, winWorld);
}

// Called from frameLoop. Unlike the victory it stops clock, loop and pushes at once, since nothing
// more has to glide into place.
void defeat(Game& g) {
    sg::disarmButtons(g);
    main::chronoTime.clear();
    sg::disarmContacts(g);
    // Without the frame loop nothing is recycled, so the birds that fall on leave at the bottom
    // and do not return.
    main::main.clear();
    sg::stopPushes(g);
    sg::stopFlyBy(g);
    g.fadeOut("fade_particles", g.particleLayer, 1000);
    fadeTrails(g, 500, 0);
    if (!g.clouds.empty()) g.fadeOut("fade_P_nuage", g.clouds[0].marker(), 500);
    if (!g.trails.empty()) g.fadeOut("fade_P_child", g.trails[0].marker(), 500);
    g.fadeOut("child_fade", g.body, 1000);
    g.fadeOut("fade_pterosaure", g.flyBy, 1000);
    g.fadeOut("fade_right", g.buttons[1].image, 1000);
    g.fadeOut("fade_left", g.buttons[0].image, 1000);
    for (size_t i = 0; i < hazards.size(); ++i)
        g.fadeOut(std::string("fade_") + hazards[i].name, g.hazards[i], 800);
    sg::switchOffPlayer(g);  // the birds fall on

    g.timer("lose_particles", loseParticles, [](Screen&) { main::cleanupParticles(); });
    g.timer("lose_panel", losePanel, [](Screen&) { pop_flight::popup_D(); });
}

void runClock(Game& g) {
    // On the winning frame the function ends here, so no wave can start after victory has begun.
    if (g.run->clockFrame() == common::scroll_run::Tick::Won) {
        victory(g);
        return;
    }
    // Waves are matched by equality, so each starts once, and only if the count lands on its exact
    // frame. At level 3 a length of 1000 gives frames 285, 500 and 588.
    const int frame = g.run->frames(), length = g.run->level().runLength;
    for (const rules::Wave* w : g.waves)
        if (frame == rules::waveFrame(*w, length)) startWave(g, *w);
}

}  // namespace

// The order matters: the run, then the scenery, then the bodies on its sprites, then the timers
// that set those bodies going. Loop, clock and contacts are armed last, when all they touch
// exists.
engine::GroupPtr new_() {
    engine::input::setMultitouch(true);
    palette_iphone::callpal();
    sfx::ensureMusic("music_game");
    sfx::playAmbient("flight_ambiant");
    for (const auto& v : common::scroll_run::hitVoices) sfx::loadSound(std::string(v.field), std::string(v.path));
    sfx::loadSound("jeu_radeau_fin1", fin1);

    auto g = common::freshState<Game>();
    // Comes before the rest because the waves, the release timers and both callbacks read the
    // level from g->run.
    g->begin(table, dispose_all::level);
    g->waves = rules::wavesOf(g->run->levelNumber());
    g->root = engine::display::newGroup();
    g->root->name = "jeu_flight";
    buildScenery(*g);
    startBodies(*g);
    release(*g);

    // The callbacks are stored outside the game, or inside it as onStep, so a shared pointer in
    // them would keep it alive. With a weak one they do nothing once the game is gone.
    std::weak_ptr<Game> w = g;
    main::main.set([w] {
        if (auto g = w.lock()) frameLoop(*g);
    });
    sg::armButtons(*g);
    sg::startFlyBy(*g);
    main::chronoTime.set([w] {
        if (auto g = w.lock()) runClock(*g);
    });
    // Set before armContacts, so that the first catch already finds it. Only the Star step matters
    // here, and in the contact table only birds have it.
    g->onStep = [w](common::scroll_run::Step step, const engine::ObjPtr& other) {
        if (auto g = w.lock(); g && step == common::scroll_run::Step::Star) knockAside(*g, other);
    };
    sg::armContacts(*g);
    return g->root;
}

// Gives other code the running game as the shared base type, without showing Game itself.
std::shared_ptr<common::scroll_game::Screen> currentGame() { return common::currentState<Game>(); }

}  // namespace game::cretace::jeu_flight
