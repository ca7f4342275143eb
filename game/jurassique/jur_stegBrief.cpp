/*
 * Builds a briefing from constant tables through the shared builder, then adds a spoken line the
 * first time it is shown. The screen is complete before the voice is considered, so the line has
 * no effect on what is built.
 */
#include "game/jurassique/jur_stegBrief.hpp"

#include "game/common/briefing.hpp"
#include "game/common/screen_kit.hpp"
#include "game/dispose_all.hpp"

namespace game::jurassique::jur_stegBrief {

namespace {

using common::kit::Caption;
using namespace common::briefing;

constexpr Caption texts[] = {
    {"L'attaque de l'Allosaure", "Lobster", 46, 1024, 300},
    {"Aide le stégosaure à se défendre contre le redoutable Allosaure !", "AvenirNext-Medium", 32, 1024, 390},
    {"Clic sur le bouton pour frapper\nl'allosaure avec la queue!", "Helvetica", 30, 640, 680, {.width = 600}},
    {"Quand le bouton est rouge,\ntu ne peux plus frapper !", "Helvetica", 29, 1420, 680, {.width = 380}},
    {"Choisis un niveau de difficulté", "AvenirNext-Medium", 38, 1024, 960},
};

// The numbers around each dong's name are equal, 200, 500 and 800, so a level's picture and sound
// come in together, 300 ms after the previous one.
constexpr Briefing fight{
    .path = "jurassique.jur_stegBrief",
    .visitedKey = "J_stegBrief",
    .replayKey = "initStego",
    .background = {"p7_popup_brief", "images/jurassique/p7_popup_brief.jpg", 2048, 1536, 1024, 768},
    .texts = texts,
    .levels = {{
        {{"p1_diff1", "palette/p1_diff1.png", 143, 145, 721, 1100}, 200, "but_dong1", 200, "Stegosaure level 1"},
        {{"p1_diff2", "palette/p1_diff2.png", 143, 147, 1021, 1100}, 500, "but_dong2", 500, "Stegosaure level 2"},
        {{"p1_diff3", "palette/p1_diff3.png", 143, 147, 1325, 1100}, 800, "but_dong3", 800, "Stegosaure level 3"},
    }},
    .game = "jurassique.jur_steg2",
};

constexpr const char* voice = "audio/voix_off/jurassique/stego2.mp3";

}  // namespace

engine::GroupPtr new_() {
    auto root = build(fight);
    // The robot's line, once a launch.
    if (dispose_all::memStego == 0) {
        // The flag is raised before the sound is loaded, so a later visit skips the line even if
        // the player left before it ended. It lives in memory and isn't saved here.
        dispose_all::memStego = 1;
        common::kit::loadAndSay("stego2", voice);
    }
    return root;
}

}  // namespace game::jurassique::jur_stegBrief
