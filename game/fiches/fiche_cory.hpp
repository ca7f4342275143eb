// Fact card of Corythosaurus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_cory {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_cory
