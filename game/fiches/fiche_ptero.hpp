// Fact card of Pterodactylus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_ptero {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_ptero
