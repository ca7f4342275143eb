// Fact card of Plesiosaurus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_plesio {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_plesio
