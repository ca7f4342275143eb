/*
 * Supplies the Nothosaurus card as one constant object built from literals and a private table of
 * globe dots; readers reach it through the extern declaration in the header.
 */
#include "game/fiches/fiche_notho.hpp"

namespace game::fiches::fiche_notho {

using namespace common::fact_card;

namespace {
// All three dots carry the same second value, 1800, so only their coordinates tell them apart.
constexpr Dot dots[] = {{{100, 835}, 1800}, {{100, 770}, 1800}, {{246, 830}, 1800}};
}  // namespace

const Card card{
    .texts = {.module = "fiches.fiche_notho",
              .title = {"Nothosaurus"},
              .library = "interface.bibliotheque_trias",
              .meaning = "qui signifie en grec : « lézard mixte »",
              .diet = "Nothosaurus \nétait piscivore",
              .icon = Icon::Meat},
    .lines = {.period = "Il vivait au Trias supérieur, \nil y a 220 millions d'années",
              .size = "Sa taille : 3 mètres",
              .fossils = "On a retrouvé ses fossiles\nen Asie (Chine, Israël, Russe), Europe et Afrique du Nord"},
    .description = "Le Nothosaurus, un reptile marin et non un dinosaure, vivait un peu comme un phoque\u00a0: il "
                   "pêchait dans la mer et se reposait sur la terre ferme.\n"
                   "Il avait un long cou et une longue queue. Sa mâchoire longue et fine était garnie de dents "
                   "pointues pour attraper les poissons.",
    .pictures = {.illustration = {"llus_notho", "images/fiches/llus_notho.png", 977, 602, 1600, 620, 1, 1, 1},
                 .thumbnail = {"p6_nothosaurus", "images/bibliotheque/p6_nothosaurus.png",
                               373, 109, 570, 520, 1, 0.8f, 0.8f},
                 .figure = {{780, 575}, 1.5f}},
    .globe = {.mapEndX = 50, .dots = dots, .fade = 480},
    .event = "",
    .layout = {.size = {450, 410, 500, 28}, .fossils = {-10, 995, 380, 30}},
};

}  // namespace game::fiches::fiche_notho
