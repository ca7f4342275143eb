/*
 * Holds the Ceratosaurus card as constant data for the table in cards.cpp. The Meat icon and the
 * word "carnivore" are set separately, so they have to be kept in agreement by hand.
 */
#include "game/fiches/fiche_cera.hpp"

namespace game::fiches::fiche_cera {

using namespace common::fact_card;

namespace {
// Two dots, as many as the two states in the fossils line; add or remove a place in both.
constexpr Dot dots[] = {{{105, 818}, 1800}, {{100, 805}, 2100}};
}  // namespace

// In the description a single \n starts a new line within the paragraph, while \n\n leaves a blank
// line between paragraphs. The illustration is named "llus_cerato" although the module ends in
// "cera", so the picture name cannot be built from the module text. FigureInFront is an explicit
// choice; without that line the member would fall back to its default.
const Card card{
    .texts = {.module = "fiches.fiche_cera",
              .title = {"Ceratosaurus", 80, {400, 230}},
              .library = "interface.bibliotheque_jur",
              .meaning = "qui signifie en grec : « lézard cornu » ",
              .diet = "Ceratosaurus était carnivore.",
              .icon = Icon::Meat},
    .lines = {.period = "Il vivait au Jurassique supérieur, \nil y a 135 à 148 millions d'années.",
              .size = "Sa taille : \n3 mètres de haut.",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord (Colorado, Wyoming). "},
    .description = "Le Ceratosaurus était l'un des prédateurs les plus dangereux de son époque.\n"
                   "Il portait une corne sur le museau, comme un rhinocéros.\n\n"
                   "Sa mâchoire souple lui permettait de chasser de grands dinosaures. Il attrapait peut-être aussi "
                   "des animaux de l'eau, comme des poissons.",
    .pictures = {.illustration = {"llus_cerato", "images/fiches/llus_cerato.png", 769, 769, 1620, 745, 1, 1, 1},
                 .thumbnail = {"p6_ceratosaurus", "images/bibliotheque/p6_ceratosaurus.png",
                               240, 194, 590, 550, 1, 0.9f, 0.9f},
                 .figure = {{680, 583}, 1.2f},
                 .overlap = Overlap::FigureInFront},
    .globe = {.mapEndX = 350, .dots = dots, .fade = 500, .mapStart = {600, 880}},
    .event = "",
    .layout = {.period = {-24, 510, 400, 26},
               .size = {570, 400, 400, 26},
               .fossils = {0, 1000, 380, 26},
               .description = {430, 680, 510, 32},
               .returnPlateX = 1640, .returnScale = 1.1f, .returnLabelX = 1640},
};

}  // namespace game::fiches::fiche_cera
