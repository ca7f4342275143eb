// The three eras by the names "pref" gives them (`epoch`, `epochMem`) and the
// screens each has: its camp, its map and its library; and the summary menu,
// where every road falls back. Below every screen, so that the toolbar, the
// help book and the summary menu can name these screens without knowing the
// screens themselves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game::common::eras {

// The summary menu: the first resume point, and the screen of every unknown path.
inline constexpr const char* summaryMenu = "interface.p_menu";

enum class Era { Trias, Jurassique, Cretace };

struct Screens {
    Era era;
    std::string_view epoch;    // the value of `epoch` in "pref"
    std::string_view camp;     // the era's base camp
    std::string_view map;      // its era map
    std::string_view library;  // its dinosaur library
};

inline constexpr Screens all[] = {
    {Era::Trias, "trias", "trias.trias_camp", "trias.p_carteT", "interface.bibliotheque_trias"},
    {Era::Jurassique, "jurassique", "jurassique.jur_camps", "jurassique.carte_jurassique",
     "interface.bibliotheque_jur"},
    {Era::Cretace, "cretace", "cretace.cre_camps", "cretace.carte_cretace", "interface.bibliotheque_cre"},
};

const Screens& of(Era era);
// The era that `epoch` names; none for "manoir" or any other text.
const Screens* ofEpoch(std::string_view epoch);

// The era map and the era library of `epoch`; none for "manoir" or any other text.
std::optional<std::string> eraMap(std::string_view epoch);
std::optional<std::string> eraLibrary(std::string_view epoch);

}  // namespace game::common::eras
