// The pipe repair's rules on their own: boards go in, the lamps, the exit,
// the help offers, the help stage and counter come out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/game_pipe/pipe_rules.hpp"

using namespace game::game_pipe::pipe_rules;

namespace {

// A draw that always gives its lower bound: every free cell a straight at state 1.
int lowest(int lo, int) { return lo; }

// A puzzle whose board is the one a test writes.
Puzzle puzzleWith(const std::map<std::pair<int, int>, int>& states) {
    // The fixed cells keep their kinds from the deal; only states are overwritten. Cells the map
    // leaves out stay as dealt, at state 1, or at 2 for the entry (1, 1).
    Puzzle p(lowest);
    // Writes the state directly, without a touch, so no turn is started and the next touch is not
    // refused.
    for (auto& [cell, r] : states) p.tub({cell.first, cell.second}).r = r;
    return p;
}

// Every cell of the circuit at the first state that passes all its tests.
std::map<std::pair<int, int>, int> solved() {
    std::map<std::pair<int, int>, int> out;
    for (const auto& route : routes) {
        // Bit r stands for state r, so 0xF << 1 has bits 1 to 4 set and bit 0 unused. The tests
        // then strike out states.
        unsigned all = 0xF << 1;
        // A result of 0 means that this path does not test the cell. It is skipped, since and-ing
        // it in would leave the cell with no state at all.
        for (Path p : {Path::Lamp1, Path::Lamp2, Path::Lamp3, Path::Exit})
            if (auto ok = passing(route, p)) all &= ok;
        // Takes the lowest state left. If one path allowed 2 and 3 and another 2 and 4, the masks
        // 12 and 20 would leave 4, which is bit 2 and so state 2.
        for (int r = 1; r <= 4; ++r)
            if (all & (1u << r)) {
                out[{route.cell.i, route.cell.j}] = r;
                break;
            }
    }
    return out;
}

std::map<std::pair<int, int>, int> with(std::map<std::pair<int, int>, int> base,
                                        const std::map<std::pair<int, int>, int>& changes) {
    // base is the function's own copy, so the solved board a test passes in stays intact for its
    // next case. A cell named in changes replaces the one in base.
    for (auto& [c, r] : changes) base[c] = r;
    return base;
}

// The tests a lamp rests on: lamp 3 counts only with lamp 1 lit, the exit
// only with the three lamps lit.
std::vector<Path> restsOn(Path p) {
    switch (p) {
        case Path::Lamp3: return {Path::Lamp1, Path::Lamp3};
        case Path::Exit: return {Path::Lamp1, Path::Lamp2, Path::Lamp3, Path::Exit};
        // Lamps 1 and 2 stand on their own test alone.
        default: return {p};
    }
}

// Energy from the entry above (1, 1), through the given cells only, each
// joined to the next by facing openings: does it leave by the path's edge
// (lamp 1 the left edge at rows 3 to 5, lamp 2 the top edge over columns 8
// to 11, lamp 3 the right edge at rows 1 to 4, the exit right of (11, 7))?
bool carries(const Puzzle& p, const std::vector<Cell>& circuit, Path path) {
    // The walk may use the listed cells and no others. A way that happened to run through
    // neighbouring tiles would hide a gap in the tests.
    auto on = [&](Cell c) { return std::find(circuit.begin(), circuit.end(), c) != circuit.end(); };
    auto sides = [&](Cell c) { return openings(p.tub(c).kind, p.tub(c).r); };
    auto leaves = [&](Cell c, unsigned s) {
        switch (path) {
            case Path::Lamp1: return (s & West) && c.i == 1 && c.j >= 3 && c.j <= 5;
            // Only the lower column bound is written, as no cell lies beyond column 11.
            case Path::Lamp2: return (s & North) && c.j == 1 && c.i >= 8;
            case Path::Lamp3: return (s & East) && c.i == columns && c.j <= 4;
            case Path::Exit: return (s & East) && c == Cell{columns, rows};
        }
        return false;
    };
    struct Step {
        unsigned out, in;
        int di, dj;
    };
    // Each step pairs the opening the energy leaves by with the one the neighbour must have. Going
    // down from (1, 1) uses its South and needs North on (1, 2); rows grow downwards, so North is
    // -1.
    const Step steps[] = {{North, South, 0, -1}, {East, West, 1, 0}, {South, North, 0, 1}, {West, East, -1, 0}};
    std::vector<Cell> todo;
    // Cells count from 1, hence one extra place each way: 12 by 8 for the 11 by 7 board, with row
    // and column 0 unused.
    bool seen[columns + 1][rows + 1] = {};
    // The energy comes from above, so an entry tile closed to the North leaves the list empty and
    // the answer is false.
    if (sides(entry) & North) todo.push_back(entry);
    while (!todo.empty()) {
        Cell c = todo.back();
        todo.pop_back();
        // A cell can be queued from several neighbours before it is visited. This check keeps a
        // closed loop of pipes from running forever.
        if (seen[c.i][c.j]) continue;
        seen[c.i][c.j] = true;
        unsigned s = sides(c);
        if (leaves(c, s)) return true;
        for (const Step& st : steps) {
            Cell n{c.i + st.di, c.j + st.dj};
            // The order of the tests matters: on(n) comes before sides(n), so a neighbour off the
            // board, such as (0, 3), is dropped before its tile is looked up.
            if ((s & st.out) && on(n) && (sides(n) & st.in)) todo.push_back(n);
        }
    }
    return false;
}

}  // namespace

