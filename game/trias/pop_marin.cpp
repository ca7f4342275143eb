/*
 * Describes the two end-of-dive panels as constant tables and hands them to the shared result
 * panel code. Both panels use the same picture, the same two questions and the same two buttons,
 * so a change to one of those constants shows in both. They differ in title, first line and
 * sounds, and the lost panel also empties a slot in main before it is shown.
 */
#include "game/trias/pop_marin.hpp"

#include "game/common/result_panel.hpp"
#include "game/main.hpp"

namespace game::trias::pop_marin {

namespace {

using common::kit::Caption;
using namespace common::result_panel;

// The texts are boxes from their top-left corner, their lines centred.
constexpr const char* titleFont = "Lobster";
constexpr const char* textFont = "Helvetica";
// Left edge and width are given per text so that the box stays centred on the panel picture, whose
// x is 1010: 860 + 300 / 2 and 760 + 500 / 2 both give 1010. A new title needs its two numbers
// chosen the same way.
constexpr Caption title(const char* text, float left, float width) {
    return {text, titleFont, 85, left, 380, {.width = width, .topLeft = true}};
}
constexpr Caption line(const char* text) { return {text, textFont, 40, 500, 500, {.width = 1000, .topLeft = true}}; }
constexpr Caption againQuestion{"Veux tu effectuer une nouvelle plongée ? ", textFont, 32, 630, 640,
                                {.width = 330, .topLeft = true}};
constexpr Caption campQuestion{"Ou retourner au camps de base ? ", textFont, 32, 1080, 640,
                               {.width = 300, .topLeft = true}};

// The two squares over the panel picture: a new dive (the briefing), or the base camp.
constexpr Button again{{"nouvelle_plongee", ""}, "trias.trias_marinBrief", false, {650, 730, 300, 300}};
constexpr Button camp{{"camp", ""}, "trias.trias_camp", false, {1100, 730, 300, 300}};

constexpr common::kit::Picture picture{"pop_ssmarin", "images/trias/pop_ssmarin.png", 987, 702, 1010, 690};
constexpr double duckMs = 150;
constexpr float lift = 30;

constexpr Caption wonCaptions[] = {line("Tu as bien manoeuvré le vaisseau !"), againQuestion, campQuestion};
constexpr Sound wonSounds[] = {{"incent", "audio/voix_off/generique/gen_incent.mp3", true}, {"victory_simple"}};
constexpr Panel won{.name = "popup_V",
                    .picture = picture,
                    .duckMs = duckMs,
                    .sounds = wonSounds,
                    .title = title("Bravo !", 860, 300),
                    .captions = wonCaptions,
                    .buttons = {again, camp},
                    .titleGrows = false,
                    .lift = lift};

constexpr Caption lostCaptions[] = {line("Les courants marins étaient trop forts !"), againQuestion, campQuestion};
constexpr Sound lostSounds[] = {{"decept1", "audio/voix_off/generique/gen_decept1.mp3", true}, {"loose"}};
constexpr Panel lost{.name = "popup_D",
                     .picture = picture,
                     .duckMs = duckMs,
                     .sounds = lostSounds,
                     .title = title("Dommage !", 760, 500),
                     .captions = lostCaptions,
                     .buttons = {again, camp},
                     .titleGrows = false,
                     .lift = lift};

}  // namespace

// Passes on the very button that both panels carry, so it needs no test of which one is on show.
void onContinu() { take(camp); }

void popup_V() { show(won); }

void popup_D() {
    // Emptied before the panel goes up. popup_V has no such step, so its caller can't count on it
    // to empty this slot.
    main::main.clear();
    show(lost);
}

}  // namespace game::trias::pop_marin
