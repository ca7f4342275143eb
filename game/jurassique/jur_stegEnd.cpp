/*
 * Two constant panels, one for a won fight and one for a lost one, are handed to the shared result
 * panel's show. Both use the same picture, the same pair of buttons and the same two lower
 * captions, so a change to one of those rows alters both pop-ups; the name, title, first caption
 * and sounds are what set them apart. Nothing here keeps state between calls.
 */
#include "game/jurassique/jur_stegEnd.hpp"

#include "game/common/result_panel.hpp"

namespace game::jurassique::jur_stegEnd {

namespace {

using common::kit::Caption;
using common::kit::Picture;
using namespace common::result_panel;

constexpr Picture endPanel{"p7_pop_end", "palette/p7_pop_end.png", 1312, 997, 1024, 768};
constexpr Button fightAgain{{"p7_btn_stego", "images/jurassique/p7_btn_stego.png", 248, 248, 700, 930},
                            "jurassique.jur_stegBrief"};
constexpr Button toCamp{{"btn_camps", "images/rado/btn_camps.png", 248, 248, 1340, 930}, "jurassique.jur_camps",
                        true};
constexpr double duckMs = 500;

constexpr const char* textFont = "Helvetica";
constexpr engine::Color darkBrown{80, 45, 20, 255};
constexpr float lineGap = 20;
// Belongs to the left button: that one is centred at 700, 930 and is 248 high, so its top edge is
// at 806, and two lines around 740 end just above it. A third line or a larger font would run into
// the button.
constexpr Caption again{"Veux-tu recommencer\nun combat contre l'Allosaure ?", textFont, 34, 714, 740,
                        {.lineGap = lineGap}, darkBrown};
constexpr Caption camp{"Ou revenir au camps de base ?", textFont, 34, 1326, 720, {.lineGap = lineGap}, darkBrown};

constexpr Caption wonCaptions[] = {
    {"L'Allosaure est vaincu par KO !", textFont, 36, 1042, 513, {.lineGap = lineGap}, darkBrown}, again, camp};
constexpr Sound wonSounds[] = {{"incent", "audio/voix_off/generique/gen_incent.mp3", true}, {"victory_simple"}};
// The title is placed by its top left corner, so its x doesn't follow the width of the text: a new
// wording needs a new x, as the lost panel's 860 against 870 here.
constexpr Panel won{.name = "popWin",
                    .picture = endPanel,
                    .duckMs = duckMs,
                    .sounds = wonSounds,
                    .title = {"Bien joué !", "Lobster", 85, 870, 310, {.topLeft = true}},
                    .captions = wonCaptions,
                    .buttons = {fightAgain, toCamp}};

constexpr Caption lostCaptions[] = {
    {"L'Allosaure a gagné !", textFont, 36, 1042, 513, {.lineGap = lineGap}, darkBrown}, again, camp};
constexpr Sound lostSounds[] = {{"decept1", "audio/voix_off/generique/gen_decept1.mp3", true}, {"loose"}};
constexpr Panel lost{.name = "popLoose",
                     .picture = endPanel,
                     .duckMs = duckMs,
                     .sounds = lostSounds,
                     .title = {"Dommage !", "Lobster", 85, 860, 310, {.topLeft = true}},
                     .captions = lostCaptions,
                     .buttons = {fightAgain, toCamp}};

}  // namespace

void popWin() { show(won); }
void popLoose() { show(lost); }

}  // namespace game::jurassique::jur_stegEnd
