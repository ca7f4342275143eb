// The library's screens as data: the three era libraries and the 28 fact cards.
#pragma once

#include <span>

#include "engine/display.hpp"
#include "game/common/era_library.hpp"
#include "game/common/fact_card.hpp"

namespace game::common::library_screens {

// Every fact card's data, one per dinosaur of the roster.
std::span<const fact_card::Card* const> cards();

// The three era libraries' pages.
std::span<const era_library::Library* const> libraries();

}  // namespace game::common::library_screens
