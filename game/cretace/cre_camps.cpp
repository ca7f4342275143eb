#include "game/cretace/cre_camps.hpp"

#include <memory>

#include "engine/particles.hpp"
#include "game/common/base_camp.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/weather.hpp"

namespace game::cretace::cre_camps {

namespace {

using namespace common::base_camp;
namespace kit = common::kit;
namespace particles = engine::particles;
namespace weather = common::weather;
using engine::Easing;

constexpr Picture front[] = {
    {"p6_herbe_front", "images/cretace/p6_herbe_front.png", 459, 96, 594, 1149},  // the grass at the children's feet
    // The ripple on the lake, in front of the grass, hidden until it starts sliding.
    {"onde", "images/cretace/onde.png", 1065, 112, 1490, 1300, 0},
};

// Two clouds, the far one first, behind the falling leaves.
constexpr Picture sky[] = {
    {"p1_nuage2", "images/cretace/p1_nuage2.png", 489, 260, 1850, 250, 1},
    {"p1_nuag1", "images/cretace/p1_nuag1.png", 396, 216, 950, 80, 0.95f},
};
// Each drifts once up and away to the right, growing fully opaque.
struct Drift {
    const char* cloud;
    float toX, toY;
};
constexpr Drift drifts[] = {{"p1_nuage2", 2950, -20}, {"p1_nuag1", 2450, -20}};
constexpr double cloudDriftMs = 200000;

// The ripple shows and slides down the water, then starts again from the top.
constexpr Picture ripple = front[1];
constexpr float rippleBottom = 1500;

// Leaves blown in from the top left: born along an upright line 800 long
// through the emitter (across its heading, which points right), thrown to the
// right, turning and slowly falling.
const weather::Type leaves[] = {
    {"brume",
     {.image = "images/cretace/leave.png", .width = 14, .height = 25,
      .shape = particles::Shape::Line, .radius = 400,
      .lifeMs = 15000,
      .speed = 200, .speedVariation = 300, .spread = 50, .weight = 0.02f,
      .removeOffScreen = false,
      .alpha = 0, .fadeIn = 1, .fadeOut = 0.5f, .fadeOutDelayMs = 5000,
      .scale = 1, .scaleVariation = 0.5f,
      .rotationVariation = 180, .spin = 100}},
};
constexpr weather::Emitter leafEmitters[] = {
    {.name = "E_brume", .type = "brume", .x = 150, .y = 100, .direction = 90, .rate = 8, .durationMs = 1000,
     .delayMs = 1000, .startTimer = "brume"},
};

constexpr const char* eraText =
    "Voici l’ère du Crétacé. il y a 65 millions d’années. Les fleurs et l’herbe ont fait leur apparition ainsi "
    "que des nouvelles sortes d’arbres comme les Sycomores. De grands troupeaux d’herbivores abondent comme les "
    "dinosaures à bec de canard ou les dinosaures à cornes. Les espèces d’oiseaux, d’insectes et de mammifères "
    "se diversifient. Le climat est plutôt chaud sur les différents continents qui se sont séparés. ";

void rippleCycle(const engine::ObjPtr& onde) {
    kit::cycle(onde, {.x = ripple.x, .y = ripple.y, .alpha = 0},
               {{"onde_alpha", {.alpha = 0.8f, .time = 300, .delay = 1000, .transition = Easing::OutQuad}},
                {"onde", {.y = rippleBottom, .time = 3000, .delay = 1000, .transition = Easing::Linear}}});
}

void driftAndRipple(const engine::GroupPtr& weatherLayer, const engine::GroupPtr& frontLayer) {
    for (const auto& d : drifts)
        if (auto cloud = kit::child(weatherLayer, d.cloud))
            kit::stashTransition(d.cloud, cloud, {.x = d.toX, .y = d.toY, .alpha = 1, .time = cloudDriftMs});
    if (auto onde = kit::child(frontLayer, ripple.name)) rippleCycle(onde);
}

const Camp camp{
    .path = "cretace.cre_camps",
    .shipPos = "cre_camps",
    .landKey = "C_land",
    .map = "cretace.carte_cretace",
    .music = "T_music_Camp",
    .ambience = "T_explo",
    .background = {"p6_fond", "images/cretace/p6_fond.jpg", 2048, 1530, 1024, 765},
    .kidsX = 550,
    .kidsY = 940,
    .front = front,
    .mapZone = {450, 900, 320, 200},
    .book = {.caption = "Le Crétacé",
             .text = eraText,
             .panelHeight = 215,
             .closeX = 1750,
             .event = "cretace camps Pop",
             .wobblesEveryVisit = false},
    .order = {Layer::Background, Layer::Weather, Layer::Book, Layer::Kids, Layer::Front, Layer::MapZone},
    .weather = {leaves, leafEmitters},
    .sky = sky,
    .motion = driftAndRipple,
};

}  // namespace

engine::GroupPtr new_() { return build(camp); }

}  // namespace game::cretace::cre_camps
