/*
 * Builds the flight's two end panels as compile-time constants and passes one to the shared panel
 * code when a run finishes. Both offer the same retry button back to the briefing; they differ in
 * picture, sounds, captions and the second button. The defeat panel is fixed, while the victory
 * panel picks its second button from the saved inventory each time it is shown.
 */
#include "game/cretace/pop_flight.hpp"

#include "engine/storage.hpp"
#include "game/common/scroll_panels.hpp"

namespace game::cretace::pop_flight {

namespace {

using common::kit::Caption;
using namespace common::result_panel;
using namespace common::scroll_panels;

constexpr const char* briefing = "cretace.cre_flightBrief";
constexpr const char* camp = "cretace.cre_camps";
constexpr const char* clue = "cretace.cre_flight_end";

constexpr Button again = square("rejouer", briefing, retrySquare);
constexpr Button toClue = onward("btn_indice", "images/flight/btn_indice.png", 1330, clue);
constexpr Button toCamp = onward("btn_camps", "images/rado/btn_camps.png", 1330, camp);
constexpr Caption againCaption = retryCaption("Veux-tu recommencer\nl'ascension du pic ?");

// Steer the pteranodon into the birds, as the briefing's rules say.
constexpr Caption hintLines[] = {hints("Dirige le ptéranodon sur les oiseaux\npour gagner des étoiles ! ")};
// The won panel keeps a pointer to this, so it must stay at namespace scope: a constexpr address
// needs static storage.
constexpr Stars starLines = stars("countFlight", "high_flight", "Helvetica-Bold", hintLines);
constexpr Caption wonCaptions[] = {againCaption, onCaption("Ou continuer l'aventure.")};
constexpr Sound wonSounds[] = {{"incent", "audio/voix_off/generique/gen_incent.mp3", true}, {"victory_simple"}};
constexpr Panel won{.name = "popup_V",
                    .picture = {"p1_pop_win_flight", "images/flight/p1_pop_win_flight.png", 1296, 936, 1027, 690},
                    .duckMs = duckMs,
                    .sounds = wonSounds,
                    .title = wonTitle,
                    .captions = wonCaptions,
                    .buttons = {again, toCamp},
                    .stars = &starLines};

constexpr Caption lostCaptions[] = {reason("Le ptéranodon est fatigué. Il faut qu'il se repose !", 34, 400),
                                    againCaption, onCaption("Ou revenir\nau camps de base.", 660)};
constexpr Sound lostSounds[] = {{"loose"}, {"incent", "audio/voix_off/cretace/pteranodon.mp3", true}};
constexpr Panel lost{.name = "popup_D",
                     .picture = {"p1_pop_loose_fligh", "images/flight/p1_pop_loose_fligh.png", 1296, 936, 1027, 672},
                     .duckMs = duckMs,
                     .sounds = lostSounds,
                     .title = lostTitle,
                     .captions = lostCaptions,
                     .buttons = {again, square("camps", camp, onSquare)}};

}  // namespace

// Only an exact 0 leads to the clue; 1 or any other value leads to the camp.
std::string continueTarget(double indicePtero) { return indicePtero == 0 ? clue : camp; }

void popup_V() {
    // The constant can't be changed, so a copy takes the other button; slot 0 stays the retry.
    Panel p = won;
    // An inventory with no indice_ptero entry reads as 0, so the player is sent to the clue.
    if (continueTarget(engine::Box::open("inv")->num("indice_ptero", 0)) == clue) p.buttons[1] = toClue;
    show(p);
}

void popup_D() { show(lost); }

}  // namespace game::cretace::pop_flight
