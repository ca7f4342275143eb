// The submarine dive played as a child would: the briefing's three steps, the
// steering buttons held with one or two fingers, the reptiles swimming by,
// the won dive with its marine clue, and the result panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "harness/test_driver.hpp"
#include "game/boot.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/trias/trias_ssmarin.hpp"
#include "launch.hpp"
#include "screen_probe.hpp"

namespace {

constexpr const char* briefing = "trias.trias_marinBrief";
constexpr const char* dive = "trias.p_ssmarin";
constexpr float nextX = 1024, nextY = 850;
constexpr float leftX = 122, rightX = 1917, buttonY = 978;

using gametest::backmostNamed;
using gametest::openings;
using gametest::tapOn;
using gametest::plays;

class Dive : public ::testing::Test {
protected:
    harness::TestDriver d{game::boot};

    void SetUp() override {
        gametest::toMenu(d);
        auto pref = d.box("pref");
        pref->set("epoch", "trias");
        pref->set("epochMem", "trias");
        pref->set("memMarin", 1);
        pref->save();
        game::interface::sfx::switchToBank(game::interface::sfx::Bank::Trias);  // as the landing left it
    }
    void open(const char* path) {
        engine::scene::gotoScene(path);
        ASSERT_EQ(d.scene(), path);
    }
    std::shared_ptr<const game::trias::ssmarin_run::Run> run() { return game::trias::trias_ssmarin::currentRun(); }

    // Keeps the ship on course the steady way: a button is held across every
    // tick of the current, so no drift ever starts, and the other button
    // brings the cursor back. The dive must have been opened just before.
    // Each touch takes a frame: a cycle is the drift's 3000 ms.
    void steerToTheEnd() {
        d.advance(2925);
        for (int cycle = 0; cycle < 28; ++cycle) {
            d.touch(engine::Phase::Began, leftX, buttonY, 1);
            d.advance(133);
            d.touch(engine::Phase::Ended, leftX, buttonY, 1);
            d.touch(engine::Phase::Began, rightX, buttonY, 2);
            d.advance(133);
            d.touch(engine::Phase::Ended, rightX, buttonY, 2);
            d.advance(2667);
            ASSERT_FALSE(run()->lost()) << "cycle " << cycle << " x " << run()->cursorX();
        }
    }
    void tapEndPicture(const char* name) {
        d.advance(2600);  // it has flown in
        auto p = backmostNamed(name);
        ASSERT_TRUE(p) << name;
        tapOn(d, p);
    }
    void loseDive() {
        d.touch(engine::Phase::Began, rightX, buttonY, 1);  // held to the end: out to the right
        d.advance(10000);
    }
};

}  // namespace

TEST_F(Dive, BriefingWritesItsResumePointAndKeepsTheBriefingMusic) {
    open(briefing);
    EXPECT_EQ(d.box("pref")->str("varscreen", ""), briefing);
    EXPECT_EQ(d.box("pref")->num("T_ssmarin", 0), 1);
    d.advance(1000);
    EXPECT_EQ(plays(0, "audio/jura/music_brief.mp3"), 1);
    game::dispose_all::distroy();
    open(briefing);  // again, from the result panels
    d.advance(1000);
    EXPECT_EQ(plays(0, "audio/jura/music_brief.mp3"), 1);
    EXPECT_TRUE(d.textShown("Maintient le vaisseau"));
}

// The next button is inert for 6000 ms after the first tap and for 1000 ms
// after the second; then the third tap starts the dive, once.
TEST_F(Dive, BriefingLocksTheNextButton) {
    struct Case {
        double step2TapAt;  // ms after the first tap
        bool step3;
        double step3TapAt;  // ms after the step-3 tap
        bool starts;
    };
    const Case cases[] = {
        {100, false, 0, false},  {3000, false, 0, false}, {5900, false, 0, false},
        {6100, true, 100, false}, {6100, true, 900, false}, {6600, true, 1100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.step2TapAt) + " / " + std::to_string(c.step3TapAt));
        open(briefing);
        d.frames(2);
        d.tap(nextX, nextY);  // step 2
        d.advance(c.step2TapAt);
        d.tap(nextX, nextY);
        d.advance(600);
        EXPECT_EQ(d.textShown("Si 3 alarmes"), c.step3);
        if (c.step3) {
            d.advance(c.step3TapAt - 600 > 0 ? c.step3TapAt - 600 : 0);
            d.tap(nextX, nextY);
            d.tap(nextX, nextY);  // a second quick tap changes nothing
            d.frames(3);
            EXPECT_EQ(d.scene(), c.starts ? dive : briefing);
        }
        game::dispose_all::distroy();
        engine::scene::gotoScene("interface.p_machine");
    }
    EXPECT_EQ(openings(dive), 1);
}

