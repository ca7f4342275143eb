/*
 * Defines the constant Lambeosaurus card, whose identifiers do not share one spelling: the module
 * and the thumbnail use "lembe", the title and the illustration "Lambeo" or "lambeo". The lookup
 * compares the module text alone, so a caller has to ask for "fiches.fiche_lembe" exactly.
 */
#include "game/fiches/fiche_lembe.hpp"

namespace game::fiches::fiche_lembe {

using namespace common::fact_card;

namespace {
// Three dots, as many as the places in the fossils line. They are not ordered by x, which runs
// 120, 80, 90.
constexpr Dot dots[] = {{{120, 765}, 1800}, {{80, 820}, 2100}, {{90, 790}, 2200}};
}  // namespace

// The spellings in the picture names must stay as the image files have them; correcting one to fit
// the title would point the card at another file name. The texts contain accented letters typed
// directly, so the source has to keep its encoding when it is saved.
const Card card{
    .texts = {.module = "fiches.fiche_lembe",
              .title = {"Lambeosaurus", 84, {400, 240}},
              .library = "interface.bibliotheque_cre",
              .meaning = "",
              .diet = "Lambeosaurus \nétait herbivore.",
              .icon = Icon::Plant},
    .lines = {.period = "Il vivait au Crétacé supérieur, \nil y a  76 à 75 millions d'années.",
              .size = "Sa taille : 9 mètres de long.",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord (Basse-californie, Montana, Saskatchewan). "},
    .description = "Le Lambeosaurus faisait partie des hadrosaures, les dinosaures à bec de canard. Sur sa tête se "
                   "dressait une crête en deux morceaux\u00a0: une grande lame creuse sur le front et une pointe "
                   "dure vers l'arrière.\n\n"
                   "Comme tous les hadrosaures, il pouvait marcher sur ses deux pattes arrière, mais aussi à quatre "
                   "pattes pour brouter.",
    .pictures = {.illustration = {"llus_lambeo", "images/fiches/llus_lambeo.png", 940, 580, 1600, 720, 1, 1, 1},
                 .thumbnail = {"p6_lembeosaurus", "images/bibliotheque/p6_lembeosaurus.png",
                               366, 167, 570, 565, 1, 0.8f, 0.8f},
                 .figure = {{740, 590}, 0.8f}},
    .globe = {.mapEndX = 350, .dots = dots, .fade = 500, .mapStart = {600, 880}},
    .event = "",
    .layout = {.period = {-24, 518, 400, 27},
               .size = {450, 400, 400, 28},
               .fossils = {0, 1000, 380, 26},
               .description = {430, 680, 450, 32},
               .returnPlateX = 1630, .returnScale = 1.1f, .returnLabelX = 1625},
};

}  // namespace game::fiches::fiche_lembe
