// The five saved boxes and the first-run defaults of the four progress boxes.
//
//   "init"    `first`: 1 once the first launch has written the defaults
//   "pref"    where the player is, sound, toolbar states, briefings, hints, visited scenes
//   "inv"     clues, objects, era counters, medals, the final victory
//   "biblio"  one record state per dinosaur: 0 not met, 2 just recorded, 1 card opened
//   "game"    scores, records and replay icons of the action games
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "game/common/roster.hpp"

namespace game::initbox {

// One key and its first-run value.
struct Default {
    enum class Type { Number, Text, Boolean };
    std::string_view key;
    Type type = Type::Number;
    double number = 0;
    std::string_view text{};
    bool flag = false;
};

// The first-run defaults of "pref", "inv", "biblio" or "game" (empty for any other name).
std::span<const Default> defaults(std::string_view box);

// Writes every default of "pref" (the box shared as main::pref), then "inv",
// "biblio" and "game", saving each. Never touches "init", the shared state or
// the live volumes. `master` is written only when it is absent (the first
// launch): a new adventure keeps the player's sound choice.
void fire();

// Writes the default of every key that a box lacks (a box file that was lost
// or broken) and saves that box; a box that holds all its keys is left
// untouched. Returns how many keys were written.
int restoreMissing();

// The eight objects of "inv".
inline constexpr std::array<std::string_view, 8> objects = {
    "ammonite", "pierre", "plume", "dent", "fossile", "oeuf", "ambre", "meteorite"};

// The 28 dinosaurs of "biblio", the roster's keys in roster order.
inline constexpr auto dinosaurs = [] {
    std::array<std::string_view, common::roster::dinos.size()> keys{};
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = common::roster::dinos[i].key;
    return keys;
}();

// The 28 scene-visited flags of "pref".
inline constexpr std::array<std::string_view, 28> visitedFlags = {
    "T_explo1",   "T_explo2",    "T_volcan",   "T_ssmarin",     "J_explo1",      "J_eat1",       "J_eat2",
    "J_eat3",     "J_steg1",     "J_stegBrief", "J_balanc",     "J_careB",       "J_carefour",   "J_chut",
    "J_deadAllo", "J_deadB",     "J_dent",     "J_empil",       "J_entre",       "J_fractur",    "J_indic",
    "C_explo1",   "C_explo2",    "C_flightEnd", "C_flightIntro", "C_flightbrief", "C_tyranIndice", "C_tyranBrief"};

}  // namespace game::initbox
