// Fact card of Triceratops.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_trice {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_trice
