// The Triassic marsh, the river and the ancestors game, played through the
// test driver: voices, the animals' zones and their rests, the library hint,
// the arrows, the records, the river's completion and the ancestors game with
// its ammonite.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/clock.hpp"
#include "engine/particles.hpp"
#include "engine/storage.hpp"
#include "game/dispose_all.hpp"
#include "game/initbox.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "era_screens.hpp"
#include "stage.hpp"

namespace sfx = game::interface::sfx;
using gametest::plays;

namespace {

// The tests enter a scene, move the clock to times counted from that entry, tap, and then read the
// log of sounds, the saved boxes and what is on screen. A mark is taken before the action under
// test, because the sound counts run from the mark onward. The tests tell apart what lasts for one
// visit, for one launch, such as dispose_all::ancetreMem, and for one adventure, such as the keys
// of biblio and inv. Timed events are mostly bracketed, with one check shortly before the expected
// moment and one shortly after.
constexpr const char* marsh = "trias.p_explo";
constexpr const char* river = "trias.p_explo2";
constexpr const char* map = "trias.p_carteT";

// Sounds are recognised in the log by their exact file path. Where a count also gives a channel,
// the voices are looked for on channel 5 and the click on channel 7.
constexpr const char* firstVoice = "audio/voix_off/trias/t_explo1.mp3";
constexpr const char* chut = "audio/voix_off/trias/chut.mp3";
constexpr const char* riverGreeting = "audio/voix_off/trias/t_explo2.mp3";
constexpr const char* postoLine = "audio/voix_off/trias/t_explo2_2.mp3";
constexpr const char* endLine = "audio/voix_off/generique/fin_activite.mp3";
constexpr const char* bravo = "audio/voix_off/generique/gen_bravo.mp3";
constexpr const char* objectVoice = "audio/voix_off/generique/findobjet.mp3";
constexpr const char* brachio = "audio/jura/sfx/brachio3.mp3";
constexpr const char* branche = "audio/jura/sfx/branche.mp3";
constexpr const char* coelo1 = "audio/trias/sfx/coelo1.mp3";
constexpr const char* coelo2 = "audio/trias/sfx/coelo2.mp3";
constexpr const char* blip = "audio/interface/sfx/but_blip1.mp3";
constexpr const char* findDino = "audio/interface/sfx/find_dino.mp3";
constexpr const char* findObject = "audio/interface/sfx/find_object.mp3";
constexpr const char* robot4 = "audio/interface/sfx/robot_4.mp3";
constexpr const char* woosh = "audio/interface/sfx/fast_woosh.mp3";
constexpr const char* roc2 = "audio/jura/sfx/roc2.mp3";
constexpr const char* plate = "palette/label.png";
constexpr const char* gameIcon = "palette/icon_game.png";
constexpr const char* mapIcon = "images/interface/icon_carte.png";
constexpr const char* trilobite = "objets/trilobyte.png";

// Keys of the biblio box. In these tests a fresh meeting writes 2, while 1 is used to prepare an
// animal that was met earlier.
constexpr const char* marshDinosaurs[] = {"T_massos", "T_coelo"};
constexpr const char* riverDinosaurs[] = {"T_eudi", "T_place", "T_posto"};

// Places to tap (content units).
using Point = gametest::Spot;
constexpr Point eatingMassos{640, 750}, standingMassos{1260, 720}, coelophysis{1700, 1225}, marshArrow{1974, 708};
constexpr Point placerias{620, 950}, postosuchus{1750, 725}, riverArrow{80, 708}, completionIcon{360, 150};
// The same point as completionIcon: what a tap there does depends on which of the two icons the
// river is showing, the game's or the one that leads to the map.
constexpr Point icon{360, 150}, panel{1400, 200};
constexpr Point mouse{140, 925}, tortoise{1290, 1175}, dragonfly{1880, 1255};
constexpr Point trilobiteAtRest{255, 1486};

// Opens a box without going through the driver, so that the static allRecorded, which has no
// fixture object and so no driver, can use it too.
std::shared_ptr<engine::Box> box(const char* name) { return engine::Box::open(name); }

// The game with the era map as a stand-in, reached from the summary menu
// with the Triassic bank loaded.
struct Triassic : gametest::EraScreen {
    explicit Triassic(engine::Options o = {}) : EraScreen({map}, o) {}
    void SetUp() override { toTriassic(); }
    // Kept apart from SetUp because a restart in the middle of a test has to go through the menu
    // and load the bank again before a Triassic scene is entered.
    void toTriassic() { toEra("trias", sfx::Bank::Trias); }
    void tap(Point p) { d.tap(p.x, p.y); }
    // Meets the animal half of the river's completion: two marsh keys and three river keys. What
    // then remains is the ammonite and the ancestors game, which each test sets or plays for
    // itself.
    static void allRecorded() {
        for (auto k : marshDinosaurs) box("biblio")->set(k, 1);
        for (auto k : riverDinosaurs) box("biblio")->set(k, 1);
        box("biblio")->save();
    }
};

}  // namespace

