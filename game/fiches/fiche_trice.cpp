/*
 * Supplies the Triceratops card as constant data: a private table of three globe dots and the card
 * built around it, shared through the header's declaration.
 */
#include "game/fiches/fiche_trice.hpp"

namespace game::fiches::fiche_trice {

using namespace common::fact_card;

namespace {
// Two dots share the first coordinate 120 and differ only in the second, 780 against 805, so they
// are not duplicates.
constexpr Dot dots[] = {{{110, 815}, 1800}, {{120, 780}, 2100}, {{120, 805}, 2200}};
}  // namespace

// The thumbnail ends in -0.9f and 0.9f, equal in size and opposite in sign, so change both numbers
// at once. The description box is narrower than on the Stegosaurus card, 450 against 500 in the
// third number and 30 against 32 in the fourth: compare the length of the text before copying
// values between cards. Members left out, such as .fossils in .layout, keep their defaults.
const Card card{
    .texts = {.module = "fiches.fiche_trice",
              .title = {"Triceratops"},
              .library = "interface.bibliotheque_cre",
              .meaning = "qui signifie en grec : « tête à trois cornes » ",
              .diet = "Triceratops \nétait herbivore.",
              .icon = Icon::Plant},
    .lines = {.period = "Il vivait au Crétacé supérieur, \nil y a 68 à 65 millions d'années.",
              .size = "Sa taille : 9 mètres de long.",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord (Alberta, Colorado, Dakota, Montana, "
                         "Saskatchewan, Wyoming). "},
    .description = "Le Triceratops est le plus célèbre des dinosaures à cornes. Il vivait peut-être en grands "
                   "troupeaux.\n\n"
                   "Ses deux cornes au-dessus des yeux pouvaient dépasser un mètre de long. Elles décourageaient les "
                   "prédateurs de l'attaquer. Les Triceratops se battaient peut-être entre eux, comme les cerfs, "
                   "pour savoir qui serait le chef du troupeau.",
    .pictures = {.illustration = {"llus_tricer", "images/fiches/llus_tricer.png", 812, 782, 1620, 720, 1, 1, 1},
                 .thumbnail = {"p6_triceratops", "images/bibliotheque/p6_triceratops.png",
                               342, 233, 660, 525, 1, -0.9f, 0.9f},
                 .figure = {{740, 585}, 1},
                 .overlap = Overlap::FigureInFront},
    .globe = {.mapEndX = 350, .dots = dots},
    .event = "",
    .layout = {.period = {-24, 520, 400, 27},
               .size = {460, 390, 400, 26},
               .description = {430, 680, 450, 30},
               .returnPlateX = 1620, .returnLabelX = 1615},
};

}  // namespace game::fiches::fiche_trice