TEST(PipeTiles, OpeningsTurnClockwiseWithTheState) {
    struct Case {
        Kind kind;
        int r;
        unsigned sides;
    };
    // One state more is a quarter turn clockwise: the corner's South and West become West and
    // North. A straight looks the same after two turns, so its states 1 and 3 share a row value.
    const Case cases[] = {
        {Kind::Straight, 1, North | South}, {Kind::Straight, 2, East | West},   {Kind::Straight, 3, North | South},
        {Kind::Corner, 1, South | West},    {Kind::Corner, 2, West | North},    {Kind::Corner, 3, North | East},
        {Kind::Corner, 4, East | South},    {Kind::T, 1, North | East | South}, {Kind::T, 2, East | South | West},
        {Kind::T, 3, South | West | North}, {Kind::T, 4, West | North | East},
    };
    for (const auto& c : cases) EXPECT_EQ(openings(c.kind, c.r), c.sides) << int(c.kind) << " at " << c.r;
}

TEST(PipeBoard, TheFixedLayoutAndTheEntryStateHoldOnEveryDeal) {
    // A fixed seed, so a failing deal comes back on the next run and the deal number in the
    // message can be used to find it.
    std::mt19937 gen(7);
    for (int deal = 0; deal < 50; ++deal) {
        // Both bounds are included, as the deal expects: a draw from 1 to 4 may give 4.
        Puzzle p([&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); });
        int fixed = 0;
        for (int i = 1; i <= columns; ++i)
            for (int j = 1; j <= rows; ++j) {
                const Tub& t = p.tub({i, j});
                ASSERT_GE(t.r, 1);
                ASSERT_LE(t.r, 4);
                bool isFixed = false;
                for (const auto& f : fixedLayout)
                    if (f.cell == Cell{i, j}) {
                        EXPECT_EQ(t.kind, f.kind) << i << "," << j;
                        isFixed = true;
                    }
                // Adds 1 for a cell found in the layout however many entries name it, so the total
                // of 43 below counts different cells. On a board of 77 that leaves 34 free.
                fixed += isFixed;
                if (!isFixed) {
                    EXPECT_NE(t.kind, Kind::T) << "only three cells hold a T";
                }
            }
        EXPECT_EQ(fixed, 43);
        EXPECT_EQ(p.tub({1, 1}).r, 2);
        // One frame is enough to judge the lamps, and none of the deals may start with a lamp lit
        // or the exit open.
        Frame f = p.frame();
        EXPECT_FALSE(f.lit[0] || f.lit[1] || f.lit[2] || f.won) << "deal " << deal;
    }
}

