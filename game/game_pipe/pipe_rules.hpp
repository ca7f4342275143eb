// The pipe repair's rules with no display: the board of 11 × 7 tiles
// (`tubTable`, by column then row), the tap rule and its turn lock, the four
// path tests (the three diode lamps and the exit), the two helps, and the
// help counter and stage that the game's per-frame test runs.
//
// The game screen owns one Puzzle a visit, gives it the touches, the ends of
// the turns, the bubble taps and the frames, and draws what comes back:
//
//   Puzzle p(random);                       // a new board
//   if (p.touch({i, j})) { click; turn the picture 90° over 300 ms; then p.turnEnded({i, j}); }
//   each frame: auto f = p.frame();         // lamp fades, `led` sounds, bubble moves, the win
//   bubble tap: auto h = p.tapBubble();     // the cells the helps set, shown at once
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace game::game_pipe::pipe_rules {

inline constexpr int columns = 11, rows = 7;

enum class Kind { Straight, Corner, T };

// The sides of a tile, as bits.
enum Side : unsigned { North = 1, East = 2, South = 4, West = 8 };

// The sides a tile joins at rotation state r (1..4). At state 1 the straight
// joins top and bottom, the corner bottom and left, the T top, right and
// bottom; each further state is a quarter turn clockwise. The pictures follow.
unsigned openings(Kind kind, int r);

struct Cell {
    int i = 1, j = 1;  // column 1..11 (left to right), row 1..7 (top to bottom)
    bool operator==(const Cell&) const = default;
};

struct Tub {
    Kind kind = Kind::Straight;
    int r = 1;  // rotation state 1..4, the only thing the tests read
};

// The grid, indexed by column then row, both from 0 here: tubTable[i - 1][j - 1].
using TubTable = std::array<std::array<Tub, rows>, columns>;

// The 43 cells whose kind is always the same; the others are drawn.
struct FixedCell {
    Cell cell;
    Kind kind;
};
inline constexpr Kind S = Kind::Straight, C = Kind::Corner, T = Kind::T;
inline constexpr FixedCell fixedLayout[] = {
    {{1, 1}, S},  {{8, 1}, S},  {{10, 1}, C}, {{11, 1}, S},                                              // row 1
    {{1, 2}, C},  {{2, 2}, C},  {{8, 2}, S},  {{9, 2}, S},  {{10, 2}, S}, {{11, 2}, S},                  // row 2
    {{2, 3}, C},  {{3, 3}, S},  {{4, 3}, C},  {{6, 3}, S},  {{8, 3}, S},  {{9, 3}, C},  {{10, 3}, C},    // row 3
    {{2, 4}, S},  {{4, 4}, T},  {{5, 4}, C},  {{6, 4}, C},  {{7, 4}, S},  {{8, 4}, T},  {{9, 4}, C},
    {{10, 4}, S},                                                                                        // row 4
    {{1, 5}, S},  {{2, 5}, C},  {{3, 5}, C},  {{4, 5}, C},  {{5, 5}, S},  {{6, 5}, S},  {{10, 5}, C},    // row 5
    {{2, 6}, C},  {{3, 6}, C},  {{5, 6}, C},  {{6, 6}, T},  {{7, 6}, S},  {{8, 6}, S},  {{9, 6}, S},
    {{10, 6}, C},                                                                                        // row 6
    {{6, 7}, S},  {{10, 7}, C}, {{11, 7}, S},                                                            // row 7
};

// The entry cell starts as a horizontal straight, so nothing lights on the first frame.
inline constexpr Cell entry{1, 1};
inline constexpr int entryState = 2;

// The three T tiles the circuit must pass through (ringed on the board).
inline constexpr Cell tJunctions[] = {{4, 4}, {8, 4}, {6, 6}};

// The four tests.
enum class Path { Lamp1, Lamp2, Lamp3, Exit };

// States that pass, as bits 1..4 (bit r); 0: the cell is not on that path.
constexpr std::uint8_t st(int a, int b = 0) {
    return static_cast<std::uint8_t>((1u << a) | (b ? 1u << b : 0u));
}

// One cell of the circuit: the states that pass each test, and the state
// each help sets (0: that help leaves the cell alone).
struct Route {
    Cell cell;
    Kind kind;
    std::uint8_t lamp1, lamp2, lamp3, exit;
    int firstHelp, secondHelp;
};
inline constexpr Route routes[] = {
    // Entry to the T at (4, 4), on the way to lamps 1 and 2.
    {{1, 1}, S, st(1, 3), st(1, 3), 0, 0, 1, 1},
    {{1, 2}, C, st(3), st(3), 0, 0, 3, 3},
    {{2, 2}, C, st(1), st(1), 0, 0, 1, 1},
    {{2, 3}, C, st(3), st(3), 0, 0, 3, 3},
    {{3, 3}, S, st(2, 4), st(2, 4), 0, 0, 2, 2},
    {{4, 3}, C, st(1), st(1), 0, 0, 1, 1},
    {{4, 4}, T, st(1, 3), st(1, 4), st(1), 0, 1, 1},
    // Down and round to lamp 1 on the left edge.
    {{4, 5}, C, st(2), 0, 0, 0, 2, 2},
    {{3, 5}, C, st(4), 0, 0, 0, 4, 4},
    {{3, 6}, C, st(2), 0, 0, 0, 2, 2},
    {{2, 6}, C, st(3), 0, 0, 0, 3, 3},
    {{2, 5}, C, st(1), 0, 0, 0, 1, 1},
    {{1, 5}, S, st(2, 4), 0, 0, 0, 2, 2},
    // East, down through the T at (6, 6) and up to the T at (8, 4).
    {{5, 4}, C, 0, st(1), st(1), 0, 0, 1},
    {{5, 5}, S, 0, st(1, 3), st(1, 3), 0, 0, 1},
    {{5, 6}, C, 0, st(3), st(3), 0, 0, 3},
    {{6, 4}, C, 0, st(4), st(4), 0, 0, 4},
    {{6, 5}, S, 0, st(1, 3), st(1, 3), 0, 0, 1},
    // The exit leaves this T by its east side: of the two states that carry
    // the lamps, only 4 has one. At 3 the way to the exit starts at a wall,
    // so the exit asks for 4 as well.
    {{6, 6}, T, 0, st(3, 4), st(3, 4), st(4), 0, 4},
    {{7, 4}, S, 0, st(2, 4), st(2, 4), 0, 0, 2},
    {{8, 4}, T, 0, st(3, 4), st(2, 4), 0, 0, 4},
    // Up to lamp 2 on the top edge.
    {{8, 3}, S, 0, st(1, 3), 0, 0, 0, 1},
    {{8, 2}, S, 0, st(1, 3), 0, 0, 0, 1},
    {{8, 1}, S, 0, st(1, 3), 0, 0, 0, 1},
    // On to lamp 3 on the right edge.
    {{9, 4}, C, 0, 0, st(2), 0, 0, 0},
    {{9, 3}, C, 0, 0, st(4), 0, 0, 0},
    {{10, 3}, C, 0, 0, st(2), 0, 0, 0},
    {{10, 2}, S, 0, 0, st(1, 3), 0, 0, 0},
    {{10, 1}, C, 0, 0, st(4), 0, 0, 0},
    {{11, 1}, S, 0, 0, st(2, 4), 0, 0, 0},
    // From the T at (6, 6) to the exit at the bottom right.
    {{7, 6}, S, 0, 0, 0, st(2, 4), 0, 0},
    {{8, 6}, S, 0, 0, 0, st(2, 4), 0, 0},
    {{9, 6}, S, 0, 0, 0, st(2, 4), 0, 0},
    {{10, 6}, C, 0, 0, 0, st(1), 0, 0},
    {{10, 7}, C, 0, 0, 0, st(3), 0, 0},
    {{11, 7}, S, 0, 0, 0, st(2, 4), 0, 0},
};

std::uint8_t passing(const Route& route, Path path);

// The path's own cells match (lamp 3 and the exit also need the lamps lit
// in the same frame: Puzzle::frame sees to that).
bool cellsMatch(const TubTable& table, Path path);

// Help counter and stage.
inline constexpr int firstHelpAt = 500;    // frames into stage 0
inline constexpr int secondHelpAt = 1000;  // frames into stage 1
inline constexpr int stage0Cap = 500, stage1Cap = 2000;  // the counter counts while at most this

// The help bubble's places.
inline constexpr float bubbleRestX = 2100, bubbleFirstX = 1875, bubbleSecondX = 1950;
enum class BubbleMove {
    None,
    Away,         // to x 2100 and alpha 0 over 500 ms, after 500 ms
    ShowFirst,    // to x 1875 at alpha 1 over 500 ms, with a woosh
    ShowSecond,   // to x 1950 at alpha 1 over 500 ms, with a woosh
    HideInPlace,  // alpha 0 over 500 ms after 500 ms, where it stands
};

// A lamp's fade, given only when its target changes: towards `alpha` over
// 1500 ms (out-quadratic) after `delayMs`, dropping the fade before it.
struct LampFade {
    float alpha;
    int delayMs;
    bool operator==(const LampFade&) const = default;
};
inline constexpr int lampFadeMs = 1500, lightDelayMs = 700;
inline constexpr int darkDelayMs[3] = {0, 500, 700};
inline constexpr int ledDelayMs = 700;

// What one frame of the per-frame test did.
struct Frame {
    std::array<bool, 3> lit{};
    std::array<std::optional<LampFade>, 3> fade;
    std::array<bool, 3> led{};  // play `led` 700 ms later
    BubbleMove bubble = BubbleMove::None;
    bool won = false;  // the exit holds: the test stops here for good
};

// What a tap on the help bubble did.
struct HelpTap {
    bool ran = false;        // at least one help was armed
    std::vector<Cell> set;   // cells whose state a help set: shown at (r - 1) × 90° at once
    BubbleMove bubble = BubbleMove::None;
    bool stoppedTurn = false;  // the turning tile was set: its turn stops and the lock is free
};

class Puzzle {
public:
    // `random(lo, hi)`: a whole number with both bounds included. Deals the
    // board: column by column and, within one, row by row, a kind (straight
    // or corner, equal chances) and a state (1..4); then the fixed kinds, and
    // the entry cell at state 2.
    explicit Puzzle(const std::function<int(int, int)>& random);

    TubTable tubTable{};
    Tub& tub(Cell c) { return tubTable[c.i - 1][c.j - 1]; }
    const Tub& tub(Cell c) const { return tubTable[c.i - 1][c.j - 1]; }

    // The tap rule: a touch that begins on a tile while no tile turns takes
    // the turn lock and moves the tile to its next state (4 becomes 1); the
    // screen clicks and turns the picture. False: a tile is turning, nothing
    // happens (the touch is taken all the same).
    bool touch(Cell c);
    // The turn of that tile has ended: the lock is free.
    void turnEnded(Cell c);
    std::optional<Cell> turning() const { return turning_; }

    // One frame of the per-frame test: the three lamps, the exit, the help
    // counter and the two help offers, in that order. Nothing once won.
    Frame frame();

    // A tap on the bubble runs every armed help.
    HelpTap tapBubble();

    bool lit(int lamp) const { return lit_[lamp - 1]; }  // lamp 1..3
    int stage() const { return stage_; }
    int counter() const { return counter_; }
    bool firstArmed() const { return firstArmed_; }
    bool secondArmed() const { return secondArmed_; }
    bool won() const { return won_; }

private:
    void setState(Cell c, int r, HelpTap& out);
    BubbleMove moveBubble(BubbleMove m);
    void lamp(Frame& f, int k, bool holds);

    std::optional<Cell> turning_;
    std::array<bool, 3> lit_{}, sound_{};
    std::array<float, 3> target_{};  // each lamp's newest alpha target (dark at the start)
    bool lamp1Seen_ = false;          // lamp 1 has held once this game
    int stage_ = 0, counter_ = 0;
    bool firstArmed_ = false, secondArmed_ = false;
    float bubbleX_ = bubbleRestX;
    bool bubbleShown_ = false;
    bool won_ = false;
};

}  // namespace game::game_pipe::pipe_rules
