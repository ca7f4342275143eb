#include "game/cretace/cre_tyranEnd.hpp"

#include "engine/audio.hpp"
#include "game/common/result_panel.hpp"
#include "game/interface/sfx.hpp"

namespace game::cretace::cre_tyranEnd {

namespace {

using common::kit::Caption;
using common::kit::Picture;
using namespace common::result_panel;

constexpr int footsteps = 15;

constexpr Picture endPanel{"p7_pop_end", "palette/p7_pop_end.png", 1312, 997, 1024, 768};
constexpr Button raceAgain{{"btn_tyran", "images/cretace/btn_tyran.png", 270, 270, 700, 900}, "cretace.cre_tyranBrief"};
constexpr Button toNest{{"btn_tyrIndice", "images/cretace/btn_tyrIndice.png", 270, 270, 1330, 900},
                        "cretace.cre_tyran_indice"};
constexpr Button toCamp{{"btn_camps", "images/rado/btn_camps.png", 270, 270, 1330, 900}, "cretace.cre_camps"};
constexpr double duckMs = 150;

constexpr Sound wonSounds[] = {{"tyran_jeu_end"}, {"victory_simple"}};
constexpr Panel won{.name = "popWin",
                    .picture = endPanel,
                    .duckMs = duckMs,
                    .sounds = wonSounds,
                    .title = {"Bien joué !", "Lobster", 85, 1024, 360},
                    .captions = {},
                    .buttons = {raceAgain, toNest}};
constexpr Sound lostSounds[] = {{"decept1"}, {"loose"}};
constexpr Panel lost{.name = "popLoose",
                     .picture = endPanel,
                     .duckMs = duckMs,
                     .sounds = lostSounds,
                     .title = {"Dommage !", "Lobster", 85, 1024, 360},
                     .captions = {},
                     .buttons = {raceAgain, toCamp}};

// Both panels stop the race's footsteps and give their channel back.
void stopFootsteps() {
    engine::audio::stop(footsteps);
    interface::sfx::letGoChannel(footsteps);
}

}  // namespace

void popWin() {
    show(won);
    stopFootsteps();
}

void popLoose() {
    show(lost);
    stopFootsteps();
}

}  // namespace game::cretace::cre_tyranEnd
