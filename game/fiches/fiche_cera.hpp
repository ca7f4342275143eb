// Fact card of Ceratosaurus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_cera {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_cera
