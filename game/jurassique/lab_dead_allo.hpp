// The Ceratosaurus room, the left room of the labyrinth's block 3: a dead end
// guarded by a Ceratosaurus that lunges as the room opens. A big rock lies on
// a ledge at the top left, pinned to an invisible handle; dragged off, it
// falls to the ground in front of the Ceratosaurus, which ends the puzzle for
// the rest of the launch. The Ceratosaurus is recorded with a tap, and the
// fossil on the ledge can be taken at any time.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::lab_dead_allo {

engine::GroupPtr new_();

// Object names, for the tests and the play scripts.
namespace names {
inline constexpr const char* content = "lab_dead_allo";  // the group that holds the room, moved down by the top offset
inline constexpr const char* handle = "p1_pinpoint";
inline constexpr const char* bigRock = "p10_big_caillou";
inline constexpr const char* fossil = "p13_fossile";
inline constexpr const char* ceratosaurusZone = "cerato_zone";
inline constexpr const char* dust = "dust";
}  // namespace names

// Where the big rock lies once it has fallen, in the content group.
inline constexpr float fallenRockX = 800, fallenRockY = 850;

}  // namespace game::jurassique::lab_dead_allo
