/*
 * Holds the Mixosaurus card as constant data, with no function of its own: a private dot table
 * comes first because the card's globe part names it, and the header's extern declaration gives
 * the const card the external linkage other files need.
 */
#include "game/fiches/fiche_mixo.hpp"

namespace game::fiches::fiche_mixo {

using namespace common::fact_card;

namespace {
// Each entry pairs two coordinates with a third number, and the third numbers climb in steps of
// 100, from 1800 to 2000.
constexpr Dot dots[] = {{{125, 835}, 1800}, {{100, 755}, 1900}, {{225, 750}, 2000}};
}  // namespace

// Designators have to follow the order in which Card declares its members, or C++20 rejects the
// initializer. The globe sets .mapStart as well as .mapEndX, so neither falls back on a default.
const Card card{
    .texts = {.module = "fiches.fiche_mixo",
              .title = {"Mixosaurus"},
              .library = "interface.bibliotheque_trias",
              .meaning = "qui signifie en grec : « lézard mélangé » ",
              .diet = "Mixosaurus \nétait piscivore ",
              .icon = Icon::Meat},
    .lines = {.period = "Il vivait au Trias supérieur, \nil y a 220 millions d'années",
              .size = "Sa taille : 1 mètre",
              .fossils = "On a retrouvé ses fossiles en Amérique du Nord (Arctique, Alaska, Nevada),  Asie (Chine, "
                         "Indonésie), et en Europe."},
    .description = "Le Mixosaurus, un reptile marin et non un dinosaure, avait un corps long et fin, avec une "
                   "nageoire sur le dos, comme un dauphin. Sa mâchoire longue et étroite portait des dents pointues, "
                   "parfaites pour pêcher. Les quatre nageoires qui lui servaient de pattes cachaient chacune cinq "
                   "doigts.",
    .pictures = {.illustration = {"llu_mixo", "images/fiches/llu_mixo.png", 918, 627, 1600, 720, 1, 1, 1},
                 .thumbnail = {"p6_mixossaurus", "images/bibliotheque/p6_mixossaurus.png",
                               311, 135, 560, 550, 1, 0.4f, 0.4f},
                 .figure = {{700, 570}, 1.8f}},
    .globe = {.mapEndX = 380, .dots = dots, .fade = 500, .mapStart = {600, 885}},
    .event = "",
    .layout = {.returnPlateX = 1620},
};

}  // namespace game::fiches::fiche_mixo
