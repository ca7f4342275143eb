#include "game/cretace/cours_oeuf.hpp"

#include "game/common/lesson_viewer.hpp"

namespace game::cretace::cours_oeuf {

namespace lesson_viewer = common::lesson_viewer;
using lesson_viewer::Page;

engine::GroupPtr coursGroup;

namespace {

// Laid out as the extinction lesson: text under the picture, the page mark between the arrows.
constexpr lesson_viewer::Layout layout{
    .textLeft = 1000, .textTop = 700, .textWidth = 880, .textHeight = 500, .textSize = 34,
    .markLeft = 1408, .markTop = 1190,
    .previousX = 1342, .previousY = 1224, .nextX = 1518, .nextY = 1224,
};

constexpr Page pages[] = {
    {"images/cretace/cours_oeuf1.jpg",
     "Les dinosaures étaient très variés\u00a0: certains marchaient sur deux pattes, d'autres sur quatre. "
     "Beaucoup mangeaient des plantes, d'autres de la viande.\n"
     "\n"
     "On connaît plus de 1\u00a0000 espèces de dinosaures, de la taille d'une poule jusqu'à plus de "
     "30\u00a0mètres de long\u00a0!"},
    {"images/cretace/cours_oeuf2.jpg",
     "Les dinosaures naissaient dans des œufs, le plus souvent à coquille dure, pondus dans un nid. Certains "
     "couvaient leurs œufs et s'occupaient de leurs petits, comme le Maiasaura.\n"
     "\n"
     "Les oiseaux et les crocodiles font de même aujourd'hui\u00a0: ils pondent des œufs à coquille, "
     "surveillent leur nid et protègent leurs petits."},
};

constexpr lesson_viewer::Lesson oeuf{"cours Oeuf", lesson_viewer::Kind::Picture, pages, layout, true};

}  // namespace

void coursFire() { coursGroup = lesson_viewer::open(oeuf); }

}  // namespace game::cretace::cours_oeuf
