/*
 * Supplies the Parasaurolophus card: one constant object that groups texts, pictures, globe data
 * and layout, and draws its dots from a table private to the file.
 */
#include "game/fiches/fiche_para.hpp"

namespace game::fiches::fiche_para {

using namespace common::fact_card;

namespace {
// The second values are 1800, 2100 and 2200, steps of 300 and then 100, so they cannot be computed
// from the index and have to be written out.
constexpr Dot dots[] = {{{110, 775}, 1800}, {{110, 805}, 2100}, {{100, 790}, 2200}};
}  // namespace

// Adjacent string literals are joined with nothing between them, so each piece of the description
// that continues a sentence must end with its own space: "avec " followed by "sa tête" gives "avec
// sa tête". The explicit \n is the only break the text itself sets.
const Card card{
    .texts = {.module = "fiches.fiche_para",
              .title = {"Parasaurolophus", 84, {400, 240}},
              .library = "interface.bibliotheque_cre",
              .meaning = "",
              .diet = "Parasaurolophus \nétait herbivore.",
              .icon = Icon::Plant},
    .lines = {.period = "Il vivait au Crétacé supérieur, \nil y a 83,5 à 65,5 millions d'années.",
              .size = "Sa taille : 9 mètres de long.",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord (Alberta, Nouveau-Mexique,Utah). "},
    .description = "Le Parasaurolophus, un hadrosaure à bec de canard, portait une crête spectaculaire\u00a0: avec "
                   "sa tête, elle mesurait plus d'un mètre et demi de long.\n"
                   "Cette crête ressemblait à un long tube creux et servait peut-être à amplifier le son de ses cris.",
    .pictures = {.illustration = {"llus_paraso", "images/fiches/llus_paraso.png", 940, 580, 1615, 650, 1, 1.1f, 1.1f},
                 .thumbnail = {"p6_paralosorophus", "images/bibliotheque/p6_paralosorophus.png",
                               367, 162, 670, 565, 1, 0.8f, 0.8f},
                 .figure = {{740, 587}, 0.9f},
                 .overlap = Overlap::FigureInFront},
    .globe = {.mapEndX = 350, .dots = dots},
    .event = "",
    .layout = {.period = {-24, 520, 400, 27}, .size = {450, 410, 400, 28}},
};

}  // namespace game::fiches::fiche_para
