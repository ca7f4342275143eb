// Fact card of Stegosaurus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_stego {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_stego
