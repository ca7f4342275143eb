// Fact card of Eudimorphodon.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_eudi {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_eudi
