// The labyrinth played through the test driver: the radar over its rooms
// (how it shows, its walks, its block changes, a second radar in a room), the
// room frame of the nine rooms, the entrance's reset, the fact corners, the
// Othnielia, the meteorite and the exit film. The puzzles of the door room
// and the rock-pile room are labyrinth_puzzles_test.cpp's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/clock.hpp"
#include "engine/film.hpp"
#include "engine/scene.hpp"
#include "engine/storage.hpp"
#include "engine/tween.hpp"
#include "game/common/fit.hpp"
#include "game/common/screen_kit.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/jur_finds.hpp"
#include "game/jurassique/lab_frame.hpp"
#include "game/jurassique/radar.hpp"
#include "game/jurassique/radar_rules.hpp"
#include "game/main.hpp"
#include "era_screens.hpp"
#include "stage.hpp"

#include "labyrinth.hpp"

using namespace gametest::labyrinth;

// ---- the radar on screen ----

TEST_F(Labyrinth, TheRadarHangsTopRightWithADiscThatLetsEveryArrowThrough) {
    enter(entrance);
    // shownNamed is enough here because enter has already built the radar. The cases where the
    // radar is built but hidden go through allNamed instead.
    auto whole = shownNamed(radar::names::whole);
    ASSERT_TRUE(whole);
    EXPECT_FLOAT_EQ(whole->xScale, 0.9f);
    EXPECT_FLOAT_EQ(whole->x, 200);
    EXPECT_FLOAT_EQ(whole->y, game::common::fit::topOffset());
    auto disc = std::dynamic_pointer_cast<engine::Group>(shownNamed(radar::names::disc));
    ASSERT_TRUE(disc && disc->mask);
    // The mask is an ellipse 500 wide and 500 high around (1785, 260), so it reaches 250 units
    // from there. The entrance's spot at (1775, 419) is about 159 away and is therefore inside.
    EXPECT_TRUE(disc->mask->ellipse);
    EXPECT_FLOAT_EQ(disc->mask->width, 500);
    EXPECT_FLOAT_EQ(disc->mask->height, 500);
    EXPECT_FLOAT_EQ(disc->mask->maskX, 1785);
    EXPECT_FLOAT_EQ(disc->mask->maskY, 260);
    // Whatever the mask picture's size, every spot of every block lies inside it.
    for (const auto& room : rules::rooms) EXPECT_TRUE(disc->maskContains(room.spot.x, room.spot.y)) << room.scene;
}

TEST_F(Labyrinth, LabBriefDecidesHowTheRadarShows) {
    // labBrief has three cases: at 0 the radar is built but hidden, at 1 it grows in with the
    // robot's sound, and at 2 it stands there complete from the first frame.
    struct Case {
        double labBrief;
        bool shownAtOnce, reveals;
    };
    for (const Case c : {Case{0, false, false}, Case{1, false, true}, Case{2, true, false}}) {
        SCOPED_TRACE(c.labBrief);
        // The value has to be set before enter, because the radar chooses how to show while the
        // room is being built. The mark is also taken first, so that a sound played during the
        // build is counted.
        box("pref")->set("labBrief", c.labBrief);
        size_t m = gametest::mark();
        enter(deadEnd);  // its robot leaves labBrief alone
        // The radar exists in all three cases, even when it is hidden, so it is fetched with
        // allNamed. back() takes the newest one.
        auto disc = allNamed(radar::names::disc).back();
        auto halo = allNamed(radar::names::halo).back();
        if (c.reveals) {
            // These are upper bounds and not exact values, because the growth may already have
            // moved a little by the time enter returns. It ends at alpha 1 and scale 1, which is
            // checked at 1600 ms.
            EXPECT_LT(disc->alpha, 0.05f) << "it grows in from nothing";
            EXPECT_LT(disc->xScale, 0.55f);
        } else {
            EXPECT_FLOAT_EQ(disc->alpha, c.shownAtOnce ? 1 : 0);
        }
        EXPECT_EQ(plays(m, robot6), c.reveals ? 1 : 0);
        EXPECT_EQ(box("pref")->num("labBrief"), c.labBrief == 0 ? 0 : 2) << "the reveal writes 2 at once";
        // at counts from the opening of the room, while d.advance counts from the present moment.
        // This check falls 50 ms before the halo's 1.3 s, when the halo is visible only if the
        // radar was shown at once.
        at(1250);
        EXPECT_FLOAT_EQ(halo->alpha, c.shownAtOnce ? 1 : 0) << "the halo waits 1.3 s";
        at(1600);
        EXPECT_FLOAT_EQ(disc->alpha, c.labBrief == 0 ? 0 : 1);
        if (c.reveals) {
            EXPECT_FLOAT_EQ(disc->xScale, 1);
            EXPECT_NEAR(disc->x, 1068, 0.01);
            EXPECT_NEAR(disc->y, 395, 0.01);
        }
        at(2400);
        EXPECT_FLOAT_EQ(halo->alpha, c.labBrief == 0 ? 0 : 1);
        // A hidden radar takes no taps.
        auto arrow = allNamed(radar::names::arrows[right]).back();
        // The footsteps sound stands for an accepted tap: a walk plays it once, and a swallowed
        // tap leaves the count at 0.
        size_t before = gametest::mark();
        tapOn(arrow);
        d.frames(1);
        EXPECT_EQ(plays(before, footsteps), c.labBrief == 0 ? 0 : 1);
    }
    d.restart();
    EXPECT_EQ(d.box("pref")->num("labBrief"), 2) << "saved";
}

