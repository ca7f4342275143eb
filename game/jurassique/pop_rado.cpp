#include "game/jurassique/pop_rado.hpp"

#include "engine/storage.hpp"
#include "game/common/result_panel.hpp"

namespace game::jurassique::pop_rado {

namespace {

using common::kit::Caption;
using common::kit::Picture;
using common::kit::Zone;
using namespace common::result_panel;

constexpr const char* briefing = "jurassique.jur_radobrief";
constexpr const char* camp = "jurassique.jur_camps";
constexpr const char* waterfall = "jurassique.lab_chut";

// The panel picture lies under the two squares; only the squares take taps.
constexpr Zone retrySquare{560, 730, 300, 300};
constexpr Zone onSquare{1180, 730, 300, 300};
constexpr Button again{{"rejouer", ""}, briefing, false, retrySquare};
constexpr Button toWaterfall{{"btn_chute", "images/rado/btn_chute.png", 270, 270, 1325, 890}, waterfall, false, onSquare};
constexpr Button toCamp{{"btn_camps", "images/rado/btn_camps.png", 270, 270, 1325, 890}, camp, false, onSquare};
constexpr Button backToCamp{{"camps", ""}, camp, false, onSquare};
constexpr double duckMs = 150;

constexpr const char* font = "Helvetica";
constexpr engine::Color darkBrown{80, 45, 20, 255};
constexpr Caption againCaption{"Veux-tu recommencer\nune descente de la rivière ?", font, 36, 710, 650,
                               {.lineGap = 20}, darkBrown};

constexpr Caption hints[] = {
    {"Dirige le radeau sur les dinosaures\npour gagner des étoiles ! ", font, 28, 1027, 500, {.lineGap = 20}, darkBrown}};
constexpr Stars stars{.countKey = "countPlesio",
                      .recordKey = "high_P",
                      .line = {"", font, 36, 1027, 500, {}, darkBrown},
                      .raisedBy = 30,
                      .record = {"Tu as battu ton record !", font, 36, 1027, 540, {}, darkBrown},
                      .hints = hints};
constexpr Caption wonCaptions[] = {againCaption,
                                   {"ou continuer l'aventure...", font, 36, 1330, 670, {.lineGap = 20}, darkBrown}};
constexpr Sound wonSounds[] = {{"incent", "audio/voix_off/generique/gen_bravo.mp3", true, 800}, {"victory_simple"}};
constexpr Panel won{.name = "popup_V",
                    .picture = {"p1_win_rado", "images/rado/p1_win_rado.png", 1296, 936, 1027, 690},
                    .duckMs = duckMs,
                    .sounds = wonSounds,
                    .title = {"Bien joué !", "Lobster", 85, 1027, 340},
                    .captions = wonCaptions,
                    .buttons = {again, toCamp},
                    .stars = &stars};

constexpr Caption lostCaptions[] = {
    {"Le radeau est trop abîmé. Il faut le réparer...", font, 38, 1027, 490, {.width = 440}, darkBrown},
    againCaption,
    {"ou revenir au camps de base...", font, 36, 1330, 670, {.lineGap = 20}, darkBrown}};
constexpr Panel lost{.name = "popup_D",
                     .picture = {"p1_loose_rado", "images/rado/p1_loose_rado.png", 1296, 936, 1027, 672},
                     .duckMs = duckMs,
                     .sounds = {},
                     .title = {"Dommage !", "Lobster", 85, 1027, 340},
                     .captions = lostCaptions,
                     .buttons = {again, backToCamp}};

}  // namespace

std::string continueTarget(double indiceRado, double dent) {
    return indiceRado == 0 || (indiceRado == 1 && dent == 0) ? waterfall : camp;
}

void popup_V() {
    auto inv = engine::Box::open("inv");
    Panel p = won;
    if (continueTarget(inv->num("indice_rado", 0), inv->num("dent", 0)) == waterfall) p.buttons[1] = toWaterfall;
    show(p);
}

void popup_D() { show(lost); }

}  // namespace game::jurassique::pop_rado
