// The Jurassic's raft road, played through the test driver: the raft
// uncovered under its two leaves and dragged into the river, the waterfall
// with its tooth, its way behind the falls and its completion icon, and the
// cave where the raft clue is taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/clock.hpp"
#include "engine/particles.hpp"
#include "engine/skeleton.hpp"
#include "engine/storage.hpp"
#include "game/common/discovery.hpp"
#include "game/dispose_all.hpp"
#include "game/initbox.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/jur_findrado.hpp"
#include "game/jurassique/lab_chut.hpp"
#include "game/jurassique/lab_indice.hpp"
#include "game/main.hpp"
#include "era_screens.hpp"
#include "stage.hpp"

namespace sfx = game::interface::sfx;
namespace finding = game::jurassique::jur_findrado;
namespace falls = game::jurassique::lab_chut;
namespace cave = game::jurassique::lab_indice;
using engine::Phase;
using game::dispose_all::flagActiv;
using gametest::plays;

namespace {

constexpr const char* findingScreen = "jurassique.jur_findrado";
constexpr const char* waterfallScreen = "jurassique.lab_chut";
constexpr const char* caveScreen = "jurassique.lab_indice";
constexpr const char* briefing = "jurassique.jur_radobrief";
constexpr const char* map = "jurassique.carte_jurassique";
constexpr const char* inventory = "interface.p_inv";

constexpr const char* feuillage = "audio/jura/sfx/feuillage.mp3";
constexpr const char* choc = "audio/jura/sfx/choc.mp3";
constexpr const char* water = "audio/jura/sfx/water.mp3";
constexpr const char* woosh = "audio/interface/sfx/fast_woosh.mp3";
constexpr const char* raftLine = "audio/voix_off/jurassique/find_rado2.mp3";
constexpr const char* onwardLine = "audio/voix_off/generique/gen_avant.mp3";
constexpr const char* fallsLine = "audio/voix_off/jurassique/chut1.mp3";
constexpr const char* searchLine = "audio/voix_off/generique/gen_cherchons.mp3";
constexpr const char* endLine = "audio/voix_off/generique/fin_activite.mp3";
constexpr const char* robotClick = "audio/interface/sfx/robot_6.mp3";
constexpr const char* findObject = "audio/interface/sfx/find_object.mp3";
constexpr const char* findIndice = "audio/interface/sfx/find_indice.mp3";
constexpr const char* clueLine = "audio/voix_off/generique/findindice.mp3";
constexpr const char* mapIcon = "images/interface/icon_carte.png";
constexpr const char* toothPicture = "images/jurassique/p11_dent.png";
constexpr const char* card = "images/jurassique/p15_roue_indice.png";

using Point = gametest::Spot;

// The finding's layer is drawn 100 higher: its places, on screen.
constexpr float rise = 100;
constexpr Point raftOnBank{280, 1228 - rise};
constexpr Point leaf1At{250, 1270 - rise};
constexpr Point leaf2Only{620, 960 - rise};  // a corner of leaf 2 that leaf 1 does not cover
constexpr Point leaf2At{330, 1170 - rise};

std::shared_ptr<engine::Image> picture(const char* name) {
    return std::dynamic_pointer_cast<engine::Image>(gametest::named(name));
}

// The game with stand-ins for the screens the raft road opens and that are
// not its own, the Jurassic bank loaded.
struct RaftRoad : gametest::EraScreen {
    RaftRoad() : EraScreen({briefing, map, inventory}, {}) {}
    void SetUp() override {
        toEra("jurassique", sfx::Bank::Jura);
        flagActiv = 0;
    }
    void touch(Phase phase, Point p, int id = 1) { d.touch(phase, p.x, p.y, id); }
    // A finger down on `p` and, `holdMs` later, lifted there (or cancelled).
    void press(Point p, double holdMs = 50, Phase end = Phase::Ended) {
        touch(Phase::Began, p);
        d.advance(holdMs);
        touch(end, p);
        d.frames(1);
    }
    // Both leaves lifted off, each in its own touch: the raft is ready.
    void uncover() {
        press(leaf1At);
        d.advance(1600);  // leaf 1 has faded: the touch goes to leaf 2 beneath
        press(leaf2At);
        d.advance(1600);  // leaf 2 has faded off the raft
    }
    // The raft taken on the bank and dragged so that its centre would stand
    // at `to` of the finding's layer; let go there unless `keepHolding`.
    void dragRaft(Point to, bool keepHolding = false) {
        touch(Phase::Began, raftOnBank);
        d.frames(1);
        touch(Phase::Moved, {(raftOnBank.x + to.x) / 2, (raftOnBank.y + to.y - rise) / 2});
        d.frames(1);
        touch(Phase::Moved, {to.x, to.y - rise});
        d.frames(1);
        if (keepHolding) return;
        touch(Phase::Ended, {to.x, to.y - rise});
        d.frames(1);
    }
    // The toolbar's home button (the toolbar opened first when `open`).
    void home(bool open = true) {
        if (open) {
            d.tap(65, 1436);
            d.advance(600);
        }
        d.tap(275, 1435);
        d.frames(2);
    }
};

}  // namespace

