/*
 * Holds the constant Massospondylus card, the counterpart of the fiche_masso entry in the table of
 * cards.cpp. It has no behaviour of its own: byScreen reads its module text, and a match hands out
 * a pointer to this very object, which is const and lives for the whole run.
 */
#include "game/fiches/fiche_masso.hpp"

namespace game::fiches::fiche_masso {

using namespace common::fact_card;

namespace {
// Written as an array even for one entry, so another dot can be added without touching the card.
constexpr Dot dots[] = {{{100, 830}, 1800}};
}  // namespace

// The event text "fiche Massospondylus" is separate from the module text "fiches.fiche_masso";
// byScreen compares the latter and ignores the former, so changing the event does not affect the
// lookup. The line breaks in period and size are part of the strings, which means that new wording
// needs its breaks placed again by hand.
const Card card{
    .texts = {.module = "fiches.fiche_masso",
              .title = {"Massospondylus", 80, {400, 230}},
              .library = "interface.bibliotheque_trias",
              .meaning = "qui signifie en grec : « vertèbres allongées » ",
              .diet = "Massospondylus était herbivore",
              .icon = Icon::Plant},
    .lines = {.period = "Il vivait au Trias supérieur, \nil y a 220 millions d'années",
              .size = "Sa taille : \n5 à 8 mètres",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord (Arizona) et en Afrique du sud (Zimbabwe)"},
    .description = "Le Massospondylus avait un long cou souple qui se terminait par une petite tête. Il marchait sur "
                   "ses deux pattes arrière, et ses grandes mains à cinq doigts lui servaient à attraper sa "
                   "nourriture. Ses petits, eux, marchaient peut-être à quatre pattes.\n\n"
                   "On a découvert ses œufs fossiles avec des bébés dedans. Ils comptent parmi les plus anciens œufs "
                   "de dinosaure connus.",
    .pictures = {.illustration = {"llus_masso", "images/fiches/llus_masso.png", 769, 769, 1605, 720, 1, 1, 1},
                 .thumbnail = {"p6_massospondylus", "images/bibliotheque/p6_massospondylus.png",
                               202, 215, 560, 530, 1, 1, 1},
                 .figure = {{700, 590}, 0.925f}},
    .globe = {.mapEndX = 350, .dots = dots, .fade = 500, .mapStart = {600, 880}},
    .event = "fiche Massospondylus",
    .layout = {.period = {-24, 520, 350, 28},
               .size = {650, 410, 300, 28},
               .fossils = {-10, 1000, 380, 26},
               .description = {430, 680, 450, 32},
               .returnPlateX = 1630, .returnScale = 1.1f, .returnLabelX = 1625},
};

}  // namespace game::fiches::fiche_masso
