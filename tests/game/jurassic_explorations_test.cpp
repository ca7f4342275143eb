// The Jurassic exploration chain, played through the test driver: the
// valley dragged down to the Brachiosaurus' head (its records and its flock),
// the forest with the robot's lift, the treetop feeding, and the meadow with
// its records and the completion icon.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/particles.hpp"
#include "engine/skeleton.hpp"
#include "engine/storage.hpp"
#include "game/common/fit.hpp"
#include "game/dispose_all.hpp"
#include "game/initbox.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/jur_eat2.hpp"
#include "game/main.hpp"
#include "era_screens.hpp"
#include "screen_probe.hpp"
#include "stage.hpp"

namespace sfx = game::interface::sfx;
namespace robot = game::interface::robot;
using game::dispose_all::flagActiv;
using game::dispose_all::memEat2;
using game::dispose_all::perso;
using gametest::plays;

namespace {

// These names serve both as the argument to enter() and as the expected value of d.scene() and of
// the saved "varscreen", so a renamed screen has to change here once for all the tests.
constexpr const char* valley = "jurassique.jur_explo1";
constexpr const char* forest = "jurassique.jur_eat1";
constexpr const char* treetop = "jurassique.jur_eat2";
constexpr const char* meadow = "jurassique.jur_eat3";
constexpr const char* map = "jurassique.carte_jurassique";

// The audio paths are compared with what was played since a mark. A check that expects 0 plays
// passes just as well when the path is misspelt, so a renamed sound has to be updated here too.
constexpr const char* pteroFlight = "audio/jura/sfx/ptero_flight.mp3";
constexpr const char* blip = "audio/interface/sfx/but_blip1.mp3";
constexpr const char* robotClick = "audio/interface/sfx/robot_6.mp3";
constexpr const char* findDino = "audio/interface/sfx/find_dino.mp3";
constexpr const char* endLine = "audio/voix_off/generique/fin_activite.mp3";
constexpr const char* plate = "palette/label.png";
constexpr const char* bubble = "images/trias/p4_bulle.png";
constexpr const char* robotBody = "images/trias/p4_robot1.png";
constexpr const char* mapIcon = "images/interface/icon_carte.png";
constexpr const char* eat = "audio/jura/sfx/eat.mp3";
// The two lines tell a first feeding from a later one: with memEat2 at 0 this one is heard by 4100
// ms after the release, while the later one waits until between 4100 and 4600 ms.
constexpr const char* firstFeedLine = "audio/voix_off/jurassique/eat2_3.mp3";
constexpr const char* laterFeedLine = "audio/voix_off/jurassique/eat_beurk.mp3";

using Point = gametest::Spot;

using gametest::named;

using gametest::playingNow;
using gametest::skeletonNamed;

// The game with the era map as a stand-in, the Jurassic bank loaded.
struct Jurassic : gametest::EraScreen {
    explicit Jurassic(engine::Options o = {}) : EraScreen({map}, o) {}
    void SetUp() override { toEra("jurassique", sfx::Bank::Jura); }
    void tap(Point p) { d.tap(p.x, p.y); }
    // The offset between a y inside a scene and the same y on the screen. Expected positions add
    // it instead of assuming a 4:3 display, and dragBranch adds it to turn treetop points into
    // touches.
    static float top() { return game::common::fit::topOffset(); }
};

// ---- the valley ----

// A drag of the valley: its points, each one a move (the first one begins it).
struct Stroke {
    std::vector<Point> points;
};

// Reads the scene's y as the distance dragged. The result of named() is dereferenced unchecked, so
// this is for use while the valley is the current scene; after the arrow is taken, named("valley")
// finds nothing.
float valleyOffset() { return named("valley")->y; }

// Sends one touch through its phases with a frame after each, so every point is handled as a
// separate move. The stroke needs at least one point, since front() and back() are read without a
// check. The release repeats the last point and so adds no distance.
void play(harness::TestDriver& d, const Stroke& s) {
    d.touch(engine::Phase::Began, s.points.front().x, s.points.front().y);
    d.frames(1);
    for (size_t i = 1; i < s.points.size(); ++i) {
        d.touch(engine::Phase::Moved, s.points[i].x, s.points[i].y);
        d.frames(1);
    }
    d.touch(engine::Phase::Ended, s.points.back().x, s.points.back().y);
    d.frames(1);
}

// One row of the drag table. The expected offset is the sum of the finger's vertical moves, held
// between 0 and 1500 plus the top offset: strokes of 800 and then 500 end at 1300, while a single
// one of 1800 stops at the lower limit.
struct ValleyMoves {
    const char* name;
    int pixelWidth, pixelHeight;  // the display, for its top offset (0: 4:3)
    std::vector<Stroke> strokes;
    float offset;      // where the scene ends, less the top offset when `plusTop`
    // Set where the expected end is the lower limit. That limit depends on the display, and the
    // table is built before any fixture has set one up, so the offset is added inside the test.
    bool plusTop;
    // True once a move takes the scene past 1200. The same flag predicts both records and the
    // flock, because all three start together.
    bool flies;
};

// The display size has to reach the base class's constructor, so it comes from the parameter
// rather than from SetUp. GetParam() can already be read at that point, as GoogleTest sets the
// parameter before it builds the fixture.
struct Valley : Jurassic, ::testing::WithParamInterface<ValleyMoves> {
    Valley() : Jurassic(options(GetParam())) {}
    // Static because it runs while the base class is still waiting to be constructed, when no
    // member of this object can be used.
    static engine::Options options(const ValleyMoves& m) {
        engine::Options o;
        o.pixelWidth = m.pixelWidth;
        o.pixelHeight = m.pixelHeight;
        return o;
    }
};

}  // namespace

