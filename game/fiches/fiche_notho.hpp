// Fact card of Nothosaurus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_notho {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_notho
