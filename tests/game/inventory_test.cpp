// The inventory, opened as a child would reach it: from a clue scene or the
// toolbar, with what the boxes say the adventure has gathered.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "harness/test_driver.hpp"
#include "game/boot.hpp"
#include "game/dispose_all.hpp"
#include "game/initbox.hpp"
#include "game/interface/inventaire.hpp"
#include "game/main.hpp"
#include "launch.hpp"
#include "screen_probe.hpp"
#include "stage.hpp"

namespace names = game::interface::inventaire::names;
using gametest::named;

namespace {

constexpr const char* crashLanding = "cretace.cre_accident_landing";
constexpr const char* crashFilm = "cretace.cre_accident_cut";

// The game, with an empty stand-in for the crash landing scene while it is not built.
void bootWithCrashLanding() {
    game::boot();
    auto& scenes = engine::runtime().scenes;
    if (!scenes.has(crashLanding))
        scenes.add(crashLanding, {nullptr, [] { return std::make_shared<engine::Group>(); }});
}

struct Inventory : ::testing::Test {
    harness::TestDriver d{bootWithCrashLanding};
    std::shared_ptr<engine::Box> inv, pref;

    void SetUp() override {
        gametest::toMenu(d);
        inv = d.box("inv");
        pref = d.box("pref");
        pref->set("inven", 1);  // the first-visit briefing is heard: the tests below are about the page
        pref->save();
    }
    void set(const std::shared_ptr<engine::Box>& box, std::initializer_list<std::string_view> keys, double v = 1) {
        for (auto k : keys) box->set(std::string(k), v);
        box->save();
    }
    template <class Keys>
    void setAll(const std::shared_ptr<engine::Box>& box, const Keys& keys, double v = 1) {
        for (auto k : keys) box->set(std::string(k), v);
        box->save();
    }
    void holdAllClues() { setAll(inv, game::interface::inventaire::clueKeys); }
    // The way a clue scene's clue picture leads here.
    void arriveFromClue(const char* resumeAt) {
        inv->set("indicefound", 1);
        inv->save();
        pref->set("varscreen", resumeAt);
        for (auto k : {"go_ave", "go_carte", "go_machine", "go_biblio"}) pref->set(k, 1);
        pref->set("go_inv", 0);
        pref->save();
        open();
    }
    void open() {
        engine::scene::gotoScene("interface.p_inv");
        d.frames(1);
        ASSERT_EQ(d.scene(), "interface.p_inv");
    }
    float scaleOf(std::string_view name) {
        auto o = named(name);
        return o ? o->xScale : -1;
    }
    bool shown(std::string_view name) {
        auto o = named(name);
        return o && harness::onScreen(*o);
    }
};

// The map button has its news: state 2 written, or already turned by the
// toolbar's refresh into its attention pulse.
bool mapNews(engine::Box& pref) {
    double v = pref.num("go_carte");
    return v == 2 || (v == 1 && game::main::gtStash.count("pulse_carte"));
}

struct Shown {
    int pictures = 0, texts = 0;
};
// Inventory pop-ups on screen: their frames and their texts.
Shown popupsOnScreen() {
    Shown s;
    for (auto& o : gametest::allNamed(names::popupPicture)) s.pictures += harness::onScreen(*o);
    for (auto& o : gametest::allNamed(names::popupText)) s.texts += harness::onScreen(*o);
    return s;
}

}  // namespace

