/*
 * Provides the constant Eudimorphodon card for the table in cards.cpp. It uses the same structure
 * as the dinosaur cards although its own description calls the animal a flying reptile, so code
 * that reads a card should not assume that a dinosaur is described.
 */
#include "game/fiches/fiche_eudi.hpp"

namespace game::fiches::fiche_eudi {

using namespace common::fact_card;

namespace {
// One dot for the single country in the fossils line; a second place would need a second entry
// here.
constexpr Dot dots[] = {{{175, 805}, 1800}};
}  // namespace

// The size line gives a wingspan, not a body length, so the field is free text and cannot be
// compared between cards. The map values are this card's own as well: mapEndX is 180 and fade is
// 480, which a bulk edit of the usual 350 and 500 would miss.
const Card card{
    .texts = {.module = "fiches.fiche_eudi",
              .title = {"Eudimorphodon", 80, {400, 230}},
              .library = "interface.bibliotheque_trias",
              .meaning = "qui signifie en grec : « corps large »",
              .diet = "Eudimorphodon était carnivore",
              .icon = Icon::Meat},
    .lines = {.period = "Il vivait au Trias supérieur, \nil y a 220 millions d'années",
              .size = "Son envergure : 75 centimètres",
              .fossils = "On a retrouvé ses fossiles\nen Italie"},
    .description = "L'Eudimorphodon était un ptérosaure, un reptile volant et non un dinosaure. C'est l'un des plus "
                   "anciens ptérosaures connus\u00a0: avant eux, aucun animal avec des os ne volait en battant des "
                   "ailes.\n\n"
                   "Sa longue queue se terminait peut-être par un petit gouvernail en forme de losange. Dans son "
                   "ventre fossile, on a retrouvé des écailles de poisson.",
    .pictures = {.illustration = {"llustr_eudi", "images/fiches/llustr_eudi.png", 824, 821, 1600, 720, 1, 1, 1},
                 .thumbnail = {"p6_eudimorphodon", "images/bibliotheque/p6_eudimorphodon.png",
                               347, 168, 520, 560, 1, 0.3f, 0.3f},
                 .figure = {{700, 560}, 2}},
    .globe = {.mapEndX = 180, .dots = dots, .fade = 480, .mapStart = {600, 880}},
    .event = "",
    .layout = {.period = {-24, 510, 350, 28},
               .size = {436, 410, 500, 26},
               .fossils = {-10, 1000, 380, 30},
               .description = {430, 680, 450, 32},
               .returnPlateX = 1630, .returnScale = 1.1f, .returnLabelX = 1625},
};

}  // namespace game::fiches::fiche_eudi
