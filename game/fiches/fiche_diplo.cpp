/*
 * Defines the constant Diplodocus card, found through cards.cpp by its module text. The numbers
 * for title, pictures and layout are literals of this card rather than shared constants, so tuning
 * them here leaves the other species as they are.
 */
#include "game/fiches/fiche_diplo.hpp"

namespace game::fiches::fiche_diplo {

using namespace common::fact_card;

namespace {
// The values equal those in the Allosaurus and Apatosaurus sources, whose fossils lines name the
// same four states. They are separate copies, so a correction to the position of one state has to
// be repeated in each file.
constexpr Dot dots[] = {{{90, 815}, 1800}, {{105, 805}, 2100}, {{108, 820}, 2200}, {{125, 820}, 2300}};
}  // namespace

// The last two thumbnail values, -1.2 and 1.2, have the same magnitude but opposite signs; when
// resizing, change both and keep the minus. The title uses 82 with y 250, its own values, so do
// not assume that one title setting fits each card.
const Card card{
    .texts = {.module = "fiches.fiche_diplo",
              .title = {"Diplodocus", 82, {400, 250}},
              .library = "interface.bibliotheque_jur",
              .meaning = "",
              .diet = "Diplodocus était herbivore.",
              .icon = Icon::Plant},
    .lines = {.period = "Il vivait au Jurassique supérieur, \nil y a 150 à 147 millions d’années. ",
              .size = "Sa taille : 26 mètres \nde long.",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord (Colorado, Utah, Wyoming, Oklahoma). "},
    .description = "Le Diplodocus était un géant, facile à reconnaître à son très long cou et à sa queue fine comme "
                   "un fouet. C'est l'un des plus longs dinosaures connus, et pourtant sa tête n'était pas plus "
                   "grosse que celle d'un cheval.\n\n"
                   "Ses petits grandissaient très vite\u00a0: plus ils devenaient grands, moins les prédateurs "
                   "pouvaient les attaquer.",
    .pictures = {.illustration = {"llus_diplo", "images/fiches/llus_diplo.png", 903, 529, 1600, 630, 1, 1.1f, 1.1f},
                 .thumbnail = {"p6_diplodocus", "images/bibliotheque/p6_diplodocus.png",
                               370, 123, 620, 565, 1, -1.2f, 1.2f},
                 .figure = {{740, 600}, 0.5f},
                 .overlap = Overlap::ThumbnailInFront},
    .globe = {.mapEndX = 350, .dots = dots, .fade = 500, .mapStart = {600, 880}},
    .event = "",
    .layout = {.period = {-24, 510, 400, 26},
               .size = {480, 410, 400, 28},
               .fossils = {-10, 1000, 380, 26},
               .description = {430, 680, 450, 32},
               .returnPlateX = 1630, .returnScale = 1.1f, .returnLabelX = 1625},
};

}  // namespace game::fiches::fiche_diplo
