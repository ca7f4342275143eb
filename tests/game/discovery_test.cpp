// The discovery steps as the era scenes run them: record a dinosaur, object
// found, clue found and the toolbar hints, on a host screen with the toolbar.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/clock.hpp"
#include "engine/storage.hpp"
#include "era_screens.hpp"
#include "game/common/discovery.hpp"
#include "game/cretace/cre_finds.hpp"
#include "game/dispose_all.hpp"
#include "game/initbox.hpp"
#include "game/jurassique/jur_finds.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"
#include "game/trias/trias_finds.hpp"
#include "stage.hpp"

namespace discovery = game::common::discovery;
namespace main_ = game::main;

namespace {

constexpr const auto& trias = game::trias::trias_finds::era;
constexpr const char* findDino = "audio/interface/sfx/find_dino.mp3";
constexpr const char* findObject = "audio/interface/sfx/find_object.mp3";
constexpr const char* findIndice = "audio/interface/sfx/find_indice.mp3";
constexpr const char* clueVoice = "audio/voix_off/generique/findindice.mp3";
constexpr const char* medal = "images/trias/p7_popup.png";

engine::GroupPtr hostRoot;
engine::ObjPtr findPicture;

// A scene with the adventure toolbar and one picture that a find takes away.
void bootWithHost() {
    gametest::bootWithStandIns({"interface.p_inv"})();
    engine::runtime().scenes.add("test.scene", {nullptr, [] {
                                                    hostRoot = std::make_shared<engine::Group>();
                                                    findPicture = engine::display::newRect(hostRoot, 900, 900, 200, 200);
                                                    findPicture->onTap([](engine::TapEvent&) { return true; });
                                                    game::palette_iphone::callpal();
                                                    return hostRoot;
                                                }});
}

struct Discovery : ::testing::Test {
    harness::TestDriver d{bootWithHost};
    void SetUp() override {
        gametest::toMenu(d);
        engine::scene::gotoScene("test.scene");
        d.advance(200);
    }
    void TearDown() override { hostRoot = nullptr, findPicture = nullptr; }
    std::shared_ptr<engine::Box> box(const char* name) { return d.box(name); }
};

using namespace game::trias::trias_finds;

}  // namespace

