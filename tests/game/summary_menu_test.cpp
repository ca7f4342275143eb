// The summary menu, played as a child would: which buttons come into view,
// what continue opens, the warning before a new adventure wipes the one under
// way, the end-of-adventure message, and the library button.
#include <gtest/gtest.h>

#include <string>

#include "engine/particles.hpp"
#include "engine/scene.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sommaire.hpp"
#include "launch.hpp"
#include "screen_probe.hpp"

namespace {

// Where the buttons stand once they have come into view.
constexpr float continueX = 481, continueY = 720;
constexpr float libraryX = 360, libraryY = 900;
constexpr float newX = 442, newY = 1068;
constexpr float firstNewY = 780;  // no adventure yet: the new-adventure button alone
constexpr float resetButtonX = 1038, resetButtonY = 1000;
constexpr float endButtonX = 1060, endButtonY = 930;

class Menu : public ::testing::Test {
protected:
    harness::TestDriver d{game::boot};

    void SetUp() override { gametest::toMenu(d); }

    // Opens the menu afresh with these saved values.
    void reopen(std::initializer_list<std::pair<const char*, engine::Value>> pref,
                std::initializer_list<std::pair<const char*, engine::Value>> inv = {}) {
        for (auto& [k, v] : pref) d.box("pref")->set(k, v);
        for (auto& [k, v] : inv) d.box("inv")->set(k, v);
        d.box("pref")->save();
        d.box("inv")->save();
        game::dispose_all::distroy();
        engine::scene::gotoScene("interface.p_menu");
        d.advance(2500);  // every button in view
    }
    bool popupShown() const { return d.isShown("images/trias/p7_popup.png"); }
};

}  // namespace

// Which buttons each state shows and what continue does with it.
TEST_F(Menu, ButtonsAndContinueByAdventureFlagAndVictory) {
    enum class Continue { Nothing, Message, ResumePoint };
    struct Case {
        int aventure;
        bool popExploFlag;
        int victory;
        Continue onContinue;
    };
    const Case cases[] = {
        {0, true, 0, Continue::Nothing},      {0, true, 1, Continue::Nothing},
        {0, false, 1, Continue::Nothing},     {1, true, 1, Continue::Message},
        {1, false, 1, Continue::ResumePoint}, {1, true, 0, Continue::ResumePoint},
        {1, false, 0, Continue::ResumePoint}, {2, true, 1, Continue::Message},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("aventure " + std::to_string(c.aventure) + " popExploFlag " + std::to_string(c.popExploFlag) +
                     " victory " + std::to_string(c.victory));
        reopen({{"aventure", double(c.aventure)}, {"popExploFlag", c.popExploFlag},
                {"varscreen", std::string("interface.bibliotheque_trias")}},
               {{"victory", double(c.victory)}});
        const bool started = c.aventure != 0;
        EXPECT_TRUE(d.isShown("images/trias/p3_btn_new_av.png"));
        EXPECT_EQ(d.isShown("images/trias/p3_btn_continuer.png"), started);
        EXPECT_EQ(d.isShown("images/trias/p3_btn_biblio.png"), started);

        d.tap(continueX, started ? continueY : 490);
        d.advance(600);
        switch (c.onContinue) {
            case Continue::Nothing:
                EXPECT_EQ(d.scene(), "interface.p_menu");
                EXPECT_FALSE(popupShown());
                break;
            case Continue::Message:
                EXPECT_EQ(d.scene(), "interface.p_menu");
                EXPECT_TRUE(d.textShown("Bravo, tu as terminé l'aventure !"));
                EXPECT_EQ(d.box("pref")->getBool("popExploFlag"), false);
                break;
            case Continue::ResumePoint:
                EXPECT_EQ(d.scene(), "interface.bibliotheque_trias");
                EXPECT_EQ(d.box("pref")->getBool("popExploFlag"), c.popExploFlag);
                break;
        }
        EXPECT_EQ(game::dispose_all::flagBiblio, 0);
    }
}

