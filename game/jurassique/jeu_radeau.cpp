#include "game/jurassique/jeu_radeau.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/clock.hpp"
#include "engine/input.hpp"
#include "engine/particles.hpp"
#include "engine/skeleton.hpp"
#include "engine/sprite.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/pop_rado.hpp"
#include "game/jurassique/radeau_run.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::jurassique::jeu_radeau {

namespace {

namespace sfx = game::interface::sfx;
namespace physics = engine::physics;
namespace sg = common::scroll_game;
namespace particles = engine::particles;
using common::kit::Picture;
using common::kit::place;
using engine::Easing;
using sg::Screen;

// ---- The table.

constexpr Picture tile1{"p1_decor1", "images/rado/p1_decor1.jpg", 2048, 1536, 1024, 768, 1, 1, 1.005f};
constexpr Picture tile2{"p1_decor2", "images/rado/p1_decor2.png", 2048, 1536, 1024, -768};
constexpr Picture tile3{"p1_decor2", "images/rado/p1_decor2.png", 2048, 1536, 1024, 0, 1, 1, 1.005f};  // at the victory
constexpr Picture beach{"plage", "images/rado/p1_plage.png", 1641, 326, 1000, -410};
constexpr float beachTo = 120, decorGlide = 700;

// Rocks 1 to 4 show one of the four rock pictures (a frame list held on one).
constexpr float rockSize = 220;
constexpr std::array<const char*, 4> rockPictures{"images/rado/p1_rock1.png", "images/rado/p1_rock2.png",
                                                  "images/rado/p1_rock3.png", "images/rado/p1_rock4.png"};
struct Rock {
    const char* name;
    float x;
    float turnedStart;  // the rotation a rock showing the fourth picture starts from
};
constexpr std::array<Rock, 4> rocks{{{"pierre1", 500, -15}, {"pierre2", 920, 20}, {"pierre3", 1400, -20},
                                     {"pierre4", 600, 10}}};
constexpr std::array<Picture, 2> bigRocks{{
    {"pierreBL", "images/rado/p1_rock5.png", 228, 227, 600, -200, 1, -1, 1},
    {"pierreRL", "images/rado/p1_rock5.png", 228, 227, 1500, -200},
}};
constexpr float hazardStartY = -200;
constexpr sg::Shape sensorCircle{80, 10, 0.3f, 0, true};

// The plesiosaurs: sheet frames n = 1..26 in columns from the right, odd ones below.
struct Plesio {
    const char* name;
    float x;
    float slower;  // its return speed is vp minus this
};
constexpr std::array<Plesio, 3> plesios{{{"plesio", 500, 50}, {"plesio2", 800, 30}, {"plesio3", 1000, 20}}};
constexpr float plesioW = 93, plesioH = 221, plesioStartY = -100, plesioAlpha = 0.6f;
constexpr float plesioMinX = 450, plesioMaxX = 1500;

// The red pterosaurs: 20 pictures, the eleventh shown twice.
constexpr float redW = 300, redH = 240, redScale = 0.65f, redStopBelow = 1400;

// Recycling.
constexpr float recycleBelow = 1700, recycleY = -250, plesioBackY = -200;

// Release schedule: (body, multiple of the release spacing, falls at the plesiosaur speed).
struct Release {
    const char* body;
    double spacings;
    bool plesio;
};
constexpr std::array<Release, 9> releases{{{"pierre1", 1, false},
                                            {"plesio", 1.5, true},
                                            {"pierre2", 2, false},
                                            {"pierre3", 3, false},
                                            {"plesio2", 3, true},
                                            {"pierre4", 4, false},
                                            {"pierreBL", 5, false},
                                            {"pierreRL", 6, false},
                                            {"plesio3", 8, true}}};

const sg::Table table{
    .rules = &radeau_run::rules,
    .player = {.anchor = {"pinpoint", "images/rado/p1_pinpoint.png", 55, 55, 998, 673},
               .body = {"rado", "images/rado/p1_rado.png", 153, 162, 996, 917, 0},
               .anchorShape = {0, 0.3f, 0.3f, 0.2f, false},
               .bodyShape = {85, 10, 0.3f, 0.2f, false},
               .pivotX = 995,
               .pivotY = 845,
               .lowerLimit = -45,
               .upperLimit = 45,
               .gravityX = 0,
               .gravityY = 3},
    .rightButton = sg::rightButton,
    .leftButton = sg::leftButton,
    .top = {.bar = {"p1_interface", "images/rado/p1_interface.png", 2009, 203, 1019, 88},
            .cursor = {"curseurP", "images/rado/p1_curseurp.png", 77, 76, 1317, 94},
            .cursorTravel = 455,
            .energy = {205, 82, 300, 13},
            .counterLeft = 1914,
            .counterTop = 95,
            .counterSize = 42,
            .counterFont = "Helvetica",
            .recordTop = 52,
            .recordLeftOne = 1916,
            .recordLeftTwo = 1907,
            .recordSize = 30,
            .recordFont = "Helvetica",
            .recordColour = {202, 82, 35, 255},
            .recordHiddenAtZero = false},
    .flyBy = sg::pterosaurFlyBy("flight"),
    .burst = {"eclat", "images/rado/p1_eclat.png", 106, 104, -500, -500},
    .catchStar = {"star", "images/rado/p1_star.png", 158, 154},
    .flyStar = {"star2", "images/rado/p1_star.png", 158, 154, 667, 113},
    .burstLeft = {.fadeMs = 200, .turnMs = 500, .turnTo = 50},
    .burstRight = {.fadeMs = 300, .turnMs = 1000, .turnTo = -50},
    .sounds = {.button = "water",
               .star = "star",
               .flyByTouch = "star_ptero",
               .energy = nullptr,
               .knockback = "choc",
               .choc = "choc"},
    .recordKey = "high_P",
    .countKey = "countPlesio",
};

// The wake behind the raft and the foam round each rock.
const common::weather::Type particleTypes[] = {
    {"mousse_R",
     {.image = "images/rado/p1_mousse.png", .width = 66, .height = 66, .shape = particles::Shape::Line,
      .radius = 50, .lifeMs = 1500, .speed = 200, .speedVariation = 80, .removeOffScreen = false, .alpha = 1,
      .fadeIn = 3, .fadeOut = 3, .fadeOutDelayMs = 500, .scale = 2.5f}},
    {"mousse_P",
     {.image = "images/rado/p1_mousse.png", .width = 66, .height = 66, .shape = particles::Shape::Line,
      .radius = 50, .lifeMs = 700, .speed = 0, .speedVariation = 50, .removeOffScreen = true, .alpha = 0,
      .fadeIn = 5, .fadeOut = 5, .fadeOutDelayMs = 300, .scale = 2.5f}},
};
constexpr double span = 9999, rate = 20, narrowRate = 8;
constexpr common::weather::Emitter emitterRows[] = {
    {.name = "P_rado", .type = "mousse_R", .y = -500, .rate = rate, .narrowRate = narrowRate, .durationMs = span, .alpha = 0},
    {.name = "P_pierre1", .type = "mousse_P", .y = -500, .rate = rate, .narrowRate = narrowRate, .durationMs = span},
    {.name = "P_pierre2", .type = "mousse_P", .y = -800, .rate = rate, .narrowRate = narrowRate, .durationMs = span},
    {.name = "P_pierre3", .type = "mousse_P", .y = -500, .rate = rate, .narrowRate = narrowRate, .durationMs = span},
    {.name = "P_pierre4", .type = "mousse_P", .y = -500, .rate = rate, .narrowRate = narrowRate, .durationMs = span},
    {.name = "P_pierreBL", .type = "mousse_P", .y = -500, .rate = rate, .narrowRate = narrowRate, .durationMs = span},
    {.name = "P_pierreRL", .type = "mousse_P", .y = -500, .rate = rate, .narrowRate = narrowRate, .durationMs = span},
};
constexpr float wakeBelow = 30;

// Spoken lines, loaded at the build so that a hit decodes no file.
constexpr const char* courage = "audio/voix_off/generique/game_courage.mp3";
constexpr const char* fin1 = "audio/voix_off/jurassique/jeu_radeau_fin1.mp3";
constexpr const char* fin2 = "audio/voix_off/jurassique/jeu_radeau_fin2.mp3";

// The end of a run, in ms from its start.
constexpr double winLoopOn = 500, winStill = 1200, winParticles = 2000, winPanel = 5500, winBodies = 6000,
                 winCleanUp = 6030, winWorld = 7000;
constexpr double loseParticles = 1000, losePanel = 2000;

// ---- The state.

struct Game : Screen {
    engine::GroupPtr particleLayer;
    std::vector<particles::Emitter> emitters;  // the wake, then the foam of each rock and big rock
    sg::Decor decor;
    std::array<std::shared_ptr<engine::Sprite>, 4> rocks;
    std::array<std::shared_ptr<engine::Image>, 2> bigRocks;
    std::array<std::shared_ptr<engine::Sprite>, 3> plesios;
    std::array<bool, 3> plesioAway{};  // below the line, its return scheduled
    engine::SheetPtr rockSheet, plesioSheet, redSheet;
    std::vector<std::shared_ptr<engine::Sprite>> reds;
    std::shared_ptr<engine::Skeleton> skeleton;
};

Game& game(Screen& s) { return static_cast<Game&>(s); }

physics::Body bodyOf(const engine::ObjPtr& o) { return o ? physics::bodyOf(*o) : physics::Body{}; }

engine::ObjPtr hazard(Game& g, std::string_view name) {
    for (size_t i = 0; i < rocks.size(); ++i)
        if (name == rocks[i].name) return g.rocks[i];
    for (size_t i = 0; i < bigRocks.size(); ++i)
        if (name == bigRocks[i].name) return g.bigRocks[i];
    for (size_t i = 0; i < plesios.size(); ++i)
        if (name == plesios[i].name) return g.plesios[i];
    return nullptr;
}

engine::SheetPtr plesioSheet() {
    std::vector<engine::SheetFrame> frames;
    for (int n = 1; n <= 26; ++n) {
        int column = 12 - (n - 1) / 2;
        frames.push_back({2.f + 95.f * static_cast<float>(column), n % 2 == 1 ? 225.f : 2.f, plesioW, plesioH});
    }
    return engine::ImageSheet::frames("images/rado/plesio.png", std::move(frames), 1237, 448);
}

engine::SheetPtr redSheet() {
    std::vector<std::string> files;
    for (int n = 1; n <= 19; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "images/rado/ptero_red/ptero_red_%05d.png", n);
        files.emplace_back(name);
        if (n == 11) files.emplace_back(name);
    }
    return engine::ImageSheet::files(files, redW, redH);
}

