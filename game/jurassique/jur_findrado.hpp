// The raft finding: the river bank where the labyrinth comes out. Two big
// leaves hide a raft; the player lifts them off, drags the raft into the
// river, and the raft game's briefing opens.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::jur_findrado {

// Object names, for the tests and the play scripts.
namespace names {
inline constexpr const char* leaf1 = "p22_feuille1";
inline constexpr const char* leaf2 = "p22_feuille2";
inline constexpr const char* raft = "p22_rado";
inline constexpr const char* river = "zone_riviere";
inline constexpr const char* splash = "eclaboussure";
}  // namespace names

engine::GroupPtr new_();

}  // namespace game::jurassique::jur_findrado
