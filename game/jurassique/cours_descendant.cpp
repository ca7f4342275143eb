#include "game/jurassique/cours_descendant.hpp"

#include "game/common/lesson_viewer.hpp"

namespace game::jurassique::cours_descendant {

namespace lesson_viewer = common::lesson_viewer;
using lesson_viewer::Page;

engine::GroupPtr coursGroup;

namespace {

constexpr Page pages[] = {
    {"images/cours/descendant_1.jpg",
     "Au Jurassique, de petits dinosaures carnivores étaient couverts de plumes.\n"
     "Au fil des générations, leurs descendants ont donné les premiers oiseaux, comme l'Archaeopteryx."},
    {"images/cours/descendant_2.jpg",
     "Eh oui, les oiseaux sont des dinosaures\u00a0!\n"
     "Parmi les animaux d'aujourd'hui, leurs plus proches\n"
     "cousins sont les crocodiles."},
    {"images/cours/descendant_3.jpg",
     "Il y a 66\u00a0millions d'années, presque tous les dinosaures ont disparu. Seuls quelques oiseaux ont "
     "survécu\u00a0: ce sont les ancêtres de tous les oiseaux d'aujourd'hui. D'autres animaux ont aussi "
     "survécu\u00a0:\n"
     "- les mammifères\n"
     "- les crocodiles\n"
     "- les tortues\n"
     "- les lézards et les serpents"},
};

constexpr lesson_viewer::Lesson oiseaux{
    .event = "cours Oiseaux", .kind = lesson_viewer::Kind::Picture, .pages = pages,
    .layout = lesson_viewer::pictureLayout, .initAnalytics = true};

}  // namespace

void coursFire() { coursGroup = lesson_viewer::open(oiseaux); }

}  // namespace game::jurassique::cours_descendant
