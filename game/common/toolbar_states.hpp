// The five adventure-toolbar button states that the era screens write in one
// go (home, help and info are never touched here), and the usual sets.
#pragma once

namespace game::common::toolbar_states {

struct States {
    int ave, inv, carte, machine, biblio;  // go_ave, go_inv, go_carte, go_machine, go_biblio
};

inline constexpr States onCamp{0, 1, 1, 1, 1};       // a camp or an era scene on show (adventure highlighted)
inline constexpr States onMap{1, 1, 0, 1, 1};        // the era map on show
inline constexpr States onInventory{1, 0, 1, 1, 1};  // on the way to the inventory

// Writes the five states into "pref" and saves it.
void write(const States& s);
// Writes one button's state and saves "pref".
void set(const char* key, int state);

}  // namespace game::common::toolbar_states
