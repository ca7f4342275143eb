// Fact card of Troodon.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_troodon {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_troodon
