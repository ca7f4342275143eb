/*
 * Supplies the Plesiosaurus card as constant data: a private dot table, then the card whose globe
 * part uses it.
 */
#include "game/fiches/fiche_plesio.hpp"

namespace game::fiches::fiche_plesio {

using namespace common::fact_card;

namespace {
// The only dot sits at 175, 805; the globe's .mapEndX below is set per card too, so check both
// when either moves.
constexpr Dot dots[] = {{{175, 805}, 1800}};
}  // namespace

// Three text boxes are overridden, each with four numbers in a fixed order, because the inner
// braces have no member names to catch a swap. The .fade of 480 replaces a default that cards
// without this designator keep.
const Card card{
    .texts = {.module = "fiches.fiche_plesio",
              .title = {"Plesiosaurus"},
              .library = "interface.bibliotheque_trias",
              .meaning = "qui signifie en grec : « corps large »",
              .diet = "Plesiosaurus était piscivore",
              .icon = Icon::Meat},
    .lines = {.period = "Il vivait au début du Jurassique inférieur, \nil y a 220 millions d'années",
              .size = "Sa taille :\n 3 à 5 mètres de long",
              .fossils = "On a retrouvé ses fossiles\nen Italie"},
    .description = "Le Plesiosaurus, un reptile marin et non un dinosaure, avait un long cou, une petite tête et "
                   "deux paires de grandes nageoires.\nIl se nourrissait de poissons et de bélemnites, des cousins "
                   "des calmars.",
    .pictures = {.illustration = {"llus_plesio", "images/fiches/llus_plesio.png", 920, 575, 1615, 660, 1, 1, 1},
                 .thumbnail = {"p6_plesiosaurus", "images/bibliotheque/p6_plesiosaurus.png",
                               346, 177, 580, 570, 1, 0.8f, 0.8f},
                 .figure = {{730, 575}, 1.4f}},
    .globe = {.mapEndX = 180, .dots = dots, .fade = 480},
    .event = "",
    .layout = {.period = {-24, 500, 350, 28}, .size = {450, 410, 500, 28}, .fossils = {-10, 1000, 380, 30}},
};

}  // namespace game::fiches::fiche_plesio