// ---- Building.

void buildScenery(Game& g) {
    g.decor.tile1 = place(g.root, tile1);
    g.decor.tile2 = place(g.root, tile2);
    g.plesioSheet = plesioSheet();
    for (size_t i = 0; i < plesios.size(); ++i) {
        auto p = engine::sprite::newSprite(g.root, g.plesioSheet, {{.name = "swim", .time = 1000}}, plesios[i].x,
                                           plesioStartY);
        p->width = plesioW;
        p->height = plesioH;
        p->alpha = plesioAlpha;
        p->name = "plesio";
        p->play();
        g.plesios[i] = p;
    }
    g.particleLayer = engine::display::newGroup(g.root);
    g.particleLayer->name = "particles";
    g.emitters = common::weather::start(g.particleLayer, {particleTypes, emitterRows}, nullptr);
    std::vector<std::string> files(rockPictures.begin(), rockPictures.end());
    g.rockSheet = engine::ImageSheet::files(files, rockSize, rockSize);
    for (size_t i = 0; i < rocks.size(); ++i) {
        auto r = engine::sprite::newSprite(g.root, g.rockSheet, {{.name = "rock"}}, rocks[i].x, hazardStartY);
        r->width = r->height = rockSize;
        r->name = rocks[i].name;
        r->setFrame(static_cast<int>(i) + 1);  // held still on its own picture
        g.rocks[i] = r;
    }
    for (size_t i = 0; i < bigRocks.size(); ++i) g.bigRocks[i] = place(g.root, bigRocks[i]);

    g.playerLayer = engine::display::newGroup(g.root);
    g.playerLayer->name = "player";
    sg::buildPlayer(g, g.playerLayer);
    engine::SkeletonOptions opts;
    opts.smallSetBelow = dispose_all::spineRes;
    g.skeleton = engine::newSkeleton(g.playerLayer, "rado", opts);
    g.skeleton->name = "radeau";
    g.skeleton->x = g.body->x;
    g.skeleton->y = g.body->y;
    g.skeleton->setAnimation("animation", true);
    common::kit::advanceEachFrame(g.skeleton, main::spine_go);
    sg::buildBurstAndStar(g, g.playerLayer);
    sg::buildFlyBy(g, g.root);
    g.redSheet = redSheet();
    g.topLayer = engine::display::newGroup(g.root);
    g.topLayer->name = "top";
    sg::buildTopLayer(g, g.topLayer);
}

