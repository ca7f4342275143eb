#include "game/jurassique/lab_empil.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/particles.hpp"
#include "engine/physics.hpp"
#include "engine/physics_collision.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "engine/tween.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/fit.hpp"
#include "game/common/lesson_viewer.hpp"
#include "game/common/physics_rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/dispose_all.hpp"
#include "game/game_empil.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/cours_descendant.hpp"
#include "game/jurassique/jur_finds.hpp"
#include "game/jurassique/lab_frame.hpp"
#include "game/jurassique/radar.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"
#include "game/physic/empil_phys.hpp"

namespace game::jurassique::lab_empil {

namespace {

namespace sfx = interface::sfx;
namespace kit = common::kit;
namespace physics = engine::physics;
namespace physics_rows = common::physics_rows;
namespace particles = engine::particles;
namespace transition = engine::transition;
namespace tween = engine::tween;
namespace weather = common::weather;
using engine::Easing;
using physics::BodyType;

// ---- The rock pile, in its own group ----

// The pile is drawn 250 units left of, and 50 below, where its bodies act.
constexpr float pileDx = -250, pileDy = 50;

constexpr physics_rows::Piece bigRock{
    {"p10_big_caillou", "images/jurassique/p10_big_caillou.png", 531, 502, 1547, 672}, names::bigRock};
constexpr physics_rows::Piece smallRock{
    {"p10_petit_cai", "images/jurassique/p10_petit_cai.png", 145, 140, 1567, 982}, names::smallRock};
constexpr physics_rows::Piece stick{
    {"p10_baton", "images/jurassique/p10_baton.png", 124, 180, 1458, 990}, names::stick, BodyType::Static};
constexpr physics_rows::Piece base{
    {"p10_bloc_baz", "images/jurassique/p10_bloc_baz.png", 275, 164, 1573, 1065}, "baz", BodyType::Static};
constexpr kit::Picture groundShadow{"p10_shadow", "images/jurassique/p10_shadow.png", 342, 93, 1576, 1107,
                                    214.f / 255};
// The small rock's shadow on the base, the card and the big rock's shadow on
// the small rock follow the small rock.
constexpr float homeX = smallRock.picture.x, homeY = smallRock.picture.y;
constexpr float shadowBelow = 73, cardAbove = 28;
constexpr kit::Picture smallShadow{names::smallShadow, "images/jurassique/p10_ombre_socle.png", 200, 56, homeX,
                                   homeY + shadowBelow};
constexpr kit::Picture card{names::card, "images/jurassique/p12_map_icone.png", 150, 150, homeX, homeY - cardAbove, 0};
constexpr kit::Picture bigShadow{names::bigShadow, "images/jurassique/p10_ombre_big.png", 135, 110, homeX, homeY};

// Where the pieces may go: the stick neither right of its place nor into the
// ground, the small rock not off its base. A piece past a limit is put back
// one unit inside it.
constexpr float stickRightmost = 1458, stickLowest = 1100;
constexpr float smallLeftmost = 1545, smallRightmost = 1580;

// The invisible bodies, unshifted in the root group.
constexpr physics_rows::Block floorBlock{"floor", {500, 1110, 1700, 100}, {.friction = 2, .bounce = 0}};
constexpr physics_rows::Block walls[] = {
    {"left_block", {180, 700, 500, 500}},
    {"right_block", {1800, 400, 250, 400}},
};
constexpr physics_rows::Block landingSensor{"landing_sensor", {500, 710, 750, 380}, {}, true};
constexpr physics_rows::Block revealSensor{"reveal_sensor", {1050, 500, 200, 200}, {}, true};
constexpr float gravity = 6;

// The fallen pile of a solved room: the big rock left of where it landed.
constexpr float solvedShiftX = -250, solvedY = 850;
constexpr double cardFadeMs = 200, bigShadowFadeMs = 8000;

// The dust the big rock raises where it hits the ground, once: grey puffs
// that shoot up, slow down, grow, turn and drift up a little as they fade.
const weather::Type dustTypes[] = {
    {"dust_empil",
     {.image = "images/jurassique/dust.png", .width = 325, .height = 322, .shape = particles::Shape::Line,
      .radius = 140, .lifeMs = 4000, .speed = 500, .speedVariation = 500, .speedChange = 0.1f, .spread = 30,
      .weight = -0.01f, .removeOffScreen = false, .alpha = 0.2f, .alphaVariation = 0.6f, .fadeOut = 0.25f,
      .fadeOutDelayMs = 600, .scale = 0.4f, .scaleVariation = 0.3f, .scaleIn = 0.2f, .rotationVariation = 360,
      .spin = 40}},
};
constexpr weather::Emitter dustEmitters[] = {{.name = "E_dust", .type = "dust_empil", .x = 800, .y = 1200,
                                              .loops = false, .rate = 40, .durationMs = 200, .held = true}};
constexpr float dustBehindRock = 150, dustY = 1080;

// ---- The Archaeopteryx and its feather ----

constexpr common::explore::Skeleton archaeopteryx{"archeo", 395, 580, 1.1f, 1.1f, "animation", &main::spine_go};
constexpr kit::Zone archeoZone{230, 450, 400, 250};
constexpr const char* archeoCry = "audio/jura/sfx/archeo.mp3";
constexpr double archeoCryEveryMs = 6480;

// The feather floats down from the bird to the ground and lies there.
constexpr engine::PathPoint featherPath[] = {
    {486, 567},  {486, 567},  {345, 707},  {381, 777},   //
    {381, 777},  {417, 847},  {528, 815},  {553, 896},   //
    {553, 896},  {577, 978},  {440, 1039}, {433, 1100},  //
    {433, 1100}, {421, 1200}, {558, 1248}, {558, 1248},  //
    {558, 1248}, {558, 1248}, {558, 1248}, {558, 1248},
};
constexpr kit::Picture feather{names::feather, "images/jurassique/p10_plume.png", 150, 150, featherPath[0].x,
                               featherPath[0].y, 0};
constexpr double featherFallS = 3, featherDelayS = 0.1;
constexpr float featherTurn = 100, featherScale = 1.2f;

// ---- The lesson book, at the top beside the robot ----

constexpr kit::Picture book{names::book, "images/jurassique/livre_descendant.png", 141, 141, 370, 150, 0};
constexpr const char* captionText = "Les descendants \ndes dinosaures ";
constexpr float captionSize = 28, captionBox = 420, captionFromBook = 290;
// The launch's first visit: the book slides in 9 s after entry. Later visits
// show it standing a little further left.
constexpr float slidBookX = 520, slidCaptionX = 810, standingBookX = 350, standingCaptionX = 630;
constexpr double bookAfterMs = 9000, bookSlideMs = 1500;

// ---- The visit ----

struct Visit {
    engine::GroupPtr root, pile;
    std::shared_ptr<engine::Image> big, small, stick, base, smallShadow, bigShadow, card, feather;
    std::shared_ptr<engine::Rect> archeoZone;
    engine::ObjPtr book, caption;
    std::shared_ptr<common::lesson_viewer::LessonBook> lesson;
    particles::Emitter dust;
    bool dropsFeather = false;  // `plume` was 0 when the room was built
    bool hitGround = false;     // the big rock has hit the floor in this visit
};
using VisitPtr = std::shared_ptr<Visit>;

// ---- While the puzzle is live, every frame ----

void pileStep(Visit& v) {
    particles::update();  // the dust, and the mist
    v.dust.setPosition(v.big->x - dustBehindRock, v.dust.y());
    v.card->x = v.bigShadow->x = v.small->x;
    v.card->y = v.small->y - cardAbove;
    v.bigShadow->y = v.small->y;
    v.card->rotation = v.bigShadow->rotation = v.small->rotation;
    shadowFollows(*v.smallShadow, v.small->x, v.small->y);
    if (v.stick->y > stickLowest) v.stick->y = stickLowest - 1;
    if (v.small->x < smallLeftmost) v.small->x = smallLeftmost + 1;
    if (v.small->x > smallRightmost) v.small->x = smallRightmost - 1;
    if (v.stick->x >= stickRightmost) v.stick->x = stickRightmost - 1;
}

// ---- The collision rules ----

bool isBigRock(const physics::CollisionEvent& e) { return e.other && e.other->name == names::bigRock; }

void landed(Visit& v, const physics::CollisionEvent& e) {
    if (e.phase != physics::CollisionPhase::Began || !isBigRock(e)) return;
    dispose_all::gameEmpile = 1;
    dispose_all::xBig = v.big->x;
}

void revealed(Visit& v, const physics::CollisionEvent&) {
    transition::to(v.card, {.alpha = 1, .time = cardFadeMs, .transition = Easing::OutQuad});
    transition::to(v.bigShadow, {.alpha = 0, .time = bigShadowFadeMs, .transition = Easing::OutQuad});
}

void hitGround(Visit& v, const physics::CollisionEvent& e) {
    if (e.phase != physics::CollisionPhase::Began || !isBigRock(e) || v.hitGround) return;
    v.hitGround = true;
    sfx::playSound("roc1", 0);
    v.dust.setPosition(v.dust.x(), dustY);
    v.dust.start();
}

void obey(const VisitPtr& visit, const engine::ObjPtr& body, void (*rule)(Visit&, const physics::CollisionEvent&)) {
    physics::setCollisionListener(*body, [w = std::weak_ptr(visit), rule](const physics::CollisionEvent& e) {
        if (auto v = w.lock()) rule(*v, e);
    });
}

void setUpPuzzle(const VisitPtr& visit) {
    Visit& v = *visit;
    auto dust = engine::display::newGroup(v.root);
    auto emitters = weather::start(dust, {dustTypes, dustEmitters}, nullptr);
    if (!emitters.empty()) v.dust = emitters.front();

    physics::start(physics::Sleeping::Never);
    physics::setGravity(0, gravity);
    auto floor = physics_rows::block(v.root, floorBlock);
    for (const auto& w : walls) physics_rows::block(v.root, w);
    auto landing = physics_rows::block(v.root, landingSensor);
    auto reveal = physics_rows::block(v.root, revealSensor);
    const auto table = physic::empil_phys::physicsData(1);
    physics_rows::addShape(v.big, bigRock, table);
    physics_rows::addShape(v.small, smallRock, table);
    physics_rows::addShape(v.stick, stick, table);
    physics_rows::addShape(v.base, base, table);

    v.stick->onTouch([](engine::TouchEvent& e) { return game_empil::dragBody(e); });
    obey(visit, landing, landed);
    obey(visit, reveal, revealed);
    obey(visit, floor, hitGround);
    main::main.set(common::later(visit, pileStep));
}

void layOutSolved(Visit& v) {
    v.big->x = static_cast<float>(dispose_all::xBig.value_or(bigRock.picture.x)) + solvedShiftX;
    v.big->y = solvedY;
    v.stick->alpha = 0;
    v.bigShadow->alpha = 0;
    v.card->alpha = 1;
    v.card->x = v.small->x;
    v.card->y = v.small->y - cardAbove;
    v.card->rotation = v.small->rotation;
}

// The pile group, back to front: the mist (the frame's), the ground shadow,
// the base, the small rock's shadow, the stick, the small rock, the card, the
// big rock's shadow and the big rock.
void buildPile(Visit& v) {
    kit::place(v.pile, groundShadow);
    v.base = physics_rows::place(v.pile, base);
    v.smallShadow = kit::place(v.pile, smallShadow);
    v.stick = physics_rows::place(v.pile, stick);
    v.small = physics_rows::place(v.pile, smallRock);
    v.card = kit::place(v.pile, card);
    v.bigShadow = kit::place(v.pile, bigShadow);
    v.big = physics_rows::place(v.pile, bigRock);
}

// ---- The Archaeopteryx, the feather, the book ----

// The fall leaves the feather's alpha alone, so that one caught on its way
// down fades out as it is found.
void dropFeather(Visit& v) {
    v.feather->alpha = 1;
    main::gtStash["gt_plume"] =
        tween::to(v.feather, {.xScale = featherScale, .yScale = featherScale, .rotation = featherTurn,
                              .time = featherFallS, .delay = featherDelayS, .easing = Easing::InQuad,
                              .path = {std::begin(featherPath), std::end(featherPath)}, .orientToPath = false});
}

void archeoTapped(Visit& v) {
    v.archeoZone->onTap(nullptr);  // taps go on to the feather as it floats past
    common::discovery::recordDinosaur(v.root, jur_finds::archaeopteryx);
    if (v.dropsFeather) dropFeather(v);
}

void featherTapped(Visit& v) {
    v.feather->onTap(nullptr);
    common::discovery::objectFound(v.root, jur_finds::era, jur_finds::feather, v.feather);
}

void buildBook(Visit& v) {
    float y = book.y + common::fit::topOffset();
    v.book = kit::place(v.root, book);
    v.caption = engine::display::newText(v.root, captionText, 0, 0, main::biblioFontBold, captionSize, captionBox, 0,
                                         engine::TextAlign::Left);
    v.book->y = v.caption->y = y;
    v.lesson = common::lesson_viewer::LessonBook::offer(v.book, v.root, cours_descendant::coursFire,
                                                        cours_descendant::coursGroup);
    if (dispose_all::memBird != 0) {
        v.book->x = standingBookX;
        v.caption->x = standingCaptionX;
        v.book->alpha = v.caption->alpha = 1;
        return;
    }
    dispose_all::memBird = 1;
    v.caption->x = book.x + captionFromBook;
    v.caption->alpha = 0;
    kit::stashTimer("showbook", bookAfterMs, [b = std::weak_ptr(v.book), c = std::weak_ptr(v.caption)] {
        sfx::playSound("fastWoosh");
        sfx::playSound("robot_6");
        transition::to(b.lock(), {.x = slidBookX, .alpha = 1, .time = bookSlideMs, .transition = Easing::OutBounce});
        transition::to(c.lock(), {.x = slidCaptionX, .alpha = 1, .time = bookSlideMs, .transition = Easing::OutBounce});
    });
}

// The Archaeopteryx with its zone, the feather's and the card's taps, the lesson book.
void buildRest(const VisitPtr& visit) {
    Visit& v = *visit;
    common::explore::skeleton(v.root, archaeopteryx);
    v.archeoZone = kit::zone(v.root, archeoZone, names::archeoZone);
    v.archeoZone->onTap(common::tapOn(visit, archeoTapped));
    v.feather->onTap(common::tapOn(visit, featherTapped));
    lab_frame::miniMapCard(v.card, radar::bloc4);
    buildBook(v);
}

}  // namespace

void shadowFollows(engine::DisplayObject& shadow, float smallX, float smallY) {
    shadow.x = smallX;
    shadow.y = smallY + shadowBelow;
    if (smallX != homeX) {
        float d = std::fabs(homeX - smallX) / 100;
        float alpha = 1 - d / 5;
        shadow.xScale = shadow.yScale = std::max(0.f, 1 - d / 2);
        shadow.alpha = alpha <= 0.1f ? 0 : alpha;
    }
    if (shadow.y < homeY) {
        // Lifted high enough, the shadow is gone: it never turns inside out.
        float e = std::fabs(homeY - smallY) / 100;
        shadow.xScale = shadow.yScale = shadow.alpha = std::max(0.f, 1 - e);
    }
}

void load() {
    palette_iphone::callpal();
    main::palette = main::Toolbar::Adventure;
}

engine::GroupPtr new_() {
    auto visit = common::freshState<Visit>();
    return lab_frame::build(
        lab_frame::row(radar_rules::Empil),
        {
            [](lab_frame::Frame&) {
                sfx::loadSound("archeo", archeoCry);
                sfx::playSound("archeo", 0);
                main::timerStash["newTimer_archeo"] =
                    engine::timer::performWithDelay(archeoCryEveryMs, [] { sfx::playSound("archeo", 0); }, 0);
            },
            [visit](lab_frame::Frame& f) {
                Visit& v = *visit;
                v.root = f.root;
                v.feather = kit::place(f.layer, feather);
                v.dropsFeather = engine::Box::open("inv")->num("plume", 0) == 0;
                v.feather->isVisible = v.dropsFeather;
                v.pile = engine::display::newGroup(f.layer);
                v.pile->name = names::pile;
                f.mistLayer = v.pile;
            },
            [visit](lab_frame::Frame&) {
                Visit& v = *visit;
                buildPile(v);
                v.pile->toFront();  // in front of the children
                v.pile->x = pileDx;
                v.pile->y = pileDy;
                if (dispose_all::gameEmpile.has_value())
                    layOutSolved(*visit);
                else
                    setUpPuzzle(visit);
                buildRest(visit);
            },
        });
}

}  // namespace game::jurassique::lab_empil
