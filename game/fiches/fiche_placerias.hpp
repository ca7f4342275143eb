// Fact card of Placerias.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_placerias {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_placerias
