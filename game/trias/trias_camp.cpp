#include "game/trias/trias_camp.hpp"

#include "engine/particles.hpp"
#include "engine/timer.hpp"
#include "game/common/base_camp.hpp"
#include "game/common/explore_scene.hpp"
#include "game/main.hpp"

namespace game::trias::trias_camp {

namespace {

using namespace common::base_camp;
namespace particles = engine::particles;

constexpr Picture front[] = {
    {"images/trias/ar_trias_herb.png", 607, 298, 530, 1273},  // the grass at the children's feet
};

constexpr const char* eraText =
    "Voici l’ère du Trias, il y a plus de 200\u00a0millions d’années\u00a0: c’est l’époque des premiers dinosaures. "
    "Dans les rivières vivent des grenouilles, des tortues, des poissons et des cousins des crocodiles. De petits "
    "mammifères, nos lointains ancêtres, font leur apparition.\n"
    "Les fougères, les cycas et les conifères couvrent l’unique continent, chaud et souvent sec\u00a0: la Pangée.";

// Rain falling from the top and mist drifting in from the left, for as long as the screen lasts.
void rainAndMist(const engine::GroupPtr& weather, const engine::GroupPtr&) {
    common::explore::rainType(12);

    particles::ParticleType mist;
    mist.image = "images/trias/p16_brume.png";
    mist.width = 312;
    mist.height = 280;
    mist.blend = engine::BlendMode::Screen;
    mist.shape = particles::Shape::Line;
    mist.radius = 1500;
    mist.lifeMs = 15000;
    mist.removeOffScreen = false;
    mist.speed = 150;
    mist.speedVariation = 50;
    mist.faceMotion = true;
    mist.alpha = 0.8f;
    mist.fadeIn = 5;
    mist.fadeOut = 0.5f;
    mist.fadeOutDelayMs = 10000;
    mist.scale = 1;
    mist.scaleVariation = 0.7f;
    particles::newType("brume", mist);

    // Up for the rain, to the right for the mist.
    auto e1 = particles::newEmitter("E1", weather, 1250, 50, 0, true);
    e1.attach("Rain", 5, 1000);
    auto brume = particles::newEmitter("E_brume", weather, -300, 500, 90, true);
    brume.attach("brume", 20, 1000);
    main::timerStash["rain"] = engine::timer::performWithDelay(0, [e1]() mutable { e1.start(); });
    main::timerStash["brume"] = engine::timer::performWithDelay(0, [brume]() mutable { brume.start(); });
    main::main.set(particles::update);
}

constexpr Camp camp{
    .path = "trias.trias_camp",
    .shipPos = "trias_camps",
    .landKey = "t_land",
    .map = "trias.p_carteT",
    .music = "T_music_Camp",
    .ambience = "T_camps",
    .background = {"images/trias/fond_ar_trias.jpg", 2048, 1536, 1024, 768},
    .kidsX = 530,
    .kidsY = 1000,
    .front = front,
    .mapZone = {400, 980, 350, 150},
    .book = {.caption = "Le Trias",
             .text = eraText,
             .panelHeight = 205,
             .closeX = 1750,
             .event = "trias camps Pop",
             .wobblesEveryVisit = true},
    .order = {Layer::Background, Layer::Weather, Layer::Kids, Layer::Front, Layer::MapZone, Layer::Book},
    .weather = rainAndMist,
};

}  // namespace

engine::GroupPtr new_() { return build(camp); }

}  // namespace game::trias::trias_camp
