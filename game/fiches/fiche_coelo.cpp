/*
 * Defines the constant Coelophysis card, which cards::byScreen returns for the path stored in its
 * module text. The library text ends in "trias" and the period line says Trias, two separate
 * strings that should change together.
 */
#include "game/fiches/fiche_coelo.hpp"

namespace game::fiches::fiche_coelo {

using namespace common::fact_card;

namespace {
// Both entries carry 1800, so code that reads the dots must not rely on the second value rising
// from one entry to the next.
constexpr Dot dots[] = {{{180, 800}, 1800}, {{100, 830}, 1800}};
}  // namespace

// The return control has two x values, 1640 for the plate and 1635 for the label. They are
// independent numbers, so moving the control means changing both by the same amount to keep the
// gap of 5. The fossils line has its breaks written in with \n, and rewording it may mean moving
// them.
const Card card{
    .texts = {.module = "fiches.fiche_coelo",
              .title = {"Coelophysis", 80, {400, 230}},
              .library = "interface.bibliotheque_trias",
              .meaning = "qui signifie en grec : « forme creuse »",
              .diet = "Coelophysis \nétait carnivore",
              .icon = Icon::Meat},
    .lines = {.period = "Il vivait au Trias supérieur, \nil y a 220 millions d'années",
              .size = "Sa taille : \n55 centimètres de haut",
              .fossils = "On a retrouvé ses fossiles \nen Amérique du nord (Connecticut et \nNouveau-Mexique)"},
    .description = "Le Coelophysis courait très vite, car ses os creux le rendaient léger. Sa longue queue l'aidait "
                   "à garder l'équilibre. Il chassait peut-être en groupe, comme les loups.\n\n"
                   "Sa mâchoire étroite et souple lui permettait d'attraper de petites proies agiles.",
    .pictures = {.illustration = {"llus_coelophys", "images/fiches/llus_coelophys.png", 769, 769, 1610, 730, 1, 1, 1},
                 .thumbnail = {"p6_coelophysis", "images/bibliotheque/p6_coelophysis.png",
                               257, 162, 610, 590, 1, 0.4f, 0.4f},
                 .figure = {{700, 573}, 1.6f}},
    .globe = {.mapEndX = 350, .dots = dots, .fade = 500, .mapStart = {600, 880}},
    .event = "fiche Coelophysis",
    .layout = {.period = {-24, 510, 350, 28},
               .size = {450, 410, 300, 28},
               .fossils = {0, 1000, 380, 26},
               .description = {430, 680, 450, 32},
               .returnPlateX = 1640, .returnScale = 1.1f, .returnLabelX = 1635},
};

}  // namespace game::fiches::fiche_coelo
