// The labyrinth puzzles' physics pieces: the shape tables that outline the
// rooms' irregular pictures, and the three drag helpers that let a finger
// pull a body with a touch joint.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/display.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/physics.hpp"
#include "engine/physics_joint.hpp"
#include "game/common/body_drag.hpp"
#include "game/common/shape_table.hpp"
#include "game/game_bal.hpp"
#include "game/game_empil.hpp"
#include "game/gameui.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/physic/bal_phys.hpp"
#include "game/physic/caillou_phys.hpp"
#include "game/physic/empil_phys.hpp"
#include "game/physic/portephy.hpp"
#include "era_screens.hpp"

namespace physics = engine::physics;
namespace shape_table = game::common::shape_table;
namespace body_drag = game::common::body_drag;
using engine::Phase;
using gametest::plays;

namespace {

using TableFn = shape_table::Table (*)(float);

// Pairs a table's label with the function that builds it, so the scale test can call one function
// with several scales and still name the table that failed.
struct NamedTable {
    const char* name;
    TableFn data;
};
// Holds the functions, not built tables: the scale test is about what a fresh call returns after
// another call used a different scale.
const NamedTable tables[] = {
    {"portephy", game::physic::portephy::physicsData},
    {"empil_phys", game::physic::empil_phys::physicsData},
    {"caillou_phys", game::physic::caillou_phys::physicsData},
    {"bal_phys", game::physic::bal_phys::physicsData},
};

// One fixture of one shape, as its table gives it.
struct FixtureCase {
    // Used only in the failure trace. The lookup goes through `data`, because a shape name alone
    // is ambiguous: p10_big_caillou is in two tables, with density 5 in one and 3 in the other.
    const char* table;
    TableFn data;
    const char* shape;
    size_t fixtures;  // how many the shape has
    // Counted from 1 because getFixtureId takes it that way; the test subtracts one to index the
    // vector.
    int index;        // the fixture looked at, from 1
    const char* id;
    float density, friction;
    int16_t group;
    // The outline is a flat list of x, y pairs, so p12_porte's 7 corners must come back as 14
    // numbers.
    size_t corners;
    float x1, y1;  // its first corner
};

// The p10_big_caillou rows of the two rock tables share corner counts and first corners and differ
// in material and group, so a lookup that mixed up the tables would fail on density, friction and
// group.
const FixtureCase fixtureCases[] = {
    {"portephy", game::physic::portephy::physicsData, "p12_porte", 1, 1, "portePhy", 1, 0, 0, 7, -94, -1},
    {"empil_phys", game::physic::empil_phys::physicsData, "p10_big_caillou", 2, 1, "gros", 5, 100, 1, 8, 8.5, -249},
    {"empil_phys", game::physic::empil_phys::physicsData, "p10_big_caillou", 2, 2, "gros", 5, 100, 1, 6, 148.5, 224},
    {"empil_phys", game::physic::empil_phys::physicsData, "p10_bloc_baz", 2, 2, "baz", 2, 3, 0, 6, 135, 10},
    {"empil_phys", game::physic::empil_phys::physicsData, "p10_petit_cai", 2, 1, "petit", 2, 3, 0, 6, -67.5, -20},
    {"empil_phys", game::physic::empil_phys::physicsData, "p10_baton", 2, 2, "", 2, 5, 2, 5, -57, 85},
    {"caillou_phys", game::physic::caillou_phys::physicsData, "p10_big_caillou", 2, 1, "gros", 3, 500, 0, 8, 8.5, -249},
    {"caillou_phys", game::physic::caillou_phys::physicsData, "p10_big_caillou", 2, 2, "gros", 3, 500, 0, 6, 148.5, 224},
    {"caillou_phys", game::physic::caillou_phys::physicsData, "p10_petit_cai", 2, 2, "petit", 2, 3, 0, 4, 62.5, -16},
    {"caillou_phys", game::physic::caillou_phys::physicsData, "p10_baton", 2, 1, "", 2, 5, 0, 4, 14.5, -14},
    {"bal_phys", game::physic::bal_phys::physicsData, "p17_baz1", 1, 1, "", 2, 2, 0, 4, 63, -66.5},
    {"bal_phys", game::physic::bal_phys::physicsData, "p17_tronc1", 2, 2, "", 2, 2, 0, 4, 174.5, 73.5},
    {"bal_phys", game::physic::bal_phys::physicsData, "p17_caillou_bal1", 3, 3, "", 2, 2, 0, 4, 81, 69},
    {"bal_phys", game::physic::bal_phys::physicsData, "p17_caillou_moov", 3, 1, "", 300, 1, 0, 8, -101.5, 32.5},
    {"bal_phys", game::physic::bal_phys::physicsData, "p17_caillou_top", 4, 4, "", 10, 2, 0, 3, -21.5, -86.5},
};

}  // namespace

