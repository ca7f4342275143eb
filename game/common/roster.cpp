/*
 * Looks dinosaurs up in the fixed table and keeps each one's state as a number under its key in
 * the box "biblio". The lookups scan the table and hand out pointers or spans into it, which stay
 * valid because the table is constant. Reads go through state(), and each writer saves the box
 * before it returns.
 */
#include "game/common/roster.hpp"

#include "engine/storage.hpp"

namespace game::common::roster {

namespace {
std::shared_ptr<engine::Box> biblio() { return engine::Box::open("biblio"); }
}  // namespace

std::span<const Dino> ofEra(Era era) {
    // The rows stand grouped by era, in the eras' order.
    size_t first = 0;
    while (first < dinos.size() && dinos[first].era != era) ++first;
    // For Jurassique, first stops at 8 and last at 18, giving 10 rows; an era without rows gives
    // an empty span.
    size_t last = first;
    while (last < dinos.size() && dinos[last].era == era) ++last;
    return std::span<const Dino>(dinos).subspan(first, last - first);
}
std::string_view libraryOf(Era era) { return eras::of(era).library; }
std::string_view epochOf(Era era) { return eras::of(era).epoch; }

bool eraOfEpoch(std::string_view epoch, Era& out) {
    auto e = eras::ofEpoch(epoch);
    // `out` keeps its old value when the epoch is unknown.
    if (e) out = e->era;
    return e != nullptr;
}

const Dino* findByKey(std::string_view key) {
    for (auto& d : dinos)
        if (d.key == key) return &d;
    return nullptr;
}

const Dino* findByCard(std::string_view cardModule) {
    for (auto& d : dinos)
        if (d.card == cardModule) return &d;
    return nullptr;
}

int state(std::string_view key) { return static_cast<int>(biblio()->num(std::string(key), 0)); }

bool met(std::string_view key) {
    int s = state(key);
    return s == Opened || s == Recorded;
}

bool record(std::string_view key) {
    auto box = biblio();
    // Only a 0 may become 2, so a dinosaur whose card was opened is not set back to Recorded.
    if (state(key) != NotMet) return false;
    box->set(std::string(key), static_cast<int>(Recorded));
    box->save();
    return true;
}

void markOpened(std::string_view key) {
    auto box = biblio();
    // Written whatever the old state, so even a dinosaur not met before counts as met from here
    // on.
    box->set(std::string(key), static_cast<int>(Opened));
    box->save();
}

int countMet() {
    int n = 0;
    for (auto& d : dinos)
        if (met(d.key)) ++n;
    return n;
}

bool allMet() { return countMet() == static_cast<int>(dinos.size()); }

void reset() {
    auto box = biblio();
    for (auto& d : dinos) box->set(std::string(d.key), static_cast<int>(NotMet));
    box->save();
}

}  // namespace game::common::roster
