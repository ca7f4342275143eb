/*
 * Holds the text and videos of two lessons as constant tables and opens either one through the
 * shared lesson viewer. load() comes first, because it initialises the analytics service that both
 * lessons are told not to initialise themselves. Whichever lesson is opened, its panel lands in
 * the one shared handle, through which the caller later removes it.
 */
#include "game/trias/cours_trias.hpp"

#include "engine/services.hpp"
#include "game/common/lesson_viewer.hpp"
#include "game/dispose_all.hpp"

namespace game::trias::cours_trias {

namespace lesson_viewer = common::lesson_viewer;
using lesson_viewer::Kind;
using lesson_viewer::Page;

// Each opening overwrites this handle, so remove one lesson's panel before opening the other:
// afterwards the earlier panel can no longer be reached from here.
engine::GroupPtr coursGroup;

namespace {

// Pages follow the order of the array. Neighbouring literals join with nothing between them, so a
// piece that ends inside a sentence needs its own trailing space, while "\n" forces a new line.
constexpr Page tremblementPages[] = {
    {"video/phase1_open.mp4",
     "Au Trias, il y a plus de 200\u00a0millions d'années, toutes les terres du monde formaient un seul et immense "
     "continent\u00a0: la Pangée."},
    {"video/phase1_tectonique.mp4",
     "Puis, très lentement, la Pangée s'est déchirée en plusieurs continents.\n"
     "Ils reposent sur de grands morceaux de la croûte terrestre, les plaques tectoniques, qui dérivent "
     "sans arrêt."},
    {"video/phase2_plaques.mp4",
     "Aujourd'hui, la surface de la Terre est découpée en sept grandes plaques et en beaucoup de plus petites. "
     "Elles bougent de quelques centimètres par an, à peu près aussi vite que poussent tes ongles."},
    {"video/phase3_coeur.mp4",
     "Au centre de la Terre se trouve le noyau, une énorme boule de métal.\n"
     "Il est brûlant\u00a0: environ 5\u00a0000\u00a0degrés,\n"
     "presque autant que la surface du Soleil\u00a0!"},
    {"video/phase4_subduction1.mp4",
     "Autour du noyau, il y a le manteau, une roche si chaude qu'elle bouge très lentement, comme une pâte "
     "épaisse. Cette chaleur y crée de lents courants qui entraînent les plaques posées dessus."},
    {"video/phase4_subduction2.mp4",
     "Quand deux plaques poussent ou frottent l'une contre l'autre, le sol tremble\u00a0: c'est un tremblement de "
     "terre. Quand elles se heurtent pendant des millions d'années, la roche se plisse et forme des montagnes.\n"
     "Là où l'une plonge sous l'autre, des volcans apparaissent."},
};

constexpr Page volcanPages[] = {
    {"video/volcan1_fissure.mp4",
     "La plupart des volcans se trouvent au bord des plaques tectoniques. Là, les plaques se rapprochent ou "
     "s'écartent, et la croûte de la Terre, mise sous pression, finit par se fissurer."},
    {"video/volcan2_fissure2.mp4",
     "En profondeur, la roche est si chaude qu'une partie fond\u00a0: c'est le magma. Plus léger que la roche "
     "autour, il monte et s'accumule dans une poche, la chambre magmatique. Quand il se fraie un chemin "
     "jusqu'à la surface, un volcan est né\u00a0!"},
    {"video/volcan3_eruption.mp4",
     "Pourquoi un volcan entre-t-il en éruption\u00a0? Son magma contient des gaz, comme une boisson gazeuse. Quand "
     "il monte, c'est comme si on ouvrait la bouteille\u00a0: des bulles se forment. Elles grossissent et le "
     "poussent vers le haut. Quand la pression est trop forte, il jaillit\u00a0: c'est l'éruption\u00a0!"},
    {"video/volcan4_rouge.mp4",
     "Quand le magma est très liquide, les gaz s'échappent facilement et la lave coule en longues rivières de "
     "feu.\n"
     "C'est un volcan effusif, qu'on appelle aussi volcan rouge."},
    {"video/volcan5_gris.mp4",
     "Quand le magma est épais et collant, les gaz restent prisonniers. La pression monte jusqu'à ce que le "
     "volcan explose en projetant des cendres et des roches. C'est un volcan explosif, qu'on appelle aussi "
     "volcan gris, à cause de ses nuages de cendres."},
};

// Analytics stays off here because load() has already initialised it for the module. Pages added
// to the array need no count changed here.
constexpr lesson_viewer::Lesson tremblement{
    .event = "cours tremblement", .kind = Kind::Video, .pages = tremblementPages,
    .layout = lesson_viewer::videoLayout, .initAnalytics = false};
constexpr lesson_viewer::Lesson volcan{
    .event = "cours volcan", .kind = Kind::Video, .pages = volcanPages,
    .layout = lesson_viewer::videoLayout, .initAnalytics = false};

}  // namespace

void load() { engine::analytics::init(dispose_all::flurryID); }

// The event name and the pages both come from the lesson's table, so the two openers differ only
// in the table they pass.
void coursTremblement() { coursGroup = lesson_viewer::open(tremblement); }
void coursVolcan() { coursGroup = lesson_viewer::open(volcan); }

}  // namespace game::trias::cours_trias
