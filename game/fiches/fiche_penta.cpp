/*
 * Supplies the Pentaceratops card as constant data, with its single globe dot in a private table
 * that the card refers to by name.
 */
#include "game/fiches/fiche_penta.hpp"

namespace game::fiches::fiche_penta {

using namespace common::fact_card;

namespace {
// Three brace levels are needed even for one dot: the outer pair is the array, the next the Dot,
// the innermost its coordinates 100 and 815.
constexpr Dot dots[] = {{{100, 815}, 1800}};
}  // namespace

// A double \n in the description leaves an empty line between the two paragraphs. The layout moves
// the return label to 1630 but leaves .returnPlateX out, so the plate keeps its default; a change
// to that default would shift one without the other.
const Card card{
    .texts = {.module = "fiches.fiche_penta",
              .title = {"Pentaceratops"},
              .library = "interface.bibliotheque_cre",
              .meaning = "qui signifie en grec : « tête à cinq cornes » ",
              .diet = "Pentaceratops \nétait herbivore.",
              .icon = Icon::Plant},
    .lines = {.period = "Il vivait au Crétacé supérieur, \nil y a 75 à 73 millions d'années.",
              .size = "Sa taille : 6 mètres de long.",
              .fossils = "On a retrouvé ses fossiles \nen Amérique du nord \n(Nouveau-Mexique). "},
    .description = "Le Pentaceratops était un dinosaure à cornes, un cératopsien, avec une immense collerette "
                   "hérissée de pointes. Son crâne était l'un des plus grands de tous les animaux terrestres.\n\n"
                   "Avec son bec pointu, il coupait les branches.",
    .pictures = {.illustration = {"llus_penta", "images/fiches/llus_penta.png", 779, 779, 1610, 720, 1, 1, 1},
                 .thumbnail = {"p6_pentaceratops", "images/bibliotheque/p6_pentaceratops.png",
                               342, 234, 560, 530, 1, 0.9f, 0.9f},
                 .figure = {{755, 578}, 1.3f}},
    .globe = {.mapEndX = 350, .dots = dots},
    .event = "",
    .layout = {.period = {-24, 520, 400, 27},
               .size = {460, 390, 400, 26},
               .fossils = {0, 1000, 380, 26},
               .description = {430, 680, 500, 32},
               .returnLabelX = 1630},
};

}  // namespace game::fiches::fiche_penta
