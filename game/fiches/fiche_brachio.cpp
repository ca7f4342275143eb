/*
 * Provides the constant Brachiosaurus card, reached through the table in cards.cpp under its
 * module text. The library text and the period line both place the animal in the Jurassic, and the
 * icon and the diet line both make it a plant eater; these are independent fields, so a correction
 * to one must be carried to its partner.
 */
#include "game/fiches/fiche_brachio.hpp"

namespace game::fiches::fiche_brachio {

using namespace common::fact_card;

namespace {
// Entries need not be sorted by position: x goes from 190 down to 110 while the second value rises
// from 1800 to 2100.
constexpr Dot dots[] = {{{190, 880}, 1800}, {{110, 805}, 2100}};
}  // namespace

const Card card{
    .texts = {.module = "fiches.fiche_brachio",
              .title = {"Brachiosaurus", 80, {400, 230}},
              .library = "interface.bibliotheque_jur",
              .meaning = "qui signifie en grec : «  lézard à bras » ",
              .diet = "Brachiosaurus \nétait herbivore",
              .icon = Icon::Plant},
    .lines = {.period = "Il vivait au Jurassique supérieur, \nil y a 161 à 145 millions d’années ",
              .size = "Sa taille : \n25 mètres de long",
              .fossils = "On a retrouvé ses fossiles en Afrique (Algérie, Tanzanie) et\nen Amérique du nord (Colorado) "},
    .description = "Le Brachiosaurus était l'un des plus grands dinosaures connus\u00a0: il pesait peut-être jusqu'à "
                   "50\u00a0tonnes. Comme une girafe, il mangeait les feuilles à la cime des arbres.\n\n"
                   "La grande bosse creuse de son nez, en haut de sa tête, l'aidait peut-être à se rafraîchir. Ses "
                   "narines, elles, étaient sans doute au bout de son museau. Il vivait peut-être en petits "
                   "troupeaux dans les forêts de conifères et de ginkgos.",
    .pictures = {.illustration = {"llus_brachio", "images/fiches/llus_brachio.png", 578, 829, 1600, 660, 1, 1.1f, 1.1f},
                 .thumbnail = {"p6_brachiosaure", "images/bibliotheque/p6_brachiosaure.png",
                               208, 234, 518, 517, 1, 1, 1},
                 .figure = {{650, 600}, 0.5f}},
    .globe = {.mapEndX = 150, .dots = dots, .fade = 500, .mapStart = {600, 840}},
    .event = "",
    .layout = {.period = {-24, 510, 400, 26},
               .size = {610, 440, 400, 26},
               .fossils = {-20, 1000, 380, 26},
               .description = {430, 680, 450, 32},
               .returnPlateX = 1610, .returnScale = 1.1f, .returnLabelX = 1610},
};

}  // namespace game::fiches::fiche_brachio