// ---- the marsh ----

TEST_F(Triassic, MarshVoiceIsTheGreetingOncePerLaunchThenChut) {
    // Marked before the scene is entered, since the voice and the first call start with the scene
    // and would otherwise fall outside the count.
    size_t m = gametest::mark();
    enter(marsh);
    at(100);
    EXPECT_EQ(plays(m, firstVoice, 5), 1);
    EXPECT_EQ(plays(m, chut, 5), 0);
    // The Coelophysis calls at once and every 8 s.
    EXPECT_EQ(plays(m, coelo1), 1);
    // The count still runs from the same mark: one call at the start and one at 8000 ms make 2 at
    // 8100 ms.
    at(8100);
    EXPECT_EQ(plays(m, coelo1), 2);
    EXPECT_EQ(d.box("pref")->str("varscreen"), marsh);
    EXPECT_EQ(d.box("pref")->num("T_explo1"), 1);

    // Two visits show that chut stays the voice of later visits and is not a one-time second line.
    // The mark is taken anew each time, so each visit is counted from zero.
    for (int visit = 0; visit < 2; ++visit) {
        m = gametest::mark();
        enter(marsh);
        at(100);
        EXPECT_EQ(plays(m, chut, 5), 1);
        EXPECT_EQ(plays(m, firstVoice, 5), 0);
    }

    // What is remembered for the launch must go with the restart, so the greeting is expected here
    // although it was replaced by chut on the two visits before.
    d.restart();
    toTriassic();
    m = gametest::mark();
    enter(marsh);
    at(100);
    EXPECT_EQ(plays(m, firstVoice, 5), 1) << "a new launch greets again";
}