TEST(PipeBoard, CellsAreDealtColumnByColumnKindThenState) {
    std::vector<std::pair<int, int>> draws;
    int n = 0;
    Puzzle p([&](int lo, int hi) {
        draws.push_back({lo, hi});
        // n++ / 2 numbers the cells, two draws each. Column 3, row 1 is cell 14, a multiple of 7,
        // so it gets the upper bounds: kind 2 and state 4. Cell 15, just below it, gets the lower
        // ones. Dealt row by row, (3, 1) would be cell 2 and come out a straight.
        return (n++ / 2) % 7 == 0 ? hi : lo;  // row 1 of each column: a corner at state 4
    });
    // Two draws for each of the 77 cells, 154 in all: the cells of fixed kind use up their draws
    // too, which keeps the numbering above regular.
    ASSERT_EQ(draws.size(), 2u * columns * rows);
    EXPECT_EQ(draws[0], (std::pair{1, 2}));
    EXPECT_EQ(draws[1], (std::pair{1, 4}));
    EXPECT_EQ(p.tub({3, 1}).kind, Kind::Corner);
    EXPECT_EQ(p.tub({3, 1}).r, 4);
    EXPECT_EQ(p.tub({3, 2}).kind, Kind::Straight);
    EXPECT_EQ(p.tub({3, 2}).r, 1);
}

// Every way the tests can pass is a closed pipe from the entry to the lamp's
// edge, or to the exit, through the cells of the tests it rests on.
TEST(PipePaths, EveryPassingBoardCarriesTheEnergyToItsEdge) {
    for (Path path : {Path::Lamp1, Path::Lamp2, Path::Lamp3, Path::Exit}) {
        std::vector<Cell> circuit;
        std::vector<std::vector<int>> choices;
        for (const auto& route : routes) {
            unsigned ok = 0xF << 1;
            bool on = false;
            // Narrows the states to those that satisfy every test this path rests on. A cell that
            // none of them looks at stays out of the circuit.
            for (Path p : restsOn(path))
                if (auto s = passing(route, p)) ok &= s, on = true;
            if (!on) continue;
            std::vector<int> rs;
            for (int r = 1; r <= 4; ++r)
                if (ok & (1u << r)) rs.push_back(r);
            // An empty list would mean two tests ask for states that exclude each other, so the
            // path could never pass. It would also turn the product below into 0 and let the loop
            // check nothing.
            ASSERT_FALSE(rs.empty()) << route.cell.i << "," << route.cell.j;
            circuit.push_back(route.cell);
            choices.push_back(rs);
        }
        std::size_t combos = 1;
        for (auto& c : choices) combos *= c.size();
        // Reads k as a number with a different base at each cell, so each combination comes up
        // once. With two cells of 2 and 3 choices there are 6; k = 5 picks choice 5 % 2 = 1, then
        // 2 % 3 = 2.
        for (std::size_t k = 0; k < combos; ++k) {
            Puzzle p(lowest);
            std::size_t rest = k;
            for (std::size_t n = 0; n < circuit.size(); ++n) {
                p.tub(circuit[n]).r = choices[n][rest % choices[n].size()];
                rest /= choices[n].size();
            }
            ASSERT_TRUE(carries(p, circuit, path))
                << "test " << int(path) << ", combination " << k << ": it passes on a broken circuit";
        }
    }
}

