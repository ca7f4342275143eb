/*
 * Supplies the constant Apatosaurus card that cards.cpp points to. Texts and layout are separate
 * members, and the layout numbers are fixed rather than computed from the texts, so a longer line
 * calls for a check of its numbers in layout.
 */
#include "game/fiches/fiche_apato.hpp"

namespace game::fiches::fiche_apato {

using namespace common::fact_card;

namespace {
// These are the same four entries as in the Allosaurus and Diplodocus sources, but each file owns
// its copy: moving a dot here leaves the other cards unchanged. The anonymous namespace keeps the
// array private to this file.
constexpr Dot dots[] = {{{90, 815}, 1800}, {{105, 805}, 2100}, {{108, 820}, 2200}, {{125, 820}, 2300}};
}  // namespace

// Adjacent string literals are joined with nothing between them, so each piece that runs on needs
// its own trailing space, as in "se dresser sur " before "ses pattes". Removing it would fuse the
// two words.
const Card card{
    .texts = {.module = "fiches.fiche_apato",
              .title = {"Apatosaurus", 80, {400, 230}},
              .library = "interface.bibliotheque_jur",
              .meaning = "qui signifie en grec : « lézard trompeur » ",
              .diet = "Apatosaurus était herbivore",
              .icon = Icon::Plant},
    .lines = {.period = "Il vivait au Jurassique supérieur, \nil y a 156 à 150 millions d’années ",
              .size = "Sa taille : 21 mètres de long",
              .fossils = "On a retrouvé ses fossiles en Amérique du nord (Colorado, Utah, Wyoming, Oklahoma) "},
    .description = "L'Apatosaurus pesait jusqu'à 30\u00a0tonnes, mais il était peut-être capable de se dresser sur "
                   "ses pattes arrière, comme un éléphant. Sa longue queue, fine comme un fouet, claquait peut-être "
                   "pour effrayer les prédateurs.\n\n"
                   "Pour nourrir son énorme corps, il passait une grande partie de la journée à manger des plantes. "
                   "Il se déplaçait lentement, à une vitesse de 3,5 à 7\u00a0km/h.",
    .pictures = {.illustration = {"llus_apato", "images/fiches/llus_apato.png", 861, 636, 1600, 700, 1, 1, 1},
                 .thumbnail = {"p6_apatosaurus", "images/bibliotheque/p6_apatosaurus.png", 362, 140, 610, 558, 1, 1, 1},
                 .figure = {{730, 600}, 0.5f},
                 .overlap = Overlap::FigureInFront},
    .globe = {.mapEndX = 350, .dots = dots, .fade = 500, .mapStart = {600, 880}},
    .event = "",
    .layout = {.period = {-24, 510, 400, 26},
               .size = {450, 400, 400, 26},
               .fossils = {0, 1000, 380, 26},
               .description = {430, 680, 450, 32},
               .returnPlateX = 1610, .returnScale = 1.1f, .returnLabelX = 1610},
};

}  // namespace game::fiches::fiche_apato