// The message shows once: closed with a tap beside its button, the next continue goes to the resume point.
TEST_F(Menu, EndOfAdventureMessageShowsOnce) {
    reopen({{"aventure", 1.0}, {"popExploFlag", true}, {"varscreen", std::string("interface.bibliotheque_jur")}},
           {{"victory", 1.0}});
    d.tap(continueX, continueY);
    d.advance(300);
    ASSERT_TRUE(popupShown());
    d.tap(1900, 200);  // before 600 ms: the tap does nothing
    d.advance(100);
    EXPECT_TRUE(popupShown());
    d.advance(300);
    d.tap(1900, 200);
    d.frames(2);
    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(d.textShown("Bravo, tu as terminé"));
    EXPECT_EQ(d.scene(), "interface.p_menu");

    d.tap(continueX, continueY);
    d.frames(2);
    EXPECT_EQ(d.scene(), "interface.bibliotheque_jur");
}

// The message's button leads to the time machine, standing on the manor.
TEST_F(Menu, EndOfAdventureButtonOpensTheMachine) {
    gametest::standIn("interface.p_machine");
    reopen({{"aventure", 1.0}, {"popExploFlag", true}, {"epoch", std::string("cretace")}}, {{"victory", 1.0}});
    d.tap(continueX, continueY);
    d.advance(800);
    d.tap(endButtonX, endButtonY);
    d.frames(2);
    EXPECT_EQ(d.scene(), "interface.p_machine");
    EXPECT_EQ(d.box("pref")->str("epoch"), "manoir");
    EXPECT_EQ(d.box("pref")->str("varscreen"), "interface.p_machine");
}

// Continue writes the adventure button's state 0 and leaves help and information as they were.
TEST_F(Menu, ContinueWritesToolbarStates) {
    reopen({{"aventure", 1.0}, {"varscreen", std::string("interface.bibliotheque_trias")}, {"go_ave", 1.0},
            {"go_inv", 0.0}, {"go_carte", 2.0}, {"go_machine", 0.0}, {"go_biblio", 2.0}, {"go_home", 0.0},
            {"go_help", 0.0}, {"go_info", 0.0}});
    game::dispose_all::flagBiblio = 1;
    d.tap(continueX, continueY);
    d.frames(2);
    auto pref = d.box("pref");
    EXPECT_EQ(pref->num("go_ave"), 0);
    for (auto* k : {"go_inv", "go_carte", "go_machine", "go_biblio", "go_home"}) EXPECT_EQ(pref->num(k), 1) << k;
    EXPECT_EQ(pref->num("go_help"), 0);
    EXPECT_EQ(pref->num("go_info"), 0);
    EXPECT_EQ(game::dispose_all::flagBiblio, 0);
}

// The first new adventure writes `aventure` before the intro film.
TEST_F(Menu, FirstNewAdventureGoesStraightToTheFilm) {
    reopen({{"aventure", 0.0}});
    EXPECT_TRUE(d.played("audio/interface/music_sommaire.mp3"));
    d.tap(newX, firstNewY);
    d.frames(2);
    EXPECT_EQ(d.scene(), "interface.intro_video");
    EXPECT_EQ(d.box("pref")->num("aventure"), 1);
}

// With an adventure under way a warning comes first; beside its button it closes and writes nothing.
TEST_F(Menu, WarningClosedWritesNothing) {
    reopen({{"aventure", 1.0}, {"epoch", std::string("jurassique")}}, {{"ammonite", 1.0}});
    d.tap(newX, newY);
    d.advance(300);
    EXPECT_TRUE(d.textShown("Tu as une aventure en cours."));
    // While it shows, neither the menu's buttons nor the home toolbar take taps.
    const size_t before = gametest::sceneChanges();
    const double master = d.box("pref")->num("master");
    d.tap(continueX, continueY);
    d.tap(350, 1463);  // information
    d.tap(600, 1459);  // sound
    d.frames(2);
    EXPECT_EQ(gametest::sceneChanges(), before);
    EXPECT_EQ(d.box("pref")->num("master"), master);
    d.advance(300);
    d.tap(200, 1300);
    d.frames(2);
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(d.scene(), "interface.p_menu");
    EXPECT_EQ(d.box("inv")->num("ammonite"), 1);
    EXPECT_EQ(d.box("pref")->str("epoch"), "jurassique");
}

