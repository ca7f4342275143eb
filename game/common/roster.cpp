#include "game/common/roster.hpp"

#include "engine/storage.hpp"

namespace game::common::roster {

namespace {
struct EraInfo {
    size_t first, count;
    std::string_view library, epoch;
};
constexpr EraInfo eras[] = {
    {0, 8, "interface.bibliotheque_trias", "trias"},
    {8, 10, "interface.bibliotheque_jur", "jurassique"},
    {18, 10, "interface.bibliotheque_cre", "cretace"},
};
const EraInfo& info(Era e) { return eras[static_cast<int>(e)]; }

std::shared_ptr<engine::Box> biblio() { return engine::Box::open("biblio"); }
}  // namespace

std::span<const Dino> ofEra(Era era) { return std::span<const Dino>(dinos).subspan(info(era).first, info(era).count); }
std::string_view libraryOf(Era era) { return info(era).library; }
std::string_view epochOf(Era era) { return info(era).epoch; }

bool eraOfEpoch(std::string_view epoch, Era& out) {
    for (int i = 0; i < 3; ++i)
        if (eras[i].epoch == epoch) {
            out = static_cast<Era>(i);
            return true;
        }
    return false;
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
    if (state(key) != NotMet) return false;
    box->set(std::string(key), static_cast<int>(Recorded));
    box->save();
    return true;
}

void markOpened(std::string_view key) {
    auto box = biblio();
    box->set(std::string(key), static_cast<int>(Opened));
    box->save();
}

int countMet() {
    int n = 0;
    for (auto& d : dinos)
        if (met(d.key)) ++n;
    return n;
}

void reset() {
    auto box = biblio();
    for (auto& d : dinos) box->set(std::string(d.key), static_cast<int>(NotMet));
    box->save();
}

}  // namespace game::common::roster
