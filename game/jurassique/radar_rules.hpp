// The labyrinth's mini-map as rules, with no display: the nine rooms in three
// blocks, where a new radar puts its marker and map, which arrows it arms,
// how it comes into view, what a tap on an arrow writes and walks, and the
// timeline of a block change. The radar screen piece (radar.hpp) draws what
// these say; the labyrinth state itself lives in dispose_all for the launch.
//
//   auto state = radar_rules::State::fromShared();
//   auto shown = radar_rules::build(state, pref->str("varscreen"));
//   state.toShared();
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/tween.hpp"

namespace game::jurassique::radar_rules {

using Point = engine::PathPoint;

enum class Side { Left, Right, Centre };

// The nine rooms, in the order a build tests their flags.
enum Room { DeadB, Dent, Entre, Care, Empil, Fracture, DeadAllo, Balance, CareB, roomCount };

struct RoomRow {
    int block;           // 1, 2 or 3
    Side side;
    const char* scene;   // the room's screen
    const char* flag;    // its room flag in dispose_all
    Point spot;          // where its arrow stands, and the marker while the player is there
};

inline constexpr RoomRow rooms[roomCount] = {
    {1, Side::Left, "jurassique.lab_deadB", "deadB", {1630, 180}},
    {1, Side::Right, "jurassique.lab_dent", "dent", {1890, 138}},
    {1, Side::Centre, "jurassique.lab_entre", "entre", {1775, 419}},
    {2, Side::Centre, "jurassique.lab_carefour", "care", {1785, 419}},
    {2, Side::Left, "jurassique.lab_empil", "empil", {1620, 210}},
    {2, Side::Right, "jurassique.lab_fractur", "fracture", {1870, 120}},
    {3, Side::Left, "jurassique.lab_dead_allo", "deadAllo", {1600, 225}},
    {3, Side::Right, "jurassique.lab_balanc", "balance", {1928, 138}},
    {3, Side::Centre, "jurassique.lab_careB", "careB", {1770, 419}},
};

// The room of a block on one side.
Room roomAt(int block, Side side);
// The room whose screen is `scene`, if any.
std::optional<Room> roomOf(std::string_view scene);
// What a room writes into `initRadar` before its radar: 0 in block 1, else the block.
int initRadarOf(int block);

// The map picture's centre while a block is shown.
inline constexpr Point mapPlace[3] = {{1735, -115}, {1625, 295}, {1900, 655}};
inline Point mapPlaceOf(int block) { return mapPlace[block - 1]; }

// The arrows' turns (degrees, clockwise), left, right and centre.
inline constexpr float arrowRotation[3] = {-110, -55, -90};
inline constexpr Side sides[3] = {Side::Left, Side::Right, Side::Centre};

// The labyrinth state: dispose_all's fields, an unset one reading as 0.
struct State {
    int initRadar = 0;
    std::optional<double> gx, gy;
    std::array<std::optional<int>, roomCount> flags{};
    std::optional<int> labFlag;

    int flag(Room r) const { return flags[r].value_or(0); }
    void setFlag(Room r, int v) { flags[r] = v; }
    Point marker() const { return {static_cast<float>(gx.value_or(0)), static_cast<float>(gy.value_or(0))}; }

    static State fromShared();
    void toShared() const;
};

// The labyrinth from its start: every room flag and `initRadar` at 0
// (`labFlag` stays as it is).
void startOver(State& s);

// How a new radar comes into view, by `labBrief` of "pref".
enum class Appearance {
    Hidden,  // 0: hidden for its whole life, taking no taps
    Reveal,  // 1: grows in with the robot's click; `labBrief` becomes 2 at once
    Shown,   // 2: shown at once
};
Appearance appearanceOf(double labBrief);

// What one build shows, once its block set-up and its room flags are applied.
struct Shown {
    int block;                  // whose arrows it shows and arms
    Point marker;               // (Gx, Gy)
    Point map;                  // the map picture's centre
    std::array<bool, 3> armed;  // left, right, centre: all but the resume point's room
};

// A build: the block set-up `initRadar` asks for (0 puts the marker on the
// entrance and becomes 1; 2 and 3 clear the flags of the blocks before and
// move the arrows on), then the flags of the block shown place the marker
// and the map, the last one at 1 deciding. Only that block's flags count: a
// flag another block left at 1 (a block change cut short by the toolbar, then
// resumed in the room it started from) must not pull the map away from the
// arrows. Writes `initRadar`, the cleared flags and (Gx, Gy) into `s`.
Shown build(State& s, std::string_view resumePoint);

// The marker's walk after a tap on an armed arrow.
struct Walk {
    Room to;
    bool curved;                     // from one side room to the other
    double delayS = 0.1;             // the marker sets off after this
    double timeS;                    // 2.5 curved, else 1.5 (linear)
    std::vector<Point> path;         // the curved walk: two cubic segments; empty when straight
    double sceneChangeMs;            // 2500 to a side room, 1800 to the centre
};
inline constexpr double curvedS = 2.5, straightS = 1.5;
inline constexpr double toSideMs = 2500, toCentreMs = 1800;

// The tap on the arrow of `side` in `block`: the walk from `from` (where the
// marker stands), and the block's three flags written (1 for that room, 0
// for the others); a walk to a side room of block 1 also sets `labFlag`.
Walk walk(State& s, int block, Side side, Point from);

// The curved walk's two segments from the side room's spot `from` to the
// other side's spot `to`, through the junction (1746, 324).
std::vector<Point> curve(Point from, Side fromSide, Point to, Side toSide);
inline constexpr Point junction{1746, 324};
inline constexpr float leftControlX = 1636, rightControlX = 1856;

// A block change, timed from the call: the arrows and the marker shrink to
// half size and fade out, the map slides on, they come back on the new
// block's spots, and the next block's centre room opens.
struct BlockChange {
    int block;           // the block it moves on to (2 or 3)
    Room centre;         // the room it opens
    Point map;           // where the map picture slides to
};
inline constexpr double shrinkMs = 500;
inline constexpr double slideFromMs = 500, slideToMs = 5000;
inline constexpr double regrowAtMs = 5500, regrowMs = 500;
inline constexpr double leaveAtMs = 6000;

// Starts the change to `block` (2: `bloc2`, 3: `bloc4`): writes `initRadar`
// and the new centre room's flag, and nothing else.
BlockChange blockChange(State& s, int block);

}  // namespace game::jurassique::radar_rules