// Looks up one fixture per row and checks it against the literals above. Bounce, category, mask
// and the sensor flag have no column, since they are the same for every row.
TEST(ShapeTables, EachShapeGivesItsFixturesInOrderWithTheirMaterialAndFilter) {
    for (const auto& c : fixtureCases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.shape + " #" + std::to_string(c.index));
        auto table = c.data(1);
        auto fixtures = table.get(c.shape);
        // Must stop the test when it fails: the indexing below would read past the end of a
        // shorter list.
        ASSERT_EQ(fixtures.size(), c.fixtures);
        const auto& f = fixtures[static_cast<size_t>(c.index - 1)];
        EXPECT_FLOAT_EQ(f.density, c.density);
        EXPECT_FLOAT_EQ(f.friction, c.friction);
        EXPECT_FLOAT_EQ(f.bounce, 0);
        EXPECT_EQ(f.filter.categoryBits, 1);
        EXPECT_EQ(f.filter.maskBits, 0xFFFF);
        EXPECT_EQ(f.filter.groupIndex, c.group);
        EXPECT_FALSE(f.isSensor);
        // Asserted before the first corner is read, since an empty outline has no elements 0 and
        // 1.
        ASSERT_EQ(f.shape.size(), 2 * c.corners);
        EXPECT_FLOAT_EQ(f.shape[0], c.x1);
        EXPECT_FLOAT_EQ(f.shape[1], c.y1);
        EXPECT_EQ(table.getFixtureId(c.shape, c.index), c.id);
    }
}

// Builds each table at scale 1, 2 and 1 again. If a build scaled shared data in place, the last
// table would still be doubled, so the order of these calls is what gives the test its meaning.
TEST(ShapeTables, ScaleIsFreshAtEveryCall) {
    for (const auto& t : tables) {
        SCOPED_TRACE(t.name);
        auto plain = t.data(1);
        auto unscaledByDefault = t.data(1);
        auto twice = t.data(2);
        auto again = t.data(1);
        // Without this, a table with no shapes would skip both loops and pass with nothing
        // compared.
        ASSERT_FALSE(plain.data.empty());
        for (const auto& [name, entries] : plain.data) {
            auto bare = unscaledByDefault.get(name);
            auto doubled = twice.get(name);
            auto after = again.get(name);
            ASSERT_EQ(doubled.size(), entries.size());
            ASSERT_EQ(after.size(), entries.size());
            for (size_t i = 0; i < entries.size(); ++i) {
                const auto& shape = entries[i].fixture.shape;
                for (size_t k = 0; k < shape.size(); ++k) {
                    EXPECT_FLOAT_EQ(bare[i].shape[k], shape[k]) << name;
                    // Each coordinate is scaled about the origin: at scale 2 the door's first x
                    // goes from -94 to -188.
                    EXPECT_FLOAT_EQ(doubled[i].shape[k], 2 * shape[k]) << name;
                    EXPECT_FLOAT_EQ(after[i].shape[k], shape[k]) << name << ": an earlier scale stayed";
                }
                // Density is per area, so it has to stay put; the larger outline alone makes a
                // scaled body heavier.
                EXPECT_FLOAT_EQ(doubled[i].density, entries[i].fixture.density) << "the material does not scale";
            }
        }
    }
    // The default scale is 1.
    EXPECT_FLOAT_EQ(game::physic::portephy::physicsData().get("p12_porte")[0].shape[0], -94);
}

