// The rock-pile room, the left room of the labyrinth's second block: a big
// rock rests on a small rock standing on a base block, propped on its left
// by a stick. Pulling the stick away makes it vanish, the big rock topples to
// the left, and the mini-map card that lay between the two rocks shows on the
// small rock; its tap moves the radar on to the third block.
//
// The Archaeopteryx perched on the left is recorded with a tap and drops a
// feather (the object `plume`) that floats down to the ground. The book of
// the lesson on birds, the dinosaurs' descendants, slides in 9 s after the
// first entry of a launch and stands there at every later one.
//
// Once the big rock has landed the pile stays toppled for the launch: later
// visits show it fallen, with the card on the small rock and no physics.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::lab_empil {

// The module's set-up at each entry: the adventure toolbar, built before the room.
void load();
engine::GroupPtr new_();

// The small rock's shadow on the base follows the small rock: right under
// it, smaller and fainter the further the rock slides from its place
// (x 1567), and shrinking to nothing as the rock is lifted off (above y 909).
void shadowFollows(engine::DisplayObject& shadow, float smallX, float smallY);

// Object names, for the tests and the play scripts.
namespace names {
inline constexpr const char* pile = "pile";
inline constexpr const char* bigRock = "big";
inline constexpr const char* smallRock = "petit";
inline constexpr const char* stick = "baton";
inline constexpr const char* card = "p12_map_icone";
inline constexpr const char* smallShadow = "p10_ombre_socle";
inline constexpr const char* bigShadow = "p10_ombre_big";
inline constexpr const char* feather = "p10_plume";
inline constexpr const char* archeoZone = "archeo_zone";
inline constexpr const char* book = "livre_descendant";
}  // namespace names

}  // namespace game::jurassique::lab_empil
