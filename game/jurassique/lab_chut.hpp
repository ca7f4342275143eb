// The waterfall at the end of the raft's run: the tooth lies by the falls,
// the way to the cave opens behind them while the raft clue is missing, and
// once the clue and the tooth are held the completion icon leads to the map.
#pragma once

#include "engine/display.hpp"

namespace game::jurassique::lab_chut {

// Object names, for the tests and the play scripts.
namespace names {
inline constexpr const char* tooth = "p11_dent";
inline constexpr const char* falls = "zone_chute";
inline constexpr const char* mist = "brume_chute";
}  // namespace names

engine::GroupPtr new_();

}  // namespace game::jurassique::lab_chut
