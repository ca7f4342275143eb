/*
 * Supplies the Pteranodon card as constant data, made of a private dot table and the card that
 * refers to it; no function here touches either one.
 */
#include "game/fiches/fiche_pterano.hpp"

namespace game::fiches::fiche_pterano {

using namespace common::fact_card;

namespace {
// Order follows the second value, 1800 then 2100 then 2200, and not the coordinates, which go 130,
// 135 and back to 98.
constexpr Dot dots[] = {{{130, 790}, 1800}, {{135, 820}, 2100}, {{98, 805}, 2200}};
}  // namespace

// The .size line gives a wingspan, not a body length, so its text has to carry its own label ("Son
// envergure"). Its upper bound of 7,5 mètres agrees with the description, where the largest males
// pass 6. The illustration is a .jpg, a format without transparency, so its background is part of
// the picture.
const Card card{
    .texts = {.module = "fiches.fiche_pterano",
              .title = {"Pteranodon"},
              .library = "interface.bibliotheque_cre",
              .meaning = "qui signifie en grec : « aile sans dents » ",
              .diet = "Pteranodon \nétait piscivore.",
              .icon = Icon::Meat},
    .lines = {.period = "Il vivait au Crétacé supérieur, \nil y a 70 millions d'années.",
              .size = "Son envergure : \njusqu'à 7,5 mètres.",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord (Kansas, Alabama, Nebraska, Wyoming, "
                         "Dakota). "},
    .description = "Le Pteranodon, un reptile volant et non un dinosaure, était l'un des plus grands "
                   "ptérosaures\u00a0: chez les plus gros mâles, les ailes ouvertes dépassaient 6\u00a0mètres. Il "
                   "avait un bec sans dents et des os creux, très légers.\n\n"
                   "Sa longue crête servait sans doute à se faire remarquer\u00a0: celle des mâles était bien plus "
                   "grande que celle des femelles. Il plongeait peut-être dans l'eau pour attraper des poissons.",
    .pictures = {.illustration = {"illus_pteranodon", "images/fiches/illus_pteranodon.jpg",
                                  718, 719, 1620, 600, 1, 1, 1},
                 .thumbnail = {"p6_pteranodon", "images/bibliotheque/p6_pteranodon.png",
                               239, 174, 560, 565, 1, 0.8f, 0.8f},
                 .figure = {{740, 580}, 1.3f}},
    .globe = {.mapEndX = 350, .dots = dots},
    .event = "",
    .layout = {.period = {-24, 520, 400, 27}, .size = {450, 400, 400, 28}},
};

}  // namespace game::fiches::fiche_pterano
