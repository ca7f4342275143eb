/*
 * Describes the choice of difficulty before the pterosaur flight as one constant table and hands
 * it to the shared briefing builder, so the screen keeps no logic or state of its own. The path in
 * the table is the one the cliff's hand leads to, and the three levels share one target, the
 * flight game.
 */
#include "game/cretace/cre_flightBrief.hpp"

#include "game/common/briefing.hpp"

namespace game::cretace::cre_flightBrief {

namespace {

using common::kit::Caption;
using namespace common::briefing;

// The second and third captions share y 330 and stand at x 580 and 1560, on either side of the
// middle at 1024.
constexpr Caption texts[] = {
    {"L'ascension du pic embrumé", "Lobster", 46, 1024, 110},
    {"Dirige le ptéranodon pour éviter les autres ptéranodons\n et gagne des étoiles en allant vers les oiseaux.\n",
     "Helvetica", 32, 580, 330, {.lineGap = 24}},
    {"Touche le ptérosaure\npour gagner des étoiles.", "Helvetica", 32, 1560, 330, {.lineGap = 24}},
    {"Choisis un niveau de difficulté", "Helvetica", 38, 1024, 880, {.lineGap = 20}},
};
// The levels' names under their pictures, the words 20 and 18 blanks apart.
constexpr Caption labels[] = {
    {"Facile                    Moyen                  Difficile", "Helvetica", 38, 1030, 1130, {}, {255, 255, 255, 255}, 0},
};

// A level's last four numbers lie over its picture: the first, 143 wide and centred on 721, begins
// near 650, and its rectangle runs from 640 to 790.
constexpr Briefing flight{
    .path = "cretace.cre_flightBrief",
    .visitedKey = "C_flightbrief",
    .replayKey = "initPtero",
    .background = {"p1_brief_flight", "images/flight/p1_brief_flight.jpg", 2048, 1536, 1024, 650},
    .texts = texts,
    .levels = {{
        {{"p1_diff1", "images/flight/p1_diff1.png", 143, 145, 721, 1020}, 200, "but_dong1", 200,
         "jeu pteranodon level 1", {640, 948, 150, 150}},
        {{"p1_diff2", "images/flight/p1_diff2.png", 143, 147, 1021, 1020}, 500, "but_dong2", 500,
         "jeu pteranodon level 2", {940, 948, 150, 150}},
        {{"p1_diff3", "images/flight/p1_diff3.png", 143, 147, 1325, 1020}, 800, "but_dong3", 800,
         "jeu pteranodon level 3", {1250, 948, 150, 150}},
    }},
    .game = "cretace.jeu_flight",
    .click = Click::Pal,
    .labels = labels,
};

}  // namespace

engine::GroupPtr new_() { return build(flight); }

}  // namespace game::cretace::cre_flightBrief
