// An era map: the era painted as one map with four places, the time machine
// standing at the place named by `ship_pos` with the flag marker beside it,
// the top bar's counters of clues and objects still to find, and the era's
// replay icons. A tap on the place where the machine stands enters it at
// once; a tap on another place flies the machine there (2700 ms) and enters
// the place 2500 ms after landing. Once both counters are 0 the map plays the
// era-finished cue once per launch, never after the adventure is won.
#pragma once

#include <span>

#include "engine/display.hpp"
#include "game/common/rows.hpp"

namespace game::common::era_map {

using kit::Picture;
using kit::Zone;

struct Point {
    float x, y;
};

struct Place {
    const char* shipPos;  // its `ship_pos` value
    Picture picture;      // the place's label on the map
    Zone zone;            // its hit zone
    Point ship;    // where the machine stands
    Point marker;  // the flag marker's right-middle point
    const char* direct;       // entered when the machine already stands there
    const char* afterFlight;  // entered 2500 ms after landing there
    const char* arrivalTimer;  // stash name of that wait
    bool keepsFlagWaving = false;  // the flight there cancels no stashed transition
    bool hidesShadow = false;      // the machine's shadow stays hidden there
};

struct ReplayIcon {
    const char* gameKey;  // of the box "game": 1 reveals it (and becomes 2), 2 shows it
    Picture picture;
    const char* shipPos;  // written by its tap
    const char* scene;    // the game's briefing
    bool silentWhenRevealed = false;  // no click for a tap in the visit that reveals it
};

struct Era {
    Picture map;
    const Picture* topBar;  // drawn over the map, or none
    std::span<const Place> places;
    std::span<const ReplayIcon> icons;
    Point idleShip, idleMarker;  // where they stand for a `ship_pos` naming no place here
    const char* clueCounter;     // of the box "inv"
    const char* objectCounter;
    int* cuePlayed;        // the shared-state flag that keeps the era-finished cue to one per launch
    double cueToolbarMs;   // when the cue pulses the time-machine button (0: at once)
};

// Builds and runs the map in a layer of `parent` (the stage when null) and returns the layer.
engine::GroupPtr build(const Era& era, const engine::GroupPtr& parent = nullptr);
// The scene constructor of a map screen: a root group holding the map's layer.
engine::GroupPtr screen(const Era& era);

// The marker's three pictures, kept as globals of the map on show.
extern engine::ObjPtr croix_pos, flagstick, flag;

// How the map layer is fitted to the display: scaled about its top centre
// and hung from the top of the visible area.
float fitScale();
// A point of the map layer in content coordinates, once fitted.
Point onScreen(Point mapPoint);

}  // namespace game::common::era_map
