// The allosaurus fight: the stegosaurus and the allosaurus face each other
// under their life bars; the allosaurus cries, then attacks, and the player
// strikes back with the tail button. Ten hits end the fight under its
// result pop-up. The Allosaurus is recorded by a tap on it, at any moment.
#pragma once

#include <memory>

#include "engine/display.hpp"
#include "game/jurassique/fight_rules.hpp"

namespace game::jurassique::jur_steg2 {

engine::GroupPtr new_();

// The rules of the fight on show (null before the first fight of the launch).
std::shared_ptr<const fight_rules::Fight> currentFight();

// Names of the screen's objects, for the tests and play scripts.
inline constexpr const char* tailName = "p7_btnstego";
inline constexpr const char* tailRedName = "p7_btnstego_rouge";
inline constexpr const char* stegoBarName = "vie_stego";
inline constexpr const char* alloBarName = "vie_allo";
inline constexpr const char* alloZoneName = "zone_allo";

}  // namespace game::jurassique::jur_steg2
