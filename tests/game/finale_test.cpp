// The finale's screens: the crash film, the crash landing (the meteorite pass
// on the first visit of a launch, the quakes, the lesson book, the hatch),
// the pipe repair's briefing and game, and the final film.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/device.hpp"
#include "engine/scene.hpp"
#include "engine/storage.hpp"
#include "game/cretace/cre_accident_landing.hpp"
#include "game/dispose_all.hpp"
#include "game/game_pipe/game_pipe.hpp"
#include "game/game_pipe/pipe_rules.hpp"
#include "game/interface/sfx.hpp"
#include "era_screens.hpp"
#include "stage.hpp"

namespace sfx = game::interface::sfx;
namespace rules = game::game_pipe::pipe_rules;
using gametest::image;
using gametest::plays;

namespace {

constexpr const char* crashFilm = "cretace.cre_accident_cut";
constexpr const char* landing = "cretace.cre_accident_landing";
constexpr const char* briefing = "game_pipe.brief_pipe";
constexpr const char* pipeGame = "game_pipe.game_pipe";
constexpr const char* finalFilm = "cretace.final_cut";
constexpr const char* credits = "interface.market";
constexpr const char* help = "interface.help";

constexpr const char* trappe = "audio/cretace/sfx/trappe.mp3";
constexpr const char* tremblement = "audio/cretace/sfx/tremblement.mp3";
constexpr const char* meteoriteSound = "audio/cretace/sfx/meteorite.mp3";
constexpr const char* led = "audio/cretace/sfx/led.mp3";
constexpr const char* circuit = "audio/cretace/sfx/circuit.mp3";
constexpr const char* clic = "audio/interface/sfx/clic_meca.mp3";
constexpr const char* echo3 = "audio/interface/sfx/but_echo3.mp3";
constexpr const char* woosh = "audio/interface/sfx/fast_woosh.mp3";
constexpr const char* robot6 = "audio/interface/sfx/robot_6.mp3";
constexpr const char* paper = "audio/interface/sfx/paper.mp3";
constexpr const char* findObject = "audio/interface/sfx/find_object.mp3";
constexpr const char* meteoriteLine = "audio/voix_off/cretace/meteorite.mp3";
constexpr const char* robotLine = "audio/voix_off/cretace/rob_accident.mp3";
constexpr const char* pipeLine = "audio/voix_off/cretace/rob_pipe.mp3";
constexpr const char* gameLine = "audio/voix_off/cretace/jeu_pipe.mp3";
constexpr const char* winLine = "audio/voix_off/generique/gen_incent.mp3";

constexpr const char* background = "images/cretace/accident_fond.jpg";
constexpr const char* bookPicture = "images/cretace/livre_extinction.png";
constexpr const char* meteorPicture = "images/cretace/meteor.png";
constexpr const char* lamp1 = "images/pipe/voyant_1.jpg";
constexpr const char* lamp3 = "images/pipe/voyant_3.jpg";
constexpr const char* bubble = "images/cretace/help_robot.png";

using gametest::Spot;

using gametest::named;

// Gives plain coordinates, so a test can look a thing up once and tap the same place twice, even
// if the first tap already sends the screen away.
Spot middle(const engine::ObjPtr& o) {
    Spot s;
    gametest::centreOf(o, s.x, s.y);
    return s;
}

struct Finale : ::testing::Test {
    harness::TestDriver d;
    double entered = 0;
    explicit Finale(engine::Options o = {}) : d(gametest::bootWithStandIns({help}), o) {}

