/*
 * Weighs a win's stars against the saved record and carries the earlier record over to the victory
 * panel. settleWin() reads the old record before overwriting it and parks it in Found, so
 * recordBefore() can still give it to judge() once the box holds the new one.
 */
#include "game/common/star_record.hpp"

#include <cmath>
#include <map>

#include "engine/runtime.hpp"
#include "engine/storage.hpp"

namespace game::common::star_record {

namespace {

// The records the won runs of this launch found, by record key, until a panel takes them.
struct Found {
    std::map<std::string, int> records;
};

}  // namespace

// The order of the cases matters: judge(3, 0) gives Stars with 3, judge(3, 2) gives NewRecord with
// 3, judge(1, 5) keeps 5.
Judged judge(int c, int r) {
    if (c == 0) return {Shown::Hints, r};
    if (c == 1) return {Shown::Stars, r == 0 ? 1 : r};
    if (c <= r) return {Shown::Stars, r};
    if (r == 0) return {Shown::Stars, c};
    return {Shown::NewRecord, c};
}

std::string starLine(int stars) {
    return "Tu as gagné " + std::to_string(stars) + (stars == 1 ? " étoile !" : " étoiles !");
}

int wholeCount(std::optional<double> saved) {
    if (!saved || !std::isfinite(*saved) || *saved < 0) return 0;
    // The cap keeps the cast below within int; the cast drops fractions, so 2.9 reads 2.
    if (*saved > 1e6) return 1000000;
    return static_cast<int>(*saved);
}

int saved(const char* key) { return wholeCount(engine::Box::open("game")->getNumber(key)); }

void settleWin(const char* countKey, const char* recordKey, int stars) {
    int before = saved(recordKey);
    engine::runtime().facility<Found>().records[recordKey] = before;
    auto game = engine::Box::open("game");
    game->set(countKey, stars);
    game->set(recordKey, judge(stars, before).record);
    game->save();
}

int recordBefore(const char* recordKey) {
    auto& found = engine::runtime().facility<Found>().records;
    auto it = found.find(recordKey);
    if (it == found.end()) return saved(recordKey);
    int r = it->second;
    // Taken once: a second call falls back to the saved record.
    found.erase(it);
    return r;
}

}  // namespace game::common::star_record
