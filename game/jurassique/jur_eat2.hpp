// The treetop: the player drags a glowing thorny branch to the Brachiosaurus'
// mouth; it opens its mouth at the first move, eats the branch, spits, and
// the child is surprised. The branch comes back after every feeding; after
// the first feeding of the launch an arrow slides in that leads to the meadow.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::jur_eat2 {

engine::GroupPtr new_();

// The global of the screen: 1 from the first move of a drag, when the
// Brachiosaurus has been told to open its mouth, until 3000 ms after a
// feeding; 0 at every entry.
extern int flagmove;

// Object names, for the tests.
namespace names {
inline constexpr const char* branch = "epines";
inline constexpr const char* glow = "epine_glow";
inline constexpr const char* arrow = "arrow_meadow";
inline constexpr const char* spit = "E_crachat";  // the spit's emitter
}  // namespace names

}  // namespace game::jurassique::jur_eat2