    // epoch and epochMem start out different, so a test can tell which of the two a screen has
    // written. The save puts the same values on disk as in memory.
    void SetUp() override {
        gametest::toMenu(d);
        sfx::loadCretace();
        auto pref = d.box("pref");
        pref->set("upMem", 1);
        pref->set("epoch", "trias");
        pref->set("epochMem", "cretace");
        pref->save();
    }
    // The entry time is taken before the first frame runs, so the times given to at() count from
    // the call to gotoScene. The dispose_all tear-down is not run here; only flagPop is reset.
    void enter(const char* path) {
        game::dispose_all::flagPop = 0;
        engine::scene::gotoScene(path);
        entered = engine::clock().now();
        d.frames(1);
    }
    // The time is absolute from the entry and is not clamped, so the calls within a test must go
    // forward: at(3100) after at(2900) advances by 200 ms, less any frames already run in between.
    void at(double ms) { d.advance(entered + ms - engine::clock().now()); }
    void tap(Spot s) { d.tap(s.x, s.y); }
    void tapNamed(std::string_view name) { gametest::tapOn(d, name); }
    void leaveByToolbar() {
        gametest::throughToolbar(d, gametest::toolbar::help);
        d.frames(3);
    }
    // The layer has no name to look up, so it is reached as the parent of the background picture.
    // The result is null while that picture is off the stage, so callers need the landing to be
    // entered first.
    static std::shared_ptr<engine::Group> sceneLayer() {
        auto bg = image(background);
        return bg ? bg->parentPtr() : nullptr;
    }
    // The box as it is on disk, once the saves handed to the writer are written.
    std::shared_ptr<engine::Box> onDisk(const std::string& box) { return gametest::onDisk(d, box); }
    // Reads the written box, where d.box() gives the one in memory. Comparing the two shows
    // whether a screen saved a value or only set it.
    std::string saved(const std::string& box, const std::string& key) { return onDisk(box)->str(key); }
};

}  // namespace

// ---- The crash film and the final film ----

TEST_F(Finale, TheCrashFilmLoadsTheCretaceousBankAndMakesTheLandingTheResumePoint) {
    // The other three banks are loaded first so that the flags checked below have something to
    // lose: after the entry only the Cretaceous one may be set.
    sfx::loadManoir();
    sfx::loadTrias();
    sfx::loadJura();
    auto pref = d.box("pref");
    // Both keys get values the film must replace; otherwise the landing and "cretace" found on
    // disk afterwards could be leftovers from the set-up.
    pref->set("epochMem", "jurassique");
    pref->set("varscreen", "interface.p_machine");
    pref->save();
    // The mark bounds the sound log: the later look-ups count only what was logged after it, so
    // sounds from the menu do not mix in.
    size_t m = gametest::mark();
    enter(crashFilm);
    EXPECT_TRUE(sfx::memsoundCretace);
    EXPECT_FALSE(sfx::memsoundManoir || sfx::memsoundTrias || sfx::memsoundJura);
    EXPECT_EQ(saved("pref", "varscreen"), landing);
    EXPECT_EQ(saved("pref", "epochMem"), "cretace");
    EXPECT_EQ(pref->str("epoch"), "trias") << "the era stays as it was";
    EXPECT_TRUE(gametest::find(m, "fadeOut", 1) && gametest::find(m, "fadeOut", 2));
    EXPECT_TRUE(d.waitScene(landing, 10000));
}

TEST_F(Finale, EveryFinalFilmFadesTheMusicLogsItsEventAndLeadsToTheCredits) {
    // The second round shows that the fades and the event belong to each entry and are not held
    // back by a flag set on the first.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        auto pref = d.box("pref");
        pref->set("varscreen", pipeGame);  // as no screen leaves it, to see what the film saves
        pref->save();
        size_t m = gametest::mark();
        size_t events = d.events().size();
        enter(finalFilm);
        for (int channel = 1; channel <= 4; ++channel)
            EXPECT_TRUE(gametest::find(m, "fadeOut", channel)) << "channel " << channel;
        // Counting starts at the size the log had before the entry, so the second round expects 1
        // and not 2.
        EXPECT_EQ(std::count(d.events().begin() + static_cast<long>(events), d.events().end(), "sequence finale"), 1);
        EXPECT_EQ(pref->str("varscreen"), landing);
        EXPECT_EQ(saved("pref", "varscreen"), pipeGame) << "written in memory only";
        EXPECT_TRUE(d.waitScene(credits, 10000));
    }
}

// ---- The crash landing ----