// Uses a local table because the rows above are all polygons. The piece has a radius and no
// corners, so its outline stays empty and the radius is its whole size: 40 * 2.5 = 100.
TEST(ShapeTables, CirclesScaleTheirRadiusToo) {
    static constexpr shape_table::Piece ball[] = {{.id = "boule", .density = 2, .radius = 40}};
    static constexpr shape_table::Shape shapes[] = {{"boule", ball}};
    auto t = shape_table::build(shapes, 2.5f);
    auto f = t.get("boule");
    ASSERT_EQ(f.size(), 1u);
    EXPECT_TRUE(f[0].shape.empty());
    EXPECT_FLOAT_EQ(f[0].radius, 100);
}

TEST(ShapeTables, AnUnknownNameGivesNothingAndOneConsoleLine) {
    // Lines are still collected while the log is quiet; the count below depends on that.
    engine::setLogQuiet(true);
    struct Case {
        const char* what;
        // A callable and not a ready answer, so that the lookup runs after the log has been
        // cleared and its line is counted for the right case.
        std::function<bool()> asks;  // true when it gave nothing
    };
    const Case cases[] = {
        {"a shape no room asks for", [] { return game::physic::bal_phys::physicsData().get("p17_tronc2").empty(); }},
        {"another table's shape", [] { return game::physic::portephy::physicsData().get("p10_baton").empty(); }},
        {"a label past the last fixture",
         [] { return game::physic::portephy::physicsData().getFixtureId("p12_porte", 2).empty(); }},
        {"a label before the first", [] { return game::physic::empil_phys::physicsData().getFixtureId("p10_baton", 0).empty(); }},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty log, so a count of 1 means exactly one line from this
        // lookup, neither none nor a repeat.
        engine::clearLoggedLines();
        EXPECT_TRUE(c.asks()) << c.what;
        EXPECT_EQ(engine::loggedLines().size(), 1u) << c.what;
    }
    // The quiet flag is global to the process, so it is put back for the tests that run after this
    // one.
    engine::setLogQuiet(false);
}

// ---- The shapes as bodies in a running world ----

namespace {

// Starts a physics world for each test and empties the log first, so the test can end by requiring
// that building the bodies logged nothing.
struct World : ::testing::Test {
    harness::TestDriver d;
    engine::GroupPtr root = engine::display::newGroup();
    void SetUp() override {
        engine::setLogQuiet(true);
        engine::clearLoggedLines();
        physics::start(physics::Sleeping::Never);
    }
    void TearDown() override { engine::setLogQuiet(false); }
};

}  // namespace