TEST_F(Dive, EntryWritesTheBriefingAsResumePointAndStartsTheRun) {
    d.box("pref")->set("memMarin", 0);
    open(dive);
    EXPECT_EQ(d.box("pref")->str("varscreen", ""), briefing);
    EXPECT_EQ(d.box("pref")->num("T_ssmarin", 0), 1);
    EXPECT_EQ(d.box("pref")->num("memMarin", 0), 1);
    EXPECT_TRUE(d.logged("jeu ssmarin"));
    EXPECT_TRUE(engine::runtime().input.multitouch());
    d.advance(100);
    EXPECT_TRUE(d.played("audio/voix_off/trias/ssmarin_1.mp3", 5));
    EXPECT_TRUE(d.played("audio/trias/music_ssmarin.mp3"));
    ASSERT_TRUE(run());
    EXPECT_EQ(run()->cursorX(), 1014);
    // The first play ever swells the buttons twice.
    d.advance(700);
    EXPECT_GT(backmostNamed("bouton_left")->xScale, 1.0f);
}

// Both buttons can be held at once, each with its own finger; each press
// starts the engine sound; a finger that slides off still releases its button.
TEST_F(Dive, TwoFingersHoldBothButtons) {
    open(dive);
    d.frames(1);
    d.touch(engine::Phase::Began, leftX, buttonY, 1);
    d.frames(1);
    EXPECT_TRUE(run()->leftHeld());
    d.touch(engine::Phase::Began, rightX, buttonY, 2);
    d.frames(1);
    EXPECT_TRUE(run()->leftHeld());
    EXPECT_TRUE(run()->rightHeld());
    d.frames(15);  // the moves the left finger started alone run out
    float x = run()->cursorX();
    d.frames(30);
    EXPECT_EQ(run()->cursorX(), x);  // both held: the steering moves nothing
    d.touch(engine::Phase::Moved, 600, 600, 1);
    d.touch(engine::Phase::Ended, 600, 600, 1);
    d.frames(1);
    EXPECT_FALSE(run()->leftHeld());
    EXPECT_TRUE(run()->rightHeld());
    d.frames(30);
    EXPECT_GT(run()->cursorX(), x);
    EXPECT_EQ(plays(0, "audio/trias/sfx/moteur.mp3"), 2);
}

TEST_F(Dive, AReptileTakesNoTapUntilItSwimsByThenIsRecordedOnce) {
    open(dive);
    d.frames(1);
    auto notho = backmostNamed("T_notho");
    ASSERT_TRUE(notho);
    ASSERT_EQ(notho->alpha, 0);
    notho->x = 1024;  // in the middle of the window, still unseen
    notho->y = 700;
    d.tap(1024, 700);
    d.frames(2);
    EXPECT_EQ(d.box("biblio")->num("T_notho", 0), 0);

    // Wait for a reptile to swim into view, then tap it twice.
    engine::ObjPtr seen;
    std::string key;
    for (int i = 0; i < 60 * 40 && !seen; ++i) {
        d.frames(1);
        for (const char* k : {"T_notho", "T_mixo", "T_plesio"}) {
            auto g = backmostNamed(k);
            if (g->alpha < 1) continue;
            auto b = g->contentBounds();
            float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
            if (cx > 400 && cx < 1650 && cy > 350 && cy < 900) {
                seen = g;
                key = k;
            }
        }
    }
    ASSERT_TRUE(seen) << "no reptile came by";
    tapOn(d, seen);
    d.frames(2);
    EXPECT_EQ(d.box("biblio")->num(key, 0), 2);
    tapOn(d, seen);
    d.advance(600);
    EXPECT_EQ(plays(0, "audio/interface/sfx/find_dino.mp3"), 1);
}