TEST_F(Finale, TheFirstVisitOfALaunchWatchesTheMeteoriteAndALaterOneStartsAtTheHatch) {
    struct Case {
        int memMeteor;
        bool pass;
    };
    for (Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.memMeteor);
        // The flag decides between the two openings: 0 plays the meteorite pass, 1 skips it. It is
        // set by hand because both cases run in the same launch, and the first entry leaves it at
        // 1.
        game::dispose_all::memMeteor = c.memMeteor;
        size_t m = gametest::mark();
        enter(landing);
        auto pref = d.box("pref");
        EXPECT_EQ(saved("pref", "varscreen"), landing);
        // The default of -1 makes a key that was not written fail the check, where a default of 0
        // would pass for go_ave.
        EXPECT_EQ(pref->num("go_ave", -1), 0);
        for (auto k : {"go_inv", "go_carte", "go_machine", "go_biblio"}) EXPECT_EQ(pref->num(k, -1), 1) << k;
        EXPECT_EQ(game::dispose_all::memMeteor, 1);
        EXPECT_EQ(image("images/cretace/sky.jpg")->isVisible, c.pass);
        EXPECT_EQ(plays(m, robotLine, 5), c.pass ? 0 : 1);
        // Without the pass everything stands in its place one frame after the entry, and the hatch
        // can be tapped straight away. The title rests at 400 here, and at 410 once the pass has
        // played.
        if (!c.pass) {
            EXPECT_FLOAT_EQ(image(bookPicture)->x, 110);
            EXPECT_FLOAT_EQ(image(bookPicture)->alpha, 1);
            EXPECT_FLOAT_EQ(gametest::text("L'extinction \ndes dinosaures ")->x, 400);
            tapNamed("hatch");
            d.frames(2);
            EXPECT_EQ(d.scene(), briefing) << "the hatch answers at once";
            EXPECT_EQ(plays(m, trappe, 7), 1);
            continue;
        }
        // The layer's height is read before the pass moves it, and the later checks are relative
        // to it: 900 units more at 3.6 s, then about 26 more at 12.7 s.
        const float rest = sceneLayer()->y;
        at(3600);
        EXPECT_NEAR(sceneLayer()->y, rest + 900, 0.5) << "the look down at the sky";
        EXPECT_EQ(plays(m, meteoriteSound), 1);
        EXPECT_TRUE(d.isShown(meteorPicture));
        at(7100);
        EXPECT_EQ(plays(m, meteoriteLine, 5), 1);

        // Before 10 s the hatch takes no tap, and the book is not there to take any.
        at(9900);
        // The hatch is tapped wherever it is at that moment, the book at the fixed place where it
        // will stand later. The scene and both sounds are checked, so a tap that only made a noise
        // would fail too.
        tapNamed("hatch");
        tap({110, 150});
        d.frames(2);
        EXPECT_EQ(d.scene(), landing);
        EXPECT_EQ(plays(m, trappe), 0);
        EXPECT_EQ(plays(m, paper), 0);
        at(12700);
        EXPECT_GT(sceneLayer()->y, rest + 15) << "the look back up ends some 26 units low";
        EXPECT_LT(sceneLayer()->y, rest + 30) << "the look back up ends some 26 units low";
        EXPECT_EQ(plays(m, robotLine, 5), 1) << "the hatch call once the look up is over";
        at(13100);
        EXPECT_EQ(plays(m, woosh), 1);
        EXPECT_EQ(plays(m, robot6), 1);
        at(15000);
        EXPECT_FLOAT_EQ(image(bookPicture)->x, 110);
        EXPECT_FLOAT_EQ(gametest::text("L'extinction \ndes dinosaures ")->x, 410);
        // The centre is taken once because both taps come before the next frame. The single trappe
        // sound then shows that the second tap was ignored.
        const Spot hatch = middle(named("hatch"));
        tap(hatch);
        tap(hatch);
        d.frames(2);
        EXPECT_EQ(d.scene(), briefing);
        EXPECT_EQ(plays(m, trappe), 1) << "the hatch acts once";
        // Goes back to the menu so that the next case enters the landing from there and not from
        // the briefing.
        engine::scene::gotoScene("interface.p_menu");
        d.frames(2);
    }
}

// A quake counts its steps from 1 and draws a new limit at each one, stopping at the step whose
// number meets its draw. With 40 drawn each time, steps 1 to 39 shake and step 40 stops: 39 shakes
// from 40 draws.
TEST(CrashQuakes, EachQuakeShakesUntilACountMeetsItsFreshDraw) {
    struct Case {
        std::string name;
        std::vector<int> draws;  // one per step, the last one repeated
        int shakes;
    };
    const Case cases[] = {
        {"every draw 40: the fewest", {40}, 39},
        {"every draw 50: the most", {50}, 49},
        {"a low draw early ends nothing", std::vector<int>(10, 40), 39},
        {"the first draw the count meets", [] {
             // Forty-four draws of 50 keep the quake going through step 44. The 45 then sits at
             // index 44, the draw of step 45, and ends the quake after 44 shakes.
             std::vector<int> d(44, 50);
             d.push_back(45);  // the 45th step
             return d;
         }(),
         44},
    };
    for (const auto& c : cases) {
        // k counts the draws and also picks the next one; past the end of the list the last value
        // is repeated, so {40} stands for an endless row of 40s.
        size_t k = 0;
        auto draw = [&](int lo, int hi) {
            EXPECT_EQ(lo, 40);
            EXPECT_EQ(hi, 50);
            int v = c.draws[std::min(k, c.draws.size() - 1)];
            ++k;
            return v;
        };
        EXPECT_EQ(game::cretace::cre_accident_landing::quakeShakes(draw), c.shakes) << c.name;
        // The draw that ends the quake brings no shake, hence one draw more than shakes. A limit
        // drawn once for the whole quake would leave k at 1.
        EXPECT_EQ(static_cast<int>(k), c.shakes + 1) << c.name << ": a fresh draw before every shake";
    }
}