TEST_F(Labyrinth, TheArrowOfTheRoomOnShowPulsesButTakesNoTap) {
    enter(entrance);
    at(400);
    auto centreArrow = allNamed(radar::names::arrows[centre]).back();
    EXPECT_LT(centreArrow->xScale, 1) << "it pulses like the others";
    size_t m = gametest::mark();
    tapOn(centreArrow);
    // The wait is longer than the 2500 ms of the slowest walk, so a room wrongly opened by this
    // tap would be on show by now.
    d.advance(3000);
    EXPECT_EQ(plays(m, footsteps), 0);
    EXPECT_EQ(d.scene(), entrance);
}

TEST_F(Labyrinth, AWalkOpensTheRoomTappedOnceItHasHadItsTime) {
    // curved marks a walk from one side room to the other, which bends through the junction. Walks
    // between the centre and a side are straight.
    struct Case {
        const char* from;
        int arrow;
        const char* to;
        double opensAfterMs;
        bool curved;
    };
    // The rows cover the three blocks. Going to a side room takes 2500 ms, from the centre or from
    // the opposite side, and going back to the centre takes 1800 ms.
    const Case cases[] = {
        {entrance, left, deadEnd, 2500, false},
        {deadEnd, right, doorRoom, 2500, true},
        {doorRoom, centre, entrance, 1800, false},
        {crossroads, right, meteorRoom, 2500, false},
        {meteorRoom, left, rockPile, 2500, true},
        {rockPile, centre, crossroads, 1800, false},
        {thirdCentre, left, ceratoRoom, 2500, false},
        {ceratoRoom, right, seesawRoom, 2500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        enter(c.from);
        at(200);
        auto walker = marker();
        const auto to = rules::rooms[*rules::roomOf(c.to)].spot;
        size_t m = gametest::mark();
        tapArrow(c.arrow);
        // The time of the tap is kept so that later waits can be worked out from it. Each advance
        // subtracts the current time, so the frame run in between does not push the checks back.
        double tapped = engine::clock().now();
        d.frames(1);
        EXPECT_EQ(plays(m, footsteps), 1);
        EXPECT_TRUE(shownNamed(radar::names::blocker)) << "nothing on the disc answers during the walk";
        EXPECT_EQ(flag(*rules::roomOf(c.to)), 1) << "the flags are written at the tap";
        EXPECT_EQ(flag(*rules::roomOf(c.from)), 0);
        if (c.curved) {
            // The midpoint is sampled 1350 ms after the tap: 100 ms before the marker sets off
            // plus 1250 ms of walking. The tolerance of 8 units allows for a marker that is near
            // the junction and not exactly on it.
            d.advance(tapped + 100 + 1250 - engine::clock().now());
            EXPECT_NEAR(walker->x, rules::junction.x, 8) << "half-way, the curved walk passes the junction";
            EXPECT_NEAR(walker->y, rules::junction.y, 8);
        } else {
            // A straight walk must have reached its target 1600 ms after the tap, with 20 ms of
            // margin. That is before either opening time, 1800 or 2500 ms, so the marker is seen
            // at rest in the old room.
            d.advance(tapped + 1600 + 20 - engine::clock().now());
            expectAt(walker, to.x, to.y);
        }
        // The opening is caught between two checks 80 ms apart. For 2500 ms, the old room must
        // still be on show at 2460 ms and the new one at 2540 ms.
        d.advance(tapped + c.opensAfterMs - 40 - engine::clock().now());
        EXPECT_EQ(d.scene(), c.from);
        d.advance(80);
        EXPECT_EQ(d.scene(), c.to);
    }
}

TEST_F(Labyrinth, ASecondTapDuringAWalkDoesNothing) {
    enter(entrance);
    at(200);
    size_t m = gametest::mark();
    tapArrow(left);
    d.advance(300);
    // The three taps come 300, 400 and 500 ms after the first one, well inside its 2500 ms walk.
    // The arrow already tapped is among them, so repeating the same choice must not start a second
    // walk either.
    for (int side : {left, right, centre}) {
        tapOn(allNamed(radar::names::arrows[side]).back());
        d.advance(100);
    }
    // This is long enough for the first walk and for any walk a later tap might have started, so
    // the visit counts are final.
    d.advance(4000);
    EXPECT_EQ(plays(m, footsteps), 1);
    EXPECT_EQ(visits(deadEnd), 1);
    EXPECT_EQ(visits("jurassique.lab_dent"), 0);
}

TEST_F(Labyrinth, LeavingDuringAWalkOrABlockChangeOpensNothingMore) {
    enter(entrance);
    at(200);
    tapArrow(right);
    // The room is left 1000 ms into a 2500 ms walk, so its opening is still pending. The 3000 ms
    // that follow go past that moment and show that the pending opening died with the room.
    d.advance(1000);
    game::common::kit::leaveNow("interface.p_inv");  // as the toolbar does
    d.advance(3000);
    EXPECT_EQ(d.scene(), "interface.p_inv");
    EXPECT_EQ(visits(doorRoom), 0);
    EXPECT_EQ(flag(Room::Dent), 1) << "what the tap wrote stays";
    // labFlag stays at 1 after the cut walk. This is the value that makes the entrance reset the
    // labyrinth when it is next entered.
    EXPECT_EQ(da::labFlag, 1);

    enter(doorRoom);
    radar::bloc2();
    // 5600 ms is after the arrows have moved to the next block but before the next centre opens at
    // 6 s. Leaving here tests the last stretch of the change, and the 2000 ms below run past the
    // opening time.
    d.advance(5600);
    game::common::kit::leaveNow("interface.p_inv");
    d.advance(2000);
    EXPECT_EQ(d.scene(), "interface.p_inv");
    EXPECT_EQ(visits(crossroads), 0);
}

TEST_F(Labyrinth, ABlockChangeSwallowsTapsForSixSecondsAndOpensTheNextCentre) {
    // block is the value da::initRadar takes at the call. It need not match the number in the
    // function's name: bloc4 leads to block 3.
    struct Case {
        const char* from;
        void (*change)();
        int block;
        const char* opens;
        Room centreRoom;
    };
    const Case cases[] = {
        {doorRoom, radar::bloc2, 2, crossroads, Room::Care},
        {rockPile, radar::bloc4, 3, thirdCentre, Room::CareB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens);
        enter(c.from);
        at(200);
        auto walker = marker();
        auto arrow = shownNamed(radar::names::arrows[left]);
        auto picture = map();
        // The arrow's place is copied before the change, since the same arrow object is moved
        // later and is compared with this value at 5020 ms.
        const auto fromSpot = arrow->x;
        c.change();
        double called = engine::clock().now();
        d.frames(1);
        EXPECT_EQ(da::initRadar, c.block);
        EXPECT_EQ(flag(c.centreRoom), 1);
        EXPECT_TRUE(shownNamed(radar::names::blocker));
        // until turns a time counted from the call into a wait from now. Its arguments must
        // therefore rise from one use to the next, or the wait would be negative.
        auto until = [&](double ms) { d.advance(called + ms - engine::clock().now()); };
        // The change runs in stages: by 520 ms the arrows and marker have faded out, by 5020 ms
        // the map has reached its new place, at 5.5 s the invisible arrows and marker jump to the
        // new spots, and then they fade in before the room opens at 6 s.
        until(520);
        EXPECT_FLOAT_EQ(arrow->alpha, 0);
        EXPECT_FLOAT_EQ(arrow->xScale, 0.5f);
        EXPECT_FLOAT_EQ(walker->alpha, 0);
        // The taps on the disc are swallowed the whole time.
        size_t m = gametest::mark();
        // This tap lands while the arrows are invisible. The footsteps are counted only after the
        // new room has opened, so a walk started late by this tap would be noticed too.
        tapOn(allNamed(radar::names::arrows[right]).back());
        until(5020);
        const auto place = rules::mapPlaceOf(c.block);
        expectAt(picture, place.x, place.y);
        EXPECT_FLOAT_EQ(arrow->x, fromSpot) << "the arrows move on at 5.5 s";
        until(5520);
        // The expected spot comes from the rules table, by block and side. For block 2 it is the
        // spot of that block's left room, although the room on show is still the one in block 1.
        const auto newLeft = rules::rooms[rules::roomAt(c.block, rules::Side::Left)].spot;
        expectAt(arrow, newLeft.x, newLeft.y);
        expectAt(walker, rules::rooms[c.centreRoom].spot.x, rules::rooms[c.centreRoom].spot.y);
        until(5980);
        EXPECT_GT(arrow->alpha, 0.95f);
        EXPECT_EQ(d.scene(), c.from);
        // Together with the check at 5980 ms this brackets the opening at 6000 ms, from 20 ms
        // before to 40 ms after.
        until(6040);
        EXPECT_EQ(d.scene(), c.opens);
        EXPECT_EQ(plays(m, footsteps), 0);
        // The new centre shows its block with the marker home and both side arrows armed.
        expectAt(marker(), rules::rooms[c.centreRoom].spot.x, rules::rooms[c.centreRoom].spot.y);
        expectAt(map(), place.x, place.y);
        at(200);
        m = gametest::mark();
        tapArrow(right);
        d.frames(1);
        EXPECT_EQ(plays(m, footsteps), 1);
    }
}

// A block change cut short by the toolbar, then the room it began in resumed:
// block 1's map with block 1's arrows, the marker on the door room.
TEST_F(Labyrinth, AResumedDoorRoomAfterACutShortBlockChangeShowsBlockOne) {
    enter(doorRoom);
    radar::bloc2();
    // One second in, the change has already written the next block to da::initRadar, but the map
    // and arrows have not arrived. The door room must put its own block back when it is entered
    // again, or the radar would be drawn for block 2.
    d.advance(1000);
    game::common::kit::leaveNow("interface.p_inv");
    enter(doorRoom);
    expectAt(marker(), 1890, 138);
    expectAt(map(), 1735, -115);
    expectAt(shownNamed(radar::names::arrows[left]), 1630, 180);
}

TEST_F(Labyrinth, EveryRoomOpenedAfterALaunchShowsItsBlockWithTheMarkerOnItsSpot) {
    for (const auto& room : rules::rooms) {
        SCOPED_TRACE(room.scene);
        // Every room gets its own restart, so none of them is reached by a walk or block change
        // that would have set up the radar for it.
        d.restart();
        toTheJurassic();
        box("pref")->set("varscreen", room.scene);
        enter(room.scene);
        expectAt(marker(), room.spot.x, room.spot.y);
        expectAt(map(), rules::mapPlaceOf(room.block).x, rules::mapPlaceOf(room.block).y);
        for (int side : {left, right, centre}) {
            const auto spot = rules::rooms[rules::roomAt(room.block, rules::sides[side])].spot;
            expectAt(shownNamed(radar::names::arrows[side]), spot.x, spot.y);
        }
    }
}

// The first visit: the entrance's own radar is hidden; the power icon's touch
// builds a second one, which reveals itself and replaces it.
TEST_F(Labyrinth, ThePowerIconsRadarReplacesTheHiddenOne) {
    // The first radar is built while labBrief is still 0 and so stays hidden. The robot writes 1
    // only afterwards, and this is what makes the second radar, built by the power icon, reveal
    // itself.
    box("pref")->set("labBrief", 0);
    size_t m = gametest::mark();
    enter(entrance);
    EXPECT_EQ(plays(m, entranceLine, 5), 1);
    EXPECT_EQ(box("pref")->num("labBrief"), 1) << "the robot's briefing began";
    at(5600);
    auto first = allNamed(radar::names::whole);
    ASSERT_EQ(first.size(), 1u);
    tapOn(shownNamed("icone_power"));
    d.frames(1);
    // The list runs from oldest to newest, so front() is the entrance's hidden radar. It is still
    // on stage beside the new one.
    auto both = allNamed(radar::names::whole);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_FALSE(both.front()->isVisible) << "the hidden one goes on hiding";
    EXPECT_EQ(box("pref")->num("labBrief"), 2);
    EXPECT_EQ(plays(m, robot6), 1);
    // The new one shows block 1 with the marker on the entrance, the side arrows armed.
    d.advance(1600);
    expectAt(marker(), 1775, 419);
    size_t before = gametest::mark();
    tapArrow(left);
    d.frames(1);
    // Exactly one sound also shows that only one of the two radars answered the tap.
    EXPECT_EQ(plays(before, footsteps), 1);
    d.advance(2600);
    EXPECT_EQ(d.scene(), deadEnd);
    // The pointers in both keep the two groups readable after the room has gone, so their removal
    // can still be checked.
    for (const auto& r : both) EXPECT_TRUE(r->isRemoved()) << "every radar goes with its room";
}

// ---- the frame ----

TEST_F(Labyrinth, EveryRowOfTheFrameKeepsItsOrderRules) {
    using Step = lab_frame::Step;
    ASSERT_EQ(lab_frame::rooms().size(), static_cast<size_t>(rules::roomCount));
    for (const auto& room : lab_frame::rooms()) {
        SCOPED_TRACE(lab_frame::scene(room));
        // Inside this test, at hides the fixture's function of the same name. It gives the index
        // of a step's first appearance in the row, or -1 if the step is absent.
        auto at = [&](Step s) {
            auto it = std::find(room.order.begin(), room.order.end(), s);
            return it == room.order.end() ? -1 : static_cast<int>(it - room.order.begin());
        };
        // Own is left out of the duplicate check, because a row may take it several times. Any
        // other step may appear once at most.
        std::set<Step> seen;
        for (Step s : room.order)
            if (s != Step::Own) {
                EXPECT_TRUE(seen.insert(s).second) << "a step taken twice";
            }
        // Presence has to be tested separately. A missing step has index -1, which would satisfy
        // an "earlier than" comparison by itself.
        for (Step s : {Step::ResumePoint, Step::VisitFlag, Step::Save, Step::Music, Step::RoomFlag, Step::Radar,
                       Step::Robot, Step::Background, Step::Kids, Step::Voice})
            EXPECT_GE(at(s), 0) << "missing step " << static_cast<int>(s);
        EXPECT_LT(at(Step::ResumePoint), at(Step::Radar)) << "the radar arms no arrow to the room itself";
        EXPECT_LT(at(Step::ResumePoint), at(Step::Save));
        EXPECT_LT(at(Step::VisitFlag), at(Step::Save));
        const bool isEntrance = room.id == Room::Entre;
        // The entrance sets its room flag after the radar so that, when no reset happens, the
        // radar is drawn from what the last room left. In the other rooms the flag comes first, so
        // the radar already finds the marker's room.
        EXPECT_EQ(at(Step::RoomFlag) > at(Step::Radar), isEntrance);
        EXPECT_EQ(at(Step::Reset) >= 0, isEntrance);
        if (isEntrance) {
            // The reset has to come before the radar, or the radar would be drawn from the flags
            // that the reset is about to clear.
            EXPECT_LT(at(Step::Reset), at(Step::Radar));
        }
        EXPECT_EQ(at(Step::Toolbar) >= 0, room.id != Room::Empil) << "the rock pile builds it as its module loads";
        // The two tables are matched by room id, so an entry out of order in either one shows up
        // here as a different scene.
        EXPECT_STREQ(rules::rooms[room.id].scene, lab_frame::scene(room));
    }
}

TEST_F(Labyrinth, EachRoomWritesItsResumePointVisitFlagAndRoomFlag) {
    // In these rows the entrance leaves da::initRadar at 0, and each of the other rooms leaves the
    // number of its own block.
    struct Case {
        const char* room;
        const char* visitFlag;
        Room flag;
        int initRadar;  // after the build
    };
    const Case cases[] = {
        {entrance, "J_entre", Room::Entre, 0},       {deadEnd, "J_deadB", Room::DeadB, 1},
        {doorRoom, "J_dent", Room::Dent, 1},         {crossroads, "J_carefour", Room::Care, 2},
        {rockPile, "J_empil", Room::Empil, 2},       {meteorRoom, "J_fractur", Room::Fracture, 2},
        {thirdCentre, "J_careB", Room::CareB, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        // The flag is cleared first, so the 1 read after the restart can only come from this
        // visit.
        box("pref")->set(c.visitFlag, 0);
        enter(c.room);
        d.restart();  // saved
        toTheJurassic();
        EXPECT_EQ(box("pref")->str("varscreen"), c.room);
        EXPECT_EQ(box("pref")->num(c.visitFlag), 1);
        // The room is entered a second time for the values kept in da, which are read after a
        // build that follows a fresh launch.
        enter(c.room);
        EXPECT_EQ(flag(c.flag), 1);
        EXPECT_EQ(da::initRadar, c.initRadar);
    }
}

TEST_F(Labyrinth, TheLabyrinthMusicStartsOnlyWhenAnotherPlays) {
    // Other music is started first, so that the entrance has a reason to start its own. The count
    // stays at 1 from the same mark through two further rooms.
    sfx::ensureMusic("interface");
    size_t m = gametest::mark();
    enter(entrance);
    EXPECT_EQ(plays(m, labMusic), 1);
    at(200);
    tapArrow(left);
    d.advance(2600);
    ASSERT_EQ(d.scene(), deadEnd);
    at(200);
    tapArrow(centre);
    d.advance(2000);
    ASSERT_EQ(d.scene(), entrance);
    EXPECT_EQ(plays(m, labMusic), 1) << "walking from room to room never restarts it";
}

TEST_F(Labyrinth, RoomsSayTheirLinesAsTheirRowsSay) {
    // afterMs is the delay from the opening of the room. gameDent is 1 only in the row where the
    // door puzzle is already solved and the door line must stay unsaid.
    struct Case {
        const char* room;
        double labBrief;
        const char* line;
        double afterMs;  // -1: not said
        int gameDent = 0;
    };
    const Case cases[] = {
        {entrance, 0, entranceLine, 0},   {entrance, 1, entranceLine, -1}, {entrance, 2, entranceLine, -1},
        {crossroads, 2, lostLine, 1500},  {thirdCentre, 2, careBLine, 700}, {deadEnd, 2, deadEndLine, 0},
        {meteorRoom, 2, deadEndLine, 0},  {doorRoom, 2, doorLine, 0},       {doorRoom, 2, doorLine, -1, 1},
        {rockPile, 2, rockPileLine, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " at labBrief " + std::to_string(c.labBrief));
        box("pref")->set("labBrief", c.labBrief);
        da::gameDent = c.gameDent;
        size_t m = gametest::mark();
        enter(c.room);
        // Only delayed lines get this early check. The crossroads line, due at 1500 ms, must be
        // unheard at 1450 ms and heard once at 1550 ms.
        if (c.afterMs > 0) {
            at(c.afterMs - 50);
            EXPECT_EQ(plays(m, c.line, 5), 0);
        }
        // A line that is not said has -1, which max turns into 0, so its silence is checked 50 ms
        // after opening.
        at(std::max(0.0, c.afterMs) + 50);
        EXPECT_EQ(plays(m, c.line, 5), c.afterMs < 0 ? 0 : 1);
    }
}

TEST_F(Labyrinth, TheEntranceResetsTheLabyrinthOnlyWhileLabFlagIsOne) {
    struct Case {
        std::optional<int> labFlag;
        bool resets;
    };
    for (const Case c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.labFlag ? std::to_string(*c.labFlag) : "unset");
        // These lines imitate arriving from the crossroads: block 2, with that room's flag set.
        // Without a reset the marker stands on the crossroads' spot (1785, 419) over block 2's
        // map, and with one it stands at (1775, 419) over block 1's.
        da::labFlag = c.labFlag;
        da::initRadar = 2;
        setFlags({{Room::Care, 1}, {Room::DeadB, 0}});
        da::gameDent = 1;  // a solved puzzle stays solved
        enter(entrance);
        if (c.resets) {
            expectAt(marker(), 1775, 419);
            expectAt(map(), 1735, -115);
            EXPECT_EQ(flag(Room::Care), 0);
        } else {
            expectAt(marker(), 1785, 419);  // built from what the last room left
            expectAt(map(), 1625, 295);
            EXPECT_EQ(flag(Room::Care), 1);
        }
        EXPECT_EQ(flag(Room::Entre), 1) << "set after the radar";
        EXPECT_EQ(da::initRadar, 0);
        EXPECT_EQ(da::gameDent, 1);
        EXPECT_EQ(da::labFlag, c.labFlag) << "never cleared";
    }
}

TEST_F(Labyrinth, FactCornersClickAtEachTapAndTheirPanelStays) {
    struct Case {
        const char* room;
        const char* text;
    };
    const Case cases[] = {
        {entrance, "Les lézards existaient déjà"},
        {crossroads, "Les salamandres étaient déjà présentes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        enter(c.room);
        at(2000);
        auto panel = allNamed(lab_frame::factPanelName).back();
        EXPECT_FLOAT_EQ(panel->alpha, 0);
        EXPECT_FALSE(d.textShown(c.text));
        size_t m = gametest::mark();
        tapOn(allNamed(lab_frame::factZoneName).back());
        d.advance(600);
        EXPECT_EQ(plays(m, blip), 1);
        EXPECT_FLOAT_EQ(panel->alpha, 1);
        EXPECT_TRUE(d.textShown(c.text));
        // A second tap plays the click again but must not close the panel, so the zone is not a
        // toggle.
        tapOn(allNamed(lab_frame::factZoneName).back());
        d.advance(600);
        EXPECT_EQ(plays(m, blip), 2);
        EXPECT_FLOAT_EQ(panel->alpha, 1);
    }
}

// On a display narrower than `spineRes` the animals take their smaller
// pictures; the children never do.
struct OnAPhone : Labyrinth {
    OnAPhone() : Labyrinth(gametest::onAWidePhone()) {}
};

TEST_F(OnAPhone, TheChildrenNeverTakeTheSmallerPictures) {
    struct Case {
        const char* room;
        const char* animal;
    };
    for (const Case c : {Case{entrance, "lezard"}, Case{crossroads, "salam"}, Case{thirdCentre, "onithelia"},
                         Case{doorRoom, "dryosaurus"}, Case{rockPile, "archeo"}}) {
        SCOPED_TRACE(c.room);
        enter(c.room);
        auto skeletons = gametest::onStage<engine::Skeleton>(engine::Kind::Custom, [](engine::Skeleton&) { return true; });
        int kids = 0, animals = 0;
        for (const auto& s : skeletons) {
            // The picture set is recognised by its folder: a path containing "set@2" holds the
            // smaller pictures.
            const bool small = s->imageFolder().find("set@2") != std::string::npos;
            if (s->skeletonName().starts_with("kid_")) {
                ++kids;
                EXPECT_FALSE(small) << s->skeletonName();
            } else if (s->skeletonName() == c.animal) {
                ++animals;
                EXPECT_TRUE(small) << s->skeletonName();
            }
        }
        // The counts keep the test from passing on an empty stage. Animals need only one or more,
        // because a room may hold several of a kind, as the third centre does with its two
        // Othnielia.
        EXPECT_EQ(kids, 2);
        EXPECT_GE(animals, 1);
    }
}

TEST_F(OnAPhone, TheRadarHangsFromTheVisibleTopEdge) {
    enter(entrance);
    // On this display the offset must be above zero. Otherwise the check below would pass even for
    // a radar fixed at y 0.
    ASSERT_GT(game::common::fit::topOffset(), 0);
    auto whole = shownNamed(radar::names::whole);
    ASSERT_TRUE(whole);
    EXPECT_FLOAT_EQ(whole->y, game::common::fit::topOffset());
}

// ---- the block-3 centre ----

TEST_F(Labyrinth, OthnieliaIsRecordedOnlyOnceItsZoneIsArmed) {
    box("biblio")->set("J_oni", 0);
    size_t m = gametest::mark();
    enter(thirdCentre);
    EXPECT_EQ(plays(m, quickSteps), 1);
    auto zone = allNamed("othnielia_zone").back();
    // The zone is tapped at 700 ms and again at 900 ms, on either side of the 800 ms at which it
    // is armed.
    at(700);
    tapOn(zone);
    d.frames(1);
    EXPECT_EQ(box("biblio")->num("J_oni"), 0) << "not armed in the first 800 ms";
    at(900);
    tapOn(zone);
    d.frames(1);
    EXPECT_EQ(box("biblio")->num("J_oni"), 2);
    EXPECT_EQ(plays(m, findObject), 1) << "with the object sound";
    auto label = gametest::text("Othnielia");
    ASSERT_TRUE(label);
    EXPECT_FLOAT_EQ(label->size, game::main::labelSize - 5);
    // J_oni is no longer 0 by now, so another tap neither records the find nor plays the sound
    // again.
    tapOn(zone);
    d.frames(1);
    EXPECT_EQ(plays(m, findObject), 1);

    // J_oni goes from 0 to 2 when found and is 1 in this later state. The tap must not set it back
    // to 2, so only a value of 0 may be overwritten.
    box("biblio")->set("J_oni", 1);  // its card was opened
    m = gametest::mark();
    enter(thirdCentre);
    at(1000);
    tapOn(allNamed("othnielia_zone").back());
    d.frames(1);
    EXPECT_EQ(box("biblio")->num("J_oni"), 1);
    EXPECT_EQ(plays(m, findObject), 0);
}

TEST_F(Labyrinth, TheOthnieliaRunInAndTheirDustSettles) {
    enter(thirdCentre);
    auto onis = gametest::onStage<engine::Skeleton>(engine::Kind::Custom, [](engine::Skeleton& s) {
        return s.skeletonName() == "onithelia";
    });
    ASSERT_EQ(onis.size(), 2u);
    at(2100);
    // The run-in moves each skeleton's parent group, so the final places are read from the parent
    // and not from the skeleton.
    EXPECT_FLOAT_EQ(onis[0]->parent()->x, 600);
    EXPECT_FLOAT_EQ(onis[1]->parent()->x, 200);
    at(3000);
    for (const auto& dust : gametest::onStage<engine::Image>(
             engine::Kind::Image, [](engine::Image& i) { return i.path == "images/jurassique/dust.png"; }))
        EXPECT_FLOAT_EQ(dust->alpha, 0) << "every puff fades out, the first too";
}

TEST_F(Labyrinth, TheOthniLoopPlaysOnTheRepeatChannelUntilAWalkAway) {
    enter(thirdCentre);
    at(400);
    EXPECT_EQ(gametest::playing(10), othni);
    at(5000);
    EXPECT_EQ(gametest::playing(10), othni) << "for ever";
    tapArrow(right);
    d.advance(2600);
    ASSERT_EQ(d.scene(), seesawRoom);
    // The extra 100 ms give the channel time to drop the loop after the new room has opened.
    d.advance(100);
    EXPECT_NE(gametest::playing(10), othni);
}

// ---- the meteorite ----

TEST_F(Labyrinth, TheMeteoriteIsFoundOnceAndThenStaysHidden) {
    auto inv = box("inv");
    inv->set("meteorite", 0);
    // jur_objet counts down: it starts at 4 here and must be 3 after the find, however many taps
    // follow.
    inv->set("jur_objet", 4);
    inv->save();
    enter(meteorRoom);
    at(600);
    auto meteorite = shownNamed("p18_meteorite");
    ASSERT_TRUE(meteorite);
    size_t m = gametest::mark();
    tapOn(meteorite);
    d.frames(2);
    // The second tap comes two frames after the first, well before the 600 ms by which the picture
    // must be gone. The find therefore has to be guarded by more than the picture's disappearance.
    tapOn(meteorite);
    d.frames(2);
    EXPECT_EQ(box("inv")->num("meteorite"), 1);
    EXPECT_EQ(box("inv")->num("jur_objet"), 3) << "down once";
    EXPECT_EQ(std::count(d.events().begin(), d.events().end(), "objet meteorite"), 1);
    EXPECT_EQ(plays(m, findObject), 1);
    EXPECT_TRUE(d.textShown("Objet trouvé !"));
    d.advance(600);
    EXPECT_FALSE(d.isShown(meteoritePicture));

    enter(meteorRoom);
    at(600);
    EXPECT_FALSE(d.isShown(meteoritePicture));
    // With no picture on show, the tap goes to the meteorite's known position, to show that
    // nothing there still answers.
    d.tap(game::jurassique::jur_finds::meteoriteX, game::jurassique::jur_finds::meteoriteY);
    d.frames(2);
    EXPECT_EQ(box("inv")->num("jur_objet"), 3);
}

TEST_F(Labyrinth, TheLastObjectFoundWinsTheInvestigatorMedal) {
    auto inv = box("inv");
    // The other seven objects are marked as found, which leaves the meteorite as the only one
    // missing for the medal.
    for (const char* o : {"ammonite", "pierre", "plume", "dent", "fossile", "oeuf", "ambre"}) inv->set(o, 1);
    inv->set("meteorite", 0);
    inv->set("med_enquet", 0);
    inv->save();
    enter(meteorRoom);
    at(600);
    tapOn(shownNamed("p18_meteorite"));
    // The medal comes with a delay: it is absent 400 ms after the tap and present at 600 ms.
    d.advance(400);
    EXPECT_EQ(box("inv")->num("med_enquet"), 0);
    d.advance(200);
    EXPECT_EQ(box("inv")->num("med_enquet"), 1);
}

// On every shape of screen the meteorite lies in sight above the toolbar's
// edge, takes its tap there and has its label just above it.
struct MeteorRoomOnAScreen : Labyrinth, ::testing::WithParamInterface<gametest::ScreenShape> {
    MeteorRoomOnAScreen() : Labyrinth(gametest::on(GetParam())) {}
};

TEST_P(MeteorRoomOnAScreen, TheMeteoriteLiesInSightAboveTheToolbar) {
    auto inv = box("inv");
    inv->set("meteorite", 0);
    inv->save();
    enter(meteorRoom);
    at(600);
    auto meteorite = shownNamed("p18_meteorite");
    ASSERT_TRUE(meteorite);
    EXPECT_TRUE(gametest::inSightAboveTheToolbar(meteorite));
    tapOn(meteorite);
    d.frames(2);
    EXPECT_EQ(box("inv")->num("meteorite"), 1);
    auto label = gametest::text("Objet trouvé !");
    ASSERT_TRUE(label);
    // The label is measured from the meteorite's own y and not from a fixed height, since the
    // meteorite's place may differ with the shape of the screen.
    EXPECT_NEAR(label->y, meteorite->y - game::jurassique::jur_finds::meteoriteLabelAbove, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Screens, MeteorRoomOnAScreen, ::testing::ValuesIn(gametest::screenShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the exit film ----

TEST_F(Labyrinth, TheExitFilmResumesAtTheRaftFindingFromItsStart) {
    // The resume point starts as the seesaw room, so finding the raft scene there after the
    // restart proves that entering the film wrote and saved it.
    box("pref")->set("varscreen", seesawRoom);
    enter(exitFilm);
    d.restart();  // left during the film
    EXPECT_EQ(d.box("pref")->str("varscreen"), raftFinding);
    toTheJurassic();
    enter(exitFilm);
    ASSERT_TRUE(engine::film::isPlaying());
    while (engine::film::isPlaying()) d.frames(1);
    // The next scene opens a short time after the film ends: not yet at 30 ms, but by 70 ms.
    d.advance(30);
    EXPECT_EQ(d.scene(), exitFilm);
    d.advance(40);
    EXPECT_EQ(d.scene(), raftFinding);
}