TEST_F(World, EveryOutlineMakesABodyOfItsFixturesAndTheRocksWeighWhatTheRoomsAskFor) {
    struct Case {
        TableFn data;
        const char* shape;
        float width, height;
        // Mass is density times area, so the two big rocks check each other: 1196 / 5 and 717.6 /
        // 3 both give 239.2 for the same outline. Zero skips the check.
        double kilograms;  // 0: not looked at
    };
    const Case cases[] = {
        {game::physic::portephy::physicsData, "p12_porte", 214, 348, 0},
        {game::physic::empil_phys::physicsData, "p10_big_caillou", 531, 502, 1196},
        {game::physic::empil_phys::physicsData, "p10_bloc_baz", 275, 164, 0},
        {game::physic::empil_phys::physicsData, "p10_petit_cai", 145, 140, 0},
        {game::physic::empil_phys::physicsData, "p10_baton", 124, 180, 0},
        {game::physic::caillou_phys::physicsData, "p10_big_caillou", 531, 502, 717.6},
        {game::physic::bal_phys::physicsData, "p17_baz1", 322, 293, 0},
        {game::physic::bal_phys::physicsData, "p17_tronc1", 459, 150, 0},
        {game::physic::bal_phys::physicsData, "p17_caillou_bal1", 244, 206, 0},
        {game::physic::bal_phys::physicsData, "p17_caillou_moov", 268, 185, 9414},
        {game::physic::bal_phys::physicsData, "p17_caillou_top", 209, 172, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        auto fixtures = c.data(1).get(c.shape);
        auto picture = engine::display::newImage(root, std::string("images/jurassique/") + c.shape + ".png", c.width,
                                                 c.height, 1000, 700);
        // No body type is passed. The masses checked below show that the default gives the body
        // weight, unlike the static rock of the drag test.
        auto body = physics::addBody(picture, fixtures);
        ASSERT_TRUE(body);
        // One fixture per table entry. A lower count means the engine refused an outline, which
        // would leave a gap in the shape that no picture shows.
        EXPECT_EQ(body.fixtureCount(), static_cast<int>(fixtures.size())) << "an outline was dropped as degenerate";
        if (c.kilograms > 0) {
            // Allows half a percent either way, which for 1196 is about 6.
            EXPECT_NEAR(body.mass(), c.kilograms, c.kilograms * 0.005);
        }
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(engine::loggedLines().empty()) << engine::loggedLines().front();
}

// ---- The drag helpers ----

namespace {

constexpr const char* doorScrape = "audio/jura/sfx/door.mp3";
constexpr const char* percu7 = "audio/interface/sfx/but_percu7.mp3";
constexpr const char* percu10 = "audio/interface/sfx/but_percu10.mp3";

// A helper module and where it is used.
struct Module {
    const char* name;
    bool (*dragBody)(engine::TouchEvent&, const body_drag::Options*);
    // Saved as `varscreen` before the touch. The gameui helper is listed twice with different
    // rooms because the sounds of its grab depend on this value.
    const char* room;                // the resume point while it drags
    // A repeated entry means repeated plays: the door room lists the scrape twice, so one grab
    // must play it twice.
    std::vector<const char*> grab;   // the sounds of one grab
    bool moveLetsGo;                 // its move fades the object out, makes it a sensor and puts it at y 990
};
const Module modules[] = {
    {"gameui in the door room", game::gameui::dragBody, "jurassique.lab_dent", {doorScrape, doorScrape}, false},
    {"gameui in the Ceratosaurus room", game::gameui::dragBody, "jurassique.lab_dead_allo", {}, false},
    {"game_empil", game::game_empil::dragBody, "jurassique.lab_empil", {percu7}, true},
    {"game_bal", game::game_bal::dragBody, "jurassique.lab_balanc", {percu10}, false},
};

// The stick of the rock pile, in a group drawn shifted by (-250, +50): its
// body stands at (1458, 900) of the pile's space, drawn at (1208, 950).
constexpr float pileDx = -250, pileDy = 50;
constexpr float stickX = 1458, stickY = 900;
constexpr float onX = stickX + pileDx, onY = stickY + pileDy;
// An empty screen, so that nothing but the stick takes touches.
constexpr const char* bareScreen = "test.bare";

// Puts the stick alone on an empty screen, inside a shifted group, so that a helper which took
// screen coordinates for the group's own would be caught.
struct Drag : gametest::EraScreen {
    engine::GroupPtr pile;
    std::shared_ptr<engine::Image> stick;
    Drag() : EraScreen({bareScreen}, {}) {}
    void SetUp() override {
        toEra("jurassique", game::interface::sfx::Bank::Jura);
        enter(bareScreen);
        physics::start(physics::Sleeping::Never);
        // With no gravity, a stick that a grab has made dynamic moves only by the pull of the
        // joint.
        physics::setGravity(0, 0);
        makePile();
    }
    // Kept apart from SetUp because one test runs through the modules in a loop and needs an
    // unused stick for each.
    void makePile() {
        pile = engine::display::newGroup();
        pile->x = pileDx;
        pile->y = pileDy;
        stick = engine::display::newImage(pile, "images/jurassique/p10_baton.png", 124, 180, stickX, stickY);
        // Starts static; the grab is what makes it dynamic, and the tests read the type to tell
        // whether a grab took place.
        physics::addBody(stick, physics::BodyType::Static, game::physic::empil_phys::physicsData().get("p10_baton"));
    }
    void use(const Module& m) {
        game::main::pref->set("varscreen", m.room);
        // Copies the function pointer out of the module, so the handler does not depend on how
        // long `m` lives. The null stands for no options.
        stick->onTouch([f = m.dragBody](engine::TouchEvent& e) { return f(e, nullptr); });
    }
    // Runs one frame after each event, so the world has stepped before the next event or check.
    void event(Phase p, float x, float y) {
        d.touch(p, x, y);
        d.frames(1);
    }
    physics::Body body() const { return physics::bodyOf(*stick); }
};

struct Step {
    Phase phase;
    float x, y;
};

// One finger's events and the state they must leave behind. The expectations hold for every
// module; what differs between modules comes from Module.
struct Sequence {
    const char* name;
    std::vector<Step> steps;
    int grabs;        // "began" events on the stick
    bool moved;       // a move while held
    bool stillHeld;   // the drag is on after the last step
    // A release does not turn the body static again, so this is true for each sequence that has a
    // grab, even when the drag is over.
    bool dynamic;
};

// In "released off the object" the finger ends at (300, 300), far from the stick drawn at (1208,
// 950), and must still end the drag. In "a touch sliding onto it" the touch began elsewhere, so
// the stick gets no grab and stays static.
const Sequence sequences[] = {
    {"grab and release without a move", {{Phase::Began, onX, onY}, {Phase::Ended, onX, onY}}, 1, false, false, true},
    {"grab, move, release",
     {{Phase::Began, onX, onY}, {Phase::Moved, onX - 60, onY + 20}, {Phase::Ended, onX - 60, onY + 20}}, 1, true, false,
     true},
    {"grab, move, cancelled",
     {{Phase::Began, onX, onY}, {Phase::Moved, onX - 60, onY}, {Phase::Cancelled, onX - 60, onY}}, 1, true, false, true},
    {"released off the object",
     {{Phase::Began, onX, onY}, {Phase::Moved, 300, 300}, {Phase::Ended, 300, 300}}, 1, true, false, true},
    {"held", {{Phase::Began, onX, onY}, {Phase::Moved, onX - 30, onY}}, 1, true, true, true},
    {"a touch sliding onto it",
     {{Phase::Began, 300, 300}, {Phase::Moved, onX, onY}, {Phase::Moved, onX + 10, onY}, {Phase::Ended, onX, onY}}, 0,
     false, false, false},
    {"a second grab after a release",
     {{Phase::Began, onX, onY}, {Phase::Ended, onX, onY}, {Phase::Began, onX + 20, onY - 30}}, 2, false, true, true},
};

// Runs each helper through each sequence: 4 modules by 7 sequences make 28 tests.
struct DragCase : Drag, ::testing::WithParamInterface<std::tuple<Module, Sequence>> {};

// GoogleTest accepts only letters, digits and underscores in these names, so "gameui in the door
// room" with "held" becomes gameui_in_the_door_room_held. The names must also stay unique.
std::string caseName(const ::testing::TestParamInfo<std::tuple<Module, Sequence>>& info) {
    std::string n = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

}  // namespace

TEST_P(DragCase, FocusJointBodyAndSounds) {
    const auto& [m, s] = GetParam();
    use(m);
    size_t from = gametest::mark();
    for (const auto& step : s.steps) event(step.phase, step.x, step.y);

    EXPECT_EQ(body_drag::isFocus(*stick), s.stillHeld);
    EXPECT_EQ(static_cast<bool>(body_drag::tempJoint(*stick)), s.stillHeld);
    EXPECT_EQ(physics::jointCount(), s.stillHeld ? 1 : 0);
    EXPECT_EQ(body().type(), s.dynamic ? physics::BodyType::Dynamic : physics::BodyType::Static);
    // Depends on the move and not on the release: with game_empil in the "held" sequence the stick
    // is already a sensor and fading while the joint still holds it.
    bool letGo = s.moved && m.moveLetsGo;
    EXPECT_EQ(body().isSensor(), letGo);
    // Long enough for the fade to end and for the door's second scrape, which comes a second after
    // the grab, to be counted below.
    d.advance(1100);
    EXPECT_FLOAT_EQ(stick->alpha, letGo ? 0 : 1);

    // Goes through all three sounds, not just the module's own, so a helper that plays another
    // one's sound fails too. Two door grabs give 2 * 2 = 4 scrapes.
    for (auto* file : {doorScrape, percu7, percu10}) {
        int perGrab = 0;
        for (auto* g : m.grab) perGrab += std::string(g) == file;
        EXPECT_EQ(plays(from, file), perGrab * s.grabs) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Helpers, DragCase,
                         ::testing::Combine(::testing::ValuesIn(modules), ::testing::ValuesIn(sequences)), caseName);

// Brackets the second scrape: one play after 0.9 s, two after 1.1 s. The stick is never released,
// so the second scrape needs no further event.
TEST_F(Drag, TheDoorScrapesTwiceASecondApart) {
    use(modules[0]);
    size_t from = gametest::mark();
    event(Phase::Began, onX, onY);
    d.advance(900);
    EXPECT_EQ(plays(from, doorScrape), 1);
    d.advance(200);
    EXPECT_EQ(plays(from, doorScrape), 2);
}

TEST_F(Drag, TheFingerIsReadInThePilesSpace) {
    for (const auto& m : modules) {
        SCOPED_TRACE(m.name);
        // A new stick for each module, since a grab leaves the old one dynamic and game_empil's
        // move also makes it a fading sensor.
        makePile();
        use(m);
        event(Phase::Began, onX, onY);
        // The finger moves to where the pile's point (1458, 990) is drawn.
        event(Phase::Moved, stickX + pileDx, 990 + pileDy);
        // The finger at (1208, 1040) has the group's shift taken off: 1208 + 250 = 1458 and 1040 -
        // 50 = 990.
        auto joint = body_drag::tempJoint(*stick);
        ASSERT_TRUE(joint);
        EXPECT_FLOAT_EQ(joint.target().x, stickX);
        EXPECT_FLOAT_EQ(joint.target().y, 990);
        if (m.moveLetsGo)
            EXPECT_NEAR(stick->y, game::game_empil::stickY, 0.5) << "put at y 990, where the finger holds it";
        else
            EXPECT_LT(stick->y, 980) << "pulled, not put there";
        // Ends the touch before the pile goes, so the next module begins with no finger down.
        event(Phase::Ended, stickX + pileDx, 990 + pileDy);
        pile->removeSelf();
    }
}

// Compares the joint with a load: the rock has to follow the finger upwards against gravity, hold
// its place there, and drop once released.
TEST_F(Drag, TheHeavyRockFollowsTheFingerAgainstGravity) {
    physics::setGravity(0, 6);
    auto rock = engine::display::newImage(engine::display::newGroup(), "images/jurassique/p17_caillou_moov.png", 268, 185, 505, 1210);
    physics::addBody(rock, physics::BodyType::Static, game::physic::bal_phys::physicsData().get("p17_caillou_moov"));
    physics::bodyOf(*rock).setFixedRotation(true);
    ASSERT_NEAR(physics::bodyOf(*rock).mass(), 0, 1) << "static, it weighs nothing until grabbed";
    rock->onTouch([](engine::TouchEvent& e) { return game::game_bal::dragBody(e); });
    event(Phase::Began, 505, 1210);
    // The floor is 9,000,000, while gravity 6 pulls 9414 kg with only about 56,500. A limit that
    // ignored the mass could leave the rock behind.
    EXPECT_GT(body_drag::tempJoint(*rock).maxForce(), 1000 * 9000) << "the pull grows with the rock's 9.4 t";
    // Twenty small steps, ending at 505 + 600 = 1105 and 1210 - 500 = 710, the point checked after
    // a second of settling.
    for (int i = 1; i <= 20; ++i) event(Phase::Moved, 505 + 30 * i, 1210 - 25 * i);
    d.advance(1000);
    EXPECT_NEAR(rock->x, 1105, 10);
    EXPECT_NEAR(rock->y, 710, 10);
    event(Phase::Ended, 1105, 710);
    d.advance(500);
    // Screen y grows downwards, so falling makes it larger.
    EXPECT_GT(rock->y, 720) << "let go, it falls";
}

TEST_F(Drag, ARoomCanTakeTheDragAwayWhileTheFingerHoldsOn) {
    use(modules[3]);
    event(Phase::Began, onX, onY);
    ASSERT_TRUE(body_drag::isFocus(*stick));
    // Ends the drag from outside the touch handler. Focus and joint must both be gone at once,
    // before any further event.
    body_drag::release(*stick);
    EXPECT_FALSE(body_drag::isFocus(*stick));
    EXPECT_EQ(physics::jointCount(), 0);
    // The finger goes on: its events no longer reach the stick's drag.
    event(Phase::Moved, 300, 300);
    // The late lift must find nothing to end and must not bring the joint back.
    event(Phase::Ended, 300, 300);
    EXPECT_EQ(physics::jointCount(), 0);
}
