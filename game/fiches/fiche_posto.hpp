// Fact card of Postosuchus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_posto {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_posto
