// The labyrinth's door room and rock-pile room played through the test
// driver: the door dragged by its handle, the stick pulled from the pile, the
// mini-map cards, the solved rooms of later visits, the Dryosaurus, the
// Archaeopteryx and its feather, and the lesson book on birds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/particles.hpp"
#include "engine/physics.hpp"
#include "engine/physics_joint.hpp"
#include "game/common/body_drag.hpp"
#include "game/common/fit.hpp"
#include "game/jurassique/cours_descendant.hpp"
#include "game/jurassique/lab_dent.hpp"
#include "game/jurassique/lab_empil.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"
#include "labyrinth.hpp"

using namespace gametest::labyrinth;
namespace physics = engine::physics;
namespace dent = game::jurassique::lab_dent;
namespace empil = game::jurassique::lab_empil;

namespace {

constexpr const char* doorScrape = "audio/jura/sfx/door.mp3";
constexpr const char* roc1 = "audio/jura/sfx/roc1.mp3";
constexpr const char* dryoCall = "audio/jura/sfx/dryo.mp3";
constexpr const char* archeoCry = "audio/jura/sfx/archeo.mp3";
constexpr const char* echo6 = "audio/interface/sfx/but_echo6.mp3";
constexpr const char* cardLine = "audio/voix_off/jurassique/lab_minicarte.mp3";
constexpr const char* findDino = "audio/interface/sfx/find_dino.mp3";
constexpr const char* percu7 = "audio/interface/sfx/but_percu7.mp3";
constexpr const char* paper = "audio/interface/sfx/paper.mp3";
constexpr const char* blip2 = "audio/interface/sfx/but_blip2.mp3";
constexpr const char* woosh = "audio/interface/sfx/fast_woosh.mp3";

// Gives each test the same save: neither animal recorded, the feather not taken and four objects
// left to find. Tests that need something else overwrite it before entering the room.
struct Puzzles : Labyrinth {
    void SetUp() override {
        // Runs first, so that the values written below are the ones that stay.
        Labyrinth::SetUp();
        auto biblio = box("biblio");
        biblio->set("J_dryo", 0);
        biblio->set("J_archeo", 0);
        biblio->save();
        auto inv = box("inv");
        inv->set("plume", 0);
        inv->set("jur_objet", 4);
        inv->save();
    }
    // A finger put down at (x, y), moved to (toX, toY) over `frames` frames
    // and, when `lift`, lifted there.
    void pull(float x, float y, float toX, float toY, int frames = 30, bool lift = true) {
        // The grab gets a frame of its own before the first move, so the joint exists when the
        // finger starts to travel.
        d.touch(engine::Phase::Began, x, y);
        d.frames(1);
        for (int i = 1; i <= frames; ++i) {
            // Spreads the path evenly and lands exactly on the target: from 1620 to 1500 in 30
            // frames is 4 units a frame. A single jump would pull the body quite differently.
            d.touch(engine::Phase::Moved, x + (toX - x) * i / frames, y + (toY - y) * i / frames);
            d.frames(1);
        }
        // Leaves the finger down. The caller then has to send the Ended event itself before the
        // next touch.
        if (!lift) return;
        d.touch(engine::Phase::Ended, toX, toY);
        d.frames(1);
    }
    // Takes the last object of that name, or null when there is none; tests use the null to check
    // that something was not built.
    static engine::ObjPtr one(const char* name) {
        auto all = allNamed(name);
        return all.empty() ? nullptr : all.back();
    }
};

// The door's handle stands on the door's centre, (1620, 750).
constexpr float handleX = 1620, handleY = 750;
// The stick stands at (1457, 990) of the pile's space, drawn at (1207, 1040).
constexpr float stickX = 1207, stickY = 1040;

}  // namespace

// ---- the door room ----