// The buttons grow and shrink twice, 600 and 1200 ms after the first build,
// and rest at scale 1 until first pressed.
void firstRunPulse(Game& g) {
    for (double at : {600.0, 1200.0}) {
        g.timer(at < 1000 ? "pulse1" : "pulse2", at, [](Screen& s) {
            for (auto& b : s.buttons) {
                float sign = b.side == common::scroll_run::Side::Left ? -1.f : 1.f;
                engine::transition::to(b.image, {.xScale = 1.3f * sign, .yScale = 1.3f, .time = 300,
                                                 .transition = Easing::OutQuad});
                engine::transition::to(b.image, {.xScale = sign, .yScale = 1, .time = 300, .delay = 300,
                                                 .transition = Easing::OutQuad});
            }
        });
    }
}

void startBodies(Game& g) {
    sg::startPhysics(g);
    for (size_t i = 0; i < rocks.size(); ++i) g.addBody(g.rocks[i], rocks[i].name, physics::BodyType::Kinematic, sensorCircle);
    for (size_t i = 0; i < bigRocks.size(); ++i)
        g.addBody(g.bigRocks[i], bigRocks[i].name, physics::BodyType::Kinematic, sensorCircle);
    for (size_t i = 0; i < plesios.size(); ++i)
        g.addBody(g.plesios[i], plesios[i].name, physics::BodyType::Kinematic, sensorCircle);
}

