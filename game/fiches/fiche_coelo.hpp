// Fact card of Coelophysis.
#pragma once

#include "engine/display.hpp"
#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_coelo {

extern const common::fact_card::Card card;
engine::GroupPtr new_();

}  // namespace game::fiches::fiche_coelo