TEST_F(Triassic, MarshZonesRestAfterATap) {
    struct Case {
        const char* animal;
        Point at;
        const char* sound;
        double restMs;  // 0: always armed
        const char* key;
    };
    const Case cases[] = {
        {"eating Massospondylus", eatingMassos, brachio, 4500, "T_massos"},
        {"Coelophysis", coelophysis, coelo2, 4000, "T_coelo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animal);
        // Starts a new adventure for each animal, so the tap finds its key unrecorded and the
        // value 2 and the single find_dino are earned by this case alone.
        game::initbox::fire();
        enter(marsh);
        at(2000);
        size_t m = gametest::mark();
        tap(c.at);
        // Read before any further frame runs, because the rest is measured from the tap itself.
        double tapped = engine::clock().now();
        d.frames(1);
        EXPECT_EQ(plays(m, c.sound), 1);
        EXPECT_EQ(d.box("biblio")->num(c.key), 2);
        EXPECT_EQ(plays(m, findDino), 1);
        // Compares pointers, not text. It works because the table row holds the very constant
        // named here; a row with the path written out again might not match.
        if (c.sound == brachio) {
            d.advance(1100);
            EXPECT_EQ(plays(m, branche), 1) << "the branches crack a second later";
        }
        // Aims at a fixed moment, 150 ms before the rest ends, whatever time the checks above have
        // used. For the Coelophysis that is 4000 - 150 = 3850 ms after the tap, and the 300 ms
        // added below lead to about 4150 ms, past the end of the rest.
        d.advance(tapped + c.restMs - 150 - engine::clock().now());
        tap(c.at);
        d.frames(1);
        EXPECT_EQ(plays(m, c.sound), 1) << "a tap while the zone rests does nothing";
        d.advance(300);
        tap(c.at);
        d.frames(1);
        EXPECT_EQ(plays(m, c.sound), 2) << "armed again";
        EXPECT_EQ(plays(m, findDino), 1) << "recorded once";
    }
}

// The marsh has two Massospondylus with one shared key. Whichever is tapped first earns the
// record, and the other must not earn it again, though its own sound still plays.
TEST_F(Triassic, EitherMassospondylusRecordsTheSameKey) {
    enter(marsh);
    at(500);
    size_t m = gametest::mark();
    tap(standingMassos);
    d.frames(1);
    EXPECT_EQ(d.box("biblio")->num("T_massos"), 2);
    EXPECT_TRUE(d.textShown("Massospondylus"));
    tap(eatingMassos);
    d.frames(1);
    EXPECT_EQ(plays(m, findDino), 1);
    EXPECT_EQ(plays(m, brachio), 1) << "the eating one still climbs its tree";
    // The standing one takes every tap, and has nothing more to give.
    tap(standingMassos);
    d.frames(1);
    EXPECT_EQ(plays(m, findDino), 1);
}

TEST_F(Triassic, LibraryHintOncePerVisitAtTheFirstAnimalTap) {
    record({"T_massos", "T_coelo"}, 1);  // the hint shows for recorded animals too
    enter(marsh);
    at(3500);  // past the toolbar's own closing
    // Checked before the tap, so that the 1 expected afterwards can only come from the tap and not
    // from the toolbar as the scene opened.
    EXPECT_EQ(game::dispose_all::flagPop, 0);
    tap(coelophysis);
    d.frames(1);
    EXPECT_EQ(game::dispose_all::flagPop, 1) << "the drawer slides open";
    // The label comes after the drawer has opened: it is absent after 900 ms and present 200 ms
    // later, so it appears at around one second.
    d.advance(900);
    EXPECT_FALSE(d.isShown(plate));
    d.advance(200);
    EXPECT_EQ(d.shown(plate).size(), 1u);
    EXPECT_TRUE(d.textShown("Bibliothèque"));
    tap(standingMassos);
    // Longer than the 1100 ms or so the first hint needed, so a second hint would have had time to
    // add its own label and raise the count to 2.
    d.advance(1200);
    EXPECT_EQ(d.shown(plate).size(), 1u) << "once per visit";

    // A new visit shows it again; once a library screen was opened, never.
    enter(marsh);
    at(3500);
    tap(standingMassos);
    d.advance(1200);
    EXPECT_EQ(d.shown(plate).size(), 1u);
    game::main::pref->set("biblio", 1);
    game::main::pref->save();
    // The hint of the visit before has left this at 1. It is put back to 0 so that the last check
    // of the test shows whether this visit opened the drawer.
    game::dispose_all::flagPop = 0;
    enter(marsh);
    at(500);
    tap(standingMassos);
    d.advance(1200);
    EXPECT_FALSE(d.isShown(plate));
    EXPECT_EQ(game::dispose_all::flagPop, 0);
}

TEST_F(Triassic, MarshArrowTakesOneTap) {
    enter(marsh);
    at(2100);  // slid in
    size_t m = gametest::mark();
    // Both taps arrive before another frame is run, as a child's double tap may, so the arrow has
    // to refuse the second one at once and not when the scene changes.
    tap(marshArrow);
    tap(marshArrow);
    d.advance(200);
    EXPECT_EQ(d.scene(), river);
    EXPECT_EQ(plays(m, blip, 7), 1);
    // The current scene would be the river even after two openings. The history tells them apart,
    // since a second request would add a second entry.
    const auto& h = engine::runtime().scenes.history();
    EXPECT_EQ(std::count(h.begin(), h.end(), std::string(river)), 1);
}

// ---- the river ----

TEST_F(Triassic, RiverGreetsOncePerLaunchAndRecordsTheEudimorphodonByItself) {
    // Every other dinosaur met: a medal test would award the archaeologist medal.
    for (auto k : game::initbox::dinosaurs) box("biblio")->set(std::string(k), 1);
    // Set after the loop, so that this key ends at 0 whatever the loop wrote. The Eudimorphodon is
    // then the one animal missing, and its recording completes the list.
    box("biblio")->set("T_eudi", 0);
    box("biblio")->save();
    size_t m = gametest::mark();
    enter(river);
    at(100);
    EXPECT_EQ(plays(m, riverGreeting, 5), 1);
    EXPECT_EQ(d.box("pref")->str("varscreen"), river);
    EXPECT_EQ(d.box("pref")->num("T_explo2"), 1);
    // The record is due two seconds after entry without any tap: still 0 at 1950 ms, 2 at 2100 ms.
    at(1950);
    EXPECT_EQ(d.box("biblio")->num("T_eudi"), 0);
    at(2100);
    EXPECT_EQ(d.box("biblio")->num("T_eudi"), 2);
    EXPECT_TRUE(d.textShown("Eudimorphodon"));
    // Leaves almost two more seconds for a late sound or medal before both are checked to be
    // absent.
    at(4000);
    EXPECT_EQ(plays(m, findDino), 0) << "silent";
    EXPECT_EQ(d.box("inv")->num("med_archeo"), 0) << "no medal test";

    m = gametest::mark();
    enter(river);
    at(3000);
    EXPECT_EQ(plays(m, riverGreeting), 0) << "once per launch";
}

TEST_F(Triassic, LeavingTheRiverWithinTwoSecondsLeavesTheEudimorphodonUnrecorded) {
    enter(river);
    at(1600);
    tap(riverArrow);
    // Runs to 1600 + 2500 = 4100 ms after entry, well past the two-second mark. The pending record
    // must have ended with the river, or it would be written while the marsh is showing.
    d.advance(2500);
    EXPECT_EQ(d.scene(), marsh);
    EXPECT_EQ(d.box("biblio")->num("T_eudi"), 0);
    enter(river);
    at(2100);
    EXPECT_EQ(d.box("biblio")->num("T_eudi"), 2) << "the next visit records it";
}

TEST_F(Triassic, RiverArrowStopsTheVoiceAndTakesOneTap) {
    enter(river);
    at(1600);
    size_t m = gametest::mark();
    tap(riverArrow);
    tap(riverArrow);
    d.advance(100);
    EXPECT_EQ(d.scene(), marsh);
    EXPECT_EQ(plays(m, blip, 7), 1);
    // The test starts in the river, so the one marsh entry in the history has to come from the
    // arrow; two would mean that the second tap was taken as well.
    const auto& h = engine::runtime().scenes.history();
    EXPECT_EQ(std::count(h.begin(), h.end(), std::string(marsh)), 1);
}

TEST_F(Triassic, PostosuchusLineAtTheFirstTapOfEachVisit) {
    enter(river);
    at(2500);
    size_t m = gametest::mark();
    tap(postosuchus);
    d.frames(2);
    EXPECT_EQ(plays(m, postoLine, 5), 1);
    EXPECT_EQ(d.box("biblio")->num("T_posto"), 2);
    EXPECT_TRUE(d.textShown("Postosuchus"));
    tap(postosuchus);
    d.frames(2);
    EXPECT_EQ(plays(m, postoLine, 5), 1) << "once a visit";
    EXPECT_EQ(plays(m, findDino), 1);

    tap(placerias);
    d.frames(1);
    EXPECT_EQ(d.box("biblio")->num("T_place"), 2);
    // Counted from the same mark as the Postosuchus: one find_dino for each of the two animals,
    // none for the repeated tap.
    EXPECT_EQ(plays(m, findDino), 2);
    EXPECT_FALSE(d.isShown(plate)) << "no library hint in the river";

    // The spoken line belongs to the visit and the record to the adventure, so on re-entry the
    // line returns while find_dino stays silent.
    m = gametest::mark();
    enter(river);
    at(2500);
    tap(postosuchus);
    d.frames(2);
    EXPECT_EQ(plays(m, postoLine, 5), 1) << "a new visit, already recorded: the line, no record";
    EXPECT_EQ(plays(m, findDino), 0);
}

TEST_F(Triassic, RiverCompletionComesOnlyOnceTheGameIsDone) {
    allRecorded();
    // With the animals and the ammonite in place, the done flag set in the loop is the one
    // condition that differs between the two cases.
    box("inv")->set("ammonite", 1);
    box("inv")->save();
    struct Case {
        const char* name;
        int gameDone;
        bool cue;
    };
    for (const Case& c : {Case{"game not done this launch", 0, false}, Case{"game done", 1, true}}) {
        SCOPED_TRACE(c.name);
        game::dispose_all::ancetreMem = c.gameDone;
        size_t m = gametest::mark();
        enter(river);
        // The voice is due about 2300 ms after entry when the conditions hold from the start,
        // hence the checks at 2250 and 2350 ms.
        at(2250);
        EXPECT_EQ(plays(m, endLine, 5), 0);
        at(2350);
        EXPECT_EQ(plays(m, endLine, 5), c.cue ? 1 : 0);
        // The icon must exist in both cases, even where it never shows. This keeps the later
        // checks about visibility, and not about an image that was never made.
        auto i = gametest::image(mapIcon);
        ASSERT_TRUE(i);
        at(3780);
        EXPECT_FALSE(d.isShown(mapIcon)) << "hidden until 3800 ms after the test passed";
        at(3850);
        EXPECT_EQ(d.isShown(mapIcon), c.cue);
        at(4250);
        // A new mark just before the expected moment, because robot_4 also sounds when the game's
        // own icon enters at about three seconds and would blur the count.
        size_t beforeRobot = gametest::mark();
        at(4350);
        EXPECT_EQ(plays(beforeRobot, robot4), c.cue ? 1 : 0);
        at(6000);
        EXPECT_EQ(plays(m, endLine), c.cue ? 1 : 0) << "the test passes once a visit";
        if (!c.cue) continue;
        m = gametest::mark();
        tap(completionIcon);
        tap(completionIcon);
        d.advance(100);
        EXPECT_EQ(d.scene(), map);
        EXPECT_EQ(plays(m, blip), 0) << "no click";
        // The choice leaves the toolbar's pref keys at 1 except carte, which goes to 0 as the map
        // opens.
        gametest::expectToolbar(*d.box("pref"), {.ave = 1, .inv = 1, .carte = 0, .machine = 1, .biblio = 1});
    }
}

struct NarrowRiver : Triassic, ::testing::WithParamInterface<int> {
    // options has to be static because it runs before the base class it feeds has been built.
    NarrowRiver() : Triassic(options(GetParam())) {}
    static engine::Options options(int pixelWidth) {
        engine::Options o;
        o.pixelWidth = pixelWidth;
        // Multiplies before dividing, so whole numbers keep the 3:4 portrait shape: 768 gives 1024
        // and 1536 gives 2048, while 1025 gives 1366, rounded down.
        o.pixelHeight = pixelWidth * 4 / 3;
        return o;
    }
};

TEST_P(NarrowRiver, RainAndInsectsOnlyAboveAThousandAndTwentyFourPixels) {
    enter(river);
    at(1000);
    // The limit itself counts as narrow. The parameters 1024 and 1025 stand on either side of it,
    // so a change from "above" to "at least" would fail.
    bool full = GetParam() > 1024;
    EXPECT_EQ(bool(engine::particles::emitter("E1")), full) << "rain";
    EXPECT_EQ(bool(engine::particles::emitter("E3")), full) << "insects";
    EXPECT_TRUE(engine::particles::emitter("E2")) << "ripples";
}

INSTANTIATE_TEST_SUITE_P(Displays, NarrowRiver, ::testing::Values(768, 1024, 1025, 1536));

// ---- the ancestors game ----

namespace {

struct Ancestors : Triassic {
    // Call it right after entering the river, since 3600 ms counts from that entry. By then the
    // icon, which enters at three seconds, can take the tap, and the last wait lets the panel
    // finish coming in.
    void openGame() {
        at(3600);
        tap(icon);
        d.frames(1);
        d.advance(1100);
    }
    void nameAll() {
        for (Point p : {mouse, tortoise, dragonfly}) {
            tap(p);
            d.frames(1);
        }
    }
};

}  // namespace

TEST_F(Ancestors, TheIconEntersAtThreeSecondsAndTheHandShowsOncePerAdventure) {
    size_t m = gametest::mark();
    enter(river);
    at(2900);
    EXPECT_FALSE(d.isShown(gameIcon));
    EXPECT_EQ(plays(m, robot4), 0);
    at(3100);
    EXPECT_TRUE(d.isShown(gameIcon));
    EXPECT_EQ(plays(m, robot4), 1);
    // This is the saved pref key, not dispose_all::ancetreMem of the same name. It is already
    // written when the icon enters, before the hand is seen, and the second visit below shows no
    // hand.
    EXPECT_EQ(d.box("pref")->num("ancetreMem"), 1);
    at(4100);
    EXPECT_TRUE(d.isShown("images/interface/icon_hand.png"));

    enter(river);
    at(6000);
    EXPECT_FALSE(d.isShown("images/interface/icon_hand.png")) << "once per adventure";
    EXPECT_TRUE(d.isShown(gameIcon));
}

TEST_F(Ancestors, ThreeFamiliesWinAndClosingLosesTheProgress) {
    enter(river);
    openGame();
    EXPECT_TRUE(d.textShown("Trouve les animaux"));
    size_t m = gametest::mark();
    tap(mouse);
    tap(tortoise);
    tap(tortoise);  // a repeat plays its sound again, nothing more
    d.frames(1);
    EXPECT_EQ(plays(m, "audio/interface/sfx/but_dong1.mp3"), 1);
    EXPECT_EQ(plays(m, "audio/interface/sfx/but_dong2.mp3"), 2);
    EXPECT_TRUE(d.textShown("Mammifères"));
    EXPECT_TRUE(d.textShown("Tortues"));
    EXPECT_FALSE(d.textShown("Libellules"));

    // Closing, then opening again: the labels are hidden and all three must be named anew.
    tap(panel);
    d.advance(600);
    EXPECT_FALSE(d.textShown("Trouve les animaux"));
    tap(dragonfly);
    d.frames(1);
    // The dragonfly has not been named since the mark, so a single but_dong3 here would betray a
    // zone that still listens behind the closed panel.
    EXPECT_EQ(plays(m, "audio/interface/sfx/but_dong3.mp3"), 0) << "zones are disarmed with the panel shut";
    tap(icon);
    d.advance(1100);
    EXPECT_FALSE(d.textShown("Mammifères"));
    tap(dragonfly);
    // If the mouse and the tortoise had been kept from before the closing, this tap would be the
    // third family. The wait equals the one after which BRAVO shows below, so a wrong win would be
    // seen.
    d.advance(700);
    EXPECT_FALSE(d.textShown("BRAVO !"));
    tap(mouse);
    tap(tortoise);
    d.advance(700);
    EXPECT_TRUE(d.textShown("BRAVO !"));
    EXPECT_EQ(plays(m, bravo, 5), 1);
}

// A quick child shuts the panel while it is still sliding in, and reopens it as quickly: the
// panel goes away for good when shut (no panel over a closed game), and comes back when reopened.
TEST_F(Ancestors, PanelShutWhileComingInStaysShut) {
    enter(river);
    at(3600);
    tap(icon);
    // A third of a second into an entrance that openGame allows 1100 ms for, so the panel is still
    // moving when it is shut.
    d.advance(300);
    tap(panel);
    // Long enough for what is left of the entrance to run out. If shutting did not cancel it, the
    // panel would be back on screen by now.
    d.advance(1500);
    EXPECT_FALSE(d.textShown("Trouve les animaux"));
    EXPECT_TRUE(d.isShown(gameIcon));

    tap(icon);
    d.advance(200);
    tap(panel);
    d.advance(100);
    tap(icon);  // reopened while the icon still fades back in
    d.advance(1500);
    EXPECT_TRUE(d.textShown("Trouve les animaux"));
    EXPECT_FALSE(d.isShown(gameIcon));
    // Seeing the panel is not enough: its zones must also be armed after the quick reopening,
    // which only a full win proves.
    nameAll();
    d.advance(700);
    EXPECT_TRUE(d.textShown("BRAVO !"));
}

TEST_F(Ancestors, TheWinDropsTheAmmoniteTakenOnce) {
    // A line held in the field the result pop-ups use must not sound at the win.
    sfx::loadSound("incent", "audio/voix_off/generique/incent_test.mp3");
    allRecorded();
    enter(river);
    openGame();
    size_t m = gametest::mark();
    nameAll();
    double won = engine::clock().now();
    // Lands 4600 ms after the win, with the woosh heard and the rock not yet. The 200 ms that
    // follow put the rock's sound between 4600 and 4800 ms.
    d.advance(won + 1200 + 3400 - engine::clock().now());
    EXPECT_EQ(plays(m, woosh), 1);
    EXPECT_EQ(plays(m, roc2), 0);
    d.advance(200);
    EXPECT_EQ(plays(m, roc2), 1);
    EXPECT_EQ(plays(m, "audio/voix_off/generique/incent_test.mp3"), 0);
    d.advance(500);
    auto t = gametest::image(trilobite);
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->x, trilobiteAtRest.x, 1);
    EXPECT_NEAR(t->y, trilobiteAtRest.y, 1);
    // The win alone does not count as done while the ammonite is still to be earned; the flag
    // turns to 1 when the trilobite is taken, as checked below.
    EXPECT_EQ(game::dispose_all::ancetreMem, 0);
    EXPECT_FALSE(d.isShown(gameIcon)) << "the game cannot be opened again";

    game::main::pref->set("inven", 0);
    m = gametest::mark();
    tap(trilobiteAtRest);
    // The second tap comes before any frame, so the object must stop listening at the first one,
    // or trias_objet would be lowered again and find_object would sound twice.
    tap(trilobiteAtRest);
    d.advance(300);
    auto inv = d.box("inv");
    EXPECT_EQ(inv->num("ammonite"), 1);
    EXPECT_EQ(inv->num("trias_objet"), 1) << "lowered once";
    EXPECT_EQ(plays(m, findObject), 1);
    EXPECT_EQ(plays(m, objectVoice, 5), 1);
    EXPECT_TRUE(d.textShown("Objet trouvé !"));
    EXPECT_EQ(game::dispose_all::ancetreMem, 1);
    d.advance(2000);
    EXPECT_TRUE(d.textShown("Inventaire"));
    // The river's completion follows in the next frame.
    d.advance(2300);
    EXPECT_EQ(plays(m, endLine, 5), 1);

    // The game stays hidden for the rest of the launch.
    enter(river);
    at(5000);
    EXPECT_FALSE(d.isShown(gameIcon));
}