TEST_F(Finale, TenQuakesAtOneIntervalShakeOnlyTheSceneLayer) {
    // With the pass skipped, the layer starts at rest and the quakes are the only thing expected
    // to move it sideways.
    game::dispose_all::memMeteor = 1;
    size_t m = gametest::mark();
    enter(landing);
    auto layer = sceneLayer();
    std::vector<double> quakes;
    float leftmost = 0;
    const double start = engine::clock().now();
    // Ten quakes at the longest interval of 10 s reach 100 s; the extra second leaves the last one
    // time to shake and settle. The layer is sampled at each frame because a shake is too short to
    // catch with longer advances.
    while (engine::clock().now() - start < 101000) {
        d.frames(1);
        leftmost = std::min(leftmost, layer->x);
    }
    for (auto& e : gametest::since(m))
        if (e.op == "play" && e.file == tremblement) quakes.push_back(e.time - entered);
    ASSERT_EQ(quakes.size(), 10u);
    // The wait before the first quake is the interval itself. If it is 9000 ms, the others must
    // follow at 18000, 27000 and so on up to 90000, each gap within 20 ms, about a frame.
    const double every = quakes[0];
    EXPECT_GE(every, 8000 - 20);
    EXPECT_LE(every, 10000 + 20);
    for (size_t k = 1; k < quakes.size(); ++k) EXPECT_NEAR(quakes[k] - quakes[k - 1], every, 20) << k;
    // The error of up to 20 ms a gap can add up over ten gaps, so the last quake is allowed 200
    // ms.
    EXPECT_GE(quakes.back(), 80000 - 200);
    EXPECT_LE(quakes.back(), 100000 + 200);
    // The lowest x over the whole run is exactly -8, so the shakes do not add up to a drift.
    EXPECT_FLOAT_EQ(leftmost, -8) << "8 units left at each shake";
    EXPECT_FLOAT_EQ(layer->x, 0) << "and back where it began";
    // What lies outside the scene layer stays still.
    auto close = named("lessonClose");
    // The close zone is on the stage even while no lesson is open, only hidden, so its parent can
    // be checked here.
    ASSERT_TRUE(close);
    EXPECT_NE(close->parentPtr(), layer);
    EXPECT_FLOAT_EQ(image(meteorPicture)->parentPtr()->x, -330);
}

TEST_F(Finale, TheBookOpensAndClosesTheExtinctionLesson) {
    game::dispose_all::memMeteor = 1;
    enter(landing);
    // Counted from after the entry. The three book taps below open, close and open again, and the
    // total goes 1, 1, 2: closing logs nothing.
    size_t events = d.events().size();
    tapNamed("livre_extinction");
    d.advance(600);
    ASSERT_TRUE(named("lesson"));
    EXPECT_TRUE(named("lessonClose")->isVisible);
    EXPECT_EQ(std::count(d.events().begin() + static_cast<long>(events), d.events().end(), "cours Extinction"), 1);
    tapNamed("livre_extinction");
    d.advance(300);
    EXPECT_FALSE(named("lesson")) << "the second tap closes it at once";
    EXPECT_FALSE(named("lessonClose")->isVisible) << "the close zone no longer answers";

    tapNamed("livre_extinction");
    d.advance(600);
    ASSERT_TRUE(named("lesson"));
    tapNamed("lessonClose");
    d.advance(300);
    EXPECT_FALSE(named("lesson")) << "the close zone fades it and removes it";
    EXPECT_EQ(std::count(d.events().begin() + static_cast<long>(events), d.events().end(), "cours Extinction"), 2);
}