TEST(PipePaths, BoardsLightTheirLampsAndOpenTheExit) {
    struct Case {
        std::string name;
        std::map<std::pair<int, int>, int> board;
        bool lamp1, lamp2, lamp3, exit;
    };
    const auto done = solved();
    // Each board is the solved one with a few cells changed, so a lamp that goes dark points at
    // the changed cell. Lamp 3 also goes dark wherever lamp 1 does, even when its own cells are
    // right.
    const std::vector<Case> cases = {
        {"solved", done, true, true, true, true},
        {"the other passing states of the either-way cells",
         with(done, {{{1, 1}, 3}, {{3, 3}, 4}, {{1, 5}, 4}, {{5, 5}, 3}, {{8, 1}, 3}, {{11, 1}, 4}, {{11, 7}, 4}}),
         true, true, true, true},
        {"(6, 6) at 3: both lamps it carries light, the exit stays shut", with(done, {{{6, 6}, 3}}), true, true,
         true, false},
        {"lamp 3's cells right, lamp 1 dark", with(done, {{{1, 5}, 1}}), false, true, false, false},
        {"(4, 4) at 3 carries lamp 1 only", with(done, {{{4, 4}, 3}}), true, false, false, false},
        {"(4, 4) at 4 carries lamp 2 only", with(done, {{{4, 4}, 4}}), false, true, false, false},
        {"one cell off lamp 1's own way", with(done, {{{2, 6}, 4}}), false, true, false, false},
        {"one cell off the shared entry", with(done, {{{1, 2}, 2}}), false, false, false, false},
        {"one cell off lamp 2's own way", with(done, {{{8, 2}, 2}}), true, false, true, false},
        {"(8, 4) at 3 carries lamp 2, not lamp 3", with(done, {{{8, 4}, 3}}), true, true, false, false},
        {"(8, 4) at 2 carries lamp 3, not lamp 2", with(done, {{{8, 4}, 2}}), true, false, true, false},
        {"one cell off lamp 3's own way", with(done, {{{10, 1}, 1}}), true, true, false, false},
        {"one cell off the exit's way", with(done, {{{10, 7}, 2}}), true, true, true, false},
    };
    for (const auto& c : cases) {
        Puzzle p = puzzleWith(c.board);
        Frame f = p.frame();
        // lit counts from 0, so lamp 1 is lit[0].
        EXPECT_EQ(f.lit[0], c.lamp1) << c.name;
        EXPECT_EQ(f.lit[1], c.lamp2) << c.name;
        EXPECT_EQ(f.lit[2], c.lamp3) << c.name;
        EXPECT_EQ(f.won, c.exit) << c.name;
    }
}

TEST(PipePaths, EachHelpLightsItsLampsWhateverTheBoard) {
    std::mt19937 gen(3);
    for (int deal = 0; deal < 20; ++deal) {
        Puzzle p([&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); });
        // Lamp 1 is dark on these deals, so the first help is armed after exactly this many
        // frames.
        for (int k = 0; k < firstHelpAt; ++k) p.frame();
        ASSERT_TRUE(p.firstArmed()) << deal;
        HelpTap first = p.tapBubble();
        EXPECT_EQ(first.set.size(), 13u);
        // The tap only sets the tiles; the lamps are judged by the next frame.
        Frame f = p.frame();
        EXPECT_TRUE(f.lit[0]) << deal;

        // A second puzzle on a new deal, taken through the first help and on to the second one.
        Puzzle q([&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); });
        for (int k = 0; k < firstHelpAt; ++k) q.frame();
        q.tapBubble();
        // The deal might light lamp 2 by chance, and with both lamps lit on that frame no second
        // help would be offered.
        q.tub({8, 1}).r = 2;  // lamp 2 dark on the 1000th frame of stage 1
        // Stops as soon as the help is armed, and gives up after secondHelpAt frames so that a
        // failure shows in the assertion and does not hang.
        for (int k = 0; k < secondHelpAt && !q.secondArmed(); ++k) q.frame();
        ASSERT_TRUE(q.secondArmed()) << deal;
        HelpTap second = q.tapBubble();
        EXPECT_EQ(second.set.size(), 24u);
        f = q.frame();
        EXPECT_TRUE(f.lit[0] && f.lit[1]) << deal;
    }
}