// The first win: the clue flies in; its first tap takes it, once, and the
// wheel leads to the inventory.
TEST_F(Dive, FirstWinShowsTheClueTakenOnceThenTheInventory) {
    open(dive);
    steerToTheEnd();
    ASSERT_TRUE(run()->won());
    EXPECT_FALSE(run()->lost());
    EXPECT_FALSE(backmostNamed("popup_V"));
    auto clue = backmostNamed("indice_sub");
    ASSERT_TRUE(clue);
    tapEndPicture("indice_sub");
    d.frames(2);
    auto inv = d.box("inv");
    EXPECT_EQ(inv->num("indice_marin", 0), 1);
    EXPECT_EQ(inv->num("indicefound", 0), 1);
    EXPECT_EQ(inv->num("trias_indice", -1), 0);
    EXPECT_EQ(d.box("pref")->str("varscreen", ""), briefing);
    tapOn(d, clue);  // a quick second tap takes nothing more
    d.frames(2);
    EXPECT_EQ(inv->num("trias_indice", -1), 0);
    EXPECT_EQ(std::count(d.events().begin(), d.events().end(), "indice ssmarin"), 1);
    d.advance(800);
    if (d.scene() != "interface.p_inv") {
        d.tap(1029, 600);  // the clue wheel
        d.frames(3);
    }
    EXPECT_EQ(d.scene(), "interface.p_inv");
    EXPECT_FALSE(backmostNamed("popup_V"));
}

// Later wins show the position picture; its tap brings the won panel 500 ms
// later; a quick double tap on a button opens its screen once.
TEST_F(Dive, LaterWinsShowTheWonPanel) {
    auto inv = d.box("inv");
    inv->set("indice_marin", 1);
    inv->set("trias_indice", 0);
    inv->save();
    open(dive);
    steerToTheEnd();
    ASSERT_TRUE(run()->won());
    EXPECT_FALSE(backmostNamed("indice_sub"));
    tapEndPicture("sub_GPS");
    d.advance(400);
    EXPECT_FALSE(backmostNamed("popup_V"));
    d.advance(200);
    ASSERT_TRUE(backmostNamed("popup_V"));
    EXPECT_TRUE(d.textShown("Bravo !"));
    EXPECT_TRUE(d.played("audio/interface/sfx/victory_simple.mp3"));
    EXPECT_TRUE(d.played("audio/voix_off/generique/gen_incent.mp3", 5));
    EXPECT_EQ(inv->num("trias_indice", -1), 0);
    d.tap(800, 850);  // dive again
    d.tap(1250, 850);
    d.frames(3);
    EXPECT_EQ(d.scene(), briefing);
    EXPECT_EQ(openings("trias.trias_camp"), 0);
    EXPECT_EQ(openings(briefing), 1);
}

// A lost dive: the lamps, the warning voice, the cursor fading out even
// against the clamp, the steering stopped and the lost panel.
TEST_F(Dive, LostDiveFadesTheCursorStopsTheSteeringAndShowsTheLostPanel) {
    open(dive);
    loseDive();
    ASSERT_TRUE(run()->lost());
    EXPECT_TRUE(d.played("audio/voix_off/trias/ssmarin_2.mp3", 5));
    EXPECT_EQ(plays(0, "audio/trias/sfx/alarm.mp3"), 3);
    ASSERT_TRUE(backmostNamed("popup_D"));
    EXPECT_TRUE(d.textShown("Dommage !"));
    EXPECT_TRUE(d.played("audio/interface/sfx/loose.mp3"));
    int frames = run()->frameCount();
    d.advance(3000);
    EXPECT_EQ(run()->frameCount(), frames);
    EXPECT_EQ(backmostNamed("cursor")->alpha, 0);
    d.tap(1250, 850);  // back to the camp
    d.tap(1250, 850);
    d.frames(3);
    EXPECT_EQ(openings("trias.trias_camp"), 1);
}
