/*
 * Supplies the Placerias card, a constant object with no behaviour, which other files read through
 * the name declared in the header.
 */
#include "game/fiches/fiche_placerias.hpp"

namespace game::fiches::fiche_placerias {

using namespace common::fact_card;

namespace {
// The table lives as long as the program, so the card can refer to it at any time after
// initialization.
constexpr Dot dots[] = {{{100, 830}, 1800}};
}  // namespace

// The description calls this animal a favourite prey of Postosuchus, and the Postosuchus card says
// the same from the other side, so edit the two texts together. The size and description boxes are
// not listed in .layout and keep their defaults.
const Card card{
    .texts = {.module = "fiches.fiche_placerias",
              .title = {"Placerias"},
              .library = "interface.bibliotheque_trias",
              .meaning = "qui signifie en grec : « corps large »",
              .diet = "Placerias était herbivore",
              .icon = Icon::Plant},
    .lines = {.period = "Il vivait au Trias supérieur, \nil y a 220 millions d'années",
              .size = "Sa taille : \n3,5 mètres de long",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord (Arizona)"},
    .description = "Le Placerias ressemblait à un reptile, mais c'était un lointain cousin des mammifères, et non un "
                   "dinosaure. Il vivait peut-être en troupeaux et, comme un sanglier, il se servait de ses deux "
                   "courtes défenses pour déterrer les racines qu'il mangeait.\n\n"
                   "C'était l'une des proies préférées du Postosuchus.",
    .pictures = {.illustration = {"llus_place", "images/fiches/llus_place.png", 769, 769, 1610, 720, 1, 1, 1},
                 .thumbnail = {"p6_placerias", "images/bibliotheque/p6_placerias.png", 198, 149, 560, 570, 1, 1, 1},
                 .figure = {{700, 590}, 1}},
    .globe = {.mapEndX = 350, .dots = dots},
    .event = "",
    .layout = {.period = {-24, 520, 350, 28}, .fossils = {0, 1000, 380, 26}},
};

}  // namespace game::fiches::fiche_placerias
