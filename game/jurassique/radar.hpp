// The labyrinth's radar: the circular mini-map over the top right of a room.
#pragma once

namespace game::jurassique::radar {

// Builds a new mini-map on top of the display, places its walker marker from
// the labyrinth state and arms the arrows of the current block. Hidden while
// `labBrief` of "pref" is 0; at 1 it plays its first reveal and writes 2.
void radar();

}  // namespace game::jurassique::radar
