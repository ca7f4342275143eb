/*
 * Declares the Triassic camp as constant tables and hands them to the shared base-camp `build`, so
 * no scene logic lives here. The picture, era text and weather tables stand before `camp`, which
 * refers to them by name, and `new_` passes `camp` on when the screen opens.
 */
#include "game/trias/trias_camp.hpp"

#include "engine/particles.hpp"
#include "game/common/base_camp.hpp"
#include "game/common/weather.hpp"

namespace game::trias::trias_camp {

namespace {

using namespace common::base_camp;
namespace particles = engine::particles;
namespace weather = common::weather;

// Width and height, then the centre: 298 high around y 1273, the grass spans y 1124 to 1422.
constexpr Picture front[] = {
    {"ar_trias_herb", "images/trias/ar_trias_herb.png", 607, 298, 530, 1273},  // the grass at the children's feet
};

// Adjacent literals join with nothing between them, so each piece but the last ends with its own
// space or line break. The no-break spaces keep 200 with its unit and the colons with the word
// before them.
constexpr const char* eraText =
    "Voici l’ère du Trias, il y a plus de 200\u00a0millions d’années\u00a0: c’est l’époque des premiers dinosaures. "
    "Dans les rivières vivent des grenouilles, des tortues, des poissons et des cousins des crocodiles. De petits "
    "mammifères, nos lointains ancêtres, font leur apparition.\n"
    "Les fougères, les cycas et les conifères couvrent l’unique continent, chaud et souvent sec\u00a0: la Pangée.";

// Rain falling from the top and mist drifting in from the left, for as long as the screen lasts.
const weather::Type weatherTypes[] = {
    weather::rain(12),
    {"brume",
     {.image = "images/trias/p16_brume.png", .width = 312, .height = 280, .blend = engine::BlendMode::Screen,
      .shape = particles::Shape::Line, .radius = 1500, .lifeMs = 15000, .speed = 150, .speedVariation = 50,
      .faceMotion = true, .removeOffScreen = false, .alpha = 0.8f, .fadeIn = 5, .fadeOut = 0.5f,
      .fadeOutDelayMs = 10000, .scale = 1, .scaleVariation = 0.7f}},
};
// Up for the rain, to the right for the mist.
constexpr weather::Emitter weatherEmitters[] = {
    {.name = "E1", .type = "Rain", .x = 1250, .y = 50, .rate = 5, .durationMs = 1000, .startTimer = "rain"},
    {.name = "E_brume", .type = "brume", .x = -300, .y = 500, .direction = 90, .rate = 20, .durationMs = 1000,
     .startTimer = "brume"},
};

// `order` puts the weather between the background and the children, and the grass after the
// children so that it covers their feet. The initialisers must stay in the declaration order of
// `Camp`'s fields.
const Camp camp{
    .path = "trias.trias_camp",
    .shipPos = "trias_camps",
    .landKey = "t_land",
    .map = "trias.p_carteT",
    .music = "T_music_Camp",
    .ambience = "T_camps",
    .background = {"fond_ar_trias", "images/trias/fond_ar_trias.jpg", 2048, 1536, 1024, 768},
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
    .weather = {weatherTypes, weatherEmitters},
};

}  // namespace

engine::GroupPtr new_() { return build(camp); }

}  // namespace game::trias::trias_camp
