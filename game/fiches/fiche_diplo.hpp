// Fact card of Diplodocus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_diplo {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_diplo
