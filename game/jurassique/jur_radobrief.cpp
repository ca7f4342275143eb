/*
 * Describes a briefing screen wholly as constant data and lets the shared briefing builder turn it
 * into a group. Captions, background, levels and the path of the game meet in one aggregate, so
 * the screen is changed in the tables and not in code.
 */
#include "game/jurassique/jur_radobrief.hpp"

#include "game/common/briefing.hpp"

namespace game::jurassique::jur_radobrief {

namespace {

using common::kit::Caption;
using namespace common::briefing;

constexpr Caption texts[] = {
    {"La descente de la rivière", "Lobster", 50, 1024, 110},
    {"Dirige le radeau pour éviter les rochers, \n et gagne des étoiles en allant vers les dinosaures.\n", "Helvetica",
     32, 560, 330, {.lineGap = 24}},
    {"Touche le ptérosaure\npour gagner des points.", "Helvetica", 32, 1560, 330, {.lineGap = 24}},
    {"Choisis un niveau de difficulté", "Helvetica", 40, 1024, 860, {.lineGap = 20}},
};
// The levels' names under their pictures, the words 19 and 18 blanks apart.
constexpr Caption labels[] = {
    {"Facile                   Moyen                  Difficile", "Helvetica", 38, 1030, 1110, {}, {255, 255, 255, 255}, 0},
};

// Each level gives the same number before and after its dong's name (200, 500, 800), which keeps
// picture and sound together; change both at once. The square is separate from the picture: the
// first starts at x 640 and is 150 wide, around a picture centred on 721, so they move together
// too.
constexpr Briefing raft{
    .path = "jurassique.jur_radobrief",
    .visitedKey = nullptr,
    .replayKey = "initRado",
    .background = {"p1_brief_rado", "images/rado/p1_brief_rado.jpg", 2048, 1536, 1024, 768},
    .texts = texts,
    .levels = {{
        {{"diff1", "images/rado/diff1.png", 143, 140, 721, 1000}, 200, "but_dong1", 200, "jeu radeau level 1",
         {640, 920, 150, 150}},
        {{"p1_diff2", "images/rado/p1_diff2.png", 143, 140, 1021, 1000}, 500, "but_dong2", 500, "jeu radeau level 2",
         {950, 920, 150, 150}},
        {{"p1_diff3", "images/rado/p1_diff3.png", 143, 140, 1328, 1000}, 800, "but_dong3", 800, "jeu_radeau level 3",
         {1230, 920, 150, 150}},
    }},
    .game = "jurassique.jeu_radeau",
    // On the click channel: an effect would be faded out by the tear-down that follows at once.
    .click = Click::Pal,
    .labels = labels,
};

}  // namespace

engine::GroupPtr new_() { return build(raft); }

}  // namespace game::jurassique::jur_radobrief
