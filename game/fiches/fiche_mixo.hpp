// Fact card of Mixosaurus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_mixo {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_mixo
