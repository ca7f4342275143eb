// Fact card of Parasaurolophus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_para {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_para
