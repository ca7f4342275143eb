// The volcano: the guided first visit against a later one, the earthquake's
// cracks, dust and shake, the eruption and its rumble, the pumice stone and
// the two lesson books.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/clock.hpp"
#include "engine/particles.hpp"
#include "engine/scene.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/trias/cours_trias.hpp"
#include "era_screens.hpp"
#include "stage.hpp"

namespace sfx = game::interface::sfx;
namespace cours_trias = game::trias::cours_trias;
using gametest::image;
using gametest::plays;

namespace {

constexpr const char* volcano = "trias.p_volcan";
constexpr const char* help = "interface.help";

constexpr const char* volcan1 = "audio/voix_off/trias/volcan1.mp3";
constexpr const char* volcan2 = "audio/voix_off/trias/volcan2.mp3";
constexpr const char* volcan3 = "audio/voix_off/trias/volcan3.mp3";
constexpr const char* echo = "audio/interface/sfx/but_echo1.mp3";
constexpr const char* woosh = "audio/interface/sfx/fast_woosh.mp3";
constexpr const char* robot6 = "audio/interface/sfx/robot_6.mp3";
constexpr const char* openwall = "audio/interface/sfx/openwall.mp3";
constexpr const char* rumble = "audio/trias/sfx/eruption.mp3";
constexpr const char* roc1 = "audio/jura/sfx/roc1.mp3";
constexpr const char* findObject = "audio/interface/sfx/find_object.mp3";
constexpr const char* paper = "audio/interface/sfx/paper.mp3";
constexpr const char* blip2 = "audio/interface/sfx/but_blip2.mp3";

constexpr const char* earthquakeIcon = "images/trias/p15_icone_tremb.png";
constexpr const char* eruptionIcon = "images/trias/p15_icone_volcan.png";
constexpr const char* earthquakeBook = "images/trias/livre_tremblement.png";
constexpr const char* volcanoBook = "images/trias/livre_volcan.png";
constexpr const char* stone = "images/trias/p15_pierre_ponce.png";
constexpr const char* lava = "images/trias/p15_rectangle_lav.png";

using gametest::Spot;
constexpr Spot earthquakeSpot{370, 700}, eruptionSpot{800, 700};
constexpr Spot earthquakeBookSpot{400, 150}, volcanoBookSpot{400, 300};
constexpr Spot closeSpot{905, 180};
constexpr Spot groundSpot{190, 925};  // the landed stone, above its ground cover

// Fixture of the volcano tests: it stops at the menu with the Triassic progress saved, so a test
// can still choose the kind of visit with setCours before it calls enter. Most checks then use at,
// which moves the clock to a fixed distance from a mark.
struct AtTheVolcano : ::testing::Test {
    harness::TestDriver d{gametest::bootWithStandIns({help})};
    // Clock time of the latest enter. A test that enters twice measures from the second entry
    // afterwards.
    double entered = 0;

    void SetUp() override {
        gametest::toMenu(d);
        sfx::loadTrias();
        auto pref = d.box("pref");
        pref->set("epoch", "trias");
        pref->set("epochMem", "trias");
        pref->set("upMem", 1);
        // Saved rather than only set: the test that restarts the driver does not write these
        // values again.
        pref->save();
    }
    // 0 gives the guided first visit, 1 the later one. It goes before enter, and an eruption
    // writes 1 by itself.
    void setCours(int v) {
        auto game = d.box("game");
        game->set("volcanCours", v);
        game->save();
    }
    // Enters with the toolbar closed.
    void enter() {
        game::dispose_all::flagPop = 0;
        d.box("pref")->set("go_help", 1);  // the last leave highlighted it
        engine::scene::gotoScene(volcano);
        // Taken before the first frame runs, so the delays count from the scene change itself.
        entered = engine::clock().now();
        d.frames(1);
    }
    // Advances to `ms` after the mark.
    void at(double ms, double from) { d.advance(from + ms - engine::clock().now()); }
    // The target is absolute, so successive calls do not add up their errors: at(4900) then
    // at(5020) advances 120 ms. Calls must go forward in time, since an earlier target would give
    // a negative advance.
    void at(double ms) { at(ms, entered); }
    double now() const { return engine::clock().now(); }
    void tap(Spot s) { d.tap(s.x, s.y); }
    // Leaves as the player does: the toolbar's help button.
    void leave() {
        gametest::throughToolbar(d, gametest::toolbar::help);
        d.frames(3);
        // A fatal assertion inside a helper returns from the helper only; the calling test goes on
        // after it.
        ASSERT_EQ(d.scene(), help);
    }
    // The rumble may sit on either of two channels, so both are asked.
    static bool rumbling() {
        return gametest::playing(3) == rumble || gametest::playing(4) == rumble;
    }
    // Reaches the group that the lessons dim through the marker of one of its emitters. The result
    // is null when that emitter does not exist.
    static std::shared_ptr<engine::Group> particleGroup() {
        auto smoke = engine::particles::emitter("Smoke1");
        return smoke ? smoke.marker()->parentPtr() : nullptr;
    }
    // Finds the zone even while it is hidden, which the lesson test needs before any lesson is
    // open. The walk does not stop at a match, so the last one not removed is returned.
    static std::shared_ptr<engine::DisplayObject> closeZone() {
        std::shared_ptr<engine::DisplayObject> found;
        engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
            if (o.name == "lessonClose" && !o.isRemoved()) found = o.shared_from_this();
        });
        return found;
    }
    // The default of -1 tells a missing key from a stored 0.
    double inv(const char* key) { return d.box("inv")->num(key, -1); }
};

}  // namespace

