// The inventory: the eight objects, the four clues and the three medals of
// the adventure, with a fact pop-up for each object, a rule pop-up for each
// medal and the note sheet. Each opening also shows a clue just found and
// sends the player back to its era's camp (the clue step), awards the medals
// whose rules hold, and, once all four clues are held, shows the victory
// banner with the button that leads to the finale.
#pragma once

#include <string>
#include <string_view>

namespace game::interface::inventaire {

// Draws the inventory on the stage, its adventure toolbar included, and starts
// its timers. Everything is built anew at each entry.
void inventaire_go();

// Object names a test may look for on the stage.
namespace names {
constexpr std::string_view content = "inventaire";
constexpr std::string_view note = "note";
constexpr std::string_view noteButton = "but_note";
constexpr std::string_view noteCatcher = "note_catcher";
constexpr std::string_view banner = "pop_victory";
constexpr std::string_view machineButton = "btn_machine";
constexpr std::string_view hand = "icon_hand";
constexpr std::string_view stars = "stars";
constexpr std::string_view popup = "inv_popup";          // each inventory pop-up's group
constexpr std::string_view popupPicture = "inv_popup_picture";
constexpr std::string_view popupText = "inv_popup_text";
constexpr std::string_view closeZone = "inv_popup_close";
// Objects, clues and medals are named by their keys in "inv"; a medal's hint zone so:
std::string zone(std::string_view medal);
}  // namespace names

// The clue keys, and the key of "inv" in which the inventory keeps the clues it
// has shown, so that a clue found now is told apart from one held before.
inline constexpr std::string_view clueKeys[] = {"indice_marin", "indice_rado", "indice_ptero", "indice_tyran"};
inline constexpr std::string_view shownCluesKey = "indicesVus";

}  // namespace game::interface::inventaire
