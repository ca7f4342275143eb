// Fact card of Allosaurus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_allo {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_allo
