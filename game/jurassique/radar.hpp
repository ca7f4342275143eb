// The labyrinth's radar: the round mini-map in the top right corner of every
// labyrinth room, through which the player walks from room to room and which
// pans from block to block. Its rules are radar_rules.hpp; this draws them.
//
// Each room writes its resume point, its room flag and `initRadar` (the
// entrance: after the call) and then calls `radar()` once while it builds
// itself. The door room's and the rock-pile room's mini-map cards call
// `bloc2()` and `bloc4()`.
#pragma once

namespace game::jurassique::radar {

// Builds a new radar over everything on the display, from the labyrinth
// state, `labBrief` and `varscreen` of "pref": hidden while `labBrief` is 0;
// at 1 it grows in with the robot's click and writes 2. A second call in the
// same room replaces the radar on show (the earlier one stays, hidden, only
// to finish a walk it had started); `bloc2` and `bloc4` act on the latest.
void radar();

// The block change from block 1 to block 2 (then "jurassique.lab_carefour"),
// and from block 2 to block 3 (then "jurassique.lab_careB"), on the latest
// radar; nothing before the first radar of the launch.
void bloc2();
void bloc4();

// Object names, for the tests and the play scripts.
namespace names {
inline constexpr const char* whole = "radar";
inline constexpr const char* disc = "radar_disc";
inline constexpr const char* marker = "p8_grouillot";
inline constexpr const char* map = "p8_radar";
inline constexpr const char* halo = "p8_radar_halo";
inline constexpr const char* blocker = "radar_blocker";
// The arrows on the left, right and centre rooms of the block shown.
inline constexpr const char* arrows[3] = {"fleche_gauche", "fleche_droite", "fleche_centre"};
}  // namespace names

}  // namespace game::jurassique::radar
