// Fact card of Pteranodon.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_pterano {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_pterano
