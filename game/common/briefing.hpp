// A game's briefing: a full-screen picture with the game's title and rules,
// three level buttons that pop in one after the other with a dong each, and
// the choice of a level, which sets `level` and opens the game. The briefing
// is the game's resume point (a game writes none), raises the game's
// replay-icon key from 0 to 1 and plays the briefings' music. Each game
// gives its table; what a briefing does besides (a voice once a launch) it
// does after the build.
//
//   const briefing::Briefing fight{.path = "jurassique.jur_stegBrief", ..., .levels = {{...}, {...}, {...}},
//                                  .game = "jurassique.jur_steg2"};
//   engine::GroupPtr new_() { return briefing::build(fight); }
#pragma once

#include <array>
#include <span>

#include "engine/display.hpp"
#include "game/common/rows.hpp"

namespace game::common::briefing {

// One level button: a picture at alpha 0 and scale 0.3 that grows to full
// size and alpha 1 over 500 ms (out-quadratic) from `inMs` on, and takes
// the tap of its level from then on. With a `square` (the scrolling games),
// that hit zone over the picture chooses instead, from the build, on the
// first event of any touch that reaches it (a finger put down on it or
// sliding onto it).
struct Level {
    kit::Picture picture;
    double inMs;
    const char* dong;  // its sound-service field, played as an effect `dongMs` after the build
    double dongMs;
    const char* event;  // the analytics event of its choice
    kit::Zone square{};  // width 0: none
};

// The click of a choice.
enum class Click {
    None,
    Effect,  // `but_blip1` as an effect
    Pal,     // `but_blip1` on the click channel 7
};

struct Briefing {
    const char* path;               // its own resume point
    const char* visitedKey;         // a scene-visited flag of "pref" written 1 with it, or none
    const char* replayKey;          // its game's key of box "game": 0 becomes 1
    kit::Picture background;
    std::span<const kit::Caption> texts;
    std::array<Level, 3> levels;
    const char* game;               // the screen a choice opens
    Click click = Click::None;
    // Texts that come in later: from their row's alpha to 1 over `labelsMs`
    // (out-quadratic) after `labelsDelayMs` (the levels' names under their pictures).
    std::span<const kit::Caption> labels = {};
    double labelsDelayMs = 500, labelsMs = 1500;
};

// Names of the level buttons ("niveau_1" to "niveau_3"), or of the squares
// where there are squares, for the tests and play scripts.
inline constexpr const char* levelNames[] = {"niveau_1", "niveau_2", "niveau_3"};

// The scene constructor of a briefing: its arrival (below), the replay key,
// then the panel, kept in `popGroup` inside the root group and moved down by
// a third of the top offset. A choice acts once: its click, its event,
// `level`, the scene tear-down and the game, in the tap.
engine::GroupPtr build(const Briefing& b);

// What every briefing does as it opens, also for one that shows its rules
// step by step instead of offering levels (the dive's): its resume point
// `path` (and `visitedKey` of "pref", when given, written 1) saved, the
// toolbar, the ambience faded out over 500 ms (`ambimem` kept) and
// `music_brief` unless it plays.
void arrive(const char* path, const char* visitedKey);

}  // namespace game::common::briefing
