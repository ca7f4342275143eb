/*
 * Finds an era's row of screens by enum value or epoch name, and answers an unknown epoch with
 * null or an empty optional.
 */
#include "game/common/eras.hpp"

namespace game::common::eras {

// The enum value is the index, so `all` must keep its rows in the enum's order.
const Screens& of(Era era) { return all[static_cast<int>(era)]; }

const Screens* ofEpoch(std::string_view epoch) {
    for (const auto& e : all)
        if (e.epoch == epoch) return &e;
    return nullptr;
}

std::optional<std::string> eraMap(std::string_view epoch) {
    if (auto e = ofEpoch(epoch)) return std::string(e->map);
    return std::nullopt;
}

std::optional<std::string> eraLibrary(std::string_view epoch) {
    if (auto e = ofEpoch(epoch)) return std::string(e->library);
    return std::nullopt;
}

}  // namespace game::common::eras
