// The door room, the right room of the labyrinth's first block: a stone door
// stands in the rock; the player drags it aside by an invisible handle, and
// once it has sunk off its ledge the mini-map card behind it leads on to the
// second block. A Dryosaurus on the left is recorded with a tap.
//
// The door stays down for the rest of the launch: later visits show it lying
// on the landing ledge, with no physics and no spoken line.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::lab_dent {

engine::GroupPtr new_();

// Object names, for the tests and the play scripts.
namespace names {
inline constexpr const char* card = "p12_map_icone";
inline constexpr const char* door = "p12_porte";
inline constexpr const char* handle = "p1_pinpoint";
inline constexpr const char* dryoZone = "dryo_zone";
}  // namespace names

}  // namespace game::jurassique::lab_dent
