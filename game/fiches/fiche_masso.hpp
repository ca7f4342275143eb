// Fact card of Massospondylus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_masso {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_masso
