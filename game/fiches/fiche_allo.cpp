/*
 * Defines the Allosaurus card as one constant aggregate with no functions of its own: texts,
 * pictures, dots and positions are fixed here and read elsewhere. Its module text is the key that
 * cards::byScreen compares, so changing it makes a lookup under the old path miss this card. The
 * include also brings in the extern declaration; without it this const object would have internal
 * linkage and the table in cards.cpp could not link to it.
 */
#include "game/fiches/fiche_allo.hpp"

namespace game::fiches::fiche_allo {

using namespace common::fact_card;

namespace {
// Four dots, as many as the states named in the fossils line; nothing ties the two together, so
// edit both.
constexpr Dot dots[] = {{{90, 815}, 1800}, {{105, 805}, 2100}, {{108, 820}, 2200}, {{125, 820}, 2300}};
}  // namespace

// The last two thumbnail values are -1 and 1; they differ in sign, so they cannot be folded into
// one number.
const Card card{
    .texts = {.module = "fiches.fiche_allo",
              .title = {"Allosaurus", 80, {400, 230}},
              .library = "interface.bibliotheque_jur",
              .meaning = "qui signifie en grec : « lézard différent » ",
              .diet = "Allosaurus était carnivore",
              .icon = Icon::Meat},
    .lines = {.period = "Il vivait au Jurassique supérieur, \nil y a 155 à 145 millions d’années ",
              .size = "Sa taille : 12 à 13 mètres \nde long",
              .fossils = "On a retrouvé ses fossiles notamment en Amérique du nord (Colorado, Utah, Wyoming, Oklahoma) "},
    .description = "L'Allosaurus était l'un des prédateurs les plus féroces du Jurassique. Il s'attaquait aux grands "
                   "herbivores comme le Stegosaurus. Il avait deux petites cornes juste devant les yeux et pesait "
                   "jusqu'à 2\u00a0tonnes.\n\n"
                   "Il chassait peut-être en embuscade, comme un crocodile\u00a0: il restait caché, puis se jetait "
                   "sur sa proie. Il pouvait sans doute courir entre 30 et 55\u00a0km/h.",
    .pictures = {.illustration = {"llus_Allo", "images/fiches/llus_Allo.png", 778, 778, 1600, 720, 1, 1, 1},
                 .thumbnail = {"p6_allosaurus", "images/bibliotheque/p6_allosaurus.png", 199, 161, 600, 548, 1, -1, 1},
                 .figure = {{700, 590}, 0.9f},
                 .overlap = Overlap::ThumbnailInFront},
    .globe = {.mapEndX = 350, .dots = dots, .fade = 500, .mapStart = {700, 880}},
    .event = "",
    .layout = {.period = {-24, 510, 400, 26},
               .size = {450, 400, 400, 26},
               .fossils = {-16, 1000, 380, 26},
               .description = {430, 680, 450, 32},
               .returnPlateX = 1610, .returnScale = 1.1f, .returnLabelX = 1610},
};

}  // namespace game::fiches::fiche_allo