// What the player sees and hears at entry and in the first seconds, by the saved progress.
TEST_F(AtTheVolcano, TheFirstVisitIsGuidedAndALaterOneShowsEverythingAtOnce) {
    struct Case {
        int cours;
        bool guided;
    };
    // Both cases run on one driver, so the first has to leave the volcano before the second
    // enters.
    for (Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.cours);
        setCours(c.cours);
        // Marked before the entry, so that a line spoken at once is counted.
        size_t m = gametest::mark();
        enter();
        EXPECT_EQ(d.box("pref")->str("varscreen"), volcano);
        EXPECT_EQ(d.box("pref")->num("T_volcan", 0), 1);
        EXPECT_EQ(plays(m, volcan1, 5), c.guided ? 1 : 0);
        EXPECT_EQ(d.isShown(earthquakeIcon), !c.guided);
        EXPECT_EQ(d.isShown(eruptionIcon), !c.guided);
        EXPECT_EQ(d.isShown(earthquakeBook), !c.guided);
        EXPECT_EQ(d.isShown(volcanoBook), !c.guided);
        if (!c.guided) {
            EXPECT_FLOAT_EQ(image(earthquakeBook)->x, 400);
            EXPECT_FLOAT_EQ(image(volcanoBook)->x, 400);
            EXPECT_TRUE(d.textShown("Déclenche\n une éruption"));
        }

        // Before its 5 s the earthquake icon takes no tap.
        at(4900);
        tap(earthquakeSpot);
        d.frames(1);
        // On a later visit the same tap already starts the earthquake, hence the one sound there.
        EXPECT_EQ(plays(m, openwall), c.guided ? 0 : 1);
        EXPECT_EQ(plays(m, echo), 0);
        at(5000 + 20);
        EXPECT_EQ(plays(m, echo), c.guided ? 1 : 0) << "whether or not the first line still runs";
        at(5600);
        if (c.guided) {
            EXPECT_NEAR(image(earthquakeIcon)->xScale, 1.1, 1e-4) << "it grows a little past its size";
            EXPECT_TRUE(d.isShown(earthquakeIcon));
            EXPECT_FALSE(d.isShown(earthquakeBook));
            EXPECT_FALSE(d.isShown(eruptionIcon)) << "only after the earthquake";
        }
        leave();
    }
}