// The panel and its close zone must go with the screen however it is left. The second case also
// shows that the landing can be entered again after such an exit.
TEST_F(Finale, LeavingWithTheLessonOpenTakesThePanelAlong) {
    struct Case {
        const char* how;
        bool hatch;
    };
    for (Case c : {Case{"by the hatch", true}, Case{"by the toolbar", false}}) {
        SCOPED_TRACE(c.how);
        game::dispose_all::memMeteor = 1;
        enter(landing);
        tapNamed("livre_extinction");
        d.advance(600);
        ASSERT_TRUE(named("lesson"));
        // The hatch can be tapped with the lesson still open, so the open panel does not block the
        // way on.
        if (c.hatch) {
            tapNamed("hatch");
            d.frames(2);
            EXPECT_EQ(d.scene(), briefing);
        } else {
            leaveByToolbar();
            EXPECT_EQ(d.scene(), help);
        }
        EXPECT_FALSE(named("lesson"));
        EXPECT_FALSE(named("lessonClose"));
        EXPECT_FALSE(d.isShown(bookPicture));
    }
}

// ---- The pipe repair's briefing ----

TEST_F(Finale, TheBriefingShowsItsStepsAndItsButtonAnswersFromFourAndAHalfSeconds) {
    // The landing is on disk before the entry, so finding it there at the end means that neither
    // the briefing nor the game has saved another screen over it.
    d.box("pref")->set("varscreen", landing);
    d.box("pref")->save();
    size_t m = gametest::mark();
    enter(briefing);
    EXPECT_EQ(plays(m, circuit), 1);
    EXPECT_TRUE(gametest::text("Tu dois réparer le circuit d’énergie \nen reliant l’entrée et la sortie."))
        << "a line break where the sentence turns";
    // The checks bracket each event: the lamp comes between 2.9 and 3.1 s, the button with its
    // echo between 4.4 and 4.6 s.
    at(2900);
    EXPECT_EQ(plays(m, led), 0);
    EXPECT_FALSE(d.isShown(lamp1));
    at(3100);
    EXPECT_EQ(plays(m, led), 1);
    at(4400);
    tapNamed("btn_next");
    d.frames(2);
    EXPECT_EQ(d.scene(), briefing) << "the button is not there yet";
    at(4600);
    EXPECT_EQ(plays(m, echo3), 1);
    EXPECT_TRUE(d.isShown(lamp1));
    // Both taps land before a frame runs; the second must not disturb the move to the game.
    const Spot next = middle(named("btn_next"));
    tap(next);
    tap(next);
    d.frames(2);
    EXPECT_EQ(d.scene(), pipeGame);
    EXPECT_EQ(saved("pref", "varscreen"), landing) << "neither pipe screen writes a resume point";
}

// On every shape of screen the briefing's button shows above the toolbar's
// edge and leads on to the game.
struct BriefingOnAScreen : Finale, ::testing::WithParamInterface<gametest::ScreenShape> {
    // GetParam() can be called while the base is still being built, because it is static and the
    // framework sets the parameter before it creates the fixture.
    BriefingOnAScreen() : Finale(gametest::on(GetParam())) {}
};

TEST_P(BriefingOnAScreen, TheNextButtonShowsAboveTheToolbar) {
    enter(briefing);
    // Well past the 4.5 s at which the button appears, so its resting place is measured.
    at(6000);
    auto next = named("btn_next");
    ASSERT_TRUE(next);
    EXPECT_TRUE(gametest::inSightAboveTheToolbar(next));
    EXPECT_NEAR(middle(next).x, 1024, 0.5) << "at the bottom centre";
    tap(middle(next));
    d.frames(2);
    EXPECT_EQ(d.scene(), pipeGame);
}

// The shape's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Screens, BriefingOnAScreen, ::testing::ValuesIn(gametest::screenShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The pipe repair ----