TEST(PipeTurns, OneTileTurnsAtATime) {
    Puzzle p(lowest);
    ASSERT_TRUE(p.touch({3, 1}));
    EXPECT_EQ(p.tub({3, 1}).r, 2) << "the state moves on as the touch begins";
    EXPECT_FALSE(p.touch({4, 1})) << "a second tile while the first turns";
    // A refused touch must leave the state alone, not merely skip the animation.
    EXPECT_EQ(p.tub({4, 1}).r, 1);
    EXPECT_FALSE(p.touch({3, 1})) << "the same tile while it turns";
    EXPECT_EQ(p.tub({3, 1}).r, 2);
    p.turnEnded({4, 1});
    EXPECT_TRUE(p.turning()) << "the end of another tile's turn frees nothing";
    p.turnEnded({3, 1});
    EXPECT_FALSE(p.turning());
    // Goes on from state 2 and wraps from 4 to 1. Each turn is ended before the next touch, which
    // would otherwise be refused.
    for (int expected : {3, 4, 1}) {
        ASSERT_TRUE(p.touch({3, 1}));
        EXPECT_EQ(p.tub({3, 1}).r, expected);
        p.turnEnded({3, 1});
    }
}

TEST(PipeTurns, AHelpThatSetsTheTurningTileStopsItsTurn) {
    struct Case {
        std::string name;
        Cell turning;
        bool stopped;
    };
    const Case cases[] = {
        {"a tile of lamp 1", {2, 6}, true},
        {"a tile off the circuit", {2, 4}, false},
    };
    for (const auto& c : cases) {
        Puzzle p(lowest);
        for (int k = 0; k < firstHelpAt; ++k) p.frame();
        // Started after the help is armed but before it is taken. For (2, 6) the touch moves the
        // state from 1 to 2, and the help then has to set 3 over it.
        ASSERT_TRUE(p.touch(c.turning));
        HelpTap h = p.tapBubble();
        EXPECT_EQ(h.stoppedTurn, c.stopped) << c.name;
        EXPECT_EQ(p.turning().has_value(), !c.stopped) << c.name;
        if (c.stopped) {
            EXPECT_EQ(p.tub(c.turning).r, 3) << c.name << ": the help's state, not one more";
        }
        // Doubles as a check that the lock was freed: (3, 1) is accepted only where the help ended
        // the turn, while a turn off the circuit goes on and still blocks it.
        EXPECT_EQ(p.touch({3, 1}), c.stopped) << c.name << ": another tile answers once the turn stopped";
    }
}

// A lamp's fade and its sound, frame by frame, as the player turns the last
// tile of its way in and out.
TEST(PipeLamps, FadesOnlyWhenTheTargetChangesAndSoundsAtEachLighting) {
    const auto done = solved();
    struct Case {
        std::string name;
        Cell tile;  // the lamp's last tile: off at state `off`, on at the solved state
        int off;
        int lamp;   // 1..3
        int darkDelay;
        int leds;   // `led` plays over on, off, on
    };
    const Case cases[] = {
        {"lamp 1", {2, 6}, 4, 1, 0, 2},
        {"lamp 2", {8, 1}, 2, 2, 500, 2},
        {"lamp 3 sounds at its first lighting only", {11, 1}, 1, 3, 700, 1},
    };
    for (const auto& c : cases) {
        // The exit is kept shut because a win ends the tests for good: with the solved (10, 7) the
        // last lamp to light could win, and no later fade would be reported.
        auto board = with(done, {{{c.tile.i, c.tile.j}, c.off}, {{10, 7}, 2}});  // the exit shut
        Puzzle p = puzzleWith(board);
        const std::size_t n = static_cast<std::size_t>(c.lamp - 1);
        int leds = 0;
        Frame f = p.frame();
        EXPECT_FALSE(f.lit[n]) << c.name;
        EXPECT_FALSE(f.fade[n]) << c.name << ": dark from the start, no fade";
        // Two rounds of on and off, so that a lamp whose led repeats gives 2 and lamp 3, which
        // sounds once, gives 1.
        for (int round = 0; round < 2; ++round) {
            p.tub(c.tile).r = done.at({c.tile.i, c.tile.j});
            f = p.frame();
            EXPECT_TRUE(f.lit[n]) << c.name;
            EXPECT_EQ(f.fade[n], (LampFade{1, 700})) << c.name;
            leds += f.led[n];
            // The fade is reported on the frame of the change alone. Reporting it again on these
            // frames would restart it each time.
            for (int k = 0; k < 30; ++k) {
                f = p.frame();
                EXPECT_FALSE(f.fade[n]) << c.name << ": still lit, its fade runs on";
                leds += f.led[n];
            }
            p.tub(c.tile).r = c.off;
            f = p.frame();
            EXPECT_FALSE(f.lit[n]) << c.name;
            EXPECT_EQ(f.fade[n], (LampFade{0, c.darkDelay})) << c.name;
            f = p.frame();
            EXPECT_FALSE(f.fade[n]) << c.name;
        }
        EXPECT_EQ(leds, c.leds) << c.name;
    }
}

