// The seesaw room, the right room of the labyrinth's block 3: the player
// drags a heavy rock onto the raised end of a plank, which throws its
// counterweight up against a rock perched high above; that rock flies off to
// the left and knocks down the rock that hides the mini-map card, whose tap
// leaves the labyrinth through the exit film. When no win comes within 5 s of
// the heavy rock leaving the plank, the room puts every rock back. Its rules
// are balanc_rules.hpp.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::lab_balanc {

engine::GroupPtr new_();

// Object names, for the tests and the play scripts (the pieces with a body
// go by the names the rules know: balanc_rules::names).
namespace names {
inline constexpr const char* card = "p12_map_icone";
inline constexpr const char* maskRock = "p17_caillou_mask";
inline constexpr const char* plank = "p17_tronc1";
inline constexpr const char* base = "p17_baz1";
inline constexpr const char* launchZone = "launch_zone";
}  // namespace names

// Where the rocks start, for the tests.
inline constexpr float heavyRockX = 505, heavyRockY = 1210;
// The heavy rock is held no further right than over the plank's raised end,
// and its centre never below the floor's top.
inline constexpr float heavyRockMaxX = 1390, heavyRockMaxY = 1280;

}  // namespace game::jurassique::lab_balanc