namespace {

// Works on the puzzle of the pipe screen that is running, so enter(pipeGame) must come first. Each
// entry deals a new board, which is why puzzle() is asked again at each use and no reference is
// kept.
struct PipeGame : Finale {
    rules::Puzzle& puzzle() { return *game::game_pipe::game_pipe::puzzle(); }
    engine::ObjPtr tile(rules::Cell c) {
        return named(game::game_pipe::game_pipe::tubName(c));
    }
    void touchTile(rules::Cell c) { tap(middle(tile(c))); }
    // Every cell of the circuit at a state that passes all its tests but `leaveOut`.
    void solveAllBut(rules::Cell leaveOut, int leftAt) {
        // Bit r of a mask stands for state r, 1 to 4, so 0xF << 1 allows all four. Each path that
        // tests the cell narrows the mask; an empty one means no demand and is passed over. Masks
        // allowing {1, 3} and {3, 4} leave only bit 3.
        for (const auto& route : rules::routes) {
            unsigned ok = 0xF << 1;
            for (rules::Path p : {rules::Path::Lamp1, rules::Path::Lamp2, rules::Path::Lamp3, rules::Path::Exit})
                if (auto s = rules::passing(route, p)) ok &= s;
            // Takes the lowest state left. The search has no upper bound, so it relies on each
            // cell having at least one state that passes all its paths.
            int r = 1;
            while (!(ok & (1u << r))) ++r;
            // The state is written straight into the puzzle: no click, no turn, and the picture
            // keeps its old angle. The lamps and the exit follow when the screen next judges the
            // board.
            puzzle().tub(route.cell).r = route.cell == leaveOut ? leftAt : r;
        }
    }
    float alphaOf(const char* picture) { return image(picture)->alpha; }
};

}  // namespace

TEST_F(PipeGame, EachEntryDealsAFreshBoardWithTheEntryTileAcross) {
    for (int round = 0; round < 2; ++round) {
        size_t m = gametest::mark();
        size_t events = d.events().size();
        enter(pipeGame);
        EXPECT_EQ(std::count(d.events().begin() + static_cast<long>(events), d.events().end(), "jeu pipe"), 1);
        EXPECT_EQ(plays(m, pipeLine, 5), 1);
        // State r is drawn at (r - 1) * 90 degrees, so the entry tile's state 2 stands at 90. The
        // loop below checks the same rule on the whole board, whose cells count from 1.
        EXPECT_EQ(puzzle().tub({1, 1}).r, 2);
        EXPECT_FLOAT_EQ(tile({1, 1})->rotation, 90);
        for (const auto& f : rules::fixedLayout) EXPECT_EQ(puzzle().tub(f.cell).kind, f.kind);
        for (int i = 1; i <= rules::columns; ++i)
            for (int j = 1; j <= rules::rows; ++j)
                EXPECT_FLOAT_EQ(tile({i, j})->rotation, (puzzle().tub({i, j}).r - 1) * 90.f) << i << "," << j;
        EXPECT_EQ(puzzle().stage(), 0);
        EXPECT_FALSE(puzzle().lit(1) || puzzle().lit(2) || puzzle().lit(3));
        at(15100);
        EXPECT_EQ(plays(m, gameLine, 5), 1);
        engine::scene::gotoScene("interface.p_menu");
        d.frames(2);
    }
}

TEST_F(PipeGame, ATouchDuringATurnDoesNothing) {
    enter(pipeGame);
    size_t m = gametest::mark();
    // The deal differs from entry to entry, so the expected states are worked out from those
    // found: r % 4 + 1 takes 1 to 2 and 4 back to 1.
    const int before = puzzle().tub({3, 1}).r, other = puzzle().tub({4, 1}).r;
    // Only the start of the touch is sent, so the new state checked next cannot come from its end.
    d.touch(engine::Phase::Began, middle(tile({3, 1})).x, middle(tile({3, 1})).y);
    EXPECT_EQ(puzzle().tub({3, 1}).r, before % 4 + 1) << "the state moves on as the touch begins";
    touchTile({4, 1});
    d.touch(engine::Phase::Ended, 0, 0);
    EXPECT_EQ(puzzle().tub({4, 1}).r, other);
    EXPECT_EQ(plays(m, clic), 1) << "not even a click";
    d.advance(400);
    // A turn from state 4 to state 1 ends at 360 degrees, not 0, so the angle is reduced before it
    // is compared.
    EXPECT_NEAR(std::fmod(tile({3, 1})->rotation, 360.f), (puzzle().tub({3, 1}).r - 1) * 90.f, 0.01);
    touchTile({4, 1});
    EXPECT_EQ(puzzle().tub({4, 1}).r, other % 4 + 1) << "once the turn is over";
    EXPECT_EQ(plays(m, clic), 2);
}

