// The pipe repair: on an 11 by 7 board of pipe tiles the player turns tiles a
// quarter turn at a time to lead the energy from the entry at the top left,
// through the three T tiles and past the three diode lamps, to the exit at
// the bottom right. A help bubble offers to put part of the board right. The
// win sets `victory` of "inv" and, 5 s later, plays the final film.
// The rules themselves are game_pipe/pipe_rules; this screen draws them.
#pragma once

#include "engine/display.hpp"
#include "game/game_pipe/pipe_rules.hpp"

namespace game::game_pipe::game_pipe {

engine::GroupPtr new_();

// The name of the tile of a cell ("tub_4_4"), for the tests and the play scripts.
std::string tubName(pipe_rules::Cell c);

// The rules of the game on show, or null before the first build of the launch.
pipe_rules::Puzzle* puzzle();

}  // namespace game::game_pipe::game_pipe
