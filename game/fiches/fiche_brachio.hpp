// Fact card of Brachiosaurus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_brachio {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_brachio
