// Fact card of Archaeopteryx.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_archeo {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_archeo
