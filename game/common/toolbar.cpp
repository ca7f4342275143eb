/*
 * Shows toolbar buttons by swapping the alphas of two stacked pictures, and stores their states as
 * numbers in the box "pref", where 0 means highlighted. The writers all reach the box through
 * pref(), which opens it on first need, and each saves after its last change.
 */
#include "game/common/toolbar.hpp"

#include "game/main.hpp"

namespace game::common::toolbar {

Pair placePair(const engine::GroupPtr& parent, const Picture& plain, const Picture& lit) {
    Pair pair{kit::place(parent, plain), kit::place(parent, lit)};
    pair.lit->alpha = 0;
    return pair;
}

void showState(const Pair& pair, double state) {
    bool chosen = state == 0;
    pair.plain->alpha = chosen ? 0 : 1;
    pair.lit->alpha = chosen ? 1 : 0;
}

engine::Box& pref() {
    if (!main::pref) main::pref = engine::Box::open("pref");
    return *main::pref;
}

void markChosen(std::span<const char* const> keys, const std::string& chosen) {
    auto& box = pref();
    // The comparison is by text, since `chosen` is a std::string; a name missing from `keys` sets
    // them all to 1.
    for (const char* k : keys) box.set(k, k == chosen ? 0 : 1);
    box.save();
}

void writeStates(const States& s) {
    auto& box = pref();
    box.set("go_ave", s.ave);
    box.set("go_inv", s.inv);
    box.set("go_carte", s.carte);
    box.set("go_machine", s.machine);
    box.set("go_biblio", s.biblio);
    box.save();
}

void setState(const char* key, int state) {
    auto& box = pref();
    box.set(key, state);
    box.save();
}

}  // namespace game::common::toolbar