// The door slides on its ledge without friction: let go on the ledge, it
// glides on until it drops.
TEST_F(Puzzles, TheDoorPulledFarEnoughShowsTheCardAndSinksOnce) {
    struct Case {
        const char* what;
        // A value equal to handleX means the door is not touched at all.
        float toX;  // the finger pulls the handle this far left...
        bool lift;  // ...and lets go there
        bool cardShows, sinks;
    };
    // The two rows with 1500 differ only in the lift. Held there, the door uncovers the card but
    // stays up; let go, it glides off the ledge and sinks as well.
    const Case cases[] = {
        {"left alone", handleX, false, false, false},
        {"held left of 1550, still on its ledge", 1500, false, true, false},
        {"pulled off its ledge", 1300, true, true, true},
        {"let go on its ledge", 1500, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag outlives a visit, and a solved door would be built lying down, so each case
        // clears it before entering.
        da::gameDent = 0;
        size_t m = gametest::mark();
        enter(doorRoom);
        at(500);
        auto card = one(dent::names::card);
        if (c.toX != handleX) pull(handleX, handleY, c.toX, handleY, 30, c.lift);
        d.advance(5000);
        EXPECT_FLOAT_EQ(card->alpha, c.cardShows ? 1 : 0);
        EXPECT_EQ(da::gameDent, c.sinks ? 1 : 0);
        EXPECT_EQ(plays(m, roc1), c.sinks ? 1 : 0);
        EXPECT_EQ(plays(m, doorScrape), c.toX != handleX ? 2 : 0) << "two scrapes a grab";
        // The door has been lying there for some time by now; a room that tested only its position
        // would play the sound again in these three seconds.
        d.advance(3000);
        EXPECT_EQ(plays(m, roc1), c.sinks ? 1 : 0) << "once a visit, however long it lies";
        // Lifts the finger that the held case left down, so the next case starts with a new touch.
        if (!c.lift) {
            d.touch(engine::Phase::Ended, c.toX, handleY);
            d.frames(1);
        }
    }
}

// Checks the world as the room builds it, and then that leaving empties it of bodies while the
// engine itself keeps running.
TEST_F(Puzzles, TheDoorRoomSetsItsWorldUpWhileTheDoorIsShut) {
    size_t m = gametest::mark();
    enter(doorRoom);
    EXPECT_TRUE(physics::isStarted());
    EXPECT_FLOAT_EQ(physics::gravity().y, 9.8f);
    auto door = one(dent::names::door);
    auto handle = one(dent::names::handle);
    ASSERT_TRUE(handle);
    EXPECT_FLOAT_EQ(handle->alpha, 0.01f) << "unseen, but it takes touches";
    // The door may slide and drop but not tip over, whatever the finger does to the handle.
    EXPECT_TRUE(physics::bodyOf(*door).isFixedRotation());
    EXPECT_EQ(physics::jointCount(), 1) << "the door hangs on the handle";
    at(400);
    EXPECT_EQ(plays(m, doorLine, 5), 1);
    EXPECT_EQ(gametest::playing(10), dryoCall) << "the Dryosaurus calls on the repeat channel";
    // Leaving stops nothing of the world, and nothing of the room stays in it.
    tapArrow(centre);
    d.advance(2000);
    ASSERT_EQ(d.scene(), entrance);
    EXPECT_TRUE(physics::isStarted());
    // Bodies left behind would go on being simulated under the next screen.
    EXPECT_EQ(physics::bodyCount(), 0);
}

TEST_F(Puzzles, ASolvedDoorLiesDownAtOnce) {
    // Set before entering, because the room decides while it is being built whether the door
    // stands or lies.
    da::gameDent = 1;
    size_t m = gametest::mark();
    enter(doorRoom);
    auto door = one(dent::names::door);
    EXPECT_FLOAT_EQ(door->x, 1300);
    EXPECT_FLOAT_EQ(door->y, 850);
    EXPECT_FALSE(one(dent::names::handle)) << "no handle";
    // The lying door is a plain picture, so nothing can push it off the card.
    EXPECT_FALSE(physics::bodyOf(*door));
    d.frames(1);
    EXPECT_EQ(plays(m, roc1), 1) << "the fallen door has sunk at the first frame";
    EXPECT_FLOAT_EQ(one(dent::names::card)->alpha, 1) << "its card can be tapped at once";
    at(500);
    EXPECT_EQ(plays(m, doorLine), 0) << "no spoken line";
}

// Both cards of a solved room: one tap, its click, its line, the footsteps
// 1.5 s later and the block change, which opens the next centre 6 s later.
TEST_F(Puzzles, AMiniMapCardTakesOneTapAndMovesTheRadarOn) {
    struct Case {
        const char* room;
        const char* card;
        int block;
        const char* opens;
    };
    const Case cases[] = {
        {doorRoom, dent::names::card, 2, crossroads},
        {rockPile, empil::names::card, 3, thirdCentre},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        // Both flags are set for both rooms, so that whichever room is entered is built as solved
        // and shows its card.
        da::gameDent = 1;
        da::gameEmpile = 1;
        da::xBig = 1100;
        size_t m = gametest::mark();
        enter(c.room);
        at(300);
        auto card = one(c.card);
        // Marks again after the entry sounds, so the counts below start at the tap.
        m = gametest::mark();
        tapOn(card);
        d.frames(1);
        EXPECT_EQ(plays(m, echo6), 1);
        EXPECT_EQ(plays(m, cardLine, 5), 1);
        EXPECT_EQ(da::initRadar, c.block) << "the block change has begun";
        // This second tap comes while the block change is already running and must add nothing.
        tapOn(card);
        // Times run from the tap: at 1.4 s there are no footsteps, at 1.6 s there are, and at 6.1
        // s the next centre has opened.
        d.advance(1400);
        EXPECT_EQ(plays(m, echo6), 1) << "one tap";
        EXPECT_EQ(plays(m, footsteps), 0);
        d.advance(200);
        EXPECT_EQ(plays(m, footsteps), 1);
        d.advance(4500);
        EXPECT_EQ(d.scene(), c.opens);
    }
}

TEST_F(Puzzles, TheCardTakesNoTapBeforeTheDoorUncoversIt) {
    enter(doorRoom);
    at(500);
    size_t m = gametest::mark();
    // The card lies under the handle: a tap there grabs the handle, nothing more.
    d.tap(1608, 760);
    d.frames(2);
    EXPECT_EQ(plays(m, echo6), 0);
    // The block number is the sign that a card was taken; it stays at the first block here.
    EXPECT_EQ(da::initRadar, 1);
}

// The solved door is kept only for the running launch. The test solves it, restarts with the room
// as resume point and expects a standing door with its handle and spoken line.
TEST_F(Puzzles, AfterARestartTheDoorIsShutAgain) {
    enter(doorRoom);
    at(500);
    pull(handleX, handleY, 1300, handleY);
    d.advance(2500);
    // Without this, a pull that failed would leave the flag at 0 and the check after the restart
    // would pass for the wrong reason.
    ASSERT_EQ(da::gameDent, 1);
    box("pref")->set("varscreen", doorRoom);
    box("pref")->save();
    d.restart();
    toTheJurassic();
    size_t m = gametest::mark();
    enter(doorRoom);
    at(400);
    EXPECT_EQ(da::gameDent, 0);
    EXPECT_TRUE(one(dent::names::handle));
    EXPECT_EQ(plays(m, doorLine, 5), 1);
}

TEST_F(Puzzles, TheDryosaurusIsRecordedOnceAndSilently) {
    // Only a stored 0 counts as not yet met. A tap then writes 2; a stored 1 or 2 has to stay as
    // it is, with no name shown.
    struct Case {
        double before;  // J_dryo when the room opens
        bool records;
    };
    for (const Case c : {Case{0, true}, Case{2, false}, Case{1, false}}) {
        SCOPED_TRACE(c.before);
        box("biblio")->set("J_dryo", c.before);
        enter(doorRoom);
        at(500);
        size_t m = gametest::mark();
        tapOn(one(dent::names::dryoZone));
        d.frames(1);
        EXPECT_EQ(box("biblio")->num("J_dryo"), c.records ? 2 : c.before);
        EXPECT_EQ(static_cast<bool>(gametest::text("Dryosaurus")), c.records);
        EXPECT_EQ(plays(m, findDino), 0) << "no sound goes with it";
        // In the first case the value is now 2, so the second tap goes through the path for an
        // animal already recorded.
        tapOn(one(dent::names::dryoZone));
        d.frames(1);
        EXPECT_EQ(box("biblio")->num("J_dryo"), c.records ? 2 : c.before);
    }
}

// ---- the rock pile ----

TEST_F(Puzzles, AStickTouchedWithoutAMoveStaysSolidButIsNoLongerHeld) {
    enter(rockPile);
    at(500);
    auto stick = one(empil::names::stick);
    // The stick props the pile as a static body until a finger takes it.
    ASSERT_EQ(physics::bodyOf(*stick).type(), physics::BodyType::Static);
    size_t m = gametest::mark();
    d.tap(stickX, stickY);
    d.frames(2);
    EXPECT_EQ(plays(m, percu7), 1);
    EXPECT_FLOAT_EQ(stick->alpha, 1);
    // Only a move makes it a sensor. After a bare tap it is dynamic but still solid, so it goes on
    // supporting the rocks.
    EXPECT_FALSE(physics::bodyOf(*stick).isSensor());
    EXPECT_EQ(physics::bodyOf(*stick).type(), physics::BodyType::Dynamic);
    EXPECT_FALSE(game::common::body_drag::isFocus(*stick));
    EXPECT_FLOAT_EQ(one(empil::names::card)->alpha, 0) << "the pile stands";
}

TEST_F(Puzzles, PullingTheStickTopplesThePileRevealsTheCardAndLandsTheBigRock) {
    // Empties the optional, which differs from setting 0: further down, the test checks that
    // entering the room leaves it empty and that only the toppling fills it.
    da::gameEmpile.reset();
    size_t m = gametest::mark();
    enter(rockPile);
    at(500);
    auto stick = one(empil::names::stick);
    auto big = one(empil::names::bigRock);
    auto card = one(empil::names::card);
    auto dust = engine::particles::emitter("E_dust");
    ASSERT_TRUE(dust);
    EXPECT_FLOAT_EQ(card->alpha, 0);
    EXPECT_FALSE(da::gameEmpile.has_value());

    // Moves 10 units a frame for 20 frames and then lifts. The stick stops propping at the first
    // move, so the distance matters little.
    pull(stickX, stickY, stickX - 200, stickY, 20);
    EXPECT_TRUE(physics::bodyOf(*stick).isSensor()) << "it props nothing from its first move";
    // Within this second the stick has faded and the card is revealed, but the big rock is still
    // on its way: no dust and no impact sound yet.
    d.advance(1000);
    EXPECT_FLOAT_EQ(stick->alpha, 0);
    EXPECT_FLOAT_EQ(card->alpha, 1) << "the toppling rock has touched the reveal sensor";
    EXPECT_EQ(da::gameEmpile, 1);
    ASSERT_TRUE(da::xBig.has_value());
    EXPECT_LT(*da::xBig, 1547) << "its x as it landed, left of where it stood";
    EXPECT_EQ(dust.liveCount(), 0u);
    EXPECT_EQ(plays(m, roc1), 0);

    // Gives the rock time to reach the ground. Sound and dust belong to that impact, not to the
    // reveal.
    d.advance(4000);
    EXPECT_LT(big->x, 1300) << "the big rock lies on the ground on the left";
    EXPECT_EQ(plays(m, roc1), 1);
    EXPECT_GT(dust.liveCount(), 0u) << "its dust rises where it hit";
    // The dust starts 150 units left of the rock's x; the margin leaves room for the rock to move
    // on after the hit.
    EXPECT_NEAR(dust.x(), big->x - 150, 60);
    d.advance(3000);
    EXPECT_EQ(plays(m, roc1), 1) << "once, however it rolls";
    // The card rides on the small rock.
    auto small = one(empil::names::smallRock);
    EXPECT_NEAR(card->x, small->x, 1) << "a frame behind it at most";
    // The card sits 28 above the small rock's centre.
    EXPECT_NEAR(card->y, small->y - 28, 1);
}

TEST_F(Puzzles, ThePileKeepsItsPiecesWithinTheirLimits) {
    struct Case {
        const char* what;
        const char* piece;
        float x, y;              // put there, in the pile's space
        // Equal bounds mean the piece must be put exactly there; the small rock gets a range
        // because the world goes on moving it in the same frame.
        float xLeast, xMost, yAfter;  // where it is after the next frame
    };
    // The third row is just one unit over: 1458 has to come back to 1457, so the limit itself is
    // tested and not only a large overshoot.
    const Case cases[] = {
        {"the stick into the ground", empil::names::stick, 1400, 1200, 1400, 1400, 1099},
        {"the stick right of its place", empil::names::stick, 1470, 990, 1457, 1457, 990},
        {"the stick on its place", empil::names::stick, 1458, 990, 1457, 1457, 990},
        // The small rock comes back onto its base, where the big rock it carries settles it.
        {"the small rock off the left of its base", empil::names::smallRock, 1500, 968, 1545, 1580, 968},
        {"the small rock off the right of its base", empil::names::smallRock, 1620, 968, 1545, 1580, 968},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new visit for each case, since the previous one has left a piece out of place.
        enter(rockPile);
        at(200);
        auto piece = one(c.piece);
        // Sets the position directly, past any joint or touch, so the correction seen a frame
        // later can only come from the room.
        piece->x = c.x;
        piece->y = c.y;
        d.frames(1);
        EXPECT_GE(piece->x, c.xLeast);
        EXPECT_LE(piece->x, c.xMost);
        EXPECT_NEAR(piece->y, c.yAfter, 20);
    }
}

TEST(RockPileShadow, ShrinksAndFadesAsTheSmallRockSlidesOrRises) {
    struct Case {
        float x, y;  // the small rock
        float scale, alpha;
    };
    // The sideways rows fit a scale losing 1/200 and an alpha losing 1/500 per unit: 20 units off
    // give 0.9 and 0.96, 50 give 0.75 and 0.9. Upwards, 52 units change nothing, but at 82 both
    // are 1 - 82 / 100 = 0.18, and from 100 on they are 0.
    const Case cases[] = {
        {1567, 982, 1, 1},         // at home
        {1567, 930, 1, 1},         // lifted, the shadow still on the base
        {1567, 900, 0.18f, 0.18f},
        {1567, 882, 0, 0},
        {1567, 800, 0, 0},         // higher still: gone, never turned inside out
        {1587, 982, 0.9f, 0.96f},
        {1617, 982, 0.75f, 0.9f},
        {2067, 982, 0, 0},         // far off: too faint to show
        {1587, 850, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // A lone image is enough: the function takes the shadow and the rock's position, so no
        // room or world is needed.
        engine::Image shadow("images/jurassique/p10_ombre_socle.png", 200, 56);
        empil::shadowFollows(shadow, c.x, c.y);
        EXPECT_FLOAT_EQ(shadow.x, c.x);
        // The shadow keeps 73 units below the rock's centre, even where it has shrunk to nothing.
        EXPECT_FLOAT_EQ(shadow.y, c.y + 73);
        EXPECT_NEAR(shadow.xScale, c.scale, 1e-5);
        EXPECT_NEAR(shadow.yScale, c.scale, 1e-5);
        EXPECT_NEAR(shadow.alpha, c.alpha, 1e-5);
    }
}

TEST_F(Puzzles, ASolvedPileShowsTheFallenRockWithoutPhysics) {
    da::gameEmpile = 1;
    // Stands in for the landing that an earlier visit would have recorded, since nothing falls in
    // this one.
    da::xBig = 1100;
    enter(rockPile);
    auto big = one(empil::names::bigRock);
    EXPECT_FLOAT_EQ(big->x, 850);
    EXPECT_FLOAT_EQ(big->y, 850);
    EXPECT_FALSE(physics::bodyOf(*big));
    EXPECT_EQ(physics::bodyCount(), 0);
    EXPECT_FALSE(engine::particles::emitter("E_dust")) << "no dust";
    EXPECT_TRUE(game::main::main.empty()) << "no per-frame step";
    EXPECT_FLOAT_EQ(one(empil::names::stick)->alpha, 0);
    EXPECT_FLOAT_EQ(one(empil::names::bigShadow)->alpha, 0);
    auto card = one(empil::names::card);
    EXPECT_FLOAT_EQ(card->alpha, 1);
    EXPECT_FLOAT_EQ(card->x, 1567);
    // The same 28 above the small rock as in a played visit: with the rock at home at 982, the
    // card is at 954.
    EXPECT_FLOAT_EQ(card->y, 954);
}

// Enters the same room twice in a row, so a toolbar left over from the first visit would make the
// count 2 on the second.
TEST_F(Puzzles, TheRockPileHasOneToolbarAVisit) {
    for (int visit = 0; visit < 2; ++visit) {
        enter(rockPile);
        EXPECT_EQ(allNamed("palette_iphone").size(), 1u);
        EXPECT_TRUE(game::palette_iphone::menuGroup && !game::palette_iphone::menuGroup->isRemoved());
    }
}

// ---- the Archaeopteryx and its feather ----

TEST_F(Puzzles, TheArchaeopteryxIsRecordedAndDropsTheFeatherOnce) {
    struct Case {
        const char* what;
        double archeo, plume;
        bool records, drops;
    };
    // The two saved values are independent: the record decides the sound and the name, the
    // feather's own flag decides the drop. The middle row separates them.
    const Case cases[] = {
        {"first meeting", 0, 0, true, true},
        {"recorded before, feather still there", 2, 0, false, true},
        {"feather taken", 1, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        box("biblio")->set("J_archeo", c.archeo);
        box("inv")->set("plume", c.plume);
        // Marked before entering, because the first cry comes with the entry and would otherwise
        // be missed.
        size_t m = gametest::mark();
        enter(rockPile);
        EXPECT_EQ(plays(m, archeoCry), 1) << "its cry at once";
        auto feather = one(empil::names::feather);
        EXPECT_EQ(feather->isVisible, c.plume == 0);
        at(500);
        tapOn(one(empil::names::archeoZone));
        double tapped = engine::clock().now();
        d.frames(1);
        EXPECT_EQ(box("biblio")->num("J_archeo"), c.records ? 2 : c.archeo);
        // Unlike the Dryosaurus, this animal is recorded with a sound.
        EXPECT_EQ(plays(m, findDino), c.records ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(gametest::text("Archaeopteryx")), c.records);
        // Subtracts the time already spent since the tap, so the fall is read 3.2 s after it
        // however long the frames were.
        d.advance(tapped + 3200 - engine::clock().now());
        if (c.drops) {
            EXPECT_FLOAT_EQ(feather->alpha, 1);
            EXPECT_NEAR(feather->x, 558, 0.5);
            EXPECT_NEAR(feather->y, 1248, 0.5);
            EXPECT_NEAR(feather->rotation, 100, 0.01) << "turned by the tween, not to the path";
            EXPECT_NEAR(feather->xScale, 1.2, 1e-4);
        } else {
            EXPECT_FALSE(harness::onScreen(*feather));
        }
        // A second tap does nothing.
        tapOn(one(empil::names::archeoZone));
        d.frames(1);
        EXPECT_EQ(plays(m, findDino), c.records ? 1 : 0);
        // About 10.2 s after entry, past the repeat at 6.48 s and before the next at 12.96 s, so
        // the total is exactly two.
        d.advance(6500);
        EXPECT_EQ(plays(m, archeoCry), 2) << "and again every 6.48 s";
    }
}

TEST_F(Puzzles, TheFeatherIsFoundWhileItFallsOnce) {
    enter(rockPile);
    at(500);
    auto feather = one(empil::names::feather);
    tapOn(one(empil::names::archeoZone));
    // Stops in the middle of the fall, to show that the feather can be taken before it lands.
    d.advance(1500);
    size_t m = gametest::mark();
    // The position is kept so that both taps hit the same point, although the feather may have
    // moved or begun to fade by the second.
    float x = feather->x, y = feather->y;
    d.tap(x, y);
    d.frames(1);
    d.tap(x, y);
    d.frames(1);
    EXPECT_EQ(box("inv")->num("plume"), 1);
    // The fixture put 4 there; a second tap that counted would make it 2.
    EXPECT_EQ(box("inv")->num("jur_objet"), 3) << "down once";
    EXPECT_EQ(plays(m, findObject), 1);
    EXPECT_TRUE(d.textShown("Objet trouvé !"));
    EXPECT_EQ(box("pref")->num("go_inv"), 1) << "its state 2 refreshed into the inventory button's pulse";
    d.advance(600);
    EXPECT_FALSE(harness::onScreen(*feather));
}

// ---- the lesson book ----

TEST_F(Puzzles, TheBookSlidesInOnceALaunchAndThenStands) {
    // Zero means the book has not yet slid in during this launch. Entering sets it to 1 at once,
    // so leaving early would still use up the slide.
    da::memBird = 0;
    size_t m = gametest::mark();
    enter(rockPile);
    EXPECT_EQ(da::memBird, 1);
    auto book = one(empil::names::book);
    // The checks at 8.9 s and 9.1 s bracket the start of the slide; by 10.6 s the book has
    // arrived.
    at(8900);
    EXPECT_FLOAT_EQ(book->alpha, 0);
    EXPECT_EQ(plays(m, woosh), 0);
    at(9100);
    EXPECT_EQ(plays(m, woosh), 1);
    EXPECT_EQ(plays(m, robot6), 1);
    at(10600);
    EXPECT_FLOAT_EQ(book->x, 520);
    EXPECT_FLOAT_EQ(book->alpha, 1);
    EXPECT_FLOAT_EQ(book->y, 150 + game::common::fit::topOffset());

    m = gametest::mark();
    enter(rockPile);
    book = one(empil::names::book);
    EXPECT_FLOAT_EQ(book->x, 350) << "standing at once, a little further left";
    EXPECT_FLOAT_EQ(book->alpha, 1);
    // Waits past the 9 s mark, so a slide that was started again by mistake would be heard.
    at(10000);
    EXPECT_EQ(plays(m, woosh), 0);
}

TEST_F(Puzzles, TheBookOpensAndClosesTheLessonOnBirds) {
    namespace cours = game::jurassique::cours_descendant;
    // Makes the book stand from the start, so the test need not wait for the slide.
    da::memBird = 1;
    enter(rockPile);
    at(300);
    auto book = one(empil::names::book);
    auto close = one("lessonClose");
    ASSERT_TRUE(close);
    size_t m = gametest::mark();
    tapOn(close);  // nothing while the lesson is closed
    d.frames(1);
    EXPECT_EQ(plays(m, blip2), 0);

    tapOn(book);
    d.advance(600);
    EXPECT_EQ(plays(m, paper), 1);
    EXPECT_TRUE(d.logged("cours Oiseaux"));
    ASSERT_TRUE(cours::coursGroup && !cours::coursGroup->isRemoved());
    // The enlarged book is the sign of an open lesson, and it returns to 1 after closing.
    EXPECT_FLOAT_EQ(book->xScale, 1.2f);
    tapOn(book);  // the book closes it too, at once
    d.frames(1);
    // The pointer still refers to the closed panel, so being open has to be read from isRemoved()
    // and not from a null check.
    EXPECT_TRUE(cours::coursGroup->isRemoved());
    d.advance(300);
    EXPECT_FLOAT_EQ(book->xScale, 1);

    tapOn(book);
    d.advance(600);
    // Holds on to this panel, so the checks after the close look at the same one even if the
    // module's pointer changes.
    auto panel = cours::coursGroup;
    tapOn(one("lessonClose"));
    // The close button takes the slower way: at 0.2 s its click has played and the panel is still
    // there, at 0.3 s it is gone. The book's own tap removed it within a frame.
    d.advance(200);
    EXPECT_EQ(plays(m, blip2), 1);
    EXPECT_FALSE(panel->isRemoved()) << "it fades first";
    d.advance(100);
    EXPECT_TRUE(panel->isRemoved());
}