void release(Game& g) {
    const auto& lv = g.run->level();
    for (const auto& r : releases) {
        g.timer(std::string("go_") + r.body, r.spacings * lv.releaseSpacingMs, [r](Screen& s) {
            const auto& lv = s.run->level();
            if (auto b = bodyOf(hazard(game(s), r.body))) b.setLinearVelocity(0, r.plesio ? lv.targetSpeed : lv.hazardSpeed);
        });
    }
}

// A red pterosaur dives through the river, one red pterosaur interval after the last.
void spawnRed(Screen& s) {
    Game& g = game(s);
    const auto& lv = g.run->level();
    auto red = engine::sprite::newSprite(nullptr, g.redSheet, {{.name = "fly"}});
    red->width = redW;
    red->height = redH;
    red->name = "BirdRed";
    red->x = static_cast<float>(sg::random(800, 1200));
    red->y = -100;
    red->xScale = redScale;
    red->yScale = -redScale;
    g.root->insert(g.root->indexOf(g.flyBy.get()) + 1, red);
    red->play();
    g.addBody(red, "BirdRed", physics::BodyType::Kinematic, sensorCircle)
        .setLinearVelocity(static_cast<float>(sg::random(-200, 200)), 2 * lv.hazardSpeed);
    g.reds.push_back(red);
}

