/*
 * Holds a lesson's pictures and French text as constant tables and passes them to the shared
 * lesson viewer. coursFire() is the one entry point, and the panel it gets back stays in
 * coursGroup for outside code.
 */
#include "game/cretace/cours_extinction.hpp"

#include "game/common/lesson_viewer.hpp"

namespace game::cretace::cours_extinction {

namespace lesson_viewer = common::lesson_viewer;
using lesson_viewer::Page;

// Empty until the first coursFire().
engine::GroupPtr coursGroup;

namespace {

constexpr Page pages[] = {
    {"images/cretace/cours_extinction_1.jpg",
     "Il y a 66\u00a0millions d'années, presque tous les dinosaures ont disparu.\n"
     "Un astéroïde de 10\u00a0kilomètres de large venait de s'écraser sur la Terre.\n\n"
     "L'explosion a projeté tant de poussière dans le ciel que le Soleil est resté caché pendant des mois\u00a0: un "
     "long hiver, sombre et froid, a commencé et a duré plusieurs années."},
    {"images/cretace/cours_extinction_2.jpg",
     "À la même époque, en Inde, d'immenses volcans ont craché de la lave pendant des centaines de milliers "
     "d'années. Leurs gaz ont pu changer le climat et rendre la vie plus difficile.\n\n"
     "La plupart des scientifiques pensent que l'astéroïde a porté le coup le plus dur, et que les volcans ont "
     "peut-être aussi joué un rôle dans la disparition des dinosaures."},
};

constexpr lesson_viewer::Lesson extinction{
    .event = "cours Extinction", .kind = lesson_viewer::Kind::Picture, .pages = pages,
    .layout = lesson_viewer::cretacePictureLayout, .initAnalytics = true};

}  // namespace

// A second opening overwrites the pointer, so coursGroup then leads to the newer panel.
void coursFire() { coursGroup = lesson_viewer::open(extinction); }

}  // namespace game::cretace::cours_extinction
