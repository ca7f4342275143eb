/*
 * Supplies the Troodon card, a constant object filled from literals and from a private dot table
 * that must be defined ahead of it.
 */
#include "game/fiches/fiche_troodon.hpp"

namespace game::fiches::fiche_troodon {

using namespace common::fact_card;

namespace {
// Three dots with second values 1800, 2100 and 2200; the last has the smallest first coordinate,
// 105.
constexpr Dot dots[] = {{{130, 800}, 1800}, {{135, 820}, 2100}, {{105, 795}, 2200}};
}  // namespace

// The description contains no \n, so its line breaks are left entirely to the renderer, whereas
// the fossils line forces one before "Nouveau-Mexique" and may need a new place for it if the
// fossils box changes width. The picture key llus_trrodon matches its file name letter for letter;
// correcting the spelling in one place alone would separate them.
const Card card{
    .texts = {.module = "fiches.fiche_troodon",
              .title = {"Troodon"},
              .library = "interface.bibliotheque_cre",
              .meaning = "qui signifie en grec : « dent blessante » ",
              .diet = "Troodon \nétait carnivore.",
              .icon = Icon::Meat},
    .lines = {.period = "Il vivait au Crétacé supérieur, \nil y a 70 millions d'années.",
              .size = "Sa taille : 2 mètres de long.",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord (Alaska, Wyoming, Texas,\nNouveau-Mexique). "},
    .description = "Le Troodon était un petit dinosaure, sans doute l'un des plus intelligents. Il avait un gros "
                   "cerveau pour sa taille et des mains à trois doigts. Grâce à ses grands yeux, il chassait "
                   "peut-être la nuit. C'était un proche cousin des oiseaux.",
    .pictures = {.illustration = {"llus_trrodon", "images/fiches/llus_trrodon.png", 818, 784, 1550, 720, 1, 1, 1},
                 .thumbnail = {"p6_troodon", "images/bibliotheque/p6_troodon.png", 329, 170, 660, 580, 1, 0.5f, 0.5f},
                 .figure = {{740, 565}, 1.8f},
                 .overlap = Overlap::FigureInFront},
    .globe = {.mapEndX = 350, .dots = dots},
    .event = "",
    .layout = {.period = {-24, 520, 400, 27},
               .size = {450, 410, 400, 26},
               .fossils = {-10, 990, 380, 26},
               .returnPlateX = 1620, .returnLabelX = 1615},
};

}  // namespace game::fiches::fiche_troodon