// ---- The frame loop.

void recycleRock(Game& g, size_t i) {
    const auto& lv = g.run->level();
    auto& r = *g.rocks[i];
    int picture = sg::random(1, 4);
    r.setFrame(picture);
    r.y = recycleY;
    r.x = static_cast<float>(sg::random(500, 1400));
    r.rotation = 0;
    bodyOf(g.rocks[i]).setLinearVelocity(0, lv.hazardSpeed);
    if (picture == 4) {
        r.rotation = rocks[i].turnedStart;
        g.transition(std::string("turn_") + rocks[i].name, g.rocks[i],
                     {.rotation = static_cast<float>(sg::random(-70, 70)), .time = 5000, .transition = Easing::OutQuad});
    }
}

void recyclePlesio(Game& g, size_t i) {
    if (g.plesioAway[i]) return;  // its return is scheduled already
    g.plesioAway[i] = true;
    bodyOf(g.plesios[i]).setActive(false);
    g.timer(std::string("back_") + plesios[i].name, sg::random(0, 500), [i](Screen& s) {
        Game& g = game(s);
        auto& p = g.plesios[i];
        p->y = plesioBackY;
        p->x = static_cast<float>(sg::random(650, 1400));
        g.root->insert(3, p);  // behind the particle layer and the rocks
        auto b = bodyOf(p);
        b.setActive(true);
        int d = sg::random(-20, 20);
        b.setLinearVelocity(1.5f * static_cast<float>(d), g.run->level().targetSpeed - plesios[i].slower);
        g.plesioAway[i] = false;
    });
}

void followBodies(Game& g) {
    if (!g.emitters.empty()) {
        g.emitters[0].setPosition(g.body->x, g.body->y + wakeBelow);
        g.emitters[0].setRotation(180 + g.body->rotation);
    }
    for (size_t i = 1; i < g.emitters.size(); ++i) {
        engine::ObjPtr rock = i <= g.rocks.size() ? engine::ObjPtr(g.rocks[i - 1]) : engine::ObjPtr(g.bigRocks[i - 5]);
        g.emitters[i].setPosition(rock->x, rock->y);
    }
}

void defeat(Game& g);

void frameLoop(Game& g) {
    particles::update();
    for (auto& r : g.reds)
        if (r->y > redStopBelow && r->isPlaying()) r->pause();
    if (g.run->defeatDue()) defeat(g);
    const bool live = g.run->live();
    // Once the run is over the skeleton is left to its own glide.
    if (live) {
        g.skeleton->x = g.body->x;
        g.skeleton->y = g.body->y;
        g.skeleton->rotation = g.body->rotation;
        g.decor.scroll(g.run->level().decorStep);
    }
    sg::cursorStep(g);
    if (live) {
        followBodies(g);
        sg::holdBodySpin(g);
        double t = engine::systemTimer();
        g.plesios[0]->rotation = static_cast<float>(10 * std::cos(t / 1500));
        g.plesios[1]->rotation = g.plesios[2]->rotation = static_cast<float>(10 * std::sin(t / 1500));
        for (size_t i = 0; i < g.plesios.size(); ++i)
            if (g.plesios[i]->y > recycleBelow) recyclePlesio(g, i);
        for (size_t i = 0; i < g.rocks.size(); ++i)
            if (g.rocks[i]->y > recycleBelow) recycleRock(g, i);
        for (auto& b : g.bigRocks) {
            if (b->y <= recycleBelow) continue;
            b->y = recycleY;
            b->x = static_cast<float>(sg::random(500, 1400));
            bodyOf(b).setLinearVelocity(0, g.run->level().hazardSpeed);
        }
    }
    sg::anchorBounds(g);
    for (auto& p : g.plesios) {
        if (p->x < plesioMinX) p->x = plesioMinX + 1;
        if (p->x > plesioMaxX) p->x = plesioMaxX - 1;
    }
    g.topLayer->toFront();
}