// Follows the delays from the tap by checking 20 ms before and after each: the second line at 300
// ms, the eruption icon at 4500 and the book at 5300, which then slides for 1500.
TEST_F(AtTheVolcano, TheFirstEarthquakeBringsTheSecondLineTheEruptionIconAndThenTheBook) {
    setCours(0);
    enter();
    at(5600);
    // Marked after the earthquake icon has come, since its echo at 5 s would otherwise count as
    // the eruption icon's.
    size_t m = gametest::mark();
    tap(earthquakeSpot);
    double t0 = now();
    d.frames(1);
    EXPECT_EQ(plays(m, openwall), 1);
    tap(earthquakeSpot);
    d.frames(1);
    EXPECT_EQ(plays(m, openwall), 1) << "the icon takes one tap";

    at(280, t0);
    EXPECT_EQ(plays(m, volcan2, 5), 0);
    at(320, t0);
    EXPECT_EQ(plays(m, volcan2, 5), 1);
    at(4480, t0);
    EXPECT_EQ(plays(m, echo), 0);
    EXPECT_FALSE(d.isShown(eruptionIcon));
    at(4520, t0);
    EXPECT_EQ(plays(m, echo), 1);
    at(5280, t0);
    EXPECT_EQ(plays(m, woosh), 0);
    EXPECT_FALSE(d.isShown(earthquakeBook));
    // By now, 780 ms after it came, the icon has settled; the earthquake icon was still at 1.1
    // when measured 600 ms after its own start.
    EXPECT_FLOAT_EQ(image(eruptionIcon)->xScale, 1);
    at(5320, t0);
    EXPECT_EQ(plays(m, woosh), 1);
    EXPECT_EQ(plays(m, robot6), 1);
    at(5300 + 1520, t0);
    EXPECT_FLOAT_EQ(image(earthquakeBook)->x, 400);
    EXPECT_TRUE(d.isShown(earthquakeBook));
    EXPECT_FALSE(d.isShown(volcanoBook)) << "only after the eruption";

    // Nothing of the earthquake is saved: the next entry runs the whole first flow again.
    EXPECT_EQ(d.box("game")->num("volcanCours", -1), 0);
    leave();
    // A new mark keeps the first visit's sounds out of the count.
    m = gametest::mark();
    enter();
    EXPECT_EQ(plays(m, volcan1, 5), 1);
    EXPECT_FALSE(d.isShown(earthquakeBook));
    EXPECT_FALSE(d.isShown(earthquakeIcon));
}

TEST_F(AtTheVolcano, CracksOpenOneEveryQuarterSecondAndTheGroundShakesForFiveSeconds) {
    setCours(1);
    enter();
    // The cracks are matched to their opening times by index, so the order in which they are found
    // on the stage has to be the order in which they open.
    auto cracks = gametest::onStage<engine::Image>(engine::Kind::Image, [](engine::Image& i) {
        return i.path.find("images/trias/p15_fracture") == 0;
    });
    // Fatal, because front() below needs a crack and the table of times has just 11 entries.
    ASSERT_EQ(cracks.size(), 11u);
    for (auto& c : cracks) EXPECT_EQ(c->alpha, 0);
    // The cracks' parent is what shakes, so its x is compared with the resting value read before
    // the tap.
    auto landscape = cracks.front()->parentPtr();
    float restX = landscape->x;

    tap(earthquakeSpot);
    double t0 = now();
    // Entry i is 250 * i ms, except the first, which waits 100 ms instead of 0.
    constexpr double shownAfter[] = {100, 250, 500, 750, 1000, 1250, 1500, 1750, 2000, 2250, 2500};
    double lastMoved = -1, firstMoved = -1;
    float widest = 0;
    // Sampled at each frame, as a few fixed times could miss the shake's extremes. 6 s covers both
    // the last crack, full by 2767 ms, and the end of the shake.
    while (now() < t0 + 6000) {
        d.frames(1);
        double t = now() - t0;
        // A crack is hidden until its time and full after a 250 ms fade plus one frame of 17 ms.
        // Crack 3 must be at 0 before 750 ms and at 1 from 1017 ms; between the two nothing is
        // checked.
        for (size_t i = 0; i < cracks.size(); ++i) {
            if (t < shownAfter[i]) {
                EXPECT_EQ(cracks[i]->alpha, 0) << i << " at " << t;
            } else if (t >= shownAfter[i] + 250 + 17) {
                EXPECT_FLOAT_EQ(cracks[i]->alpha, 1) << i << " at " << t;
            }
        }
        float off = landscape->x - restX;
        if (off != 0) {
            if (firstMoved < 0) firstMoved = t;
            lastMoved = t;
        }
        widest = std::max(widest, off);
        // The shake goes to one side only, from 0 to 15; the small excess allowed in the upper
        // bound absorbs float rounding.
        EXPECT_GE(off, 0);
        EXPECT_LE(off, 15.0001f);
    }
    EXPECT_GE(firstMoved, 100);
    EXPECT_LT(firstMoved, 100 + 17);
    EXPECT_GT(lastMoved, 5000);
    EXPECT_LT(lastMoved, 5100);
    // Without this a shake of a unit or two would pass the bounds above.
    EXPECT_GT(widest, 14);
    EXPECT_FLOAT_EQ(landscape->x, restX) << "it ends where it was";
    // The stone shakes with the landscape; the icons and books stay still.
    EXPECT_EQ(image(stone)->parentPtr(), landscape);
    EXPECT_NE(image(earthquakeBook)->parentPtr(), landscape);
    for (auto& c : cracks) EXPECT_FLOAT_EQ(c->alpha, 1) << "the cracks stay";
}

