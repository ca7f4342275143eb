// Fact card of Tyrannosaurus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_tyrano {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_tyrano
