/*
 * Supplies the Postosuchus card, one constant object that gathers texts, pictures, globe data and
 * layout for code that reads it through the header.
 */
#include "game/fiches/fiche_posto.hpp"

namespace game::fiches::fiche_posto {

using namespace common::fact_card;

namespace {
// Kept as an array of one so that the globe part takes it in the same form as the longer tables of
// other cards.
constexpr Dot dots[] = {{{150, 830}, 1800}};
}  // namespace

// Besides the size box, the layout gives .meatIcon its own place, which belongs with the
// Icon::Meat chosen in .texts. The return plate and label are both set to 1610, so move them
// together to keep them level. The favourite prey named in the description is Placerias, whose own
// card repeats the link.
const Card card{
    .texts = {.module = "fiches.fiche_posto",
              .title = {"Postosuchus", 82, {400, 250}},
              .library = "interface.bibliotheque_trias",
              .meaning = "",
              .diet = "Postosuchus \nétait carnivore",
              .icon = Icon::Meat},
    .lines = {.period = "Il vivait au Trias supérieur, \nil y a 220 millions d'années",
              .size = "Sa taille : \n6 mètres de long",
              .fossils = "On a retrouvé ses fossiles \nen Amérique du nord (Texas)"},
    .description = "Le Postosuchus, un cousin des crocodiles et non un dinosaure, était l'un des prédateurs les plus "
                   "redoutables de la fin du Trias. On pense qu'il n'était pas très rapide, mais avec ses énormes "
                   "mâchoires, il pouvait s'attaquer à des animaux de plus d'une tonne.\n\n"
                   "Sa proie préférée était sans doute le Placerias. Il chassait peut-être en embuscade, caché dans "
                   "la végétation.",
    .pictures = {.illustration = {"llus_posto", "images/fiches/llus_posto.png", 769, 769, 1600, 730, 1, 0.925f, 0.925f},
                 .thumbnail = {"p6_postosuchus", "images/bibliotheque/p6_postosuchus.png", 319, 138, 580, 570, 1, 1, 1},
                 .figure = {{760, 582}, 1.3f}},
    .globe = {.mapEndX = 400, .dots = dots, .fade = 500, .mapStart = {700, 880}},
    .event = "",
    .layout = {.size = {475, 410, 300, 28},
               .meatIcon = {270, 447},
               .returnPlateX = 1610, .returnLabelX = 1610},
};

}  // namespace game::fiches::fiche_posto