TEST_F(PipeGame, TheFirstHelpComesAtFrameFiveHundredAndTheSecondInStageOne) {
    enter(pipeGame);
    size_t m = gametest::mark();
    // With the frame run by enter() this makes 498, just short of the help; the five that follow
    // make 503 and pass frame 500.
    d.frames(497);
    EXPECT_EQ(plays(m, woosh), 0);
    d.frames(5);
    EXPECT_EQ(plays(m, woosh), 1);
    d.advance(600);
    EXPECT_FLOAT_EQ(alphaOf(bubble), 1);
    EXPECT_FLOAT_EQ(image(bubble)->x, 1875);

    // A touch on a tile of lamp 1 is turning when the help sets it: the turn
    // stops where the help put the tile, and the next tile turns.
    d.touch(engine::Phase::Began, middle(tile({2, 6})).x, middle(tile({2, 6})).y);
    d.touch(engine::Phase::Ended, middle(tile({2, 6})).x, middle(tile({2, 6})).y);
    tapNamed("help_robot");
    d.advance(1200);
    EXPECT_FLOAT_EQ(tile({2, 6})->rotation, 180) << "the first help's state for (2, 6)";
    EXPECT_TRUE(puzzle().lit(1));
    EXPECT_EQ(puzzle().stage(), 1);
    // Another tile is touched because a turn broken off by the help could leave the touch lock
    // held, and then no tile would answer again.
    const int r = puzzle().tub({11, 7}).r;
    touchTile({11, 7});
    EXPECT_EQ(puzzle().tub({11, 7}).r, r % 4 + 1) << "the lock is free again";
    EXPECT_FLOAT_EQ(alphaOf(bubble), 0);
    EXPECT_FLOAT_EQ(image(bubble)->x, 2100);
    d.advance(1000);
    EXPECT_FLOAT_EQ(alphaOf(lamp1), 1) << "the fade starts once and runs to its end";

    // Lamp 2 dark on the 1000th frame of stage 1: the second help.
    puzzle().tub({8, 1}).r = 2;
    // Brings the counter to 998: at 60, for example, 938 frames are run. The help must still be
    // silent there, and four more frames carry the counter past 1000.
    d.frames(1000 - puzzle().counter() - 2);
    EXPECT_EQ(plays(m, woosh), 1);
    d.frames(4);
    EXPECT_EQ(plays(m, woosh), 2);
    EXPECT_EQ(puzzle().stage(), 2);
    d.advance(600);
    tapNamed("help_robot");
    d.advance(100);
    // The second help sets lamp 2's tiles and leaves lamp 1 lit; (6, 6) ends in state 4, which is
    // 270 degrees.
    EXPECT_TRUE(puzzle().lit(1) && puzzle().lit(2));
    EXPECT_FLOAT_EQ(tile({6, 6})->rotation, 270);
}

TEST_F(PipeGame, LampThreeSoundsAtItsFirstLightingOnly) {
    enter(pipeGame);
    // The exit tile stays wrong so that the board is not won while the lamps are switched on and
    // off.
    solveAllBut({11, 7}, 1);  // the exit shut
    // State 1 of (11, 1) keeps lamp 3 dark and state 2 lights it. The loop lights it twice, yet
    // the count of led sounds rises only from 2 to 3.
    puzzle().tub({11, 1}).r = 1;
    size_t m = gametest::mark();
    d.advance(1000);
    EXPECT_EQ(plays(m, led), 2) << "lamps 1 and 2";
    for (int round = 0; round < 2; ++round) {
        puzzle().tub({11, 1}).r = 2;
        d.advance(1000);
        puzzle().tub({11, 1}).r = 1;
        d.advance(1000);
    }
    EXPECT_EQ(plays(m, led), 3);
    // For lamp 2 the tile is (8, 1): state 2 puts it out, state 1 lights it again. Unlike lamp 3
    // it sounds once more, making 4.
    puzzle().tub({8, 1}).r = 2;
    d.advance(1000);
    puzzle().tub({8, 1}).r = 1;
    d.advance(1000);
    EXPECT_EQ(plays(m, led), 4) << "lamp 2 again at its next lighting";
    EXPECT_FLOAT_EQ(alphaOf(lamp3), 0);
}