// ---- the raft finding ----

TEST_F(RaftRoad, FindingEntry) {
    size_t m = gametest::mark();
    enter(findingScreen);
    d.advance(100);
    EXPECT_EQ(d.box("pref")->str("varscreen"), findingScreen);
    EXPECT_EQ(plays(m, "audio/voix_off/jurassique/find_rado.mp3", 5), 1);
    EXPECT_EQ(gametest::playing(3) == "audio/jura/ambiant_river.mp3" ||
                  gametest::playing(4) == "audio/jura/ambiant_river.mp3",
              true);
    EXPECT_TRUE(d.isShown("images/trias/p4_robot1.png"));
    EXPECT_FALSE(d.isShown("images/jurassique/p22_rado.png")) << "the raft lies hidden";
    EXPECT_TRUE(d.isShown("images/jurassique/p22_feuille1.png"));
    auto mist = engine::particles::emitter("E_brume_rado");
    ASSERT_TRUE(mist);
    d.advance(1000);
    EXPECT_GE(mist.liveCount(), 9u) << "ten puffs a second from the start";
}

TEST_F(RaftRoad, LeavesUncoverTheRaftStepByStep) {
    struct Case {
        const char* name;
        double leaf1HoldMs;
        Phase leaf1End;
        Phase leaf2End;
        bool touchLeaf2First;   // a touch on leaf 2 before leaf 1 was ever touched
        bool secondLeaf2Touch;  // leaf 2 touched again while it fades
    };
    const Case cases[] = {
        {"both lifted", 50, Phase::Ended, Phase::Ended, false, false},
        // Its finger held past the fade: the faded leaf still gets its end.
        {"leaf 1 held until it has faded", 2000, Phase::Ended, Phase::Ended, false, false},
        // A touch the system cancels ends it as well: the faded leaf takes no other.
        {"leaf 1's touch cancelled", 50, Phase::Cancelled, Phase::Ended, false, false},
        {"leaf 2's touch cancelled", 50, Phase::Ended, Phase::Cancelled, false, false},
        {"leaf 2 touched before leaf 1", 50, Phase::Ended, Phase::Ended, true, false},
        {"leaf 2 touched again in its fade", 50, Phase::Ended, Phase::Ended, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enter(findingScreen);
        d.advance(100);
        auto raft = picture(finding::names::raft);
        ASSERT_TRUE(raft);
        size_t m = gametest::mark();
        if (c.touchLeaf2First) {
            press(leaf2Only);
            d.advance(1100);
            EXPECT_FLOAT_EQ(raft->alpha, 0) << "leaf 2 waits for leaf 1";
            EXPECT_EQ(plays(m, feuillage), 0);
        }
        // Leaf 2 reacts only once a touch on leaf 1 has ended.
        touch(Phase::Began, leaf1At);
        d.frames(1);
        EXPECT_EQ(plays(m, feuillage), 1);
        touch(Phase::Began, leaf2Only, 2);  // a second finger counts for nothing
        d.advance(c.leaf1HoldMs);
        touch(c.leaf1End, leaf1At);
        d.frames(1);
        EXPECT_FLOAT_EQ(raft->alpha, 0);
        d.advance(1600);
        EXPECT_FLOAT_EQ(picture(finding::names::leaf1)->alpha, 0);

        touch(Phase::Began, leaf2At);
        d.frames(1);
        EXPECT_EQ(plays(m, feuillage), 2);
        d.advance(50);
        touch(c.leaf2End, leaf2At);
        d.frames(1);
        if (c.secondLeaf2Touch) {
            d.advance(300);
            press(leaf2At);
        }
        d.advance(1600);
        EXPECT_FLOAT_EQ(raft->alpha, 1);
        EXPECT_EQ(plays(m, raftLine), 1) << "the raft's line once";
        // The raft is ready to be taken.
        size_t before = gametest::mark();
        press(raftOnBank);
        EXPECT_EQ(plays(before, choc), 1);
    }
}

TEST_F(RaftRoad, TheRaftIsNotReadyBeforeLeaf2HasBeenLifted) {
    enter(findingScreen);
    d.advance(100);
    press(leaf1At);
    d.advance(1600);
    size_t m = gametest::mark();
    touch(Phase::Began, leaf2At);
    d.advance(1100);  // the raft has come in under the finger that holds leaf 2
    EXPECT_FLOAT_EQ(picture(finding::names::raft)->alpha, 1);
    EXPECT_EQ(plays(m, raftLine), 0) << "only once the touch ends";
    touch(Phase::Ended, leaf2At);
    d.frames(1);
    EXPECT_EQ(plays(m, raftLine), 1);
}

TEST_F(RaftRoad, DropsInTheRiverOrOnTheBank) {
    // The raft is 567 x 409; the river spans x 800 to 1700 and y 200 to 700
    // on screen, the layer's y 300 to 800.
    struct Case {
        const char* name;
        Point to;     // where the finger takes the raft's centre, in the layer
        Point held;   // where the centre is held
        bool river;
    };
    const Case cases[] = {
        {"in the middle of the river", {1250, 550}, {1250, 550}, true},
        {"its right edge on the river's left edge", {516.5f, 550}, {516.5f, 550}, true},
        {"just short of the river's left edge", {516, 550}, {516, 550}, false},
        {"its top edge on the river's bottom edge", {1250, 1004.5f}, {1250, 1004.5f}, true},
        {"just below the river", {1250, 1005}, {1250, 1005}, false},
        {"far to the right, held at 1900: still over the river", {2600, 550}, {1900, 550}, true},
        {"far up, held at 500: over the river", {1250, -900}, {1250, 500}, true},
        {"far down, held at 1400", {1250, 3000}, {1250, 1400}, false},
        {"far to the left, held at 100", {-800, 1228}, {100, 1228}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enter(findingScreen);
        d.advance(100);
        uncover();
        auto raft = picture(finding::names::raft);
        size_t m = gametest::mark();
        dragRaft(c.to, true);
        EXPECT_FLOAT_EQ(raft->x, c.held.x);
        EXPECT_FLOAT_EQ(raft->y, c.held.y);
        touch(Phase::Ended, {c.to.x, c.to.y - rise});
        d.frames(1);
        d.advance(520);
        EXPECT_FLOAT_EQ(raft->x, c.river ? 1250 : 280);
        EXPECT_FLOAT_EQ(raft->y, c.river ? 680 : 1228);
        EXPECT_EQ(plays(m, woosh), c.river ? 0 : 1);
        EXPECT_EQ(plays(m, water), c.river ? 15 : 0) << "one splash for each puff";
        if (!c.river) {
            // Tries without limit: the raft is taken again at once.
            dragRaft({1250, 550});
            d.advance(600);
            EXPECT_EQ(plays(m, water), 15);
        }
    }
}

TEST_F(RaftRoad, ACancelledDragBringsTheRaftBackToTheBank) {
    enter(findingScreen);
    d.advance(100);
    uncover();
    dragRaft({1250, 550}, true);
    touch(Phase::Cancelled, {1250, 450});
    d.frames(1);
    d.advance(520);
    auto raft = picture(finding::names::raft);
    EXPECT_FLOAT_EQ(raft->x, 280);
    EXPECT_FLOAT_EQ(raft->y, 1228);
    // Taken again on its way home, it goes where the finger takes it.
    size_t m = gametest::mark();
    dragRaft({600, 1000}, true);
    touch(Phase::Ended, {600, 900});
    touch(Phase::Began, {450, 1028});
    d.advance(200);  // half-way home
    touch(Phase::Moved, {1000, 600});
    d.advance(500);
    EXPECT_GT(raft->x, 800) << "the slide home stops when the raft is taken";
    touch(Phase::Ended, {1000, 600});
    d.advance(600);
    EXPECT_EQ(plays(m, water), 15);
}

TEST_F(RaftRoad, TheLaunchSplashesTheLineAndTheBriefing) {
    enter(findingScreen);
    d.advance(100);
    uncover();
    auto raft = picture(finding::names::raft);
    size_t m = gametest::mark();
    dragRaft({1250, 550});
    const double dropped = engine::clock().now();
    auto since = [&](double ms) { d.advance(std::max(0.0, dropped + ms - engine::clock().now())); };
    since(450);
    EXPECT_EQ(plays(m, water), 0) << "the splash waits for the raft to land";
    since(520);
    EXPECT_EQ(plays(m, water), 15);
    auto splash = gametest::named(finding::names::splash);
    ASSERT_TRUE(splash);
    EXPECT_FLOAT_EQ(splash->x, 1250);
    EXPECT_FLOAT_EQ(splash->y, 630);
    auto layer = splash->parentPtr();
    auto grass = gametest::named("p22_herb");
    ASSERT_TRUE(grass && layer);
    EXPECT_EQ(std::static_pointer_cast<engine::Group>(layer)->indexOf(splash.get()),
              std::static_pointer_cast<engine::Group>(layer)->indexOf(grass.get()) + 1)
        << "just above the grass, behind everything else";
    // From the drop on, the raft takes no touch.
    touch(Phase::Began, {1250, 580});
    d.frames(1);
    touch(Phase::Moved, {400, 1000});
    d.frames(1);
    touch(Phase::Ended, {400, 1000});
    d.frames(1);
    EXPECT_EQ(plays(m, choc), 1);
    EXPECT_FLOAT_EQ(raft->x, 1250);
    since(1450);
    EXPECT_EQ(plays(m, onwardLine), 0);
    since(1550);
    EXPECT_EQ(plays(m, onwardLine), 1);
    since(3950);
    EXPECT_EQ(d.scene(), findingScreen);
    since(4050);
    EXPECT_EQ(d.scene(), briefing);
}

TEST_F(RaftRoad, LeavingBeforeTheBriefingStopsTheLineAndTheBriefing) {
    // Left before the splash, between the splash and the line (whose plays
    // came after the line's), and after the line.
    for (double leaveAt : {300.0, 1000.0, 3000.0}) {
        SCOPED_TRACE(leaveAt);
        game::dispose_all::flagPop = 0;  // the toolbar left open comes back closed...
        game::main::pref->set("go_home", 1);  // ...and its home button, last tapped, takes taps again
        enter(findingScreen);
        d.advance(100);
        uncover();
        d.tap(65, 1436);  // the toolbar open, ready
        d.advance(600);
        size_t m = gametest::mark();
        dragRaft({1250, 550});
        const double dropped = engine::clock().now();
        d.advance(dropped + leaveAt - engine::clock().now());
        home(false);
        ASSERT_NE(d.scene(), findingScreen);
        d.advance(5000);
        EXPECT_EQ(plays(m, onwardLine), leaveAt > 1500 ? 1 : 0);
        EXPECT_NE(d.scene(), briefing);
    }
}

// ---- the waterfall ----

TEST_F(RaftRoad, WaterfallEntry) {
    size_t m = gametest::mark();
    enter(waterfallScreen);
    EXPECT_EQ(d.box("pref")->str("varscreen"), waterfallScreen);
    EXPECT_EQ(d.box("pref")->num("J_chut"), 1);
    EXPECT_TRUE(gametest::playing(3) == "audio/jura/sfx/chute.mp3" || gametest::playing(4) == "audio/jura/sfx/chute.mp3");
    at(1900);
    EXPECT_EQ(plays(m, searchLine), 0);
    at(2100);
    EXPECT_EQ(plays(m, searchLine, 5), 1);
    // The mist lies over the whole screen, the toolbar and the robot included.
    auto top = engine::stage()->children().back();
    EXPECT_EQ(top->name, falls::names::mist);
    EXPECT_GT(engine::particles::emitter("E_vapor_chute").liveCount(), 0u);
    EXPECT_GT(engine::particles::emitter("E_faisceau_chute").liveCount(), 0u);
}

TEST_F(RaftRoad, WaterfallFollowsTheClueTheToothAndTheLaunch) {
    struct Case {
        const char* name;
        int clue, tooth, flagActivAtEntry;
        bool takeTooth;     // the tooth is taken at 1 s
        double iconFrom;    // after the completion (-1: no icon in the visit)
        bool voice;         // the end-of-activity voice and the robot's click
    };
    const Case cases[] = {
        {"first arrival from the raft", 0, 0, 0, true, -1, false},
        {"the tooth held, the clue missing", 0, 1, 0, false, -1, false},
        {"the clue held: the tooth completes it", 1, 0, 0, true, 5000, true},
        {"the clue held, the tooth taken after the meadow's completion", 1, 0, 1, true, 0, false},
        {"both held, first of the launch", 1, 1, 0, false, 5000, true},
        {"both held, after the meadow's completion", 1, 1, 1, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game::initbox::fire();
        auto inv = d.box("inv");
        inv->set("indice_rado", c.clue);
        inv->set("dent", c.tooth);
        inv->save();
        flagActiv = c.flagActivAtEntry;
        size_t m = gametest::mark();
        enter(waterfallScreen);
        at(500);
        EXPECT_EQ(d.isShown(toothPicture), c.tooth == 0);
        double completedAt = c.clue == 1 && c.tooth == 1 ? 0 : -1;
        if (c.takeTooth) {
            at(1000);
            gametest::tapOn(d, falls::names::tooth);
            gametest::tapOn(d, falls::names::tooth);
            d.frames(1);
            EXPECT_EQ(inv->num("dent"), 1);
            EXPECT_EQ(inv->num("jur_objet"), 3) << "lowered once";
            EXPECT_EQ(plays(m, findObject), 1);
            EXPECT_TRUE(d.textShown("Objet trouvé"));
            if (c.clue == 1) completedAt = 1000;
        }
        if (completedAt < 0) {
            at(9000);
            EXPECT_FALSE(d.isShown(mapIcon)) << "no completion in this visit";
            EXPECT_EQ(plays(m, endLine), 0);
        } else {
            EXPECT_EQ(flagActiv, 1);
            at(completedAt + 2400);
            EXPECT_EQ(plays(m, endLine), 0);
            at(completedAt + 2600);
            EXPECT_EQ(plays(m, endLine, 5), c.voice ? 1 : 0);
            at(completedAt + 4900);
            EXPECT_EQ(d.isShown(mapIcon), c.iconFrom == 0);
            EXPECT_EQ(plays(m, robotClick), 0);
            at(completedAt + 5600);
            EXPECT_EQ(plays(m, robotClick), c.voice ? 1 : 0);
            auto icon = gametest::image(mapIcon);
            ASSERT_TRUE(icon);
            EXPECT_FLOAT_EQ(icon->alpha, 1);
            float x, y;
            gametest::centreOf(icon, x, y);
            EXPECT_NEAR(x, 1720, 1);
            EXPECT_NEAR(y, 700, 1);
        }
        // The falls lead behind them while the clue is missing, 4.2 s after their tap.
        m = gametest::mark();
        d.tap(400, 600);
        const double tapped = engine::clock().now();
        d.frames(1);
        EXPECT_EQ(plays(m, fallsLine), c.clue == 0 ? 1 : 0);
        d.advance(tapped + 4150 - engine::clock().now());
        EXPECT_EQ(d.scene(), waterfallScreen);
        d.advance(100);
        EXPECT_EQ(d.scene(), c.clue == 0 ? caveScreen : waterfallScreen);
        if (c.clue == 1) {
            gametest::tapOn(d, gametest::image(mapIcon));
            d.advance(100);
            EXPECT_EQ(d.scene(), map);
            EXPECT_EQ(d.box("pref")->num("go_carte"), 0);
        }
    }
}

TEST_F(RaftRoad, TheFallsTakeOneTapAndLeavingStopsTheWayBehind) {
    size_t m = gametest::mark();
    enter(waterfallScreen);
    at(500);
    d.tap(400, 600);
    d.advance(500);
    d.tap(400, 600);
    d.frames(1);
    EXPECT_EQ(plays(m, fallsLine), 1);
    at(2500);
    home();
    ASSERT_EQ(d.scene(), "interface.p_menu");
    d.advance(3000);
    EXPECT_EQ(d.scene(), "interface.p_menu") << "the cave does not open";
}

// ---- the cave ----

TEST_F(RaftRoad, CaveEntryAndTheRaftClue) {
    game::initbox::fire();
    game::main::pref->set("upMem", 1);
    game::main::pref->save();
    size_t m = gametest::mark();
    enter(caveScreen);
    at(100);
    auto pref = d.box("pref");
    EXPECT_EQ(pref->str("varscreen"), caveScreen);
    EXPECT_EQ(pref->num("J_indic"), 1);
    EXPECT_EQ(plays(m, "audio/voix_off/generique/gen_indice.mp3", 5), 1);
    for (int channel = 1; channel <= 4; ++channel)
        EXPECT_FALSE(gametest::find(m, "play", channel)) << "what the waterfall played goes on";
    EXPECT_EQ(engine::stage()->children().back()->name, cave::names::mist);
    EXPECT_FALSE(d.isShown(card)) << "the card waits unseen";
    // The card takes no tap before the clue is taken.
    d.tap(1150, 1070);
    d.advance(100);
    EXPECT_EQ(d.scene(), caveScreen);

    // A double tap on the clue on the ground counts once.
    at(1000);
    m = gametest::mark();
    auto clue = gametest::named(cave::names::clue);
    gametest::tapOn(d, clue);
    gametest::tapOn(d, clue);
    d.frames(1);
    auto inv = d.box("inv");
    EXPECT_EQ(inv->num("jur_indice"), 0) << "from 1, once: the era's clue count is done";
    EXPECT_EQ(inv->num("indice_rado"), 1);
    EXPECT_EQ(inv->num("indicefound"), 1);
    EXPECT_EQ(std::count(d.events().begin(), d.events().end(), "indice radeau"), 1);
    EXPECT_EQ(pref->str("varscreen"), "jurassique.jur_camps");
    EXPECT_EQ(plays(m, findIndice), 1);
    int ducked = 0;
    for (auto& e : gametest::since(m))
        if (e.op == "fade" && e.channel <= 4 && e.volume == 0.05 && e.ms == 150) ++ducked;
    EXPECT_EQ(ducked, 4) << "music and the falls turned down";
    d.advance(2600);
    EXPECT_EQ(plays(m, clueLine, 5), 1);
    EXPECT_TRUE(d.isShown(card));
    EXPECT_EQ(gametest::allNamed(game::common::discovery::names::clueDisplay).size(), 1u) << "one card";

    // The card to the inventory, without a click.
    at(6000);
    m = gametest::mark();
    d.tap(1150, 1070);
    d.advance(100);
    EXPECT_EQ(d.scene(), inventory);
    EXPECT_EQ(plays(m, "audio/interface/sfx/but_blip1.mp3"), 0);
    EXPECT_FALSE(gametest::find(m, "play", 7)) << "no click";
    gametest::expectToolbar(*pref, {.ave = 1, .inv = 0, .carte = 1, .machine = 1, .biblio = 1});
}

TEST_F(RaftRoad, TheCaveWritesNothingOnceTheClueIsHeld) {
    game::initbox::fire();
    auto inv = d.box("inv");
    inv->set("indice_rado", 1);
    inv->set("jur_indice", 0);
    inv->set("indicefound", 0);
    inv->save();
    enter(caveScreen);
    at(1000);
    size_t m = gametest::mark();
    gametest::tapOn(d, cave::names::clue);
    d.advance(3000);
    EXPECT_EQ(inv->num("jur_indice"), 0) << "not below 0";
    EXPECT_EQ(inv->num("indicefound"), 0);
    EXPECT_EQ(d.box("pref")->str("varscreen"), caveScreen);
    EXPECT_EQ(plays(m, findIndice), 0);
    EXPECT_EQ(std::count(d.events().begin(), d.events().end(), "indice radeau"), 0);
    EXPECT_FALSE(d.isShown(card));
}

TEST_F(RaftRoad, TheChildrenTalkOnceInTheCave) {
    enter(caveScreen);
    auto kids = std::dynamic_pointer_cast<engine::Skeleton>(gametest::named("kid_indice_chute"));
    ASSERT_TRUE(kids);
    EXPECT_EQ(kids->imageFolder(), "data/kid_indice_flight");
    // Without its file the animations are stand-ins of one second, shorter
    // than 5.1 s: the dialogue comes at once, then the loop again.
    d.frames(2);
    ASSERT_TRUE(kids->state().current());
    EXPECT_EQ(kids->state().current()->animation, "dialogue");
    at(1500);
    EXPECT_EQ(kids->state().current()->animation, "animation");
    EXPECT_TRUE(kids->state().current()->loop);
    at(5000);
    EXPECT_EQ(kids->state().current()->animation, "animation") << "once";
}
