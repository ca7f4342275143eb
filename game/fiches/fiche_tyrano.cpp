/*
 * Supplies the Tyrannosaurus card as constant data, with its three globe dots in a private table
 * and the card itself visible to other files through the header.
 */
#include "game/fiches/fiche_tyrano.hpp"

namespace game::fiches::fiche_tyrano {

using namespace common::fact_card;

namespace {
// Second values rise from 1800 to 2200 while the first coordinates fall from 130 to 110, so
// sorting by place would reverse the table.
constexpr Dot dots[] = {{{130, 825}, 1800}, {{120, 780}, 2100}, {{110, 805}, 2200}};
}  // namespace

const Card card{
    .texts = {.module = "fiches.fiche_tyrano",
              .title = {"Tyrannosaurus Rex"},
              .library = "interface.bibliotheque_cre",
              .meaning = "qui signifie en grec : « roi des lézards tyrans » ",
              .diet = "Tyrannosaurus \nétait carnivore.",
              .icon = Icon::Meat},
    .lines = {.period = "Il vivait au Crétacé supérieur, \nil y a 65 à 70 millions d'années.",
              .size = "Sa taille : \njusqu'à 12 mètres de long ",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord (Alberta, Montana, Saskatchewan, Texas, "
                         "Wyoming et en Asie (Mongolie). "},
    .description = "Le Tyrannosaurus, le «\u00a0roi des lézards tyrans\u00a0», est un dinosaure célèbre. C'était le "
                   "plus grand prédateur de son époque\u00a0: il chassait les grands herbivores.\n\n"
                   "Il mangeait peut-être aussi des animaux morts. Sa mâchoire était la plus puissante de tous les "
                   "animaux terrestres, avec des dents pointues qui mesuraient jusqu'à 30\u00a0cm en comptant la "
                   "racine.",
    .pictures = {.illustration = {"illus_tyran", "images/fiches/illus_tyran.jpg", 931, 611, 1600, 655, 1, 1, 1},
                 .thumbnail = {"p6_tyranosaure", "images/bibliotheque/p6_tyranosaure.png", 263, 158, 560, 560, 1, 1, 1},
                 .figure = {{740, 585}, 1.1f}},
    .globe = {.mapEndX = 350, .dots = dots},
    .event = "",
    .layout = {.period = {-24, 520, 400, 27},
               .size = {450, 390, 400, 26},
               .fossils = {-20, 1000, 380, 26},
               .returnPlateX = 1620, .returnLabelX = 1615},
};

}  // namespace game::fiches::fiche_tyrano
