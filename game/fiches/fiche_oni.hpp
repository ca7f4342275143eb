// Fact card of Othnielia.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_oni {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_oni
