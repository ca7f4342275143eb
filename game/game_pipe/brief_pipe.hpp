// The pipe repair's briefing: the circuit to mend from the entry to the exit,
// then the diodes to connect, then the button that opens the game. It writes
// no resume point: the crash landing stays it.
#pragma once

#include "engine/display.hpp"

namespace game::game_pipe::brief_pipe {

engine::GroupPtr new_();

}  // namespace game::game_pipe::brief_pipe