TEST(PipeWin, TheExitEndsTheTestForGood) {
    auto board = solved();
    // The solved state of this tile is 2, one touch away from 1, so everything but the exit is
    // ready.
    board[{11, 7}] = 1;
    Puzzle p = puzzleWith(board);
    for (int k = 0; k < 10; ++k) EXPECT_FALSE(p.frame().won);
    ASSERT_TRUE(p.touch({11, 7}));  // the last tile: the state counts before the turn ends
    Frame f = p.frame();
    EXPECT_TRUE(f.won);
    EXPECT_TRUE(p.won());
    p.turnEnded({11, 7});
    ASSERT_TRUE(p.touch({1, 1})) << "the tiles still turn after the win";
    p.turnEnded({1, 1});
    // More than the 500 frames after which a first help would be due, so a help schedule that went
    // on after the win would show here.
    for (int k = 0; k < 600; ++k) {
        f = p.frame();
        // won in the frame reports the moment of winning and is false again afterwards, while
        // p.won() stays true.
        EXPECT_FALSE(f.won || f.fade[0] || f.fade[1] || f.fade[2] || f.bubble != BubbleMove::None);
    }
    EXPECT_FALSE(p.firstArmed()) << "no help once won";
}

// The help schedule: frames run with the lamps as the player leaves them,
// and the bubble taps; the frames where a help is offered, the stage and the
// counter come out.
TEST(PipeHelps, OffersFollowTheFramesAndTheLamps) {
    const auto done = solved();
    // Steps of a run: some frames, then a change of board or a bubble tap.
    struct Step {
        int frames = 0;
        std::map<std::pair<int, int>, int> turn{};  // cells set before these frames
        bool tap = false;                           // a bubble tap before these frames
    };
    // Lamp 3 needs no change of its own, as it cannot light without lamp 1. (10, 7) is never put
    // right in these runs, so no win cuts the schedule short.
    const auto dark = with(done, {{{2, 6}, 4}, {{8, 1}, 2}, {{10, 7}, 2}});  // every lamp dark, exit shut
    struct Case {
        std::string name;
        std::vector<Step> steps;
        // Frames are numbered over the whole run and not within a step.
        std::vector<std::pair<int, BubbleMove>> offers;  // frame (1-based), ShowFirst or ShowSecond
        int stage, counter;
    };
    // An offer falls on the 1000th frame of stage 1. In the second run frame 300 is its first, so
    // 299 + 1000 = 1299. In the last run the tap after frame 1700 starts the count again, giving
    // 2700. The counter is no plain frame count: the first run ends at 501 after 3000 frames.
    const std::vector<Case> cases = {
        {"nothing lit: the first help on frame 500, then nothing", {{3000}}, {{500, BubbleMove::ShowFirst}}, 0, 501},
        {"lamp 1 lit by frame 300: no first help; the second 1000 frames on, lamp 2 dark",
         {{299}, {2701, {{{2, 6}, 3}}}},
         {{1299, BubbleMove::ShowSecond}},
         2,
         1000},
        {"lamps 1 and 2 lit on the 1000th frame of stage 1: no help at all",
         {{299}, {2701, {{{2, 6}, 3}, {{8, 1}, 1}}}},
         {},
         1,
         2001},
        {"lamp 2 lit but lamp 1 broken again before the 1000th frame",
         {{299}, {500, {{{2, 6}, 3}, {{8, 1}, 1}}}, {1000, {{{2, 6}, 4}}}},
         {{1299, BubbleMove::ShowSecond}},
         2,
         1000},
        {"first help taken: lamp 1 lights, the second comes 1000 frames later",
         {{500}, {2000, {}, true}},
         {{500, BubbleMove::ShowFirst}, {1500, BubbleMove::ShowSecond}},
         2,
         1000},
        {"second help taken: no further offer", {{500}, {1000, {}, true}, {3000, {}, true}},
         {{500, BubbleMove::ShowFirst}, {1500, BubbleMove::ShowSecond}},
         2,
         1000},
        {"lamp 1 lit by the player under the first bubble: both helps armed, one tap runs both, "
         "and the second is offered again",
         {{500}, {200, {{{2, 6}, 3}}}, {1000}, {1, {{{8, 1}, 2}}, true}, {1, {{{8, 1}, 2}}}, {1500}},
         {{500, BubbleMove::ShowFirst}, {1500, BubbleMove::ShowSecond}, {2700, BubbleMove::ShowSecond}},
         2,
         1000},
    };
    for (const auto& c : cases) {
        Puzzle p = puzzleWith(dark);
        std::vector<std::pair<int, BubbleMove>> offers;
        int frame = 0;
        for (const auto& s : c.steps) {
            // The tiles are set before the tap, so the help can still overwrite them. This is why
            // the last run darkens (8, 1) again in a step of its own after the tap.
            for (auto& [cell, r] : s.turn) p.tub({cell.first, cell.second}).r = r;
            if (s.tap) p.tapBubble();
            for (int k = 0; k < s.frames; ++k) {
                Frame f = p.frame();
                ++frame;
                // Only the two showing moves are offers; hiding the bubble or sending it home is
                // left to the next test.
                if (f.bubble == BubbleMove::ShowFirst || f.bubble == BubbleMove::ShowSecond)
                    offers.push_back({frame, f.bubble});
            }
        }
        // Compares the full list, so an offer too many fails just as a missing or late one does.
        EXPECT_EQ(offers, c.offers) << c.name;
        EXPECT_EQ(p.stage(), c.stage) << c.name;
        EXPECT_EQ(p.counter(), c.counter) << c.name;
    }
}