// ---- The two ends.

void stopAnimations(Game& g) {
    g.flyBy->pause();
    g.plesios[0]->pause();
    for (auto& r : g.reds) r->pause();
    g.reds.clear();
}

void stopRunWork(Game& g) {
    main::chronoTime.clear();
    if (auto it = main::timerStash.find("redptero"); it != main::timerStash.end()) it->second.cancel();
    sg::stopPushes(g);
    sg::disarmContacts(g);
    sg::stopFlyBy(g);
}

void victory(Game& g) {
    sfx::playVoice("jeu_radeau_fin1");
    sg::disarmContacts(g);
    sg::stopPushes(g);
    engine::transition::to(g.particleLayer, {.alpha = 0, .time = 500, .transition = Easing::OutQuad});
    if (!g.emitters.empty()) g.fadeOut("fade_P_rado", g.emitters[0].marker(), 1000);
    for (size_t i = 1; i < g.emitters.size(); ++i)
        g.fadeOut(std::string("fade_") + emitterRows[i].name, g.emitters[i].marker(), 800);
    for (size_t i = 0; i < g.rocks.size(); ++i) g.fadeOut(std::string("fade_") + rocks[i].name, g.rocks[i], 1000, 1000);
    for (size_t i = 0; i < g.bigRocks.size(); ++i)
        g.fadeOut("fade_" + std::string(bigRocks[i].name), g.bigRocks[i], 1000, 1000);
    g.fadeOut("fade_plesio", g.plesios[0], 1000, 1000);
    g.fadeOut("fade_plesio2", g.plesios[1], 1000, 1000);
    g.fadeOut("fade_plesio3", g.plesios[2], 1000, 700);
    for (size_t i = 0; i < g.reds.size(); ++i) g.fadeOut("fade_red" + std::to_string(i + 1), g.reds[i], 1000, 1000);
    g.flyBy->alpha = 0;
    stopRunWork(g);

    // The river glides down onto the beach and stays.
    auto third = place(g.root, common::kit::movedTo(tile3, tile3.x, g.decor.tile1->y - 1536));
    g.root->insert(3, third);
    auto sand = place(g.root, beach);
    g.root->insert(4, sand);
    int n = 0;
    for (const auto& t : {g.decor.tile1, g.decor.tile2, third})
        g.transition("glide" + std::to_string(++n), t,
                     {.y = decorGlide, .time = 4000, .transition = Easing::OutQuad, .delta = true});
    g.transition("plage", sand, {.y = beachTo, .time = 3000, .transition = Easing::OutQuad});
    g.transition("rado_glide", g.skeleton, {.x = 1024, .y = 250, .time = 5000, .transition = Easing::OutQuad});
    g.fadeOut("rado_fade", g.skeleton, 1000, 5000, Easing::OutQuad);
    sg::disarmButtons(g);
    sg::saveWin(g);

    g.timer("win_loop", winLoopOn, [](Screen&) { main::main.clear(); });
    g.timer("win_still", winStill, sg::holdStill);
    g.timer("win_particles", winParticles, [](Screen&) { main::cleanupParticles(); });
    g.timer("win_panel", winPanel, [](Screen&) { pop_rado::popup_V(); });
    g.timer("win_bodies", winBodies, [](Screen& s) {
        stopAnimations(game(s));
        sg::removePlayer(s);
    });
    // The game's own timers and transitions end here; a panel's waiting voice plays on.
    g.timer("win_cleanup", winCleanUp, [](Screen& s) { s.cancelOwn(); });
    sg::stopWorldLater(g, winWorld);
}

