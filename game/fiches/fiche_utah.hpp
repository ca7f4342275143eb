// Fact card of Utahraptor.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_utah {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_utah
