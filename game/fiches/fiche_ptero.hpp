// Fact card of Pterodactylus.
#pragma once

#include "engine/display.hpp"
#include "game/common/fact_card.hpp"

namespace game::fiches::fiche_ptero {

extern const common::fact_card::Card card;
engine::GroupPtr new_();

}  // namespace game::fiches::fiche_ptero
