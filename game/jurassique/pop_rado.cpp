/*
 * Fills in the two end-of-descent panels as constant data and hands them to the shared `show`.
 * Defeat is shown exactly as declared, while victory is copied first so that its continue square
 * can follow the player's inventory. That choice is made in `continueTarget`, a pure function of
 * two inventory numbers, so it can be checked without opening a box.
 */
#include "game/jurassique/pop_rado.hpp"

#include "engine/storage.hpp"
#include "game/common/scroll_panels.hpp"

namespace game::jurassique::pop_rado {

namespace {

using common::kit::Caption;
using namespace common::result_panel;
using namespace common::scroll_panels;

constexpr const char* briefing = "jurassique.jur_radobrief";
constexpr const char* camp = "jurassique.jur_camps";
constexpr const char* waterfall = "jurassique.lab_chut";

constexpr Button again = square("rejouer", briefing, retrySquare);
constexpr Button toWaterfall = onward("btn_chute", "images/rado/btn_chute.png", 1325, waterfall);
constexpr Button toCamp = onward("btn_camps", "images/rado/btn_camps.png", 1325, camp);
constexpr Caption againCaption = retryCaption("Veux-tu recommencer\nune descente de la rivière ?");

constexpr Caption hintLines[] = {hints("Dirige le radeau sur les dinosaures\npour gagner des étoiles ! ")};
// `won` keeps the address of this object, so it has to stay at namespace scope and be declared
// before it.
constexpr Stars starLines = stars("countPlesio", "high_P", font, hintLines);
constexpr Caption wonCaptions[] = {againCaption, onCaption("ou continuer l'aventure...")};
constexpr Sound wonSounds[] = {{"incent", "audio/voix_off/generique/gen_bravo.mp3", true, 800}, {"victory_simple"}};
constexpr Panel won{.name = "popup_V",
                    .picture = {"p1_win_rado", "images/rado/p1_win_rado.png", 1296, 936, 1027, 690},
                    .duckMs = duckMs,
                    .sounds = wonSounds,
                    .title = wonTitle,
                    .captions = wonCaptions,
                    .buttons = {again, toCamp},
                    .stars = &starLines};

// No sound: the game has said its defeat line.
constexpr Caption lostCaptions[] = {reason("Le radeau est trop abîmé. Il faut le réparer...", 38, 440), againCaption,
                                    onCaption("ou revenir au camps de base...")};
constexpr Panel lost{.name = "popup_D",
                     .picture = {"p1_loose_rado", "images/rado/p1_loose_rado.png", 1296, 936, 1027, 672},
                     .duckMs = duckMs,
                     .sounds = {},
                     .title = lostTitle,
                     .captions = lostCaptions,
                     .buttons = {again, square("camps", camp, onSquare)}};

}  // namespace

// The tooth counts only while `indiceRado` is exactly 1: (0, 1) and (1, 0) give the waterfall, (1,
// 1) and (2, 0) the camp.
std::string continueTarget(double indiceRado, double dent) {
    return indiceRado == 0 || (indiceRado == 1 && dent == 0) ? waterfall : camp;
}

void popup_V() {
    auto inv = engine::Box::open("inv");
    // `won` is constant, so the change goes into a copy. Index 1 is the continue square because
    // `won` lists `again` first; reordering its buttons would replace the retry square instead.
    Panel p = won;
    if (continueTarget(inv->num("indice_rado", 0), inv->num("dent", 0)) == waterfall) p.buttons[1] = toWaterfall;
    show(p);
}

void popup_D() { show(lost); }

}  // namespace game::jurassique::pop_rado
