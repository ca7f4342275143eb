/*
 * Supplies the Corythosaurus card as one constant object for the table in cards.cpp. The first
 * include declares it extern, which is what gives this const definition external linkage and lets
 * other sources take its address.
 */
#include "game/fiches/fiche_cory.hpp"

namespace game::fiches::fiche_cory {

using namespace common::fact_card;

namespace {
// Two dots against two places in the fossils line, Alberta and Montana. The link between them is
// by count alone.
constexpr Dot dots[] = {{{100, 775}, 1800}, {{105, 795}, 2100}};
}  // namespace

const Card card{
    .texts = {.module = "fiches.fiche_cory",
              .title = {"Corythosaurus", 80, {400, 230}},
              .library = "interface.bibliotheque_cre",
              .meaning = "qui signifie en grec : « lézard casqué » ",
              .diet = "Corythosaurus \nétait herbivore.",
              .icon = Icon::Plant},
    .lines = {.period = "Il vivait au Crétacé supérieur, \nil y a 77 à 76,5 millions d'années.",
              .size = "Sa taille : 9 mètres de long.",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord (Alberta, Montana). "},
    .description = "Le Corythosaurus doit son nom, «\u00a0lézard casqué\u00a0», à sa crête spectaculaire en forme de "
                   "casque. Cette crête creuse amplifiait peut-être ses cris, comme un instrument à vent. Il avait "
                   "aussi une très bonne vue et une bonne ouïe.",
    .pictures = {.illustration = {"llus_corytho", "images/fiches/llus_corytho.png", 975, 591, 1650, 650, 1, 1, 1},
                 .thumbnail = {"p6_corythosaurus", "images/bibliotheque/p6_corythosaurus.png",
                               364, 162, 570, 565, 1, 0.8f, 0.8f},
                 .figure = {{740, 587}, 0.9f}},
    .globe = {.mapEndX = 350, .dots = dots, .fade = 500, .mapStart = {600, 880}},
    .event = "",
    .layout = {.period = {-24, 520, 400, 26},
               .size = {450, 410, 400, 28},
               .fossils = {0, 1000, 380, 26},
               .description = {430, 680, 450, 32},
               .returnPlateX = 1630, .returnScale = 1.1f, .returnLabelX = 1625},
};

}  // namespace game::fiches::fiche_cory
