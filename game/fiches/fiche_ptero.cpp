/*
 * Supplies the Pterodactylus card: constant texts, pictures, globe data and layout in one object,
 * with the globe dots kept in a table of their own.
 */
#include "game/fiches/fiche_ptero.hpp"

namespace game::fiches::fiche_ptero {

using namespace common::fact_card;

namespace {
// Four dots, with second values rising from 1800 to 2300; the first stands apart from the others
// at 200, 910.
constexpr Dot dots[] = {{{200, 910}, 1800}, {{120, 800}, 2100}, {{115, 775}, 2200}, {{132, 790}, 2300}};
}  // namespace

// As the animal flies, .size holds a wingspan and says so in its text. The library name ends in
// jur and the period line says Jurassique, two separate strings that nothing compares, so a change
// of period has to be made in both. Overlap::FigureInFront is chosen here instead of the default
// for how figure and illustration overlap.
const Card card{
    .texts = {.module = "fiches.fiche_ptero",
              .title = {"Pterodactylus"},
              .library = "interface.bibliotheque_jur",
              .meaning = "qui signifie en grec : « doigt ailé » ",
              .diet = "Pterodactylus \nétait piscivore.",
              .icon = Icon::Meat},
    .lines = {.period = "Il vivait au Jurassique supérieur, \nil y a 150 à 140 millions d'années.",
              .size = "Son envergure : 75 centimètres",
              .fossils = "On a retrouvé ses fossiles en Europe (Allemagne,Angleterre,\nFrance) et en Afrique "
                         "(Tanzanie). "},
    .description = "Le Pterodactylus, un reptile volant et non un dinosaure, se nourrissait surtout de poissons et "
                   "de petits animaux. Il avait une queue courte et un long cou.\n\n"
                   "Sa longue mâchoire garnie de dents très pointues était un outil parfait pour pêcher. Pour voler "
                   "en se fatiguant moins, il se laissait sans doute porter par l'air chaud qui monte.",
    .pictures = {.illustration = {"llus_ptera", "images/fiches/llus_ptera.png", 777, 777, 1620, 630, 1, 1, 1},
                 .thumbnail = {"p6_pterodactyle", "images/bibliotheque/p6_pterodactyle.png",
                               161, 230, 666, 550, 1, 0.32f, 0.32f},
                 .figure = {{660, 560}, 2},
                 .overlap = Overlap::FigureInFront},
    .globe = {.mapEndX = 150, .dots = dots},
    .event = "",
    .layout = {.period = {-24, 520, 400, 26}, .size = {440, 410, 500, 26}, .fossils = {-20, 1000, 380, 26}},
};

}  // namespace game::fiches::fiche_ptero