void defeat(Game& g) {
    sg::disarmButtons(g);
    engine::transition::to(g.particleLayer, {.alpha = 0, .time = 500, .transition = Easing::OutQuad});
    stopRunWork(g);
    main::main.clear();
    for (size_t i = 0; i < g.emitters.size(); ++i)
        g.fadeOut(std::string("fade_") + emitterRows[i].name, g.emitters[i].marker(), 500);
    for (size_t i = 0; i < g.plesios.size(); ++i) g.fadeOut(std::string("fade_") + plesios[i].name, g.plesios[i], 1000);
    for (size_t i = 0; i < g.rocks.size(); ++i) g.fadeOut(std::string("fade_") + rocks[i].name, g.rocks[i], 1000);
    for (size_t i = 0; i < g.bigRocks.size(); ++i) g.fadeOut("fade_" + std::string(bigRocks[i].name), g.bigRocks[i], 1000);
    g.fadeOut("fade_pterosaure", g.flyBy, 1000);
    for (size_t i = 0; i < g.reds.size(); ++i) g.fadeOut("fade_red" + std::to_string(i + 1), g.reds[i], 1000);
    g.fadeOut("fade_right", g.buttons[1].image, 1000);
    g.fadeOut("fade_left", g.buttons[0].image, 1000);
    g.fadeOut("rado_fade", g.skeleton, 2000, 1000, Easing::OutQuad);
    sg::switchOffPlayer(g);

    g.timer("lose_particles", loseParticles, [](Screen& s) {
        main::cleanupParticles();
        stopAnimations(game(s));
        sg::removePlayer(s);
    });
    g.timer("lose_panel", losePanel, [](Screen&) { pop_rado::popup_D(); });
}

// The fatal hit: the music and the river go quiet, the defeat sounds and voice.
void fatalHit() {
    for (int channel = 1; channel <= 4; ++channel) engine::audio::fade(channel, 500, 0);
    sfx::playSound("loose", 100);
    sfx::playVoice("jeu_radeau_fin2");
}

void runClock(Game& g) {
    switch (g.run->clockFrame()) {
        case common::scroll_run::Tick::None: break;
        case common::scroll_run::Tick::HalfTime: sfx::playVoice("courage"); break;
        case common::scroll_run::Tick::Won: victory(g); break;
    }
}

}  // namespace

void load() { palette_iphone::callpal(); }

engine::GroupPtr new_() {
    engine::input::setMultitouch(true);
    sfx::ensureMusic("music_game");
    sfx::playAmbient("river_game");
    for (const auto& v : common::scroll_run::hitVoices) sfx::loadSound(std::string(v.field), std::string(v.path));
    sfx::loadSound("courage", courage);
    sfx::loadSound("jeu_radeau_fin1", fin1);
    sfx::loadSound("jeu_radeau_fin2", fin2);

    auto g = common::freshState<Game>();
    g->begin(table, dispose_all::level);
    g->root = engine::display::newGroup();
    g->root->name = "jeu_radeau";
    buildScenery(*g);
    if (main::pref->num("memRado", 0) == 0) {
        main::pref->set("memRado", 1);
        main::pref->save();
        firstRunPulse(*g);
    }
    sg::buildGauges(*g);
    startBodies(*g);
    if (!g->emitters.empty())
        g->transition("wake_in", g->emitters[0].marker(), {.alpha = 1, .time = 1000, .transition = Easing::OutQuad});
    release(*g);
    if (g->run->level().spawnerMs > 0) g->timer("redptero", g->run->level().spawnerMs, spawnRed, 0);

    std::weak_ptr<Game> w = g;
    main::main.set([w] {
        if (auto g = w.lock()) frameLoop(*g);
    });
    sg::armButtons(*g);
    sg::startFlyBy(*g);
    main::chronoTime.set([w] {
        if (auto g = w.lock()) runClock(*g);
    });
    g->onFatalHit = fatalHit;
    sg::armContacts(*g);
    return g->root;
}

std::shared_ptr<common::scroll_game::Screen> currentGame() { return common::currentState<Game>(); }

}  // namespace game::jurassique::jeu_radeau
