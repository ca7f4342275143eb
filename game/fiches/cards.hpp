// The fact cards of the 28 dinosaurs, found by their screen's path (the
// roster's `card`): the scene registry opens every card screen from here.
#pragma once

#include <span>
#include <string_view>

#include "game/common/fact_card.hpp"

namespace game::fiches::cards {

std::span<const common::fact_card::Card* const> all();
// The card whose screen is `path`, or none.
const common::fact_card::Card* byScreen(std::string_view path);

}  // namespace game::fiches::cards