TEST_F(AtTheVolcano, DustRunsAlongTheCracksOnceAndItsEmitterGoes) {
    setCours(1);
    enter();
    tap(earthquakeSpot);
    double t0 = now();
    d.frames(1);
    auto dust = engine::particles::emitter("fracture");
    ASSERT_TRUE(dust);
    EXPECT_EQ(dust.marker()->parentPtr(), engine::stage()) << "outside the root group";
    at(3600, t0);
    EXPECT_NEAR(dust.x(), 940, 0.01);
    EXPECT_NEAR(dust.y(), 800, 0.01);
    EXPECT_FALSE(dust.emitting()) << "2.5 s of dust";
    // 2.5 s of emission, 5 s for the last grain to go, and 200 ms of margin.
    at(2500 + 5000 + 200, t0);
    EXPECT_FALSE(engine::particles::emitter("fracture")) << "removed once its last grain has gone";
}

TEST_F(AtTheVolcano, TheEruptionRumblesSlidesTheLavaAndTurnsTheSmokeRed) {
    setCours(0);
    enter();
    at(5600);
    tap(earthquakeSpot);
    double quake = now();
    at(4600, quake);  // the eruption icon has come, the earthquake book not yet
    size_t m = gametest::mark();
    tap(eruptionSpot);
    double t0 = now();
    d.frames(1);
    EXPECT_TRUE(rumbling());
    EXPECT_EQ(plays(m, volcan3, 5), 1);
    // Progress is saved at the eruption, not at the earthquake.
    EXPECT_EQ(d.box("game")->num("volcanCours", -1), 1);
    EXPECT_EQ(sfx::ambimem, nullptr) << "the rumble is not the screen's ambience";
    // Set at the tap, ten seconds before the stone falls, so a player who leaves early still finds
    // it on the ground.
    EXPECT_EQ(game::dispose_all::memPierre, 1);
    auto lavaLayer = image(lava);
    at(90, t0);
    EXPECT_FLOAT_EQ(lavaLayer->y, 71);

    auto smoke = engine::particles::type("SmokeParticles");
    ASSERT_TRUE(smoke);
    EXPECT_EQ(smoke->color.g, 0);
    EXPECT_EQ(smoke->colorChange.r, -80);
    EXPECT_EQ(smoke->spread, 100);
    EXPECT_EQ(smoke->speed, 150);
    EXPECT_FLOAT_EQ(smoke->scaleIn, 0.8f);

    // The earthquake book still comes at 5.3 s, the volcano book 4 s after the eruption.
    at(5320, quake);
    // The eruption came about 4.6 s after the earthquake, so this book is due some 700 ms into the
    // eruption. The count then stays at 1 until the volcano book's own woosh.
    EXPECT_EQ(plays(m, woosh), 1);
    at(3980, t0);
    EXPECT_EQ(plays(m, woosh), 1);
    at(4020, t0);
    EXPECT_EQ(plays(m, woosh), 2);
    at(4000 + 1520, t0);
    EXPECT_FLOAT_EQ(image(volcanoBook)->x, 400);

    // The slide starts at 100 ms and lasts 20 s, so 10100 is its middle: 71 + 511 / 2 = 326.5.
    at(10100, t0);
    EXPECT_NEAR(lavaLayer->y, 71 + (582 - 71) / 2.0, 1) << "linear, from 0.1 s on";
    at(20200, t0);
    EXPECT_FLOAT_EQ(lavaLayer->x, 1407);
    EXPECT_FLOAT_EQ(lavaLayer->y, 582);
    EXPECT_GT(engine::particles::emitter("E1").liveCount(), 0u) << "the bombs fly again and again";
}

TEST_F(AtTheVolcano, LeavingDuringTheEruptionLeavesNoRumbleAndAReturnRumblesOnce) {
    setCours(1);
    enter();
    tap(eruptionSpot);
    d.frames(2);
    ASSERT_TRUE(rumbling());
    leave();
    d.advance(600);
    EXPECT_FALSE(rumbling()) << "the rumble ends with the volcano";
    // Long enough for a delayed start left over from the eruption to show itself.
    d.advance(20000);
    EXPECT_FALSE(rumbling());

    enter();
    d.advance(1000);
    EXPECT_FALSE(rumbling()) << "only an eruption rumbles";
    size_t m = gametest::mark();
    tap(eruptionSpot);
    d.advance(1000);
    EXPECT_EQ(plays(m, rumble), 1);
    // Adding the two channels also catches a rumble doubled on both.
    EXPECT_EQ(int(gametest::playing(3) == rumble) + int(gametest::playing(4) == rumble), 1);
}

