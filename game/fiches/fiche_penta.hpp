// Fact card of Pentaceratops.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_penta {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_penta
