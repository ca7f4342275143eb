/*
 * Writes button states straight through main::pref and saves after each call. Nothing here opens
 * the box, so main::pref must be set beforehand.
 */
#include "game/common/toolbar_states.hpp"

#include "game/main.hpp"

namespace game::common::toolbar_states {

void write(const States& s) {
    auto& pref = *main::pref;
    pref.set("go_ave", s.ave);
    pref.set("go_inv", s.inv);
    pref.set("go_carte", s.carte);
    pref.set("go_machine", s.machine);
    pref.set("go_biblio", s.biblio);
    pref.save();
}

void set(const char* key, int state) {
    main::pref->set(key, state);
    main::pref->save();
}

}  // namespace game::common::toolbar_states
