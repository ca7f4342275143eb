// The library's screens: the three era libraries and the 28 fact cards.
#pragma once

#include <span>

#include "engine/display.hpp"
#include "engine/scene.hpp"
#include "game/common/era_library.hpp"
#include "game/common/fact_card.hpp"

namespace game::common::library_screens {

struct CardModule {
    const fact_card::Card* card;
    engine::GroupPtr (*create)();
};
// Every fact card, one per dinosaur of the roster.
std::span<const CardModule> cards();

// The three era libraries' pages.
std::span<const era_library::Library* const> libraries();

// Registers the three libraries and the 28 cards by their screen paths.
void registerAll(engine::Scenes& scenes);

}  // namespace game::common::library_screens
