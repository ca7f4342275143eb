/*
 * Holds the Ankylosaurus card as plain data, which cards.cpp lists and finds by its module text.
 * The using directive sits inside this source file, so Dot, Card and Icon can be written
 * unqualified here without affecting whoever includes the header.
 */
#include "game/fiches/fiche_ankylo.hpp"

namespace game::fiches::fiche_ankylo {

using namespace common::fact_card;

namespace {
// Three dots, the same number as Montana, Wyoming and Alberta in the fossils line. The array has
// static storage, so the card can refer to it for the whole run.
constexpr Dot dots[] = {{{100, 815}, 1800}, {{90, 760}, 2100}, {{95, 795}, 2200}};
}  // namespace

// Designated initialisers must follow the order in which the members are declared, so a field
// added later goes at its declared place. No overlap is named in pictures, which leaves that
// member at its default; an explicit choice would come after figure.
const Card card{
    .texts = {.module = "fiches.fiche_ankylo",
              .title = {"Ankylosaurus", 80, {400, 230}},
              .library = "interface.bibliotheque_cre",
              .meaning = "qui signifie en grec : « lézard rigide» ",
              .diet = "Ankylosaurus \nétait herbivore.",
              .icon = Icon::Plant},
    .lines = {.period = "Il vivait au Crétacé supérieur, \nil y a 68 à 65.5 millions d'années.",
              .size = "Sa taille : \njusqu'à 9 mètres de long.",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord (Montana, Wyoming) et au Canada (Alberta). "},
    .description = "L'Ankylosaurus était un dinosaure cuirassé. Au bout de sa queue, une grosse massue d'os pouvait "
                   "briser les pattes de ses attaquants.\n\n"
                   "Des plaques d'os couvraient son dos et sa tête, qui portait à l'arrière quatre courtes cornes "
                   "pointues. Sa peau ressemblait à celle d'un crocodile. Seul son ventre n'était pas protégé.",
    .pictures = {.illustration = {"llus_ankylo", "images/fiches/llus_ankylo.png", 797, 722, 1590, 700, 1, 1, 1},
                 .thumbnail = {"p6_ankylosaurus", "images/bibliotheque/p6_ankylosaurus.png",
                               286, 181, 550, 560, 1, 0.8f, 0.8f},
                 .figure = {{740, 565}, 1.8f}},
    .globe = {.mapEndX = 350, .dots = dots, .fade = 500, .mapStart = {600, 880}},
    .event = "",
    .layout = {.period = {-24, 510, 400, 27},
               .size = {450, 400, 400, 26},
               .fossils = {-10, 1000, 380, 26},
               .description = {430, 680, 450, 32},
               .returnPlateX = 1615, .returnScale = 1.1f, .returnLabelX = 1615},
};

}  // namespace game::fiches::fiche_ankylo
