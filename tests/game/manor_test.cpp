// The intro film and the manor, played as a child would: the film leads to
// the manor, the hint comes after 10 s, the hidden wall opens on its
// timeline, the folding screen folds at one tap and the machine icon opens
// the time machine.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/clock.hpp"
#include "engine/scene.hpp"
#include "game/dispose_all.hpp"
#include "launch.hpp"
#include "screen_probe.hpp"

namespace {

constexpr float hiddenX = 580, hiddenY = 655;  // the hidden spot on the wall
constexpr float foldingX = 1300, foldingY = 760;
constexpr float machineX = 1400, machineY = 800;
const std::string line = "audio/voix_off/manoir/";
const std::string wallSound = "audio/interface/sfx/openwall.mp3";
const std::string foldSound = "audio/interface/sfx/paravent.mp3";

class Manor : public ::testing::Test {
protected:
    harness::TestDriver d{game::boot};

    void SetUp() override { gametest::toMenu(d); }

    void enter(int wallMem) {
        game::dispose_all::wallMem = wallMem;
        game::dispose_all::distroy();
        engine::scene::gotoScene("interface.manoir");
        ASSERT_EQ(d.scene(), "interface.manoir");
    }
    float x(const char* name) { return gametest::named(name)->x; }

    // Taps and marks the moment the tap landed; `at` then advances to at most
    // that moment plus ms (within one frame).
    double mark = 0;
    void tapAndMark(float tx, float ty) {
        d.tap(tx, ty);
        mark = engine::systemTimer();
    }
    void at(double ms) {
        double left = mark + ms - engine::systemTimer();
        if (left > 0) d.advance(left);
    }
};

}  // namespace

// A new adventure: the intro film, then the manor 50 ms after its end (the missing film shows its title card).
TEST_F(Manor, IntroFilmLeadsToTheManor) {
    d.box("pref")->set("aventure", 0.0);
    game::dispose_all::distroy();
    engine::scene::gotoScene("interface.p_menu");
    d.advance(2500);
    d.tap(442, 780);
    d.frames(2);
    ASSERT_EQ(d.scene(), "interface.intro_video");
    EXPECT_TRUE(gametest::find(0, "fadeOut", 1) || gametest::find(0, "fadeOut", 2));
    EXPECT_TRUE(d.waitScene("interface.manoir", 5000));
    EXPECT_EQ(d.box("pref")->str("varscreen"), "interface.manoir");
    EXPECT_TRUE(d.played("audio/interface/manoir_couloir.mp3"));
    d.advance(600);
    EXPECT_TRUE(d.played(line + "manoir_couloir_0.mp3", 5));
}

// The hint icon bounces in 10 s after the build; a tap on it shows the hint for a while.
TEST_F(Manor, HintAfterTenSeconds) {
    enter(0);
    d.advance(9900);
    EXPECT_FALSE(d.isShown("images/interface/icone_manoir.png"));
    EXPECT_FALSE(d.played("audio/interface/sfx/but_echo4.mp3"));
    d.advance(250);
    EXPECT_TRUE(d.played("audio/interface/sfx/but_echo4.mp3"));
    EXPECT_TRUE(d.isShown("images/interface/icone_manoir.png"));
    EXPECT_LT(x("icone_manoir"), 1900);  // coming back from 200 to the left
    d.advance(1000);
    EXPECT_FLOAT_EQ(x("icone_manoir"), 1900);

    EXPECT_FALSE(d.isShown("images/interface/manoir_aide.png"));
    d.tap(1900, 1400);
    d.advance(600);
    EXPECT_TRUE(d.isShown("images/interface/manoir_aide.png"));
    d.advance(4000 + 1000);
    EXPECT_FALSE(d.isShown("images/interface/manoir_aide.png"));

    // Found the spot after the hint: both go at once.
    d.tap(1900, 1400);
    d.advance(600);
    d.tap(hiddenX, hiddenY);
    d.frames(1);
    EXPECT_FALSE(d.isShown("images/interface/icone_manoir.png"));
    EXPECT_FALSE(d.isShown("images/interface/manoir_aide.png"));
}

// Found before 10 s: the hint never comes.
TEST_F(Manor, NoHintOnceTheWallIsOpen) {
    enter(0);
    d.advance(3000);
    d.tap(hiddenX, hiddenY);
    d.advance(9000);
    EXPECT_FALSE(d.isShown("images/interface/icone_manoir.png"));
    EXPECT_FALSE(d.played("audio/interface/sfx/but_echo4.mp3"));
}

