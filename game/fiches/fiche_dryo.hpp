// Fact card of Dryosaurus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_dryo {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_dryo
