// The Jurassic library: the era's dinosaurs, met or not, and the way to their fact cards.
#pragma once

#include "engine/display.hpp"
#include "game/common/era_library.hpp"

namespace game::interface::bibliotheque_jur {

extern const common::era_library::Library library;
engine::GroupPtr new_();

}  // namespace game::interface::bibliotheque_jur
