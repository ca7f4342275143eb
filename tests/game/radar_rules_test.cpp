// The labyrinth radar's rules without a display: what a build shows from the
// labyrinth state and the resume point, what a tap on an arrow walks and
// writes, what a block change writes, and how `labBrief` shows a radar.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "game/jurassique/radar_rules.hpp"

namespace rules = game::jurassique::radar_rules;
using rules::Room;
using rules::Side;

namespace {

using Flags = std::initializer_list<std::pair<Room, int>>;

// Only the rooms listed in `flags` are written. The others keep what a default State gives them,
// so listing a room with 0 and leaving it out are two different starting points.
rules::State stateWith(int initRadar, Flags flags) {
    rules::State s;
    s.initRadar = initRadar;
    for (auto [r, v] : flags) s.setFlag(r, v);
    return s;
}

// A mismatch is reported from inside this helper, not from the calling line. In the table tests
// the SCOPED_TRACE of the row tells which case failed.
void expectAt(rules::Point p, float x, float y) {
    EXPECT_FLOAT_EQ(p.x, x);
    EXPECT_FLOAT_EQ(p.y, y);
}

constexpr const char* entrance = "jurassique.lab_entre";
constexpr const char* doorRoom = "jurassique.lab_dent";
constexpr const char* deadEnd = "jurassique.lab_deadB";
constexpr const char* crossroads = "jurassique.lab_carefour";
constexpr const char* meteorRoom = "jurassique.lab_fractur";
constexpr const char* thirdCentre = "jurassique.lab_careB";

}  // namespace

// Walks all nine block and side pairs and looks each up in both directions: pair to room, room
// back to its pair, scene name back to room. As a room holds a single pair, passing also means
// that no two pairs share a room.
TEST(RadarRules, EveryRoomHasOneSpotInItsBlock) {
    for (int block = 1; block <= 3; ++block)
        for (Side side : rules::sides) {
            Room r = rules::roomAt(block, side);
            EXPECT_EQ(rules::rooms[r].block, block);
            EXPECT_EQ(rules::rooms[r].side, side);
            EXPECT_EQ(rules::roomOf(rules::rooms[r].scene), r);
        }
    // A scene outside the labyrinth gives an empty optional, so a caller has to check the result
    // before using it as a room.
    EXPECT_FALSE(rules::roomOf("jurassique.jur_camps").has_value());
    // Block 1 is stored as 0, not 1, while blocks 2 and 3 are stored under their own number. The
    // first build then turns that 0 into 1, as the table of the next test shows.
    EXPECT_EQ(rules::initRadarOf(1), 0);
    EXPECT_EQ(rules::initRadarOf(2), 2);
    EXPECT_EQ(rules::initRadarOf(3), 3);
}

