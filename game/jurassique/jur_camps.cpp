/*
 * Describes the Jurassic camp as one constant record and hands it to the shared builder, which
 * makes the screen from it. The picture, text and mist tables come first because the record names
 * them in its initializer. Nothing here runs per frame or keeps state between visits, so the look
 * of the camp is changed in the tables alone.
 */
#include "game/jurassique/jur_camps.hpp"

#include "engine/particles.hpp"
#include "game/common/base_camp.hpp"
#include "game/common/weather.hpp"

namespace game::jurassique::jur_camps {

namespace {

using namespace common::base_camp;
namespace particles = engine::particles;
namespace weather = common::weather;

constexpr Picture front[] = {
    {"p1_pierre", "images/jurassique/p1_pierre.png", 215, 178, 345, 1238},  // the stone in front of the children
};

// The pieces join into one string, so each ends in its own space to keep the words apart; the line
// break starts the second paragraph.
constexpr const char* eraText =
    "Voici l’ère du Jurassique, il y a 150 millions d’années. Le climat est chaud et humide, parfait pour la "
    "croissance de la végétation. Cette nourriture permet l’apparition des plus grands dinosaures ayant existé : "
    "les Sauropodes. De grands prédateurs carnivores font aussi leur apparition comme Allosaurus. "
    "\nLes airs sont dominés par les ptérosaures, les insectes, et les premières espèces d’oiseaux.";

// Puffs of mist that drift in from the left, 20 a second for one second every six seconds.
const weather::Type weatherTypes[] = {
    {"brume",
     {.image = "images/jurassique/dust.png", .width = 350, .height = 280, .blend = engine::BlendMode::Screen,
      .shape = particles::Shape::Line, .radius = 300,  // a line 600 long across the drift
      .lifeMs = 15000, .speed = 300, .speedVariation = 500,  // 300 to 800 a second
      .spread = 10,                                          // 5 degrees either side
      .faceMotion = true, .removeOffScreen = false, .alpha = 0, .fadeIn = 0.1f, .fadeOut = 0.5f,
      .fadeOutDelayMs = 5000, .scale = 2, .scaleVariation = 0.7f, .spin = 10}},
};
// The type must match a name in weatherTypes. A burst gives about 20 puffs, and as a puff lives 15
// s against a cycle of 6 s, one burst is still alive when the next begins.
constexpr weather::Emitter weatherEmitters[] = {
    {.name = "E_brume", .type = "brume", .x = -300, .y = 500, .direction = 90, .rate = 20, .durationMs = 1000,
     .delayMs = 5000, .startTimer = "brume"},
};

// The layer order puts the stone after the children so that it covers them, and the map zone last.
const Camp camp{
    .path = "jurassique.jur_camps",
    .shipPos = "jur_camps",
    .landKey = "J_land",
    .map = "jurassique.carte_jurassique",
    .music = "T_music_Camp",
    .ambience = "J_explo",
    .background = {"p1_fond", "images/jurassique/p1_fond.jpg", 2048, 1536, 1024, 768},
    .kidsX = 470,
    .kidsY = 1010,
    .front = front,
    .mapZone = {320, 950, 350, 200},
    .book = {.caption = "Le Jurassique",
             .text = eraText,
             .panelHeight = 205,
             .closeX = 1760,
             .event = "  jurassique camps Pop",
             .wobblesEveryVisit = false},
    .order = {Layer::Background, Layer::Book, Layer::Weather, Layer::Kids, Layer::Front, Layer::MapZone},
    .weather = {weatherTypes, weatherEmitters},
};

}  // namespace

engine::GroupPtr new_() { return build(camp); }

}  // namespace game::jurassique::jur_camps
