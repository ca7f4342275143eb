#include "game/cretace/cre_tyranBrief.hpp"

#include "game/common/briefing.hpp"

namespace game::cretace::cre_tyranBrief {

namespace {

using common::kit::Caption;
using namespace common::briefing;

constexpr Caption texts[] = {
    {"La course du Tyranosaure", "Lobster", 46, 1024, 330},
    {"   Saute au dessus des rochers et touche\n les ptérosaures pour gagner des étoiles !!", "Helvetica", 30, 1024,
     560, {.width = 600}},
    {"Choisis un niveau de difficulté", "AvenirNext-Medium", 38, 1024, 960},
};

// Each picture takes its tap from the start of its pop-in; the first dong
// comes 200 ms after its picture has begun to grow.
constexpr Briefing race{
    .path = "cretace.cre_tyranBrief",
    .visitedKey = "C_tyranBrief",
    .replayKey = "initTyran",
    .background = {"p21_tyranbrief", "images/cretace/p21_tyranbrief.jpg", 2048, 1536, 1024, 768},
    .texts = texts,
    .levels = {{
        {{"p1_diff1", "palette/p1_diff1.png", 143, 145, 721, 1100}, 0, "but_dong1", 200, "jeu tyrannosaure  level 1"},
        {{"p1_diff2", "palette/p1_diff2.png", 143, 147, 1021, 1100}, 500, "but_dong2", 500, "jeu tyrannosaure  level 2"},
        {{"p1_diff3", "palette/p1_diff3.png", 143, 147, 1325, 1100}, 800, "but_dong3", 800, "jeu tyrannosaure  level 3"},
    }},
    .game = "cretace.cre_tyran",
    .click = Click::Pal,
};

}  // namespace

engine::GroupPtr new_() { return build(race); }

}  // namespace game::cretace::cre_tyranBrief
