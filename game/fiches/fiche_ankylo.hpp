// Fact card of Ankylosaurus.
#pragma once

#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_ankylo {

extern const common::fact_card::Card card;

}  // namespace game::fiches::fiche_ankylo
