// The Brachiosaurus valley: the player drags the whole painted scene down to
// uncover the Brachiosaurus' head in the picture above it; the first reveal of
// a visit records the Brachiosaurus and sends a flock of pterodactyls across
// the sky, which records the Pterodactylus. The moon tells a fact, a small
// robot explains the drag, and the right arrow leads to the forest.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::jur_explo1 {

engine::GroupPtr new_();

// Object names, for the tests and the play scripts.
namespace names {
inline constexpr const char* scene = "valley";  // the group the drag moves
inline constexpr const char* moonFact = "moon_fact";
inline constexpr const char* moonZone = "moon_zone";
inline constexpr const char* pterodactyls = "E_ptero";  // the flight's emitter
}  // namespace names

}  // namespace game::jurassique::jur_explo1