// A quick child closes a pop-up as soon as it can (600 ms), while its button is still sliding in:
// the button goes with the pop-up and does not come back alone, so no tap can wipe the adventure
// or leave the menu where nothing shows.
TEST_F(Menu, PopupClosedWhileItsButtonComesInTakesItsButtonAlong) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<const char*, engine::Value>> pref;
        float openX, openY;
        const char* button;
        float buttonX, buttonY;
    };
    const Case cases[] = {
        {"warning", {{"aventure", 1.0}, {"popExploFlag", true}}, newX, newY, "images/trias/p3_btn_aventure.png",
         resetButtonX, resetButtonY},
        {"end of adventure", {{"aventure", 1.0}, {"popExploFlag", true}}, continueX, continueY,
         "images/trias/btn_continuer.png", endButtonX, endButtonY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reopen(c.pref, {{"victory", 1.0}, {"ammonite", 1.0}});
        d.tap(c.openX, c.openY);
        d.advance(620);
        d.tap(200, 1300);
        d.advance(1000);
        EXPECT_FALSE(popupShown());
        EXPECT_FALSE(d.isShown(c.button));
        const size_t before = gametest::sceneChanges();
        d.tap(c.buttonX, c.buttonY);
        d.frames(2);
        EXPECT_EQ(gametest::sceneChanges(), before);
        EXPECT_EQ(d.box("inv")->num("ammonite"), 1);
    }
}

// The warning's button wipes the adventure with the first-run defaults, keeps `first`, and starts anew.
TEST_F(Menu, ResetWritesFirstRunDefaultsAndKeepsFirst) {
    reopen({{"aventure", 1.0}, {"epoch", std::string("cretace")}, {"epochMem", std::string("cretace")},
            {"brief", 0.0}, {"varscreen", std::string("cretace.cre_camps")}, {"popExploFlag", false}},
           {{"ammonite", 1.0}, {"victory", 1.0}, {"med_enquet", 1.0}});
    d.box("biblio")->set("T_massos", 2.0);
    d.box("biblio")->save();
    game::dispose_all::wallMem = 1;
    game::dispose_all::flagBiblio = 1;
    d.tap(newX, newY);
    d.advance(800);
    d.tap(resetButtonX, resetButtonY);
    d.frames(2);
    EXPECT_EQ(d.scene(), "interface.intro_video");
    auto pref = d.box("pref");
    EXPECT_EQ(pref->num("aventure"), 1);
    EXPECT_EQ(pref->str("epoch"), "manoir");
    EXPECT_EQ(pref->str("epochMem"), "manoir");
    EXPECT_EQ(pref->num("brief"), 1);
    EXPECT_EQ(pref->str("varscreen"), "interface.p_menu");
    EXPECT_EQ(pref->getBool("popExploFlag"), true);
    EXPECT_EQ(d.box("inv")->num("ammonite"), 0);
    EXPECT_EQ(d.box("inv")->num("victory"), 0);
    EXPECT_EQ(d.box("inv")->num("med_enquet"), 0);
    EXPECT_EQ(d.box("biblio")->num("T_massos"), 0);
    EXPECT_EQ(d.box("init")->num("first"), 1);
    // The launch's memory stays: the wall opened in this launch stays open.
    EXPECT_EQ(game::dispose_all::wallMem, 1);
    EXPECT_EQ(game::dispose_all::flagBiblio, 0);
}

// The library button opens the library of `epoch`; before the first trip it opens nothing and the menu stays.
TEST_F(Menu, LibraryByEpoch) {
    struct Case {
        const char* epoch;
        const char* screen;
    };
    const Case cases[] = {{"trias", "interface.bibliotheque_trias"},
                          {"jurassique", "interface.bibliotheque_jur"},
                          {"cretace", "interface.bibliotheque_cre"},
                          {"manoir", "interface.p_menu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.epoch);
        reopen({{"aventure", 1.0}, {"epoch", std::string(c.epoch)}, {"go_info", 0.0}});
        const size_t before = gametest::sceneChanges();
        d.tap(libraryX, libraryY);
        d.advance(100);
        EXPECT_EQ(d.scene(), c.screen);
        EXPECT_EQ(game::dispose_all::flagBiblio, 1);
        EXPECT_EQ(d.box("pref")->num("go_biblio"), 0);
        EXPECT_EQ(d.box("pref")->num("go_info"), 0);
        if (std::string(c.epoch) == "manoir") {
            EXPECT_EQ(gametest::sceneChanges(), before);
            // Still alive: the mist drifts on and the buttons still answer.
            EXPECT_TRUE(d.isShown("images/trias/p3_fond.jpg"));
            EXPECT_GT(engine::particles::count(), 0u);
            d.tap(newX, newY);
            d.advance(300);
            EXPECT_TRUE(d.textShown("Tu as une aventure en cours."));
        }
    }
}
