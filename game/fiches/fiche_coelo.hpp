// Fact card of Coelophysis.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_coelo {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_coelo
