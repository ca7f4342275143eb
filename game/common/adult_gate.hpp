// The ways out of the game (the store page of the maker's other app, the
// maker's page on the social network, a mail to the maker) are for grown-ups:
// a link of the credits screen or of the help book opens the gate, a panel
// over the screen with a ring that must be held down for three seconds. The
// ring fills as the finger stays; lifting the finger or sliding off the ring
// empties it. Only a full hold opens the outside address, once. A tap outside
// the panel or on "Fermer" closes the gate.
//
// Why a held press and not a question: a child's taps, even many fast ones,
// last a fraction of a second and never fill the ring; a question would need
// an answer among a few buttons, which random taps find, and numbers drawn at
// random, which would change the game's own random draws. The parent reads
// one line and holds.
//
// With the outside links switched off (settings), a link opens nothing at all.
#pragma once

#include <string_view>

namespace game::common::adult_gate {

enum class Outside { OtherAppInStore, MakerSocialPage, MailToMaker };

// How long the ring must be held, in ms of game time.
constexpr double holdMs = 3000;

// Opens the gate for that way out (nothing when a gate is already open or the
// outside links are off).
void askToGo(Outside where);

// Whether a gate is on screen.
bool isOpen();

namespace names {
constexpr std::string_view gate = "adultGate";
constexpr std::string_view ring = "adultGateRing";
constexpr std::string_view close = "adultGateClose";
}  // namespace names

}  // namespace game::common::adult_gate
