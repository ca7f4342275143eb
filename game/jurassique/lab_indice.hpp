// The cave behind the waterfall, where the raft clue lies on the ground: its
// card leads to the inventory.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::lab_indice {

// Object names, for the tests and the play scripts.
namespace names {
inline constexpr const char* clue = "p15_indice";
inline constexpr const char* mist = "brume_grotte";
}  // namespace names

engine::GroupPtr new_();

}  // namespace game::jurassique::lab_indice