// The clue step: the resume point that a clue's scene leaves behind names the
// new clue, which throbs twice; the resume point and the ship go back to the
// era's camp; the clue voice plays and the map button gets news at 3.5 s.
TEST(InventoryClueStep, ResumePointAndCluesDecideTheThrobAndTheWrites) {
    struct Case {
        const char* what;
        const char* resumeAt;
        std::vector<std::string> held;
        const char* shownBefore;  // what earlier openings showed; null: never opened
        const char* throbs;       // null: no clue throbs
        const char* resumeAfter;
        const char* shipAfter;
    };
    const Case cases[] = {
        {"marine clue", "trias.trias_marinBrief", {"indice_marin"}, nullptr, "indice_marin", "trias.trias_camp",
         "trias_camps"},
        {"raft clue", "jurassique.jur_camps", {"indice_marin", "indice_rado"}, "indice_marin", "indice_rado",
         "jurassique.jur_camps", "jur_camps"},
        {"pterosaur clue", "cretace.cre_camps", {"indice_ptero"}, "", "indice_ptero", "cretace.cre_camps",
         "cre_camps"},
        {"nest clue", "cretace.cre_tyran_indice", {"indice_marin", "indice_tyran"}, "indice_marin", "indice_tyran",
         "cretace.cre_camps", "cre_camps"},
        {"row whose clue is not held", "cretace.cre_camps", {"indice_marin"}, "indice_marin", nullptr,
         "cretace.cre_camps", "cre_camps"},
        {"no row", "trias.trias_camp", {"indice_marin"}, nullptr, nullptr, "trias.trias_camp", "trias_mare"},
        // The camp leaves the same resume point as the pterosaur clue, held since an
        // earlier visit: the nest clue just found throbs, not the old one.
        {"old clue under the resume point", "cretace.cre_camps", {"indice_ptero", "indice_tyran"}, "indice_ptero",
         "indice_tyran", "cretace.cre_camps", "cre_camps"},
        {"nothing new to tell", "cretace.cre_camps", {"indice_ptero"}, "indice_ptero", "indice_ptero",
         "cretace.cre_camps", "cre_camps"},
        // What was shown belongs to an earlier adventure (a clue no longer held).
        {"shown in an earlier adventure", "trias.trias_marinBrief", {"indice_marin"}, "indice_marin indice_rado",
         "indice_marin", "trias.trias_camp", "trias_camps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness::TestDriver d{game::boot};
        gametest::toMenu(d);
        auto inv = d.box("inv"), pref = d.box("pref");
        pref->set("inven", 1);
        pref->set("ship_pos", "trias_mare");
        pref->set("varscreen", c.resumeAt);
        pref->set("go_carte", 1);
        pref->save();
        for (auto& k : c.held) inv->set(k, 1);
        if (c.shownBefore) inv->set(std::string(game::interface::inventaire::shownCluesKey), c.shownBefore);
        inv->set("indicefound", 1);
        inv->save();
        auto from = gametest::mark();

        const double t0 = d.rt().clock.now();
        auto until = [&](double ms) { d.advance(t0 + ms - d.rt().clock.now()); };
        engine::scene::gotoScene("interface.p_inv");
        d.frames(1);
        EXPECT_EQ(inv->num("indicefound"), 0);
        EXPECT_EQ(pref->str("varscreen"), c.resumeAfter);
        EXPECT_EQ(pref->str("ship_pos"), c.shipAfter);
        for (auto& k : c.held) EXPECT_TRUE(d.isShown("images/trias/p7_" + k + ".png")) << k;

        for (double at : {500.0, 1500.0}) {  // the first throb, then the second from its timer
            until(at);
            for (auto k : game::interface::inventaire::clueKeys) {
                bool throbs = c.throbs && k == c.throbs;
                EXPECT_NEAR(named(k)->xScale, throbs ? 0.8f : 1.0f, 0.03f) << k << " at " << at;
            }
        }
        until(2100);
        for (auto k : game::interface::inventaire::clueKeys) EXPECT_NEAR(named(k)->xScale, 1.0f, 0.01f) << k;

        bool clueVoice = false;
        for (auto& e : gametest::since(from))
            if (e.op == "play" && e.channel == 5) clueVoice = e.file == "audio/voix_off/generique/findindice2.mp3";
        EXPECT_TRUE(clueVoice) << "the clue voice is the last line started";

        until(3400);
        EXPECT_FALSE(mapNews(*pref));
        until(3600);
        EXPECT_TRUE(mapNews(*pref));
        EXPECT_EQ(inv->str(std::string(game::interface::inventaire::shownCluesKey)).empty(), c.held.empty());
    }
}

// The fourth clue: its voice, no throb, the resume point and the ship stay
// where the clue scene left them, no map news; the banner shows at once and
// the button slides in at 11 s.
TEST_F(Inventory, FourthClueShowsTheVictoryInsteadOfTheClueStep) {
    holdAllClues();
    inv->set("allfound", false);
    pref->set("ship_pos", "cre_tyran");
    pref->set("go_carte", 1);
    pref->save();
    auto from = gametest::mark();
    arriveFromClue("cretace.cre_tyran_indice");
    EXPECT_EQ(inv->num("indicefound"), 0);
    EXPECT_EQ(inv->getBool("allfound"), true);
    EXPECT_EQ(pref->str("varscreen"), "cretace.cre_tyran_indice");
    EXPECT_EQ(pref->str("ship_pos"), "cre_tyran");
    EXPECT_TRUE(shown(names::banner));
    EXPECT_FALSE(shown(names::machineButton));
    d.advance(500);
    for (auto k : game::interface::inventaire::clueKeys) EXPECT_FLOAT_EQ(scaleOf(k), 1) << k;
    bool victoryVoice = false;
    for (auto& e : gametest::since(from))
        if (e.op == "play" && e.channel == 5) victoryVoice = e.file == "audio/voix_off/generique/winindice.mp3";
    EXPECT_TRUE(victoryVoice);
    d.advance(4000);
    EXPECT_FALSE(mapNews(*pref));
    d.advance(6000);  // 10.5 s: still hidden, and a tap where it will stand does nothing
    EXPECT_FALSE(shown(names::machineButton));
    d.advance(1200);  // 11.7 s: in place, at full size
    ASSERT_TRUE(shown(names::machineButton));
    auto holder = named(names::machineButton)->parent();
    EXPECT_FLOAT_EQ(holder->x, 390);
    EXPECT_FLOAT_EQ(holder->y, 520 + static_cast<float>(d.rt().device.screenOriginY()));
    EXPECT_FLOAT_EQ(holder->xScale, 1);
    EXPECT_TRUE(d.played("audio/interface/sfx/fast_woosh.mp3"));
}

// The victory button's target, from the resume point and `allfound`; the
// button writes `invMem` (and on its way back to the crash, the toolbar states).
TEST(InventoryVictory, ButtonLeadsToTheTimeMachineOrBackToTheCrash) {
    struct Case {
        const char* resumeAt;
        bool allfoundBefore;
        const char* target;
        int invMem;
    };
    const Case cases[] = {
        {"cretace.cre_tyran_indice", false, "interface.p_machine", 1},
        {"cretace.cre_camps", true, "interface.p_machine", 1},
        {"cretace.cre_accident_landing", true, crashLanding, 0},
        {"game_pipe.game_pipe", true, crashLanding, 0},
        {"game_pipe.brief_pipe", true, crashLanding, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resumeAt);
        harness::TestDriver d{bootWithCrashLanding};
        gametest::toMenu(d);
        auto inv = d.box("inv"), pref = d.box("pref");
        for (auto k : game::interface::inventaire::clueKeys) inv->set(std::string(k), 1);
        inv->set("allfound", c.allfoundBefore);
        inv->save();
        pref->set("inven", 1);
        pref->set("varscreen", c.resumeAt);
        for (auto k : {"go_ave", "go_carte", "go_machine", "go_biblio"}) pref->set(k, 1);
        pref->set("go_inv", 0);
        pref->save();
        game::dispose_all::invMem.reset();
        engine::scene::gotoScene("interface.p_inv");
        d.frames(1);
        EXPECT_TRUE(d.isShown("images/trias/p7_pop_victory.png"));
        EXPECT_TRUE(inv->getBool("allfound").value_or(false));
        if (!c.allfoundBefore) d.advance(11600);
        auto button = named(names::machineButton);
        ASSERT_TRUE(button && harness::onScreen(*button));
        if (c.allfoundBefore) {
            EXPECT_FLOAT_EQ(button->parent()->x, 480);
            EXPECT_FLOAT_EQ(button->parent()->y, 800);
        }
        gametest::tapOn(d, button);
        d.frames(3);
        EXPECT_EQ(d.scene(), c.target);
        // The time machine spends `invMem` 1 at once on its jump to the crash film.
        EXPECT_EQ(game::dispose_all::invMem, 0);
        if (c.invMem == 0) {
            EXPECT_EQ(pref->num("go_ave"), 0);
            for (auto k : {"go_inv", "go_carte", "go_machine", "go_biblio"}) EXPECT_EQ(pref->num(k), 1) << k;
        } else {
            EXPECT_EQ(pref->num("go_ave"), 1);
            EXPECT_EQ(pref->num("go_inv"), 0);
            gametest::standIn(crashFilm);
            d.advance(10100);
            EXPECT_EQ(d.scene(), crashFilm);
        }
    }
}

// Fewer than four clues: no banner, no button.
TEST_F(Inventory, NoVictoryWithoutAllFourClues) {
    set(inv, {"indice_marin", "indice_rado", "indice_ptero"});
    inv->set("allfound", false);
    inv->save();
    open();
    d.advance(12000);
    EXPECT_FALSE(shown(names::banner));
    EXPECT_FALSE(shown(names::machineButton));
    EXPECT_EQ(inv->getBool("allfound"), false);
}

// The three medals in the inventory's order, each with its event; their
// pop-ups stack at 2 s, and closing them one by one never leaves a text
// without its frame.
TEST_F(Inventory, MedalsAwardedInOrderAndTheirPopupsCloseCleanly) {
    setAll(inv, game::initbox::objects);
    setAll(pref, game::initbox::visitedFlags);
    setAll(d.box("biblio"), game::initbox::dinosaurs, 2);  // recorded, cards never opened: they count
    open();
    const std::vector<std::string> order = {"medaille enqueteur", "medaille explorateur", "medaille archeologue"};
    std::vector<std::string> logged;
    for (auto& e : d.events())
        if (std::find(order.begin(), order.end(), e) != order.end()) logged.push_back(e);
    EXPECT_EQ(logged, order);
    for (auto k : {"med_enquet", "med_explo", "med_archeo"}) EXPECT_EQ(inv->num(k), 1) << k;

    d.advance(400);
    for (auto k : {"med_enquet", "med_explo", "med_archeo"}) EXPECT_FALSE(shown(k)) << k;
    d.advance(700);
    for (auto k : {"med_enquet", "med_explo", "med_archeo"}) EXPECT_TRUE(shown(k)) << k;
    EXPECT_TRUE(d.played("audio/interface/sfx/win_medaille.mp3"));
    // One burst, at the last medal of the rules: the archaeologist's, right edge at 850.
    auto stars = named(names::stars);
    EXPECT_FLOAT_EQ(stars->x, 850 - (1835 + 79));

    d.advance(1000);  // 2.1 s: the award pop-ups are open, the last in front
    EXPECT_EQ(gametest::allNamed(names::popup).size(), 3u);
    d.advance(700);
    const char* awards[] = {"médaille d'archéologue", "médaille d'explorateur", "médaille d'enquêteur"};
    for (int closed = 0; closed <= 3; ++closed) {
        SCOPED_TRACE(closed);
        auto s = popupsOnScreen();
        EXPECT_EQ(s.pictures, closed < 3 ? 1 : 0);
        EXPECT_EQ(s.texts, s.pictures) << "every text has its frame";
        for (int i = 0; i < 3; ++i) EXPECT_EQ(d.textShown(awards[i]), i == closed) << awards[i];
        if (closed < 3) {
            gametest::tapOn(d, names::closeZone);
            d.advance(100);
        }
    }
    // The zone of a medal won on this visit stays silent.
    gametest::tapOn(d, names::zone("med_enquet"));
    d.advance(100);
    EXPECT_EQ(gametest::allNamed(names::popup).size(), 3u);

    // The next visit draws the three medals at once, awards nothing and logs nothing.
    auto events = d.events().size();
    game::dispose_all::distroy();
    open();
    for (auto k : {"med_enquet", "med_explo", "med_archeo"}) EXPECT_TRUE(shown(k)) << k;
    d.advance(2500);
    EXPECT_EQ(d.events().size(), events);
    EXPECT_TRUE(gametest::allNamed(names::popup).empty());
}

// A medal is awarded only while its key is 0; a rule that does not hold awards nothing.
TEST_F(Inventory, MedalRulesHoldOnlyWhileTheKeyIsZero) {
    setAll(inv, game::initbox::objects);
    inv->set("med_enquet", 1);
    inv->save();
    setAll(pref, game::initbox::visitedFlags);
    pref->set("J_indic", 0);  // one place never visited
    pref->save();
    open();
    d.advance(2500);
    for (auto e : {"medaille enqueteur", "medaille explorateur", "medaille archeologue"}) EXPECT_FALSE(d.logged(e)) << e;
    EXPECT_TRUE(shown("med_enquet"));
    EXPECT_FALSE(shown("med_explo"));
    EXPECT_EQ(inv->num("med_explo"), 0);
    // A won medal's zone still tells its rule, and so does one not won.
    gametest::tapOn(d, names::zone("med_enquet"));
    d.advance(600);
    EXPECT_TRUE(d.textShown("retrouve tous les objets."));
}

// Objects: a held one opens its fact, a missing one is not drawn and takes no
// tap; an open pop-up takes every tap on the page until it is closed.
TEST_F(Inventory, ObjectFactsAndWhatAnOpenPopupBlocks) {
    set(inv, {"ammonite", "ambre"});
    open();
    EXPECT_TRUE(shown("ammonite"));
    EXPECT_FALSE(shown("pierre"));
    auto pierre = named("pierre");
    gametest::tapOn(d, pierre);
    d.advance(100);
    EXPECT_TRUE(gametest::allNamed(names::popup).empty());

    gametest::tapOn(d, "ammonite");
    d.advance(700);
    EXPECT_TRUE(d.textShown("Un fossile d'ammonite :"));
    gametest::tapOn(d, "ambre");  // under the open pop-up's catcher: its tap closes the pop-up instead
    d.advance(100);
    EXPECT_FALSE(d.textShown("L'ambre :"));
    EXPECT_FALSE(d.textShown("Un fossile d'ammonite :"));
    EXPECT_EQ(gametest::allNamed(names::popup).size(), 1u);
    gametest::tapOn(d, "ambre");
    d.advance(700);
    EXPECT_TRUE(d.textShown("L'ambre :"));
}

// The note: its button opens the sheet, a tap anywhere else on the page closes it.
TEST_F(Inventory, NoteOpensAndCloses) {
    open();
    gametest::tapOn(d, names::noteButton);
    d.advance(1100);
    EXPECT_TRUE(shown(names::note));
    EXPECT_TRUE(d.played("audio/interface/sfx/paper.mp3"));
    d.tap(1700, 300);
    d.advance(50);
    EXPECT_FALSE(shown(names::note));
}

// First visit: the briefing, and the hand at 6 s, unless a pop-up opened before.
TEST_F(Inventory, FirstVisitBriefingAndHand) {
    pref->set("inven", 0);
    pref->save();
    open();
    EXPECT_EQ(pref->num("inven"), 1);
    d.frames(2);
    EXPECT_TRUE(d.played("audio/voix_off/generique/briefinv.mp3", 5));
    d.advance(5800);
    EXPECT_FALSE(shown(names::hand));
    d.advance(1300);
    ASSERT_TRUE(shown(names::hand));
    EXPECT_NEAR(named(names::hand)->x, 700, 0.5);
    // The hand opens the archaeologist's rule, and is gone for the rest of the visit.
    gametest::tapOn(d, names::hand);
    d.advance(600);
    EXPECT_TRUE(d.textShown("enregistre tous les dinosaures"));
    EXPECT_FALSE(shown(names::hand));

    // A later visit: no briefing, no hand.
    auto from = gametest::mark();
    game::dispose_all::distroy();
    open();
    d.advance(7500);
    EXPECT_FALSE(shown(names::hand));
    for (auto& e : gametest::since(from)) EXPECT_NE(e.file, "audio/voix_off/generique/briefinv.mp3");
}

TEST_F(Inventory, PopupBeforeSixSecondsKeepsTheHandAway) {
    pref->set("inven", 0);
    pref->save();
    set(inv, {"ammonite"});
    open();
    d.advance(1000);
    gametest::tapOn(d, "ammonite");
    d.advance(6500);
    EXPECT_FALSE(shown(names::hand));
}

// The toolbar, built before the page, stays in front of it and is the way out,
// also while a pop-up is open.
TEST_F(Inventory, ToolbarStaysInFrontAndLeads) {
    holdAllClues();
    set(inv, {"ammonite"});
    open();
    gametest::tapOn(d, "ammonite");
    d.advance(700);
    ASSERT_TRUE(d.textShown("Un fossile d'ammonite :"));
    gametest::tapOn(d, "bouton_up");
    d.advance(600);
    EXPECT_EQ(game::dispose_all::flagPop, 1);
    EXPECT_TRUE(d.textShown("Un fossile d'ammonite :")) << "the toggle's tap did not reach the pop-up";
    gametest::tapOn(d, "accueil");
    d.frames(3);
    EXPECT_EQ(d.scene(), "interface.p_menu");
}