// The wall, the folding screen and the machine icon on their timelines.
TEST_F(Manor, WallFoldingScreenAndMachineIconTimeline) {
    enter(0);
    const float left0 = x("mur_left"), right0 = x("mur_right");
    d.advance(1000);
    tapAndMark(hiddenX, hiddenY);
    EXPECT_EQ(game::dispose_all::wallMem, 1);
    EXPECT_EQ(gametest::plays(0, wallSound), 1);
    EXPECT_TRUE(d.played("audio/interface/manoir_labo.mp3"));
    d.tap(hiddenX, hiddenY);  // the spot takes one tap
    d.frames(1);
    EXPECT_EQ(gametest::plays(0, wallSound), 1);

    auto root = gametest::named("manoir");
    at(450);
    EXPECT_FALSE(d.played(line + "manoir_couloir_1.mp3"));
    EXPECT_LE(root->x, 0);
    EXPECT_GE(root->x, -4);
    at(520);
    EXPECT_TRUE(d.played(line + "manoir_couloir_1.mp3", 5));
    at(2340);
    EXPECT_LT(root->x, 0);  // still shaking
    at(2380);  // the shake is over, where it began
    EXPECT_FLOAT_EQ(root->x, 0);
    at(3980);
    EXPECT_FALSE(d.played(line + "manoir_lab_1.mp3"));
    EXPECT_GT(x("mur_left"), left0 - 1100);
    at(4020);
    EXPECT_TRUE(d.played(line + "manoir_lab_1.mp3", 5));
    EXPECT_FLOAT_EQ(x("mur_left"), left0 - 1100);
    EXPECT_FLOAT_EQ(x("mur_right"), right0 + 1200);

    at(4950);  // the folding screen takes no tap yet (this tap lands two frames later)
    d.tap(foldingX, foldingY);
    d.frames(2);
    EXPECT_FALSE(d.played(foldSound));
    at(5040);
    tapAndMark(foldingX, foldingY);
    d.frames(1);
    EXPECT_EQ(gametest::plays(0, foldSound), 1);
    d.tap(foldingX, foldingY);  // one tap only
    d.frames(1);
    EXPECT_EQ(gametest::plays(0, foldSound), 1);

    auto screen = gametest::named("paravent");
    at(2480);
    EXPECT_FALSE(d.played(line + "manoir_lab_2.mp3"));
    EXPECT_GT(screen->xScale, 0.2);
    at(2520);
    EXPECT_FLOAT_EQ(screen->xScale, 0.2f);
    at(2680);
    EXPECT_FALSE(d.played(line + "manoir_lab_2.mp3"));
    at(2720);
    EXPECT_TRUE(d.played(line + "manoir_lab_2.mp3", 5));
    EXPECT_FALSE(d.isShown("images/manoir/halo_sol.png"));

    at(10440);  // no icon yet, and its zone is not there (the tap lands two frames later)
    EXPECT_FALSE(gametest::named("icon_gomachine"));
    d.tap(machineX, machineY);
    d.frames(1);
    EXPECT_EQ(d.scene(), "interface.manoir");
    at(10530);  // the zone takes taps before the icon has faded in
    auto icon = gametest::named("icon_gomachine");
    ASSERT_TRUE(icon);
    EXPECT_LT(icon->alpha, 0.01);
    d.tap(machineX, machineY);
    d.frames(2);
    EXPECT_EQ(d.scene(), "interface.p_machine");
}

// Wall already open in this launch: no wall, no hint, no corridor voice; the folding screen is ready at once.
TEST_F(Manor, WallAlreadyOpenStartsAtTheFoldingScreen) {
    enter(1);
    EXPECT_FALSE(gametest::named("mur_left"));
    EXPECT_FALSE(gametest::named("hiddenZone"));
    d.advance(30);
    d.tap(foldingX, foldingY);
    d.frames(1);
    EXPECT_EQ(gametest::plays(0, foldSound), 1);
    d.advance(12000);
    EXPECT_FALSE(d.played(line + "manoir_couloir_0.mp3"));
    EXPECT_FALSE(d.isShown("images/interface/icone_manoir.png"));
    EXPECT_TRUE(d.played("audio/interface/manoir_couloir.mp3"));
}

// Leaving during the wall opening and coming back: the wall is open and the fold must be tapped again.
TEST_F(Manor, HomeButtonDuringTheOpeningAndBack) {
    enter(0);
    d.tap(hiddenX, hiddenY);
    d.advance(1000);
    d.tap(103, 1463);
    d.frames(2);
    ASSERT_EQ(d.scene(), "interface.p_menu");
    d.advance(6000);
    EXPECT_FALSE(d.played(line + "manoir_lab_1.mp3"));  // its timer went with the manor
    enter(game::dispose_all::wallMem);
    EXPECT_FALSE(gametest::named("mur_left"));
    d.advance(30);
    d.tap(foldingX, foldingY);
    d.frames(1);
    EXPECT_EQ(gametest::plays(0, foldSound), 1);
}
