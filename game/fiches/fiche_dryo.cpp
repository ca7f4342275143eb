/*
 * Holds the Dryosaurus card as read-only data for the lookup in cards.cpp. Its dots array and card
 * object work as a pair: the card refers to the array by name, so the array has to be defined
 * first.
 */
#include "game/fiches/fiche_dryo.hpp"

namespace game::fiches::fiche_dryo {

using namespace common::fact_card;

namespace {
// These match the first three Allosaurus entries with x raised by 10: 90 becomes 100, 105 becomes
// 115 and 108 becomes 118, while y and the second value stay the same.
constexpr Dot dots[] = {{{100, 815}, 1800}, {{115, 805}, 2100}, {{118, 820}, 2200}};
}  // namespace

// In .dots = dots the left name is the member and the right one is the array above. The plate at
// 1630 and the label at 1625 are set apart by 5, so shift them together.
const Card card{
    .texts = {.module = "fiches.fiche_dryo",
              .title = {"Dryosaurus", 80, {400, 230}},
              .library = "interface.bibliotheque_jur",
              .meaning = "qui signifie en grec : « lézard des chênes » ",
              .diet = "Dryosaurus était herbivore",
              .icon = Icon::Plant},
    .lines = {.period = "Il vivait au Jurassique supérieur, \nil y a 161 millions d'années",
              .size = "Sa taille : \n3 mètres de long",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord (Colorado, Utah, Wyoming), Afrique et Europe"},
    .description = "Le Dryosaurus ressemblait aux hypsilophodontes, de petits dinosaures herbivores qui couraient "
                   "sur deux pattes. Comme eux, il vivait peut-être en troupeaux et fuyait les prédateurs à toute "
                   "vitesse. Sa bouche se terminait par un bec dur, comme celui d'un oiseau.",
    .pictures = {.illustration = {"llus_dryo", "images/fiches/llus_dryo.png", 789, 789, 1600, 720, 1, 1, 1},
                 .thumbnail = {"p6_dryosaurus", "images/bibliotheque/p6_dryosaurus.png",
                               228, 227, 560, 560, 1, 0.5f, 0.5f},
                 .figure = {{700, 565}, 1.7f}},
    .globe = {.mapEndX = 350, .dots = dots, .fade = 500, .mapStart = {600, 880}},
    .event = "",
    .layout = {.period = {-24, 520, 400, 27},
               .size = {450, 410, 300, 28},
               .fossils = {0, 1000, 380, 26},
               .description = {430, 680, 450, 32},
               .returnPlateX = 1630, .returnScale = 1.1f, .returnLabelX = 1625},
};

}  // namespace game::fiches::fiche_dryo