TEST_F(Discovery, TheStepsWriteOnlyOverZero) {
    enum class Find { Coelo, Eudi, Pierre, Ammonite, Marin };
    struct Case {
        const char* name;
        Find find;
        double before;  // the find's key before
        double after;
        double objectsAfter, cluesAfter;  // the era counters, from 2 and 1
        const char* sound;                // the find sound, or none
        const char* button;               // the toolbar state asked for
        bool label;
        bool medalTest;
    };
    const Case cases[] = {
        {"a dinosaur met", Find::Coelo, 0, 2, 2, 1, findDino, "go_biblio", true, true},
        {"a dinosaur already recorded", Find::Coelo, 2, 2, 2, 1, nullptr, nullptr, false, false},
        {"a dinosaur whose card was opened", Find::Coelo, 1, 1, 2, 1, nullptr, nullptr, false, false},
        {"the Eudimorphodon records itself", Find::Eudi, 0, 2, 2, 1, nullptr, "go_biblio", true, false},
        {"an object", Find::Pierre, 0, 1, 1, 1, findObject, "go_inv", true, true},
        {"an object found before", Find::Pierre, 1, 1, 2, 1, nullptr, nullptr, false, false},
        {"the ammonite", Find::Ammonite, 0, 1, 1, 1, findObject, "go_inv", true, true},
        {"the clue", Find::Marin, 0, 1, 2, 0, findIndice, "go_inv", true, false},
        {"the clue found before", Find::Marin, 1, 1, 2, 1, nullptr, nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game::initbox::fire();
        // Every dinosaur met but the one, so that a medal test awards the archaeologist medal.
        auto biblio = box("biblio");
        for (auto k : game::initbox::dinosaurs) biblio->set(std::string(k), 1);
        const char* key = c.find == Find::Coelo ? "T_coelo" : c.find == Find::Eudi ? "T_eudi" : nullptr;
        auto inv = box("inv");
        if (key) biblio->set(key, c.before);
        else inv->set(c.find == Find::Pierre ? "pierre" : c.find == Find::Ammonite ? "ammonite" : "indice_marin", c.before);
        engine::scene::gotoScene("test.scene");
        d.advance(50);

        size_t m = gametest::mark();
        size_t events = d.events().size();
        bool did = false;
        switch (c.find) {
            case Find::Coelo: did = discovery::recordDinosaur(hostRoot, coelo); break;
            case Find::Eudi: did = discovery::recordDinosaur(hostRoot, eudi); break;
            case Find::Pierre: did = discovery::objectFound(hostRoot, trias, pierre, findPicture); break;
            case Find::Ammonite: did = discovery::objectFound(hostRoot, trias, ammonite, findPicture); break;
            case Find::Marin: did = discovery::clueFound(hostRoot, trias, marin, findPicture) != nullptr; break;
        }
        EXPECT_EQ(did, c.before == 0);
        // A second find of the same thing changes nothing.
        if (c.find == Find::Pierre) {
            EXPECT_FALSE(discovery::objectFound(hostRoot, trias, pierre, findPicture));
        }
        if (c.find == Find::Marin) {
            EXPECT_FALSE(discovery::clueFound(hostRoot, trias, marin, findPicture));
        }

        EXPECT_EQ(key ? biblio->num(key) : inv->num(c.find == Find::Pierre     ? "pierre"
                                                    : c.find == Find::Ammonite ? "ammonite"
                                                                               : "indice_marin"),
                  c.after);
        EXPECT_EQ(inv->num("trias_objet"), c.objectsAfter);
        EXPECT_EQ(inv->num("trias_indice"), c.cluesAfter);
        EXPECT_EQ(inv->num("indicefound"), c.find == Find::Marin && did ? 1 : 0);
        // What was written is on the device once the queued saves are written.
        auto saved = gametest::onDisk(d, "inv");
        EXPECT_EQ(saved->num("trias_objet"), c.objectsAfter);

        d.advance(100);
        for (const char* s : {findDino, findObject, findIndice})
            EXPECT_EQ(gametest::plays(m, s), c.sound && std::string(s) == c.sound ? 1 : 0) << s;
        if (c.find == Find::Marin) {
            EXPECT_EQ(std::count(d.events().begin() + events, d.events().end(), "indice ssmarin"), did ? 1 : 0);
            d.advance(2500);
            EXPECT_EQ(gametest::plays(m, clueVoice, 5), did ? 1 : 0);
            d.advance(1500);
        }
        // The toolbar's refresh turns the 2 into the button's attention effect with its click.
        EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/but_percu9.mp3", 7) > 0, c.button != nullptr);
        if (c.button) {
            EXPECT_EQ(main_::pref->num(c.button), 1);
        }
        if (c.label) {
            bool shown = c.find == Find::Coelo || c.find == Find::Eudi
                             ? d.textShown(c.find == Find::Coelo ? "Coelophysis" : "Eudimorphodon")
                         : c.find == Find::Marin ? d.isShown(marin.wheel.picture)
                                                 : d.textShown("Objet trouvé !");
            EXPECT_TRUE(shown);
        }
        if (c.find != Find::Coelo && c.find != Find::Eudi && did) {
            EXPECT_FALSE(findPicture->hitTestable) << "the found picture takes no more taps";
        }
        d.advance(600);
        if (c.find == Find::Ammonite) {
            EXPECT_EQ(gametest::plays(m, ammonite.voice, 5), 1);
        }
        // Every other dinosaur is met: a medal test awards the archaeologist medal.
        EXPECT_EQ(d.isShown(medal), c.medalTest) << "the medal test ran 500 ms later";
        EXPECT_EQ(box("inv")->num("med_archeo"), c.medalTest ? 1 : 0);
        box("inv")->set("med_archeo", 0);
    }
}

TEST_F(Discovery, LeavingWithinHalfASecondCancelsTheMedalTestButKeepsTheFind) {
    for (auto k : game::initbox::dinosaurs) box("biblio")->set(std::string(k), 1);
    box("biblio")->set("T_coelo", 0);
    discovery::recordDinosaur(hostRoot, coelo);
    d.advance(300);
    game::dispose_all::distroy();
    engine::scene::gotoScene("interface.p_menu");
    d.advance(1000);
    EXPECT_EQ(box("biblio")->num("T_coelo"), 2);
    EXPECT_EQ(box("inv")->num("med_archeo"), 0);
}

TEST_F(Discovery, TheClueWheelOpensTheInventoryOnce) {
    auto wheel = discovery::clueFound(hostRoot, trias, marin, findPicture);
    ASSERT_TRUE(wheel);
    d.advance(600);
    EXPECT_FLOAT_EQ(wheel->xScale, 1);
    // The wheel's visible part beside the clue picture: its left side.
    auto b = wheel->contentBounds();
    d.tap(b.xMin + 60, (b.yMin + b.yMax) / 2);
    d.tap(b.xMin + 60, (b.yMin + b.yMax) / 2);
    EXPECT_EQ(main_::pref->num("go_inv"), 0);
    EXPECT_EQ(main_::pref->num("go_ave"), 1);
    d.advance(100);
    EXPECT_EQ(d.scene(), "interface.p_inv");
    auto& h = d.rt().scenes.history();
    EXPECT_EQ(std::count(h.begin(), h.end(), "interface.p_inv"), 1);
}

TEST_F(Discovery, ToolbarHintsShowWhileTheirScreenWasNeverOpened) {
    for (double gate : {0.0, 1.0}) {
        SCOPED_TRACE(gate);
        main_::pref->set("biblio", gate);
        engine::scene::gotoScene("test.scene");
        game::dispose_all::flagPop = 0;
        EXPECT_EQ(discovery::toolbarHint(discovery::libraryHint), gate == 0);
        EXPECT_EQ(game::dispose_all::flagPop, gate == 0 ? 1 : 0) << "the drawer slides open";
        d.advance(950);
        EXPECT_FALSE(d.textShown("Bibliothèque"));
        d.advance(100);
        EXPECT_EQ(d.textShown("Bibliothèque"), gate == 0);
    }
}

// The name labels of the three eras: shown at once or after a delay, settling
// or fading in, rising, fading out linearly or out-quadratic, at their size.
TEST_F(Discovery, NameLabelsFollowTheirRows) {
    struct Probe {
        double atMs;
        float alpha;
    };
    struct Case {
        const char* name;
        discovery::Label label;
        float size;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"the marsh's: at once, a linear fade",
         coelo.label,
         50,
         {{0, 1}, {1900, 1}, {3500, 0.5f}, {5100, 0}}},
        {"the river's: settles to 0.8, an out-quadratic fade",
         {.x = 1400, .y = 730, .centred = true, .alpha = 0.8f, .fadeInMs = 1000, .dy = -100, .moveMs = 4000,
          .fadeOutAfterMs = 3500, .fadeOutMs = 3000, .fadeOutEases = true},
         50,
         {{0, 1}, {1000, 0.8f}, {3400, 0.8f}, {5000, 0.2f}, {6600, 0}}},
        {"the valley's flock: 4 s later, fading in",
         {.x = 200, .y = 600, .centred = true, .delayMs = 4000, .fadesIn = true, .fadeInMs = 1500, .dx = 200,
          .moveMs = 7000, .fadeOutAfterMs = 2500, .fadeOutMs = 3000, .fadeOutEases = true},
         50,
         {{0, 0}, {3900, 0}, {4750, 0.75f}, {5600, 1}}},
        {"a smaller name",
         {.x = 1050, .y = 1050, .centred = true, .sizeDown = 5, .fadeOutAfterMs = 3500, .fadeOutMs = 3000},
         45,
         {{0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box("biblio")->set("T_coelo", 0);
        engine::scene::gotoScene("test.scene");
        d.advance(50);
        double t0 = engine::clock().now();
        ASSERT_TRUE(discovery::recordDinosaur(hostRoot, {"T_coelo", "Coelophysis", c.label}));
        auto label = gametest::text("Coelophysis");
        ASSERT_TRUE(label);
        EXPECT_FLOAT_EQ(label->size, c.size);
        for (const auto& p : c.probes) {
            d.advance(t0 + p.atMs - engine::clock().now());
            EXPECT_NEAR(label->alpha, p.alpha, 0.03) << "at " << p.atMs << " ms";
        }
    }
}

// A found picture fades out linearly in the Triassic, out-quadratic where the row says so.
TEST_F(Discovery, AFoundPictureFadesAsItsRowSays) {
    for (bool eases : {false, true}) {
        SCOPED_TRACE(eases);
        box("inv")->set("pierre", 0);
        engine::scene::gotoScene("test.scene");
        d.advance(50);
        auto row = pierre;
        row.pictureFadeEases = eases;
        ASSERT_TRUE(discovery::objectFound(hostRoot, trias, row, findPicture));
        d.advance(250);
        EXPECT_NEAR(findPicture->alpha, eases ? 0.25f : 0.5f, 0.05);
    }
}

namespace {

constexpr const auto& jurassic = game::jurassique::jur_finds::era;
// The cave's card: built ahead, centred, a 30 s turn, the camp as resume point, the music ducked.
constexpr const auto& cave = game::jurassique::jur_finds::raft;
// The nest's: the clue off the wheel's middle, the group's centre placed.
constexpr const discovery::Clue& nest = game::cretace::cre_finds::tyran;

}  // namespace

// A damaged save can hold a counter at 0 while a find is still there to
// take: the find is made, and the counter stays at 0 rather than going below.
TEST_F(Discovery, AnEraCounterAtZeroStaysThere) {
    struct Case {
        const char* name;
        bool clue;
        double before, after;
    };
    const Case cases[] = {
        {"an object, one left", false, 1, 0},
        {"an object, none left", false, 0, 0},
        {"the clue, none left", true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game::initbox::fire();
        const char* counter = c.clue ? "trias_indice" : "trias_objet";
        box("inv")->set(counter, c.before);
        engine::scene::gotoScene("test.scene");
        d.advance(50);
        const bool found = c.clue ? discovery::clueFound(hostRoot, trias, marin, findPicture) != nullptr
                                  : discovery::objectFound(hostRoot, trias, pierre, findPicture);
        EXPECT_TRUE(found);
        EXPECT_EQ(box("inv")->num(c.clue ? "indice_marin" : "pierre"), 1);
        EXPECT_EQ(box("inv")->num(counter), c.after);
    }
}

TEST_F(Discovery, ClueDisplaysStandTurnAndLeadAsTheirRowsSay) {
    struct Case {
        const char* name;
        const discovery::Clue& clue;
        float wheelX, wheelY;  // where the wheel's middle stands
        float turnedAt15s;
        const char* resumePoint;  // after the find
        bool ducks;
    };
    const Case cases[] = {
        // By its right-middle point: the wheel's middle half its width to the left.
        {"the Triassic's wheel", marin, 1330 - 301, 600, 90, "test.resume", false},
        {"the cave's card", cave, 1150, 1070, 300, "jurassique.jur_camps", true},
        // The card's middle lies between the wheel and the clue, which stands out to the left.
        {"the nest's card", nest, 1000 + 72, 1130, 300, "test.resume", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game::initbox::fire();
        main_::pref->set("varscreen", "test.resume");
        engine::scene::gotoScene("test.scene");
        d.advance(50);
        engine::GroupPtr ahead;
        if (c.clue.wheel.builtAhead) {
            ahead = discovery::clueDisplay(hostRoot, c.clue);
            EXPECT_FLOAT_EQ(ahead->alpha, 0) << "the card waits unseen, taking no taps";
        }
        size_t m = gametest::mark();
        auto display = discovery::clueFound(hostRoot, jurassic, c.clue, findPicture, ahead);
        ASSERT_TRUE(display);
        if (ahead) {
            EXPECT_EQ(display, ahead);
        }
        EXPECT_EQ(main_::pref->str("varscreen"), c.resumePoint);
        int ducked = 0;
        for (auto& e : gametest::since(m))
            if (e.op == "fade" && e.channel <= 4 && e.volume == 0.05 && e.ms == 150) ++ducked;
        EXPECT_EQ(ducked, c.ducks ? 4 : 0);

        d.advance(15000);
        EXPECT_FLOAT_EQ(display->alpha, 1);
        auto wheel = gametest::named(discovery::names::wheel);
        auto clue = gametest::named(discovery::names::clue);
        ASSERT_TRUE(wheel && clue);
        float x, y;
        gametest::centreOf(wheel, x, y);
        EXPECT_NEAR(x, c.wheelX, 1);
        EXPECT_NEAR(y, c.wheelY, 1);
        EXPECT_NEAR(wheel->rotation, c.turnedAt15s, 1);
        float cx, cy;
        gametest::centreOf(clue, cx, cy);
        EXPECT_NEAR(cx - x, c.clue.wheel.clueDx, 1);
        EXPECT_NEAR(cy - y, c.clue.wheel.clueDy, 1);

        // A tap on the card's clue opens the inventory, also where the clue stands out of the wheel.
        auto cb = clue->contentBounds();
        d.tap(cb.xMin + 20, (cb.yMin + cb.yMax) / 2);
        d.advance(100);
        EXPECT_EQ(d.scene(), "interface.p_inv");
    }
}
