/*
 * Builds the river layer in one pass and leaves it running on timers, tweens and tap handlers.
 * `explo2` makes a fresh `Visit`, starts the ancestors game, then stacks pictures, skeletons, tap
 * zones and labels in drawing order, since later objects cover earlier ones. Finds are written
 * through the discovery step and read back from the `biblio` box, which `riverDone` checks
 * together with the ancestors game to decide on the completion icon. Delayed and tapped work
 * reaches the `Visit` through `later` and `tapOn`.
 */
#include "game/trias/trias_explo_2.hpp"

#include <memory>

#include "engine/device.hpp"
#include "engine/particles.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "engine/tween.hpp"
#include "game/common/completion_icon.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/rows.hpp"
#include "game/common/fit.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"
#include "game/trias/game_ancetre.hpp"
#include "game/trias/trias_finds.hpp"

namespace game::trias::trias_explo_2 {

namespace {

namespace sfx = interface::sfx;
namespace particles = engine::particles;
namespace weather = common::weather;
namespace transition = engine::transition;
namespace tween = engine::tween;
using namespace common::explore;
using common::kit::Picture;
using common::kit::place;
using common::kit::Zone;
using common::kit::zone;
using engine::Easing;
using engine::PathPoint;

constexpr Picture bones{"p17_placerias_inclu", "images/trias/p17_placerias_inclu.png", 268, 138, 489, 1172};
constexpr Picture rock{"p17_rocher", "images/trias/p17_rocher.png", 319, 112, 1279, 1224};
constexpr Picture tortoise{"p17_tortue", "images/trias/p17_tortue.png", 258, 158, 1272, 1179};
constexpr Picture tortoiseHead{"p17_tete_tortue", "images/trias/p17_tete_tortue.png", 54, 53, 1169, 1127};
constexpr Picture palm{"palmier", "images/trias/palmier.png", 282, 321, 1809, 1035};

// The dragonfly at the clock's rate, the Placerias at half of it, the Postosuchus at two thirds.
constexpr Skeleton dragonfly{"libellule", 1870, 1200, 1.3f, 1.3f, "animation", &main::spine_go2, 1};
// The three skeletons use three different frame slots of `main`, so that each is advanced at its
// own rate.
constexpr Skeleton placerias{"placerias", 420, 950, 1, 1, "animation", &main::spine_go, 2};
constexpr Skeleton postosuchus{"posto", 1800, 1000, 1.2f, 1.2f, "animation", &main::spine_go3, 1.5};

// Taps are taken by these fixed zones rather than by the moving skeletons.
constexpr Zone placeriasZone{340, 700, 560, 500};
constexpr Zone postoZone{1400, 500, 700, 450};

constexpr Arrow toMarsh{.fromX = 180, .toX = 80, .y = 708, .mirrored = true, .delayMs = 500, .timeMs = 1000,
                        .target = "trias.p_explo", .stopsVoice = true};

// The Eudimorphodon's one flight, across and out on the right.
constexpr Picture eudimorphodon{"p17_pterosaure", "images/trias/p17_pterosaure.png", 432, 227, 92, -126, 1, 0.7f, 0.7f};
// The turn goes from 25 to -10 degrees while the scale grows from the picture's 0.7 to 1.5, as if
// the animal came nearer.
constexpr float flightStartTurn = 25, flightEndTurn = -10, flightEndScale = 1.5f;
constexpr double flightSeconds = 7;
// The points go in fours: start, two controls, end. Each group starts where the one before ended,
// as at (1395, 386), or the animal would jump. The last group is a single repeated point. At scale
// 1.5 the picture is 648 wide, so centred on x 2412 its left edge is near 2088, beyond a 2048-wide
// screen picture.
const std::vector<PathPoint> flightPath{
    {92, -126}, {92, -126}, {968, 359}, {1395, 386},
    {1395, 386}, {1822, 412}, {2412, 314}, {2412, 314},
    {2412, 314}, {2412, 314}, {2412, 314}, {2412, 314},
};

constexpr double eudiAfterMs = 2000;
// The cries come at 300 ms, 4540 ms, 8780 ms and so on.
constexpr double postoFirstMs = 300, postoEveryMs = 4240;

constexpr const char* postoLine = "audio/voix_off/trias/t_explo2_2.mp3";

// The completion at every visit once the game is done: the end-of-activity
// line, then the map icon fades in and pulses, and the robot's sound.
constexpr common::completion::Icon riverIcon{
    .picture = common::completion::mapIcon(360, 150), .voiceMs = 2300, .robotSound = "robot_4",
    .robotSoundMs = 4300, .growDelayMs = 3800, .growMs = 500, .pulseTo = 0.8f, .target = "trias.p_carteT"};

// Rain and insects only on displays wider than this many pixels; ripples on the water everywhere.
constexpr int fullEffectsAbove = 1024;
// About 100 seconds. The emitters below do not loop, so this one long run has to cover the visit.
constexpr double effectMs = 99999;
const weather::Type effectTypes[] = {
    weather::rain(6),
    {"ripple",
     {.image = "images/trias/p17_cicle.png", .width = 86, .height = 40, .shape = particles::Shape::Disc,
      .radius = 400, .lifeMs = 5000, .removeOffScreen = false, .alpha = 1, .fadeOut = 0.25f,
      .fadeOutDelayMs = 1000, .scale = 0.05f, .scaleIn = 0.6f}},
    {"insect",
     {.image = "images/jurassique/insect.png", .width = 25, .height = 25, .shape = particles::Shape::Disc,
      .radius = 100, .lifeMs = 4000, .speed = 200, .spread = 360, .wander = particles::Wander::Jump,
      .wanderEveryMs = 500, .wanderAngle = 180, .faceMotion = true, .fadeOut = 0.5f, .fadeOutDelayMs = 2000}},
};
constexpr weather::Emitter effectEmitters[] = {
    {.name = "E1", .type = "Rain", .x = 1250, .y = 50, .loops = false, .rate = 50, .durationMs = effectMs,
     .widerThan = fullEffectsAbove},
    {.name = "E2", .type = "ripple", .x = 900, .y = 1500, .loops = false, .rate = 10, .durationMs = effectMs},
    {.name = "E3", .type = "insect", .x = 1800, .y = 500, .loops = false, .rate = 10, .durationMs = effectMs,
     .widerThan = fullEffectsAbove},
};

// The five dinosaurs of the marsh and the river.
constexpr const char* eraDinosaurs[] = {"T_massos", "T_coelo", "T_posto", "T_eudi", "T_place"};

// What the handlers of one visit share. `explo2` replaces it at each entry, so the Postosuchus
// line can play again on the next visit.
struct Visit {
    std::shared_ptr<engine::Box> biblio;  // kept for the visit: a record counts at once
    // Null until `explo2` has placed the scenery; the timer that uses it waits 2 s, by which time
    // the group exists.
    engine::GroupPtr labels;
    bool postoLinePlayed = false;
};

// The tween drives the rotation itself, so turning along the path stays off; otherwise two sources
// would set the same angle. The handle is stashed by name so that it can be reached after this
// returns.
void flyEudimorphodon(const engine::GroupPtr& layer) {
    auto p = place(layer, eudimorphodon);
    p->rotation = flightStartTurn;
    main::gtStash["gt_path_pterosaure"] =
        tween::to(p, {.xScale = flightEndScale, .yScale = flightEndScale, .rotation = flightEndTurn, .alpha = 1,
                      .time = flightSeconds, .easing = Easing::InOutQuad, .path = flightPath,
                      .orientToPath = false});
}

void postoCry() { sfx::playSound("posto"); }

// A find with no row reads as 0 and counts as missing. Four finds at 1 or 2 and a fifth at 0 give
// false, and so do five finds while `ancetreMem` is not 1.
bool riverDone(const engine::Box& biblio) {
    for (const char* k : eraDinosaurs) {
        double v = biblio.num(k, 0);
        if (v != 1 && v != 2) return false;
    }
    return dispose_all::ancetreMem == 1;
}

}  // namespace

engine::GroupPtr explo2() {
    using namespace trias_finds;
    auto visit = common::freshState<Visit>();
    visit->biblio = engine::Box::open("biblio");
    palette_iphone::callpal();
    game_ancetre::ancetre();

    // The river's layer lies above the game's and below the robot.
    auto layer = engine::display::newGroup();
    // Created after the layer so that it stacks above it, even though the layer is filled later.
    interface::robot::robot_trias2();
    auto& dev = engine::device();
    if (dev.model == "iPhone" && dev.pixelHeight > 1024 && interface::robot::menuGroup)
        interface::robot::menuGroup->y += 150;

    // Kept in a variable because the bones are raised again once the skeletons are in.
    auto bonesPicture = place(layer, bones);
    arrow(layer, toMarsh);
    flyEudimorphodon(layer);

    // Skipped when the find already has a value, so a return visit does not show its label again.
    if (visit->biblio->num(eudi.key, 0) == 0)
        common::kit::stashTimer("newTimer_eudi", eudiAfterMs, common::later(visit, [](Visit& v) {
                                    common::discovery::recordDinosaur(v.labels, eudi);
                                }));

    weather::start(layer, {effectTypes, effectEmitters});

    // A copy, because the row is constant and the icon has to follow the visible top edge of this
    // display.
    auto icon = riverIcon;
    icon.picture.y += common::fit::topOffset();
    common::completion::icon(layer, icon, [biblio = visit->biblio] { return riverDone(*biblio); });

    // The first shot replaces its own stash entry with the endless timer, so one name stops the
    // cries at either stage.
    main::timerStash["newTimer_sndposto"] = engine::timer::performWithDelay(postoFirstMs, [] {
        postoCry();
        main::timerStash["newTimer_sndposto"] = engine::timer::performWithDelay(postoEveryMs, postoCry, 0);
    });

    place(layer, rock);
    place(layer, tortoise);
    auto head = place(layer, tortoiseHead);
    // The head turns about its right edge, where it meets the body: 0 to 25 degrees in 3 s, then
    // back, without end after the first 5 s.
    head->setReferencePoint(engine::RefPoint::CenterRight);
    main::gtStash["gt_Rotat_tete"] =
        tween::to(head, {.rotation = 25, .time = 3, .delay = 5, .repeat = tween::endless, .reflect = true});

    skeleton(layer, dragonfly);
    skeleton(layer, placerias);
    skeleton(layer, postosuchus);

    // Raised over the Placerias skeleton, which was added later. The palm follows and covers both,
    // and the zones come after it so that no scenery lies over them.
    bonesPicture->toFront();
    place(layer, palm);
    auto placeZone = zone(layer, placeriasZone);
    auto postZone = zone(layer, postoZone);
    visit->labels = engine::display::newGroup(layer);

    placeZone->onTap(common::tapOn(visit, [](Visit& v) {
        common::discovery::recordDinosaur(v.labels, trias_finds::placerias);
    }));
    // The line plays at the first tap of every visit, recorded or not.
    postZone->onTap(common::tapOn(visit, [](Visit& v) {
        if (!v.postoLinePlayed) {
            v.postoLinePlayed = true;
            // Stops a voice still speaking before the new line is loaded and played, so that the
            // two do not overlap.
            sfx::shutVoice();
            sfx::loadSound("t_explo2_2", postoLine);
            sfx::playVoice("t_explo2_2");
        }
        common::discovery::recordDinosaur(v.labels, posto);
    }));
    return layer;
}

}  // namespace game::trias::trias_explo_2
