// Fact card of Lambeosaurus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_lembe {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_lembe