TEST_F(Ancestors, WinningWithTheAmmoniteOwnedDropsNothingAndCountsAsDone) {
    allRecorded();
    box("inv")->set("ammonite", 1);
    box("inv")->set("trias_objet", 1);
    box("inv")->save();
    enter(river);
    openGame();
    size_t m = gametest::mark();
    nameAll();
    // Beyond the 4800 ms by which a drop would have sounded, and also long enough for the
    // completion voice, which shows that this win was counted as done at once.
    d.advance(6000);
    EXPECT_EQ(plays(m, bravo, 5), 1);
    EXPECT_EQ(plays(m, roc2), 0);
    EXPECT_EQ(plays(m, woosh), 0);
    EXPECT_FALSE(d.isShown(trilobite));
    EXPECT_EQ(d.box("inv")->num("trias_objet"), 1);
    // A later launch can still reach the river's completion.
    EXPECT_EQ(plays(m, endLine, 5), 1);
}

TEST_F(Ancestors, LeavingBeforeTheTrilobiteIsTakenOffersTheGameAgain) {
    enter(river);
    openGame();
    nameAll();
    // Short of the 4600 ms at which the rock has still not sounded, so the river is left before
    // there is anything to pick up and the game must be offered again.
    d.advance(3000);
    enter(river);
    at(3200);
    EXPECT_TRUE(d.isShown(gameIcon));
    EXPECT_EQ(d.box("inv")->num("ammonite"), 0);
}

