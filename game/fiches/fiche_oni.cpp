/*
 * Supplies the Othnielia card as constant data: the dot table is defined first, then the card that
 * refers to it, and nothing here runs beyond their initialization.
 */
#include "game/fiches/fiche_oni.hpp"

namespace game::fiches::fiche_oni {

using namespace common::fact_card;

namespace {
// Two dots suffice because the array takes its length from its initializer; adding an entry needs
// no count to be changed.
constexpr Dot dots[] = {{{100, 815}, 1800}, {{115, 805}, 2100}};
}  // namespace

// The title passes two values after the name, where a title with the name alone takes the
// defaults. Picture keys cannot be worked out from the module name: fiche_oni, llus_ony and
// p6_onithelia are all spelled differently, so copy each one exactly, and change a key and its
// path together.
const Card card{
    .texts = {.module = "fiches.fiche_oni",
              .title = {"Othnielia", 82, {400, 250}},
              .library = "interface.bibliotheque_jur",
              .meaning = "",
              .diet = "Othnielia était herbivore.",
              .icon = Icon::Plant},
    .lines = {.period = "Il vivait au Jurassique supérieur, \nil y a 149 à 142 millions d’années. ",
              .size = "Sa taille : 1,40 mètres \nde long.",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord\n(Utah, Wyoming). "},
    .description = "Comme le Dryosaurus, l'Othnielia ressemblait aux hypsilophodontes, de petits dinosaures "
                   "herbivores qui couraient sur deux pattes.\n"
                   "Ce petit coureur rapide avait de longues pattes et un corps léger. Ses bras courts portaient des "
                   "mains à cinq doigts.",
    .pictures = {.illustration = {"llus_ony", "images/fiches/llus_ony.png", 769, 769, 1620, 745, 1, 1, 1},
                 .thumbnail = {"p6_onithelia", "images/bibliotheque/p6_onithelia.png",
                               283, 129, 520, 594, 1, 0.3f, 0.3f},
                 .figure = {{680, 567}, 1.8f},
                 .overlap = Overlap::FigureInFront},
    .globe = {.mapEndX = 350, .dots = dots},
    .event = "",
    .layout = {.period = {-24, 520, 400, 26}, .size = {450, 410, 400, 28}, .fossils = {0, 1000, 380, 26}},
};

}  // namespace game::fiches::fiche_oni