TEST(PipeHelps, TheBubbleMovesOnlyWhenItsPlaceChanges) {
    auto dark = with(solved(), {{{2, 6}, 4}, {{8, 1}, 2}, {{10, 7}, 2}});
    Puzzle p = puzzleWith(dark);
    std::vector<BubbleMove> moves;
    // Gathers only the moves that frames report. The answer of a tap comes back from tapBubble and
    // is checked separately.
    auto run = [&](int frames) {
        for (int k = 0; k < frames; ++k)
            if (auto m = p.frame().bubble; m != BubbleMove::None) moves.push_back(m);
    };
    run(500);
    HelpTap h = p.tapBubble();
    EXPECT_TRUE(h.ran);
    EXPECT_EQ(h.bubble, BubbleMove::HideInPlace);
    EXPECT_EQ(p.stage(), 1);
    // Taking the help starts stage 1 with a counter of 0, so the wait for the second help runs
    // from the tap.
    EXPECT_EQ(p.counter(), 0);
    run(1);  // lamp 1 lights: its first lighting sends the bubble home
    EXPECT_EQ(p.counter(), 1);
    p.tub({8, 1}).r = 1;
    run(200);  // lamps 1 and 2 lit every frame: the bubble is home already
    // Exactly two moves over 701 frames: shown on frame 500, sent home when lamp 1 lights. Lamp 2
    // lighting afterwards must not send it home again.
    EXPECT_EQ(moves, (std::vector{BubbleMove::ShowFirst, BubbleMove::Away}));
    // The first help is used up, and after 201 frames of stage 1 the second is not yet due.
    EXPECT_FALSE(p.tapBubble().ran) << "nothing armed";
}