TEST(RadarRules, ABuildShowsTheBlockAndMarkerOfTheLabyrinthState) {
    struct Case {
        const char* what;
        int initRadar;
        Flags flags;
        const char* resumePoint;
        int block;
        rules::Point marker, map;
        // The side the resumed room stands on is the one left unarmed: the door room is block 1's
        // right side, so its row has {true, false, true}. A resume point that is not a room of the
        // shown block leaves all three armed.
        std::array<bool, 3> armed;  // left, right, centre
        // A build turns 0 into 1 and leaves 1, 2 and 3 as they were.
        int initRadarAfter;
    };
    const rules::Point block1{1735, -115}, block2{1625, 295}, block3{1900, 655};
    // The block follows `initRadar`, the marker follows the block's own flags, and the armed
    // arrows follow the resume point. The rows where these disagree keep the three apart: with
    // `initRadar` 2, Care at 1 and the entrance resumed, the marker stands on Care at (1785, 419)
    // while no arrow is disarmed.
    const Case cases[] = {
        {"the first radar of a launch", 0, {}, entrance, 1, {1775, 419}, block1, {true, true, false}, 1},
        {"the entrance's second radar", 0, {{Room::Entre, 1}}, entrance, 1, {1775, 419}, block1,
         {true, true, false}, 1},
        {"the door room", 0, {{Room::Dent, 1}}, doorRoom, 1, {1890, 138}, block1, {true, false, true}, 1},
        {"the dead end", 0, {{Room::DeadB, 1}, {Room::Dent, 0}}, deadEnd, 1, {1630, 180}, block1,
         {false, true, true}, 1},
        {"block 2's centre after a block change", 2, {{Room::Care, 1}, {Room::Dent, 1}}, crossroads, 2,
         {1785, 419}, block2, {true, true, false}, 2},
        {"the meteorite's dead end", 2, {{Room::Fracture, 1}}, meteorRoom, 2, {1870, 120}, block2,
         {true, false, true}, 2},
        {"block 3's centre", 3, {{Room::CareB, 1}, {Room::Care, 1}, {Room::Empil, 1}}, thirdCentre, 3,
         {1770, 419}, block3, {true, true, false}, 3},
        // The entrance without a reset, first entered in a launch resumed in block 2.
        {"the entrance over block 2's flags", 2, {{Room::Care, 1}}, entrance, 2, {1785, 419}, block2,
         {true, true, true}, 2},
        // A block change cut short by the toolbar, then the door room resumed:
        // the map stays with block 1's arrows and the marker on the door.
        {"the door room after a cut-short block change", 0, {{Room::Dent, 1}, {Room::Care, 1}}, doorRoom, 1,
         {1890, 138}, block1, {true, false, true}, 1},
        {"the last flag at 1 decides", 1, {{Room::DeadB, 1}, {Room::Entre, 1}}, entrance, 1, {1775, 419}, block1,
         {true, true, false}, 1},
        {"a resume point outside the labyrinth", 0, {}, "jurassique.jur_camps", 1, {1775, 419}, block1,
         {true, true, true}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a fresh state, because `build` writes to the one it is given:
        // `initRadar`, `gx`, `gy` and, in blocks 2 and 3, the flags of earlier blocks.
        auto s = stateWith(c.initRadar, c.flags);
        auto shown = rules::build(s, c.resumePoint);
        EXPECT_EQ(shown.block, c.block);
        expectAt(shown.marker, c.marker.x, c.marker.y);
        expectAt(shown.map, c.map.x, c.map.y);
        EXPECT_EQ(shown.armed, c.armed);
        EXPECT_EQ(s.initRadar, c.initRadarAfter);
        EXPECT_FLOAT_EQ(*s.gx, c.marker.x) << "the marker's place is kept for the next build";
        EXPECT_FLOAT_EQ(*s.gy, c.marker.y);
    }
}

TEST(RadarRules, ABlockSetUpClearsTheFlagsOfTheBlocksBefore) {
    auto s = stateWith(2, {{Room::DeadB, 1}, {Room::Dent, 1}, {Room::Entre, 1}, {Room::Care, 1}});
    rules::build(s, crossroads);
    for (Room r : {Room::DeadB, Room::Dent, Room::Entre}) EXPECT_EQ(s.flags[r], 0);
    EXPECT_EQ(s.flag(Room::Care), 1);

    // Block 3 clears the rooms of both blocks before it. DeadB and Entre are not in this list and
    // must read 0 all the same, while Balance, a room of block 3 itself, keeps its 1.
    s = stateWith(3, {{Room::Dent, 1}, {Room::Care, 1}, {Room::Empil, 1}, {Room::Fracture, 1}, {Room::Balance, 1}});
    rules::build(s, "jurassique.lab_balanc");
    for (Room r : {Room::DeadB, Room::Dent, Room::Entre, Room::Care, Room::Empil, Room::Fracture})
        EXPECT_EQ(s.flag(r), 0);
    EXPECT_EQ(s.flag(Room::Balance), 1);

    // Block 1 clears nothing; a marker no flag places stays where the last build put it.
    s = stateWith(1, {{Room::Empil, 1}});
    // This is the door room's spot, chosen to differ from the entrance resumed below. If `build`
    // took the marker from the resume point it would land on (1775, 419) instead.
    s.gx = 1890;
    s.gy = 138;
    auto shown = rules::build(s, entrance);
    EXPECT_EQ(s.flag(Room::Empil), 1);
    expectAt(shown.marker, 1890, 138);
}

TEST(RadarRules, ATapOnAnArrowWalksAndWritesTheBlocksFlags) {
    struct Case {
        const char* what;
        int block;
        Side side;
        Flags before;
        // True only for a walk from one side room to the other; a walk that starts or ends at the
        // centre is straight and has an empty path.
        bool curved;
        // The walk is timed in seconds, the scene change in milliseconds. The scene change depends
        // on the destination: 2500 for a side room, 1800 for the centre.
        double timeS, sceneChangeMs;
        Room to;
        bool setsLabFlag;
    };
    const Case cases[] = {
        {"block 1, door room to dead end", 1, Side::Left, {{Room::Dent, 1}}, true, 2.5, 2500, Room::DeadB, true},
        {"block 1, dead end to door room", 1, Side::Right, {{Room::DeadB, 1}}, true, 2.5, 2500, Room::Dent, true},
        {"block 1, entrance to dead end", 1, Side::Left, {{Room::Entre, 1}}, false, 1.5, 2500, Room::DeadB, true},
        {"block 1, entrance to door room", 1, Side::Right, {}, false, 1.5, 2500, Room::Dent, true},
        {"block 1, back to the entrance", 1, Side::Centre, {{Room::DeadB, 1}}, false, 1.5, 1800, Room::Entre,
         false},
        {"block 2, meteorite to rock pile", 2, Side::Left, {{Room::Fracture, 1}}, true, 2.5, 2500, Room::Empil,
         false},
        {"block 2, rock pile to meteorite", 2, Side::Right, {{Room::Empil, 1}}, true, 2.5, 2500, Room::Fracture,
         false},
        {"block 2, centre to meteorite", 2, Side::Right, {{Room::Care, 1}}, false, 1.5, 2500, Room::Fracture, false},
        {"block 2, back to the centre", 2, Side::Centre, {{Room::Empil, 1}}, false, 1.5, 1800, Room::Care, false},
        {"block 3, seesaw to Ceratosaurus", 3, Side::Left, {{Room::Balance, 1}}, true, 2.5, 2500, Room::DeadAllo,
         false},
        {"block 3, Ceratosaurus to seesaw", 3, Side::Right, {{Room::DeadAllo, 1}}, true, 2.5, 2500, Room::Balance,
         false},
        {"block 3, back to the centre", 3, Side::Centre, {{Room::Balance, 1}}, false, 1.5, 1800, Room::CareB, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = stateWith(c.block == 1 ? 1 : c.block, c.before);
        // The start point is the same dummy in every row, so whether the walk is curved can only
        // come from the flags. With none set, as in the entrance to door room row, it counts as
        // straight.
        auto w = rules::walk(s, c.block, c.side, {0, 0});
        EXPECT_EQ(w.to, c.to);
        EXPECT_EQ(w.curved, c.curved);
        EXPECT_DOUBLE_EQ(w.delayS, 0.1);
        EXPECT_DOUBLE_EQ(w.timeS, c.timeS);
        EXPECT_DOUBLE_EQ(w.sceneChangeMs, c.sceneChangeMs);
        EXPECT_EQ(w.path.empty(), !c.curved);
        // The two rooms not walked to must hold 0 even where the row never listed them. From no
        // flags at all, a walk to the door room leaves Dent at 1 and DeadB and Entre at 0.
        for (Side each : rules::sides)
            EXPECT_EQ(s.flags[rules::roomAt(c.block, each)], each == c.side ? 1 : 0);
        if (c.setsLabFlag)
            EXPECT_EQ(s.labFlag, 1);
        else
            EXPECT_FALSE(s.labFlag.has_value()) << "only a walk to a side room of block 1 sets labFlag";
    }
}

TEST(RadarRules, TheCurvedWalkPassesTheJunctionHalfWay) {
    const rules::Point left = rules::rooms[Room::DeadB].spot, right = rules::rooms[Room::Dent].spot;
    // DeadB at 1 is what makes this walk a curved one; without it there would be no path to check.
    auto s = stateWith(1, {{Room::DeadB, 1}});
    auto w = rules::walk(s, 1, Side::Right, left);
    // An ASSERT, because the checks below index up to `path[7]` and must not run on a shorter
    // path.
    ASSERT_EQ(w.path.size(), 8u);
    // From the left room: its control on the left, the destination's on the right.
    expectAt(w.path[0], left.x, left.y);
    expectAt(w.path[2], 1636, 324);
    expectAt(w.path[5], 1856, 324);
    expectAt(w.path[7], right.x, right.y);
    // Half way lies midway between the two controls: (1636 + 1856) / 2 = 1746, at their common
    // height of 324.
    auto mid = engine::tween::pathPoint(w.path, 0.5);
    expectAt(mid, 1746, 324);
    auto end = engine::tween::pathPoint(w.path, 1);
    expectAt(end, right.x, right.y);

    // The opposite direction in another block: the same two controls come in swapped order, and
    // the path ends on block 2's left room.
    s = stateWith(2, {{Room::Fracture, 1}});
    w = rules::walk(s, 2, Side::Left, rules::rooms[Room::Fracture].spot);
    expectAt(w.path[2], 1856, 324);
    expectAt(w.path[5], 1636, 324);
    expectAt(w.path[7], 1620, 210);
}

TEST(RadarRules, ABlockChangeWritesOnlyTheBlockAndItsCentre) {
    struct Case {
        int to;
        // Its flag must still be 1 after the change. Clearing the earlier block is left to the
        // next `build`, so for a while both this room and the new centre are at 1.
        Room from;  // the room whose card starts it
        Room centre;
        rules::Point map;
        const char* opens;
    };
    const Case cases[] = {
        {2, Room::Dent, Room::Care, {1625, 295}, crossroads},
        {3, Room::Empil, Room::CareB, {1900, 655}, thirdCentre},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens);
        auto s = stateWith(c.to == 2 ? 1 : 2, {{c.from, 1}, {Room::Entre, 0}});
        // `blockChange` writes into `s`, so a copy is kept to prove that no flag but the centre's
        // has moved.
        auto before = s;
        auto change = rules::blockChange(s, c.to);
        EXPECT_EQ(change.block, c.to);
        EXPECT_EQ(change.centre, c.centre);
        EXPECT_STREQ(rules::rooms[change.centre].scene, c.opens);
        expectAt(change.map, c.map.x, c.map.y);
        EXPECT_EQ(s.initRadar, c.to);
        for (int r = 0; r < rules::roomCount; ++r)
            EXPECT_EQ(s.flags[r], r == c.centre ? std::optional<int>(1) : before.flags[r]);
        // The centre room's own build then shows the new block with its marker home.
        auto shown = rules::build(s, c.opens);
        EXPECT_EQ(shown.block, c.to);
        expectAt(shown.marker, rules::rooms[c.centre].spot.x, rules::rooms[c.centre].spot.y);
        expectAt(shown.map, c.map.x, c.map.y);
    }
}

// The appearance depends on the number alone, so no State is needed here.
TEST(RadarRules, LabBriefDecidesHowARadarComesIntoView) {
    EXPECT_EQ(rules::appearanceOf(0), rules::Appearance::Hidden);
    EXPECT_EQ(rules::appearanceOf(1), rules::Appearance::Reveal);
    EXPECT_EQ(rules::appearanceOf(2), rules::Appearance::Shown);
}
