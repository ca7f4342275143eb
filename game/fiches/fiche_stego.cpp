/*
 * Supplies the Stegosaurus card as a constant object; its globe part takes the dots from the
 * private table defined just before it.
 */
#include "game/fiches/fiche_stego.hpp"

namespace game::fiches::fiche_stego {

using namespace common::fact_card;

namespace {
// Three dots lie within 20 units of each other in the first coordinate (105 to 125), so small
// changes are enough to make them overlap or swap places.
constexpr Dot dots[] = {{{90, 815}, 1800}, {{105, 805}, 2100}, {{108, 820}, 2200}, {{125, 820}, 2300}};
}  // namespace

// The thumbnail's last two values are -1 and 1, the same size with opposite signs; keep the sizes
// equal if you change them, and do not drop the sign as a slip. In the description the \n after
// the colon starts a new line inside the sentence, while \n\n opens a new paragraph. The return
// plate is at 1620 and its label at 1615, five apart.
const Card card{
    .texts = {.module = "fiches.fiche_stego",
              .title = {"Stegosaurus"},
              .library = "interface.bibliotheque_jur",
              .meaning = "qui signifie en grec : « lézard cuirassé » ",
              .diet = "Stegosaurus était herbivore",
              .icon = Icon::Plant},
    .lines = {.period = "Il vivait au Jurassique supérieur, \nil y a 161 millions d'années",
              .size = "Sa taille : 9 mètres de long",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord (Colorado, Utah, Wyoming, Oklahoma) "},
    .description = "Le Stegosaurus portait une double rangée de grandes plaques osseuses le long du dos. Ces plaques "
                   "lui servaient sans doute à se faire reconnaître par les autres Stegosaurus, et peut-être à "
                   "régler sa température ou à se défendre\u00a0:\n"
                   "le sang qui y circulait pouvait rendre leur couleur plus vive pour effrayer les prédateurs.\n\n"
                   "Sa lourde queue était armée de longues pointes acérées, qui mesuraient presque un mètre.",
    .pictures = {.illustration = {"llustr_stego", "images/fiches/llustr_stego.png", 789, 769, 1600, 720, 1, 1, 1},
                 .thumbnail = {"p6_stegosaurus", "images/bibliotheque/p6_stegosaurus.png",
                               261, 195, 660, 540, 1, -1, 1},
                 .figure = {{760, 590}, 1},
                 .overlap = Overlap::FigureInFront},
    .globe = {.mapEndX = 350, .dots = dots},
    .event = "",
    .layout = {.period = {-24, 520, 400, 27},
               .size = {456, 400, 400, 26},
               .description = {430, 680, 500, 32},
               .returnPlateX = 1620, .returnLabelX = 1615},
};

}  // namespace game::fiches::fiche_stego
