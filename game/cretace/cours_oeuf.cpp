/*
 * Feeds a two-page picture lesson, written below as constant data, to the shared lesson viewer.
 * The viewer does the display work; coursFire() starts it and keeps the resulting panel in
 * coursGroup.
 */
#include "game/cretace/cours_oeuf.hpp"

#include "game/common/lesson_viewer.hpp"

namespace game::cretace::cours_oeuf {

namespace lesson_viewer = common::lesson_viewer;
using lesson_viewer::Page;

// Holds no panel before coursFire() has run; test it before use.
engine::GroupPtr coursGroup;

namespace {

constexpr Page pages[] = {
    {"images/cretace/cours_oeuf1.jpg",
     "Les dinosaures étaient très variés\u00a0: certains marchaient sur deux pattes, d'autres sur quatre. "
     "Beaucoup mangeaient des plantes, d'autres de la viande.\n"
     "\n"
     "On connaît plus de 1\u00a0000 espèces de dinosaures, de la taille d'une poule jusqu'à plus de "
     "30\u00a0mètres de long\u00a0!"},
    {"images/cretace/cours_oeuf2.jpg",
     "Tous les dinosaures sortaient d'un œuf, le plus souvent à coquille dure, pondu dans un nid. Certains "
     "dinosaures à plumes, comme l'Oviraptor, couvaient leurs œufs. D'autres, comme le Maiasaura, un dinosaure à bec "
     "de canard, s'occupaient de leurs petits au nid.\n\n"
     "Les oiseaux et les crocodiles font de même aujourd'hui\u00a0: ils pondent des œufs à coquille, surveillent "
     "leur nid et protègent leurs petits."},
};

constexpr lesson_viewer::Lesson oeuf{
    .event = "cours Oeuf", .kind = lesson_viewer::Kind::Picture, .pages = pages,
    .layout = lesson_viewer::cretacePictureLayout, .initAnalytics = true};

}  // namespace

// The pointer follows the latest opening, so close one panel before opening another.
void coursFire() { coursGroup = lesson_viewer::open(oeuf); }

}  // namespace game::cretace::cours_oeuf