TEST_P(Valley, DragOffsetRecordsAndFlight) {
    const auto& c = GetParam();
    size_t m = gametest::mark();
    enter(valley);
    at(500);
    for (const auto& s : c.strokes) play(d, s);
    EXPECT_FLOAT_EQ(valleyOffset(), c.offset + (c.plusTop ? top() : 0));
    EXPECT_FLOAT_EQ(named("valley")->x, 0) << "the scene never moves sideways";
    // A record made during play is stored as 2, and 0 means not yet recorded. The check comes
    // right after the strokes, which shows that the records are written during the drag and not
    // when the flock or the labels appear.
    EXPECT_EQ(d.box("biblio")->num("J_brachio"), c.flies ? 2 : 0);
    EXPECT_EQ(d.box("biblio")->num("J_ptero"), c.flies ? 2 : 0);
    d.advance(1500);
    auto flock = engine::particles::emitter("E_ptero");
    // The emitter has to exist even in the rows where nothing flies; there it simply has no live
    // particles.
    ASSERT_TRUE(flock);
    EXPECT_EQ(flock.liveCount() > 0, c.flies);
    EXPECT_EQ(plays(m, pteroFlight, 10), c.flies ? 1 : 0);
    EXPECT_EQ(plays(m, findDino), 0) << "the valley's records are silent";
    // With the 1500 ms above this makes 9.5 s, well past the 6 s of emission. At four a second
    // that gives 24 birds, and a second flight started by dragging down again would push the count
    // above it.
    d.advance(8000);
    EXPECT_EQ(flock.liveCount(), c.flies ? 24u : 0u) << "four a second for 6 s, all still flying";
    EXPECT_EQ(plays(m, pteroFlight, 10), c.flies ? 1 : 0) << "one flight a visit";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, Valley,
    ::testing::Values(
        ValleyMoves{"upwards holds at 0", 0, 0, {{{{1000, 800}, {1000, 500}, {1000, 100}}}}, 0, false, false},
        ValleyMoves{"exactly 1200 starts nothing", 0, 0, {{{{1000, 100}, {1000, 700}, {1000, 1300}}}}, 1200, false,
                    false},
        ValleyMoves{"the first move above 1200", 0, 0, {{{{1000, 100}, {1000, 700}, {1000, 1301}}}}, 1201, false,
                    true},
        ValleyMoves{"down to the lowest", 0, 0, {{{{1000, 0}, {1000, 900}, {1000, 1800}}}}, 1500, true, true},
        ValleyMoves{"a drag goes on from where the last one left it", 0, 0,
                    {{{{1000, 100}, {1000, 900}}}, {{{1000, 300}, {1000, 800}}}}, 1300, false, true},
        ValleyMoves{"the way back up and down again flies once", 0, 0,
                    {{{{1000, 0}, {1000, 1300}}}, {{{1000, 1300}, {1000, 0}}}, {{{1000, 0}, {1000, 1300}}}}, 1300,
                    false, true},
        // On a phone the lowest is 1500 plus the top offset: from 1000, one fast
        // move lands past any narrow band around 1500 and still reveals.
        ValleyMoves{"one fast move on a phone", 640, 1136,
                    {{{{1000, 300}, {1000, 1300}}}, {{{1000, 300}, {1000, 900}}}}, 1600, false, true},
        ValleyMoves{"down to the lowest on a phone", 640, 1136,
                    {{{{1000, 300}, {1000, 1300}}}, {{{1000, 300}, {1000, 1300}}}}, 1500, true, true},
        ValleyMoves{"upwards on a phone", 640, 1136, {{{{1000, 900}, {1000, 300}}}}, 0, false, false}),
    [](const auto& info) {
        // GoogleTest wants test names without spaces or punctuation, so "exactly 1200 starts
        // nothing" becomes "exactly_1200_starts_nothing". Two rows must not end up with the same
        // name after this replacement.
        std::string n = info.param.name;
        // The reference lets the loop change the string in place. The cast to unsigned char is
        // needed because isalnum is undefined for negative values.
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Jurassic, ValleyRecordsFollowTheKeysAndTheLibraryHint) {
    // The starting values of the two records and of the library preference, then what should
    // appear. A record that is not 0 counts as met, whether it is 1 or 2, and gets no label. The
    // hint needs a new Brachiosaurus and a library that was never opened; a new Pterodactylus
    // alone does not bring it.
    struct Case {
        const char* name;
        double brachio, ptero, libraryOpened;
        bool brachioLabel, pteroLabel, hint;
    };
    const Case cases[] = {
        {"both new, library never opened", 0, 0, 0, true, true, true},
        {"both new, library opened before", 0, 0, 1, true, true, false},
        {"Brachiosaurus met: only the Pterodactylus, no hint", 2, 0, 0, false, true, false},
        {"both met: the flight alone", 1, 1, 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The state outlives a case, so the initialisation is fired first and the case's own
        // records and preferences are written after it, before the valley is entered and reads
        // them.
        game::initbox::fire();
        record({"J_brachio"}, c.brachio);
        record({"J_ptero"}, c.ptero);
        game::main::pref->set("biblio", c.libraryOpened);
        game::main::pref->set("upMem", 1);
        game::main::pref->save();
        enter(valley);
        at(3500);  // the toolbar has closed again by itself
        // Read after the entry has settled, so that the comparison at the end of the case covers
        // the drag alone. When both dinosaurs are already met, the drag must leave this value as
        // it was.
        const double goBiblio = d.box("pref")->num("go_biblio");
        size_t m = gametest::mark();
        // A single move of 1500 crosses the 1200 threshold within one frame, so both records fall
        // due at the same moment and the delays below are counted from here.
        play(d, {{{1000, 0}, {1000, 1500}}});
        // A new record becomes 2 and an old one keeps its value: the case that starts with 1 must
        // still read 1, not 2.
        EXPECT_EQ(d.box("biblio")->num("J_brachio"), c.brachio == 0 ? 2 : c.brachio);
        EXPECT_EQ(d.box("biblio")->num("J_ptero"), c.ptero == 0 ? 2 : c.ptero);
        d.advance(1000);
        EXPECT_EQ(d.textShown("Brachiosaurus"), c.brachioLabel);
        EXPECT_EQ(game::dispose_all::flagPop, c.hint ? 1 : 0) << "the drawer opens for the hint";
        EXPECT_EQ(d.isShown(plate), c.hint) << "the caption 1 s after";
        EXPECT_FALSE(d.textShown("Pterodactylus")) << "its label waits 4 s";
        // 1000 and 3500 ms make 4.5 s since the drag, just past the 4 s that the second label
        // waits.
        d.advance(3500);
        EXPECT_EQ(d.textShown("Pterodactylus"), c.pteroLabel);
        EXPECT_EQ(plays(m, pteroFlight, 10), 1) << "the flight at every visit";
        if (c.brachioLabel || c.pteroLabel) {
            EXPECT_EQ(d.box("pref")->num("go_biblio"), 1) << "written 2, then the refresh's attention effect";
        } else {
            EXPECT_EQ(d.box("pref")->num("go_biblio"), goBiblio);
        }
        d.advance(1000);
        EXPECT_EQ(d.box("inv")->num("med_archeo"), 0) << "no medal test";
    }
}

TEST_F(Jurassic, ValleyRobotDragsAtATouchAndSpeaksAtATap) {
    enter(valley);
    at(1200);
    auto body = gametest::named("p4_robot1");
    ASSERT_TRUE(body);
    float x, y;
    // The position is taken from the object on screen, so the touch lands on the robot wherever
    // the scene has put it. It goes stale as soon as the scene moves.
    gametest::centreOf(body, x, y);
    size_t m = gametest::mark();
    // A drag begun on the robot moves the scene and opens no bubble.
    play(d, {{{x, y}, {x, y + 300}, {x, y + 600}}});
    EXPECT_FLOAT_EQ(valleyOffset(), 600);
    d.advance(600);
    EXPECT_EQ(plays(m, robotClick), 0);
    EXPECT_FALSE(d.isShown(bubble));
    // The robot rides on the scene; a tap on it opens its bubble.
    gametest::centreOf(body, x, y);
    // The centre has just been read again because the drag carried the robot 600 down; a tap at
    // the old coordinates would land where it used to be.
    d.tap(x, y);
    d.advance(600);
    EXPECT_EQ(plays(m, robotClick), 1);
    EXPECT_TRUE(d.isShown(bubble));
    EXPECT_FLOAT_EQ(valleyOffset(), 600) << "a tap does not move the scene";
    // Taps while the bubble is open do nothing; it closes after 5.5 s and opens again.
    d.advance(3000);
    // This tap comes about 3.6 s after the one that opened the bubble. By 5.6 s the bubble is
    // closed and the click count is still 1, so the tap neither answers again nor restarts the 5.5
    // s.
    d.tap(x, y);
    d.advance(2000);
    EXPECT_EQ(plays(m, robotClick), 1);
    EXPECT_FALSE(d.isShown(bubble));
    d.tap(x, y);
    d.advance(600);
    EXPECT_EQ(plays(m, robotClick), 2);
}

TEST_F(Jurassic, ValleyMoonFactOpensAtATapAndClosesAtAnyDrag) {
    // With both records already set and a drag of 1000, which stays under the 1200 threshold, no
    // flight, label or hint gets in the way of the fact.
    record({"J_brachio", "J_ptero"}, 1);
    enter(valley);
    at(500);
    play(d, {{{1000, 100}, {1000, 1100}}});  // the moon comes into view
    auto fact = named("moon_fact");
    ASSERT_TRUE(fact);
    // The moon sits at -640 in the scene, above the screen at rest; the drag of 1000 brings it to
    // 360. The touches on the fact add the same 1000 to its -850 and land at 150.
    const Point moon{825, -640 + 1000};
    size_t m = gametest::mark();
    tap(moon);
    d.advance(600);
    EXPECT_EQ(plays(m, blip), 1);
    EXPECT_FLOAT_EQ(fact->alpha, 1);
    // The start of a drag closes it, even one begun on the fact itself.
    d.touch(engine::Phase::Began, 700, 1000 - 850);
    // The finger is still down during this wait, so the fact must close on the start of the touch
    // and not on its release.
    d.advance(600);
    EXPECT_FLOAT_EQ(fact->alpha, 0);
    d.touch(engine::Phase::Ended, 700, 1000 - 850);
    d.frames(1);
    // A tap begins a touch too: the zone still opens the fact.
    tap(moon);
    d.advance(600);
    EXPECT_FLOAT_EQ(fact->alpha, 1);
    // A tap on the fact beside the zone closes it.
    d.tap(1000, 1000 - 850);
    d.advance(600);
    EXPECT_FLOAT_EQ(fact->alpha, 0);
    EXPECT_FLOAT_EQ(valleyOffset(), 1000) << "taps leave the scene where it was";
}

TEST_F(Jurassic, ValleyEntryAndItsArrow) {
    // Set to 1 so that the 0 expected after the entry can only have been written by the valley.
    // The forest gives its briefing when it finds perso at 0.
    perso = 1;
    size_t m = gametest::mark();
    enter(valley);
    EXPECT_EQ(perso, 0) << "each walk from the valley replays the forest's briefing";
    EXPECT_EQ(d.box("pref")->str("varscreen"), valley);
    EXPECT_EQ(d.box("pref")->num("J_explo1"), 1);
    at(100);
    EXPECT_EQ(plays(m, "audio/voix_off/jurassique/j_explo1.mp3", 5), 1);
    EXPECT_EQ(plays(m, "audio/trias/music_explo.mp3"), 1);
    EXPECT_EQ(plays(m, "audio/jura/ambiant_explo.mp3"), 1);
    // The scene lies outside the root group, under the toolbar.
    auto scene = named("valley");
    ASSERT_TRUE(scene);
    // The scene hangs directly on the stage, which makes its index comparable with the toolbar's
    // below: the lower index is drawn first and so lies underneath.
    EXPECT_EQ(scene->parent(), engine::stage().get());
    auto bar = named("palette_iphone");
    ASSERT_TRUE(bar);
    EXPECT_LT(engine::stage()->indexOf(scene.get()), engine::stage()->indexOf(bar.get()));
    // The Brachiosaurus calls every 7 to 10 s.
    at(10100);
    // The first call comes between 7 and 10 s and the second at 14 s at the earliest, so at 10.1 s
    // exactly one has been heard whatever intervals were drawn.
    EXPECT_EQ(plays(m, "audio/jura/sfx/brachio1.mp3"), 1);
    // The arrow: a click at once, the forest 500 ms later, once for two taps.
    const Point arrow{1980, 750};
    m = gametest::mark();
    // Counting scene changes catches what the scene's name cannot: a second tap that entered the
    // forest twice would still leave d.scene() at the forest.
    const size_t changes = gametest::sceneChanges();
    tap(arrow);
    tap(arrow);
    EXPECT_EQ(plays(m, blip, 7), 1);
    // The checks at 400 and 600 ms bracket the 500 ms delay, leaving 100 ms on either side for
    // frame rounding.
    d.advance(400);
    EXPECT_EQ(d.scene(), valley);
    d.advance(200);
    EXPECT_EQ(d.scene(), forest);
    EXPECT_EQ(gametest::sceneChanges(), changes + 1);
    EXPECT_FALSE(named("valley")) << "nothing of the valley stays";
}

// ---- the forest ----

TEST_F(Jurassic, ForestBeforeAndAfterTheLift) {
    // perso at 0 is a forest before the lift, with the briefing, the robot, the children and the
    // left arrow; at 1 the up arrow stands there from the start. A touchAt of 0 ends the case
    // after the entry checks.
    struct Case {
        const char* name;
        int persoAtEntry;
        double touchAt;  // the power icon's touch (0: none)
    };
    const Case cases[] = {
        {"before the lift, no touch", 0, 0},
        {"the lift", 0, 8000},
        {"after the lift", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        perso = c.persoAtEntry;
        // btnUP lives outside the scene and survives from one case to the next. It is cleared so
        // that the check after the touch does not read an answer left by an earlier case.
        robot::btnUP.reset();
        size_t m = gametest::mark();
        enter(forest);
        at(100);
        const bool briefed = c.persoAtEntry == 0;
        EXPECT_EQ(plays(m, "audio/voix_off/jurassique/eat1.mp3", 5), briefed ? 1 : 0);
        EXPECT_EQ(d.isShown(robotBody), briefed);
        EXPECT_EQ(plays(m, "audio/jura/sfx/branche.mp3"), 1);
        auto children = named("children");
        auto left = named("arrow_left");
        auto up = named("arrow_up");
        ASSERT_TRUE(children && left && up);
        EXPECT_FLOAT_EQ(children->alpha, briefed ? 1 : 0);
        EXPECT_FLOAT_EQ(left->alpha, briefed ? 0.7f : 0);
        EXPECT_FLOAT_EQ(up->alpha, briefed ? 0 : 1);
        // The up arrow starts at 200 in all three cases, even when it is hidden. The lift then
        // brings it in and moves it to 80, which is checked at the end of the case.
        EXPECT_FLOAT_EQ(up->y, 200 + top());
        if (c.touchAt == 0) continue;

        at(c.touchAt);
        gametest::tapOn(d, "icone_power");
        d.frames(2);
        EXPECT_EQ(robot::btnUP, 0) << "answered once";
        // The left arrow goes within 600 ms of the touch, while the children are still fully
        // visible then and gone about 5.1 s after it.
        d.advance(600);
        EXPECT_FLOAT_EQ(left->alpha, 0);
        EXPECT_FLOAT_EQ(children->alpha, 1) << "the children wait for the beams";
        d.advance(4500);
        EXPECT_FLOAT_EQ(children->alpha, 0);
        // The up arrow takes no tap before it comes in, 11 s after the touch.
        at(c.touchAt + 10900);
        EXPECT_FLOAT_EQ(up->alpha, 0);
        // The arrow already exists but is still transparent, so this tap is sent on purpose to
        // show that it is refused. Had it been accepted, the scene would change within the two
        // frames that follow.
        gametest::tapOn(d, up);
        d.frames(2);
        EXPECT_EQ(d.scene(), forest);
        m = gametest::mark();
        // The arrow comes in at 11 s, so 12.1 s leaves its fade and its move from 200 to 80 time
        // to finish before alpha and y are compared.
        at(c.touchAt + 12100);
        EXPECT_EQ(plays(m, "audio/interface/sfx/but_echo1.mp3"), 1);
        EXPECT_FLOAT_EQ(up->alpha, 1);
        EXPECT_NEAR(up->y, 80 + top(), 0.01);
        gametest::tapOn(d, up);
        d.advance(100);
        EXPECT_EQ(d.scene(), treetop);
    }
}

TEST_F(Jurassic, ForestLeftArrowTakesOneTapAndClicksAsItLeaves) {
    enter(forest);
    at(1000);
    size_t m = gametest::mark();
    const Point left{75, 750};
    tap(left);
    // The second tap comes 200 ms after the first, while the change is still pending. At 350 ms
    // the forest is still there without a click, and by 550 ms the valley and the click have both
    // arrived.
    d.advance(200);
    tap(left);
    d.advance(150);
    EXPECT_EQ(plays(m, blip, 7), 0) << "the click waits for the change";
    EXPECT_EQ(d.scene(), forest);
    d.advance(200);
    EXPECT_EQ(d.scene(), valley);
    EXPECT_EQ(plays(m, blip, 7), 1);
    // If the second tap had started a change of its own, that would fall within the 1000 ms waited
    // next. The scene, the last entry of the history and a clock that has moved on together show
    // that it did not.
    const double arrived = engine::clock().now();
    d.advance(1000);
    EXPECT_EQ(d.scene(), valley) << "the second tap tore nothing down";
    EXPECT_EQ(engine::runtime().scenes.history().back(), valley);
    EXPECT_GT(engine::clock().now(), arrived);
}

TEST_F(Jurassic, ForestChildrenPlayTheirOnceAnimationsFromEntry) {
    d.advance(20000);  // well into the launch: a clock from the launch would have run them out
    enter(forest);
    d.frames(2);
    // Two frames after the entry both children must be at the start of their sequence. The girl's
    // first animation has given way to "dialogue" by 5.1 s, so a time base older than the scene
    // would show the wrong one here.
    EXPECT_EQ(playingNow("kid_boy_eat2"), "dialogue_sam");
    EXPECT_EQ(playingNow("kid_girl_eat2"), "animation");
    at(5100);
    EXPECT_EQ(playingNow("kid_girl_eat2"), "dialogue");
}

// A display of 768 by 1024, on which the dinosaurs' pictures come from a "set@2" folder. The size
// goes in through the constructor because the base class needs it before SetUp runs.
struct NarrowForest : Jurassic {
    NarrowForest() : Jurassic(options()) {}
    static engine::Options options() {
        engine::Options o;
        o.pixelWidth = 768;
        o.pixelHeight = 1024;
        return o;
    }
};

TEST_F(NarrowForest, ChildrenKeepTheirOwnPicturesOnNarrowDisplays) {
    // The folder expected for one skeleton on one screen. The name does not always give the
    // folder: both forest children share "data/kid_eat2", and kid_indice_chute draws from
    // "data/kid_indice_flight".
    struct Case {
        const char* screen;
        const char* skeleton;
        const char* folder;
    };
    const Case cases[] = {
        {forest, "kid_boy_eat2", "data/kid_eat2"},
        {forest, "kid_girl_eat2", "data/kid_eat2"},
        {forest, "brachio_foret", "data/brachio_foret/set@2"},
        {valley, "kid_boy_back34", "data/kid_boy_back34"},
        {valley, "kid_girl_back34", "data/kid_girl_back34"},
        {valley, "brachio_std", "data/brachio_std/set@2"},
        // The raft road's children likewise, beside the river's reflection.
        {"jurassique.jur_findrado", "kid_boy_back34", "data/kid_boy_back34"},
        {"jurassique.jur_findrado", "kid_girl_back34", "data/kid_girl_back34"},
        {"jurassique.jur_findrado", "reflet", "data/reflet/set@2"},
        {"jurassique.lab_chut", "kid_boy_back34", "data/kid_boy_back34"},
        {"jurassique.lab_chut", "kid_girl_back34", "data/kid_girl_back34"},
        {"jurassique.lab_indice", "kid_indice_chute", "data/kid_indice_flight"},
        // The Cretaceous explorations' children likewise, beside their dinosaurs.
        {"cretace.cre_flight_end", "kid_indice_flight", "data/kid_indice_flight"},
        {"cretace.cre_flight_end", "kid_indice_chute", "data/kid_indice_flight"},
        {"cretace.cre_explo1", "kid_boy_back34", "data/kid_boy_back34"},
        {"cretace.cre_explo1", "lambeosaurus", "data/lambeosaurus/set@2"},
        {"cretace.cre_explo2", "kid_girl_back34", "data/kid_girl_back34"},
        {"cretace.cre_explo2", "troodon", "data/troodon/set@2"},
        {"cretace.cre_tyran_indice", "oeuf", "data/oeuf/set@2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skeleton);
        // Every row enters its screen afresh, even when the row before used the same one, so rows
        // can be added or reordered without depending on each other.
        enter(c.screen);
        auto s = skeletonNamed(c.skeleton);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->imageFolder(), c.folder);
    }
}

// ---- the treetop ----

namespace {

// A drag of the branch from its home: the moves, then how it ends.
struct BranchDrag {
    const char* name;
    std::vector<Point> moves;  // where the finger goes, from the branch's home
    bool cancelled;
    bool feeds;
    float besideBy = 0;  // the finger comes down this far right of the branch and slides onto it
};

}  // namespace

struct Treetop : Jurassic {
    // The branch's resting place on the screen, where the finger must come down to grab it. Inside
    // the treetop the same point lies one top offset higher, which is why the tests compare b->y
    // with bottomEdge() - 2 * top() - 100.
    Point home() const { return {420, game::common::fit::bottomEdge() - top() - 100}; }
    // Enters with the branch ready (the short entry).
    void enterReady() {
        // memEat2 has to be set before the entry, which chooses between the long introduction and
        // the short one. With 0 the branch would not take touches until 13 s, long after the 2200
        // ms waited here.
        memEat2 = 1;
        enter(treetop);
        at(2200);
    }
    // The moves are given in the treetop's coordinates and raised to screen ones by adding top().
    // besideBy shifts the first touch alone; the moves that follow are not shifted, which is how a
    // finger starts beside the branch and slides onto it.
    void dragBranch(const std::vector<Point>& moves, bool cancel, float besideBy = 0) {
        Point h = home();
        d.touch(engine::Phase::Began, h.x + besideBy, h.y);
        d.frames(1);
        for (auto p : moves) {
            d.touch(engine::Phase::Moved, p.x, p.y + top());
            d.frames(1);
        }
        // Without moves the touch ends where it began. home() is already a screen position, so
        // top() is taken off here because the next statement adds it again.
        Point last = moves.empty() ? Point{h.x, h.y - top()} : moves.back();
        d.touch(cancel ? engine::Phase::Cancelled : engine::Phase::Ended, last.x, last.y + top());
        d.frames(1);
    }
    static std::shared_ptr<engine::DisplayObject> branch() { return named("epines"); }
};

TEST_F(Treetop, ReleasesFeedOnlyOnTheMouth) {
    // The mouth's centre is (700, 600) in the treetop; the finger carries the
    // branch from its home, so a move of the finger by (dx, dy) moves it as much.
    const float hx = 420, hy = 1436;
    // The finger takes the branch by its centre, so the two travel together: for (700, 600) the x
    // is 420 + 280 and the y is 1436 - 836. The cases can therefore name the place where the
    // branch should be let go.
    auto from = [&](float x, float y) { return Point{hx + (x - hx), hy + (y - hy)}; };
    const BranchDrag cases[] = {
        {"onto the mouth", {from(600, 900), from(700, 600)}, false, true},
        {"exactly 100 off on both axes", {from(600, 900), from(800, 700)}, false, true},
        {"101 off on one axis", {from(600, 900), from(801, 700)}, false, false},
        {"onto the mouth and away again", {from(700, 600), from(1000, 900)}, false, false},
        {"a touch without a move", {}, false, false},
        {"cancelled on the mouth", {from(700, 600)}, true, false},
        {"a finger sliding onto it from beside it", {from(420, 1436), from(700, 600)}, false, false, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enterReady();
        size_t m = gametest::mark();
        // What counts is where the branch is at the release. (800, 700) is exactly 100 away on
        // both axes and feeds, (801, 700) does not, and passing over the mouth earlier in the drag
        // changes nothing.
        dragBranch(c.moves, c.cancelled, c.besideBy);
        auto b = branch();
        d.advance(600);
        EXPECT_EQ(plays(m, eat), c.feeds ? 1 : 0);
        // A fed branch snaps to the mouth's centre and fades out there, even when it was released
        // 100 off. After any other ending it must be back home at its resting scale of 1.3.
        if (c.feeds) {
            EXPECT_FLOAT_EQ(b->x, 700);
            EXPECT_FLOAT_EQ(b->y, 600);
            EXPECT_FLOAT_EQ(b->alpha, 0) << "eaten";
        } else {
            EXPECT_FLOAT_EQ(b->x, 420);
            EXPECT_FLOAT_EQ(b->y, game::common::fit::bottomEdge() - 2 * top() - 100);
            EXPECT_FLOAT_EQ(b->xScale, 1.3f);
            EXPECT_FLOAT_EQ(named("epine_glow")->alpha, 1) << "the glow comes back";
        }
        // The mouth opens at the first move and stays open until a feeding.
        const std::string mouth = playingNow("brachio_Eat");
        if (c.moves.empty() || c.besideBy > 0) {
            EXPECT_EQ(mouth, "stand") << "the branch never moved: the mouth stays shut";
            EXPECT_FLOAT_EQ(b->alpha, 0.1f) << "faint at home";
        } else if (!c.feeds) {
            EXPECT_EQ(mouth, "open");
        }
    }
}

TEST_F(Treetop, TheFeedingTimeline) {
    enterReady();
    size_t m = gametest::mark();
    dragBranch({{600, 900}, {700, 600}}, false);
    const double released = engine::clock().now();
    // Advances to a time counted from the release, so the frames used up by the extra grabs do not
    // push the later checks back. The maximum with 0 keeps a time already passed from asking for a
    // negative advance.
    auto after = [&](double ms) { d.advance(std::max(0.0, released + ms - engine::clock().now())); };
    EXPECT_EQ(game::jurassique::jur_eat2::flagmove, 1);
    // A grab in the fade, or anywhere before the branch is home, feeds nothing.
    after(200);
    dragBranch({{700, 600}}, false);
    after(2900);
    // flagmove stays at 1 for about 3 s after the release; the checks at 2900 and 3100 ms bracket
    // its return to 0, and the Brachiosaurus' call has been heard by then.
    EXPECT_EQ(game::jurassique::jur_eat2::flagmove, 1);
    after(3100);
    EXPECT_EQ(game::jurassique::jur_eat2::flagmove, 0);
    EXPECT_EQ(plays(m, "audio/jura/sfx/brachio3.mp3"), 1);
    auto spit = engine::particles::emitter(game::jurassique::jur_eat2::names::spit);
    ASSERT_TRUE(spit);
    EXPECT_FALSE(spit.emitting());
    after(3600);
    EXPECT_EQ(plays(m, "audio/jura/sfx/postillon.mp3"), 1);
    // The spitting runs from before 3600 ms until between 4100 and 4600 ms. The emitter exists
    // throughout, so it is emitting() that tells the phases apart.
    EXPECT_TRUE(spit.emitting());
    after(4100);
    EXPECT_EQ(playingNow("kid_eat3"), "surprise");
    EXPECT_EQ(plays(m, laterFeedLine, 5), 0) << "a later feeding's line waits 500 ms";
    after(4600);
    EXPECT_FALSE(spit.emitting());
    EXPECT_EQ(plays(m, laterFeedLine, 5), 1);
    EXPECT_EQ(plays(m, firstFeedLine, 5), 0);
    // flagmove has been back at 0 since about 3 s, so this grab tests that the branch is refused
    // for longer than the flag lasts, until it is home again at about 6 s.
    dragBranch({{700, 600}}, false);  // still the Brachiosaurus'
    after(5900);
    EXPECT_FLOAT_EQ(branch()->alpha, 0);
    after(6100);
    auto b = branch();
    EXPECT_FLOAT_EQ(b->x, 420);
    EXPECT_FLOAT_EQ(b->xScale, 1.3f);
    EXPECT_FLOAT_EQ(b->rotation, 0);
    EXPECT_FLOAT_EQ(b->alpha, 0.2f);
    // The count runs from before the first release, so it would be higher if one of the two grabs,
    // at 200 or at 4600 ms, had fed the Brachiosaurus.
    EXPECT_EQ(plays(m, eat), 1) << "the grabs in between fed nothing";
    after(6700);
    EXPECT_FLOAT_EQ(named("epine_glow")->alpha, 1);
    EXPECT_EQ(playingNow("brachio_Eat"), "stand") << "the mouth closed";
    // Ready for the next feeding, which opens the mouth again.
    dragBranch({{600, 900}, {700, 600}}, false);
    d.advance(100);
    EXPECT_EQ(plays(m, eat), 2);
    EXPECT_EQ(plays(m, "audio/interface/sfx/but_echo3.mp3"), 0) << "no arrow effect after the first";
}

TEST_F(Treetop, EntriesBeforeAndAfterTheFirstFeedingOfTheLaunch) {
    // memEat2 at 0 is the long entry, with the branch out of reach until 13 s and the arrow hidden
    // at 1800; at 1 the branch is there after 100 ms and the arrow stands at 1950 with alpha 0.8.
    struct Case {
        int memEat2;
        double usableAt;  // the branch takes touches from then on
        float arrowAlpha;
    };
    for (const Case& c : {Case{0, 13000, 0}, Case{1, 100, 0.8f}}) {
        SCOPED_TRACE(c.memEat2);
        memEat2 = c.memEat2;
        size_t m = gametest::mark();
        enter(treetop);
        at(200);
        EXPECT_EQ(plays(m, "audio/voix_off/jurassique/eat2_1.mp3", 5), c.memEat2 == 0 ? 1 : 0);
        EXPECT_EQ(plays(m, "audio/voix_off/jurassique/eat2_2.mp3", 5), c.memEat2 == 0 ? 0 : 1);
        EXPECT_EQ(d.box("pref")->str("varscreen"), treetop);
        EXPECT_EQ(d.box("pref")->num("J_eat2"), 1);
        auto arrow = named("arrow_meadow");
        ASSERT_TRUE(arrow);
        EXPECT_FLOAT_EQ(arrow->alpha, c.arrowAlpha);
        EXPECT_FLOAT_EQ(arrow->x, c.memEat2 == 0 ? 1800 : 1950);
        // Skipped for the short entry, whose branch is already there: at(200) above has gone past
        // its 100 ms, and there is no earlier moment left to look at.
        if (c.usableAt > 200) {
            at(c.usableAt - 100);
            EXPECT_FLOAT_EQ(branch()->alpha, 0) << "not there to touch yet";
        }
        at(c.usableAt + 100);
        EXPECT_FLOAT_EQ(branch()->alpha, 0.1f);
        if (c.memEat2 == 0) {
            at(11600);
            EXPECT_EQ(plays(m, "audio/voix_off/jurassique/eat2_2.mp3", 5), 1);
            // The arrow takes no tap until it comes in.
            gametest::tapOn(d, arrow);
            d.frames(2);
            EXPECT_EQ(d.scene(), treetop);
            m = gametest::mark();
            dragBranch({{600, 900}, {700, 600}}, false);
            const double released = engine::clock().now();
            // The flag is set by the release itself, not at the end of the feeding, so leaving in
            // the middle of the sequence still makes the next entry a short one.
            EXPECT_EQ(memEat2, 1);
            d.advance(4100);
            EXPECT_EQ(plays(m, firstFeedLine, 5), 1) << "the first feeding's line at once";
            // The arrow is still hidden 5.9 s after the release and its sound has played by 6.6 s.
            // One second later it has slid from 1800 to 1950 and reached 0.8, the state that a
            // later entry starts with.
            d.advance(released + 5900 - engine::clock().now());
            EXPECT_FLOAT_EQ(arrow->alpha, 0);
            d.advance(released + 6600 - engine::clock().now());
            EXPECT_EQ(plays(m, "audio/interface/sfx/but_echo3.mp3"), 1);
            d.advance(1000);
            EXPECT_NEAR(arrow->x, 1950, 0.5);
            EXPECT_NEAR(arrow->alpha, 0.8f, 0.01);
        }
        gametest::tapOn(d, arrow);
        d.advance(100);
        EXPECT_EQ(d.scene(), meadow);
    }
}

TEST_F(Treetop, TheBranchStaysOnScreenWhereverItIsDragged) {
    struct Case {
        Point to;
        Point branch;
    };
    // The branch's home inside the treetop. The expected y values start from it because a drag
    // adds the finger's travel: aiming at 200 is a travel of 200 - 1436, wherever home lies on the
    // display.
    const float hy = game::common::fit::bottomEdge() - 2 * top() - 100;
    const Case cases[] = {
        {{-500, 200}, {0, 200 - 1436 + hy}},
        {{2000, 300}, {1500, 300 - 1436 + hy}},
        {{600, -900}, {600, 0}},
        {{600, 3000}, {600, 1500}},
    };
    // Each axis is held between 0 and 1500 on its own: the drag to (-500, 200) stops at x 0 but
    // keeps its y, and the one to (600, 3000) keeps its x and stops at y 1500.
    for (const auto& c : cases) {
        enterReady();
        Point h = home();
        d.touch(engine::Phase::Began, h.x, h.y);
        d.frames(1);
        d.touch(engine::Phase::Moved, h.x + (c.to.x - 420), h.y + (c.to.y - 1436));
        d.frames(1);
        EXPECT_NEAR(branch()->x, c.branch.x, 0.01);
        EXPECT_NEAR(branch()->y, c.branch.y, 0.01);
        d.touch(engine::Phase::Ended, 0, 0);
        d.frames(1);
    }
}

// ---- the meadow and its completion icon ----

namespace {
// The body and the tail are two places that stand for one dinosaur and one record, which is why
// the tail has a point of its own.
constexpr Point diplodocus{1200, 800}, diplodocusTail{500, 1100}, apatosaurus{400, 600}, iconAt{1720, 500};
}

TEST_F(Jurassic, MeadowRecordsEachDinosaurOnce) {
    enter(meadow);
    EXPECT_EQ(d.box("pref")->str("varscreen"), meadow);
    EXPECT_EQ(d.box("pref")->num("J_eat3"), 1);
    at(500);
    size_t m = gametest::mark();
    // Three taps on the same animal, with no frame between them, must write one record and play
    // one sound. The record therefore has to count from the first tap on, not from the next frame.
    tap(diplodocus);
    tap(diplodocusTail);
    tap(diplodocus);
    d.frames(1);
    EXPECT_EQ(d.box("biblio")->num("J_diplo"), 2);
    EXPECT_EQ(plays(m, findDino), 1) << "the other taps are silent";
    EXPECT_EQ(d.box("biblio")->num("J_apato"), 0);
    tap(apatosaurus);
    d.frames(1);
    EXPECT_EQ(d.box("biblio")->num("J_apato"), 2);
    EXPECT_EQ(plays(m, findDino), 2);
    d.advance(1000);
    EXPECT_TRUE(d.textShown("Diplodocus"));
    EXPECT_TRUE(d.textShown("Apatosaurus"));
}

TEST_F(Jurassic, MeadowCompletionIcon) {
    // Whether both dinosaurs are recorded on entry and whether flagActiv is already 1 decide how
    // the icon comes: at once and in silence, or 5 s after the completion with the voice before
    // it. The checks compare iconFrom with 0 and nothing else.
    struct Case {
        const char* name;
        bool recordedAtEntry;
        int flagActivAtEntry;
        double leaveAt;  // the toolbar's home button (0: stay)
        bool voice;      // the end-of-activity voice and the robot click
        double iconFrom; // the icon starts to show (-1: never in the visit)
    };
    const Case cases[] = {
        {"both recorded, first of the launch", true, 0, 0, true, 5000},
        {"both recorded, after the waterfall", true, 1, 0, false, 0},
        {"the second record completes it", false, 0, 0, true, 5000},
        {"left by the toolbar before the voice", true, 0, 2000, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game::initbox::fire();
        game::main::pref->set("upMem", 1);
        game::main::pref->save();
        // The completed cases mix a 1 with a 2, as either value counts as recorded. In the third
        // case the Diplodocus is left at 0, so that one tap on it completes the pair.
        record({"J_diplo"}, c.recordedAtEntry ? 1 : 0);
        record({"J_apato"}, c.recordedAtEntry ? 2 : 1);
        flagActiv = c.flagActivAtEntry;
        size_t m = gametest::mark();
        enter(meadow);
        double completedAt = 0;
        if (!c.recordedAtEntry) {
            at(1000);
            EXPECT_FALSE(d.isShown(mapIcon));
            EXPECT_EQ(flagActiv, 0);
            tap(diplodocus);
            // Stored relative to the entry, because at() counts from there. When both are recorded
            // beforehand it stays 0 and since() equals at().
            completedAt = engine::clock().now() - entered;
        }
        auto since = [&](double ms) { at(completedAt + ms); };
        if (c.leaveAt > 0) {
            // Leaving at 2 s comes before the voice, due at about 2.5 s. The 6 s waited afterwards
            // also cover the robot's click at 5 s, so a timer that outlived the scene would be
            // heard.
            at(c.leaveAt);
            d.tap(65, 1436);  // the toolbar opens, then its home button
            d.advance(600);
            d.tap(275, 1435);
            d.advance(100);
            ASSERT_NE(d.scene(), meadow);
            m = gametest::mark();
            d.advance(6000);
            EXPECT_EQ(plays(m, endLine), 0);
            EXPECT_EQ(plays(m, robotClick), 0);
            // flagActiv is set when the completion is noticed, not when the voice plays, so a
            // visit cut short uses up the launch's single voice.
            EXPECT_EQ(flagActiv, 1) << "the voice will not play again in this launch";
            continue;
        }
        EXPECT_EQ(flagActiv, 1);
        since(2400);
        EXPECT_EQ(plays(m, endLine, 5), 0);
        since(2600);
        EXPECT_EQ(plays(m, endLine, 5), c.voice ? 1 : 0);
        since(4950);
        EXPECT_EQ(plays(m, robotClick), 0);
        // At 4950 ms the icon is still hidden, except in the case that entered with flagActiv at
        // 1, where it has been there since the entry.
        EXPECT_EQ(d.isShown(mapIcon), c.iconFrom == 0);
        since(5100);
        EXPECT_EQ(plays(m, robotClick), c.voice ? 1 : 0);
        since(5600);
        auto icon = gametest::image(mapIcon);
        ASSERT_TRUE(icon);
        EXPECT_FLOAT_EQ(icon->alpha, 1);
        // The icon is drawn mirrored, so its full size is -1 in x and 1 in y; growing it to 1 in
        // both would turn it round.
        EXPECT_FLOAT_EQ(icon->xScale, -1) << "grown, still mirrored";
        EXPECT_FLOAT_EQ(icon->yScale, 1);
        since(9000);
        EXPECT_EQ(plays(m, endLine), c.voice ? 1 : 0) << "once a visit";
        // One tap: the map's toolbar states, the click, the map.
        m = gametest::mark();
        tap(iconAt);
        tap(iconAt);
        d.advance(100);
        EXPECT_EQ(d.scene(), map);
        EXPECT_EQ(plays(m, blip, 7), 1);
        gametest::expectToolbar(*d.box("pref"), {.ave = 1, .inv = 1, .carte = 0, .machine = 1, .biblio = 1});
    }
}

TEST_F(Jurassic, MeadowIconTakesNoTapBeforeItShows) {
    record({"J_diplo", "J_apato"}, 1);
    // With flagActiv at 1 the icon would be present from the entry and the tap at 3 s would open
    // the map. At 0 it is due at 5 s, so the same tap has to do nothing.
    flagActiv = 0;
    enter(meadow);
    at(3000);
    tap(iconAt);
    d.advance(100);
    EXPECT_EQ(d.scene(), meadow);
    // The arrow back to the treetop.
    size_t m = gametest::mark();
    // Here the click and the change both come within 100 ms, unlike the forest's left arrow, which
    // holds them back for more than 350 ms.
    tap({80, 300});
    d.advance(100);
    EXPECT_EQ(d.scene(), treetop);
    EXPECT_EQ(plays(m, blip, 7), 1);
}
