/*
 * Defines the Archaeopteryx card as a read-only object whose address sits in the table of
 * cards.cpp. Everything is given as literals, so a change to its wording or placement is made here
 * and needs no change to the lookup.
 */
#include "game/fiches/fiche_archeo.hpp"

namespace game::fiches::fiche_archeo {

using namespace common::fact_card;

namespace {
// A single dot still needs all three brace levels: the outer pair is the array, the next is the
// Dot and the innermost is its position.
constexpr Dot dots[] = {{{122, 790}, 1800}};
}  // namespace

// The plain integers 2 in figure and 1 in returnScale are accepted inside braces because they are
// constants that convert exactly; an int variable there would be rejected as narrowing. The
// thumbnail is spelled "p6_archopteryx", unlike the title, so its path cannot be derived from the
// species name and must match the image file.
const Card card{
    .texts = {.module = "fiches.fiche_archeo",
              .title = {"Archaeopteryx", 80, {400, 230}},
              .library = "interface.bibliotheque_jur",
              .meaning = "qui signifie en grec : « doigt ailé » ",
              .diet = "Archaeopteryx \nétait carnivore.",
              .icon = Icon::Meat},
    .lines = {.period = "Il vivait au Jurassique supérieur, \nil y a 156 à 150 millions d'années.",
              .size = "Sa taille : 35 cm de long",
              .fossils = "On a retrouvé ses fossiles \nen Allemagne. "},
    .description = "L'Archaeopteryx était un petit dinosaure couvert de plumes. Ses ailes lui permettaient sans "
                   "doute de voler sur de courtes distances. Il se nourrissait d'insectes, de lézards et d'autres "
                   "petits animaux.\n\n"
                   "Pour beaucoup de scientifiques, c'est l'un des premiers oiseaux\u00a0: il avait des plumes et "
                   "des ailes, mais aussi des dents et une longue queue osseuse, comme les autres dinosaures.",
    .pictures = {.illustration = {"llus_archeo", "images/fiches/llus_archeo.png", 769, 769, 1610, 745, 1, 1, 1},
                 .thumbnail = {"p6_archopteryx", "images/bibliotheque/p6_archopteryx.png",
                               197, 198, 666, 550, 1, 0.25f, 0.25f},
                 .figure = {{660, 560}, 2},
                 .overlap = Overlap::FigureInFront},
    .globe = {.mapEndX = 150, .dots = dots, .fade = 500, .mapStart = {600, 880}},
    .event = "",
    .layout = {.period = {-24, 510, 400, 26},
               .size = {450, 400, 500, 26},
               .fossils = {0, 1000, 380, 26},
               .description = {430, 670, 450, 32},
               .returnPlateX = 1630, .returnScale = 1, .returnLabelX = 1630},
};

}  // namespace game::fiches::fiche_archeo