TEST_F(AtTheVolcano, TheStoneFallsTenSecondsAfterTheEruptionAndIsTakenOnce) {
    setCours(1);
    enter();
    auto s = image(stone);
    EXPECT_FLOAT_EQ(s->y, -100) << "waiting above the top edge";
    size_t m = gametest::mark();
    tap(eruptionSpot);
    double t0 = now();
    at(9980, t0);
    EXPECT_FLOAT_EQ(s->y, -100);
    at(10000 + 1500, t0);
    // The fall covers 1050 units in 2.5 s. At a steady speed the stone would be at -100 + 0.6 *
    // 1050 = 530 by now, so a value under 200 shows that it accelerates.
    EXPECT_LT(s->y, 200) << "a slow start";
    EXPECT_EQ(plays(m, roc1), 0);
    at(10000 + 2520, t0);
    EXPECT_FLOAT_EQ(s->x, 190);
    EXPECT_FLOAT_EQ(s->y, 950);
    EXPECT_FLOAT_EQ(s->rotation, 180);
    EXPECT_EQ(plays(m, roc1), 1);
    auto puff = gametest::onStage<engine::Image>(engine::Kind::Image, [](engine::Image& i) {
        return i.path == "images/jurassique/dust.png";
    });
    EXPECT_EQ(puff.size(), 10u);

    // Two taps come before any frame and a third after two frames, so both a repeat at once and a
    // late one must be ignored.
    tap(groundSpot);
    tap(groundSpot);
    d.frames(2);
    tap(groundSpot);
    d.frames(2);
    EXPECT_EQ(inv("pierre"), 1);
    EXPECT_EQ(inv("trias_objet"), 1) << "lowered once";
    EXPECT_EQ(plays(m, findObject), 1);
    EXPECT_EQ(d.box("pref")->num("go_inv", -1), 1) << "2, then the toolbar's pulse took it back to 1";
    EXPECT_TRUE(d.textShown("Objet trouvé !"));
    at(10000 + 2500 + 700, t0);
    EXPECT_FALSE(d.isShown(stone));

    // Later visits: no stone, a new eruption drops nothing.
    leave();
    enter();
    EXPECT_FALSE(d.isShown(stone));
    m = gametest::mark();
    tap(eruptionSpot);
    // Past the 12.5 s at which a stone would have landed.
    d.advance(13000);
    EXPECT_EQ(plays(m, roc1), 0);
    EXPECT_EQ(inv("trias_objet"), 1);
}

TEST_F(AtTheVolcano, AStoneLeftUnfoundLiesOnTheGroundAndFallsInPlaceAtTheNextEruption) {
    setCours(1);
    enter();
    tap(eruptionSpot);
    d.advance(3000);
    leave();  // within 10 s of the eruption
    enter();
    auto s = image(stone);
    EXPECT_FLOAT_EQ(s->x, 190);
    EXPECT_FLOAT_EQ(s->y, 950);
    EXPECT_FLOAT_EQ(s->rotation, 180);
    EXPECT_TRUE(d.isShown(stone));
    EXPECT_EQ(inv("pierre"), 0);

    size_t m = gametest::mark();
    tap(eruptionSpot);
    d.advance(10000 + 2600);
    EXPECT_EQ(plays(m, roc1), 1) << "the fall in place still lands";
    EXPECT_FLOAT_EQ(s->y, 950);

    // A new launch forgets it: the stone waits above the top edge again.
    d.restart();
    gametest::toMenu(d);
    sfx::loadTrias();
    enter();
    EXPECT_FLOAT_EQ(image(stone)->y, -100);
}

TEST_F(AtTheVolcano, AStoneFoundDuringItsFallStaysHiddenAndStillLands) {
    setCours(1);
    // Puts the stone on the ground without playing an eruption first. It has to be set before the
    // entry that places the stone.
    game::dispose_all::memPierre = 1;
    enter();
    size_t m = gametest::mark();
    tap(eruptionSpot);
    d.advance(3000);
    tap(groundSpot);
    d.advance(600);
    EXPECT_EQ(inv("pierre"), 1);
    EXPECT_FALSE(d.isShown(stone));
    // With the 3.6 s already gone this makes 13.2 s, past the 12.5 s of a landing.
    d.advance(7000 + 2600);
    EXPECT_EQ(plays(m, roc1), 0) << "found before its fall was due: no fall";
    EXPECT_EQ(inv("trias_objet"), 1);
}