TEST_F(Ancestors, ANewAdventureOffersTheAmmoniteAgain) {
    game::dispose_all::ancetreMem = 1;  // taken in an earlier adventure of this launch
    box("inv")->set("ammonite", 1);
    box("inv")->save();
    enter(river);
    at(3200);
    EXPECT_FALSE(d.isShown(gameIcon));

    // The test does not clear ancetreMem itself. The icon was hidden a moment ago, so the new
    // adventure has to undo both the owned ammonite and the launch's done mark for openGame to
    // work.
    game::initbox::fire();
    game::main::pref->set("epochMem", "trias");
    enter(river);
    openGame();
    nameAll();
    d.advance(1200 + 4000);
    tap(trilobiteAtRest);
    d.frames(1);
    EXPECT_EQ(d.box("inv")->num("ammonite"), 1);
    EXPECT_EQ(d.box("inv")->num("trias_objet"), 1);
}

// Uses no fixture, because the device is chosen when the driver is built: each row boots a game of
// its own and drops it at the end of the loop.
TEST(RiverRobot, LowerOnATallIPhone) {
    struct Case {
        const char* model;
        int pixelWidth, pixelHeight;
        float lower;
    };
    // The second and fourth rows have the same pixels but different models, and the second and
    // third the same model but different heights, so both model and height decide. The Desktop row
    // must stay first and at 0, as it supplies the base position.
    const Case cases[] = {
        {"Desktop", 1536, 2048, 0},
        {"iPhone", 1536, 2048, 150},
        {"iPhone", 768, 1024, 0},  // not more than 1024 pixels high
        {"iPhone Plus", 1536, 2048, 0},
    };
    float base = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.pixelHeight));
        const engine::Options o = gametest::onDevice(c.model, c.pixelWidth, c.pixelHeight);
        harness::TestDriver d(gametest::bootWithStandIns({map}), o);
        gametest::toMenu(d);
        engine::scene::gotoScene(river);
        d.frames(1);
        auto robot = game::interface::robot::menuGroup;
        ASSERT_TRUE(robot);
        // Recognises the first row by its address, which works because c is a reference into the
        // table and not a copy.
        if (&c == cases) base = robot->y;
        EXPECT_FLOAT_EQ(robot->y, base + c.lower);
    }
}
