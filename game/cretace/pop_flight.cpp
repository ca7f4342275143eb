#include "game/cretace/pop_flight.hpp"

#include "engine/storage.hpp"
#include "game/common/result_panel.hpp"

namespace game::cretace::pop_flight {

namespace {

using common::kit::Caption;
using common::kit::Zone;
using namespace common::result_panel;

constexpr const char* briefing = "cretace.cre_flightBrief";
constexpr const char* camp = "cretace.cre_camps";
constexpr const char* clue = "cretace.cre_flight_end";

constexpr Zone retrySquare{560, 730, 300, 300};
constexpr Zone onSquare{1180, 730, 300, 300};
constexpr Button again{{"rejouer", ""}, briefing, false, retrySquare};
constexpr Button toClue{{"btn_indice", "images/flight/btn_indice.png", 270, 270, 1330, 890}, clue, false, onSquare};
constexpr Button toCamp{{"btn_camps", "images/rado/btn_camps.png", 270, 270, 1330, 890}, camp, false, onSquare};
constexpr Button backToCamp{{"camps", ""}, camp, false, onSquare};
constexpr double duckMs = 150;

constexpr const char* font = "Helvetica";
constexpr engine::Color darkBrown{80, 45, 20, 255};
constexpr Caption againCaption{"Veux-tu recommencer\nl'ascension du pic ?", font, 36, 710, 650, {.lineGap = 20},
                               darkBrown};

// Steer the pteranodon into the birds, as the briefing's rules say.
constexpr Caption hints[] = {{"Dirige le ptéranodon sur les oiseaux\npour gagner des étoiles ! ", font, 28, 1027, 500,
                              {.lineGap = 20}, darkBrown}};
constexpr Stars stars{.countKey = "countFlight",
                      .recordKey = "high_flight",
                      .line = {"", "Helvetica-Bold", 36, 1027, 500, {}, darkBrown},
                      .raisedBy = 30,
                      .record = {"Tu as battu ton record !", "Helvetica-Bold", 36, 1027, 540, {}, darkBrown},
                      .hints = hints};
constexpr Caption wonCaptions[] = {againCaption,
                                   {"Ou continuer l'aventure.", font, 36, 1330, 670, {.lineGap = 20}, darkBrown}};
constexpr Sound wonSounds[] = {{"incent", "audio/voix_off/generique/gen_incent.mp3", true}, {"victory_simple"}};
constexpr Panel won{.name = "popup_V",
                    .picture = {"p1_pop_win_flight", "images/flight/p1_pop_win_flight.png", 1296, 936, 1027, 690},
                    .duckMs = duckMs,
                    .sounds = wonSounds,
                    .title = {"Bien joué !", "Lobster", 85, 1027, 340},
                    .captions = wonCaptions,
                    .buttons = {again, toCamp},
                    .stars = &stars};

constexpr Caption lostCaptions[] = {
    {"Le ptéranodon est fatigué. Il faut qu'il se repose !", font, 34, 1027, 490, {.width = 400}, darkBrown},
    againCaption,
    {"Ou revenir\nau camps de base.", font, 36, 1330, 660, {.lineGap = 20}, darkBrown}};
constexpr Sound lostSounds[] = {{"loose"}, {"incent", "audio/voix_off/cretace/pteranodon.mp3", true}};
constexpr Panel lost{.name = "popup_D",
                     .picture = {"p1_pop_loose_fligh", "images/flight/p1_pop_loose_fligh.png", 1296, 936, 1027, 672},
                     .duckMs = duckMs,
                     .sounds = lostSounds,
                     .title = {"Dommage !", "Lobster", 85, 1027, 340},
                     .captions = lostCaptions,
                     .buttons = {again, backToCamp}};

}  // namespace

std::string continueTarget(double indicePtero) { return indicePtero == 0 ? clue : camp; }

void popup_V() {
    Panel p = won;
    if (continueTarget(engine::Box::open("inv")->num("indice_ptero", 0)) == clue) p.buttons[1] = toClue;
    show(p);
}

void popup_D() { show(lost); }

}  // namespace game::cretace::pop_flight
