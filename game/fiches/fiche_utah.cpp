/*
 * Supplies the Utahraptor card: constant data only, with one globe dot in a private table and
 * everything else written directly in the card.
 */
#include "game/fiches/fiche_utah.hpp"

namespace game::fiches::fiche_utah {

using namespace common::fact_card;

namespace {
// The array length comes from the initializer, so further dots can be added here without touching
// the card.
constexpr Dot dots[] = {{{100, 815}, 1800}};
}  // namespace

// The title gives its own number and position, 84 and {400, 244}, in place of the defaults. The
// thumbnail ends in -0.55f and 0.55f, opposite signs of one size, to be changed as a pair. The
// module string repeats the namespace path fiches::fiche_utah with a dot, and the compiler does
// not check that they agree.
const Card card{
    .texts = {.module = "fiches.fiche_utah",
              .title = {"Utahraptor", 84, {400, 244}},
              .library = "interface.bibliotheque_cre",
              .meaning = "",
              .diet = "Utahraptor \nétait carnivore.",
              .icon = Icon::Meat},
    .lines = {.period = "Il vivait au Crétacé inférieur, \nil y a 125 millions d'années.",
              .size = "Sa taille : 1,75 mètres.",
              .fossils = "On a retrouvé ses fossiles \nen Amérique du nord (Utah). "},
    .description = "L'Utahraptor, un cousin du Velociraptor bien plus grand que lui, était un prédateur intelligent. "
                   "Il avait sans doute des plumes.\n\n"
                   "Sur chaque pied, une grande griffe en forme de faucille lui servait à plaquer les petites proies "
                   "au sol. Plus fort qu'agile, il attaquait aussi de plus grosses proies grâce à ses dents "
                   "coupantes comme des rasoirs. C'était probablement un animal à sang chaud.",
    .pictures = {.illustration = {"llus_utah", "images/fiches/llus_utah.png", 838, 806, 1550, 720, 1, 1, 1},
                 .thumbnail = {"p6_utharaptor", "images/bibliotheque/p6_utharaptor.png",
                               299, 204, 560, 565, 1, -0.55f, 0.55f},
                 .figure = {{740, 568}, 1.8f}},
    .globe = {.mapEndX = 350, .dots = dots},
    .event = "",
    .layout = {.period = {-24, 520, 400, 27},
               .size = {450, 410, 400, 26},
               .returnPlateX = 1620, .returnLabelX = 1615},
};

}  // namespace game::fiches::fiche_utah
