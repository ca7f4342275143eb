// Fact card of Apatosaurus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_apato {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_apato