TEST_F(AtTheVolcano, OpeningALessonClosesTheOtherAndTheZoneClosesWithAFade) {
    setCours(1);
    enter();
    auto zone = closeZone();
    ASSERT_TRUE(zone);
    EXPECT_FALSE(zone->isShownInTree());
    auto group = particleGroup();
    ASSERT_TRUE(group);

    size_t m = gametest::mark();
    tap(earthquakeBookSpot);
    d.frames(1);
    EXPECT_EQ(plays(m, paper), 1);
    EXPECT_TRUE(d.logged("cours tremblement"));
    // The shared pointer is kept here because opening the other lesson replaces coursGroup, and
    // the removed panel must still be examined.
    auto first = cours_trias::coursGroup;
    ASSERT_TRUE(first);
    EXPECT_TRUE(zone->isShownInTree());
    d.advance(2600);
    EXPECT_NEAR(image(earthquakeBook)->xScale, 1.2, 1e-4);
    EXPECT_NEAR(group->alpha, 0.2, 1e-4);

    tap(volcanoBookSpot);
    d.frames(1);
    EXPECT_EQ(plays(m, paper), 2);
    EXPECT_TRUE(first->isRemoved()) << "at once, without a fade";
    EXPECT_TRUE(d.logged("cours volcan"));
    auto second = cours_trias::coursGroup;
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isRemoved());
    d.advance(300);
    EXPECT_NEAR(image(earthquakeBook)->xScale, 1, 1e-4);
    EXPECT_NEAR(image(volcanoBook)->xScale, 1.2, 1e-4);
    EXPECT_NEAR(group->alpha, 0.2, 1e-4) << "the particles stay dimmed";

    tap(closeSpot);
    double t0 = now();
    d.frames(1);
    EXPECT_EQ(plays(m, blip2), 1);
    EXPECT_FALSE(zone->isShownInTree());
    // The closing fade takes about a quarter second: the panel is still there at 235 ms and gone
    // at 270.
    at(235, t0);
    EXPECT_FALSE(second->isRemoved());
    at(270, t0);
    EXPECT_TRUE(second->isRemoved());
    EXPECT_NEAR(image(volcanoBook)->xScale, 1, 1e-4);
    at(2600, t0);
    EXPECT_NEAR(group->alpha, 1, 1e-4);
    // The mark is still the one from before the first book, so an unchanged count of 1 means this
    // tap made no sound.
    tap(closeSpot);
    d.frames(1);
    EXPECT_EQ(plays(m, blip2), 1) << "a closed lesson's zone takes no tap";

    // A tap on the open lesson's own book closes it at once.
    tap(volcanoBookSpot);
    d.frames(1);
    auto third = cours_trias::coursGroup;
    tap(volcanoBookSpot);
    d.frames(1);
    EXPECT_TRUE(third->isRemoved());
    EXPECT_FALSE(zone->isShownInTree());
}

TEST_F(AtTheVolcano, TheEruptionClosesTheEarthquakeLessonButNotTheVolcanoLesson) {
    struct Case {
        Spot book;
        bool closes;
    };
    for (Case c : {Case{earthquakeBookSpot, true}, Case{volcanoBookSpot, false}}) {
        SCOPED_TRACE(c.closes);
        setCours(1);
        enter();
        tap(c.book);
        d.advance(600);
        // Held past the closing and the leaving, so that its removal can be checked after both.
        auto panel = cours_trias::coursGroup;
        size_t m = gametest::mark();
        tap(eruptionSpot);
        double t0 = now();
        d.frames(1);
        EXPECT_EQ(plays(m, blip2), c.closes ? 1 : 0);
        at(300, t0);
        EXPECT_EQ(panel->isRemoved(), c.closes);
        at(2600, t0);
        // The particles follow the lesson: back to full when the eruption closed it, still dimmed
        // when it stays open.
        EXPECT_NEAR(particleGroup()->alpha, c.closes ? 1 : 0.2, 1e-4);
        leave();
        EXPECT_TRUE(panel->isRemoved()) << "nothing of a lesson outlasts the screen";
    }
}