TEST_F(PipeGame, TheWinSavesTheVictoryAndPlaysTheFinalFilmFiveSecondsLater) {
    struct Case {
        const char* how;
        bool leaves;
    };
    for (Case c : {Case{"waits", false}, Case{"leaves by the toolbar", true}}) {
        SCOPED_TRACE(c.how);
        // Set back to 0 in each round, or the second would find the victory saved by the first.
        d.box("inv")->set("victory", 0);
        d.box("inv")->save();
        enter(pipeGame);
        // The exit tile is left at state 1, so a single touch moves it to 2 and completes the
        // circuit.
        solveAllBut({11, 7}, 1);
        d.frames(2);
        EXPECT_FALSE(puzzle().won());
        size_t m = gametest::mark();
        touchTile({11, 7});  // the state counts while the tile still turns
        EXPECT_TRUE(puzzle().won());
        EXPECT_EQ(onDisk("inv")->num("victory", 0), 1);
        const double won = engine::clock().now();
        // Six seconds outlast the five before the film. The finding sound and the change of screen
        // must both be dropped when the player leaves, while the saved victory stays.
        if (c.leaves) {
            leaveByToolbar();
            d.advance(6000);
            EXPECT_EQ(d.scene(), help);
            EXPECT_EQ(plays(m, findObject), 0);
            EXPECT_EQ(d.box("inv")->num("victory", 0), 1) << "the victory is kept";
            continue;
        }
        // Lets the winning turn finish first, since a touch during a turn is ignored. The two
        // clicks are the winning touch and this one.
        d.advance(400);
        touchTile({1, 1});
        EXPECT_EQ(plays(m, clic), 2) << "the tiles still turn";
        d.advance(won + 1100 - engine::clock().now());
        EXPECT_EQ(plays(m, findObject), 1);
        EXPECT_EQ(plays(m, winLine, 5), 1);
        // Still in the game at 4.9 s after the win and in the film at 5.2 s.
        d.advance(won + 4900 - engine::clock().now());
        EXPECT_EQ(d.scene(), pipeGame);
        d.advance(300);
        EXPECT_EQ(d.scene(), finalFilm);
    }
}

TEST(PipeBoardFit, TheBoardFitsTheVisibleHeightAndDotsMarkTheTsOnAnIPadOnly) {
    struct Case {
        const char* model;
        int pixelWidth, pixelHeight;  // portrait
        bool wider;                   // pixel ratio above 1.6
        int dots;
    };
    // The first two cases have the same pixels and differ only in the model, so the dots depend on
    // the model's name. The ratios are 1.33, 1.33, 1.6 and 1.78, and only the last counts as
    // wider.
    const Case cases[] = {
        {"iPad", 1536, 2048, false, 3},
        {"iPad2,1", 1536, 2048, false, 0},
        {"Desktop", 1000, 1600, false, 0},  // exactly 1.6
        {"iPhone", 1080, 1920, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model + std::string(" ") + std::to_string(c.pixelHeight));
        const engine::Options o = gametest::onDevice(c.model, c.pixelWidth, c.pixelHeight);
        // Each case launches the game anew, since the device is given with the launch options.
        harness::TestDriver d(gametest::bootWithStandIns({}), o);
        gametest::toMenu(d);
        sfx::loadCretace();
        engine::scene::gotoScene(pipeGame);
        d.frames(1);
        auto board = image("images/pipe/fond_pipe.jpg")->parentPtr();
        const auto& dev = engine::device();
        const double v = dev.viewableContentHeight(), oy = dev.screenOriginY();
        // The scale stretches the board over the visible height measured from the screen's top
        // edge. With v = 1500 and oy = -75 it is 1575 / 1500 = 1.05, and 1.1025 on a wider screen.
        EXPECT_NEAR(board->xScale, (v - oy) / v * (c.wider ? 1.05 : 1), 1e-4);
        float x, y;
        // Maps a point of the board, 40 units above its origin, to the stage: it must lie 50 units
        // above the screen's top edge and keep its x, so the scaling is centred on 1024.
        board->worldTransform().apply(1024, -40, x, y);
        EXPECT_NEAR(x, 1024, 0.01);
        EXPECT_NEAR(y, oy - 50, 0.01) << "the top of the entry spark";
        // The dots have no names, so they are picked by their colour, a visible fill and a parent
        // group that sits directly on the stage.
        auto discs = gametest::onStage<engine::Circle>(engine::Kind::Circle, [&](engine::Circle& k) {
            return k.parentPtr() && k.parentPtr()->parent() == engine::stage().get() && k.fill.a > 0 &&
                   k.fill.r == 255 && k.fill.g == 193;
        });
        EXPECT_EQ(static_cast<int>(discs.size()), c.dots);
    }
}
