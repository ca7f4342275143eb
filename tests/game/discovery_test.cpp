// The discovery steps as the era scenes run them: record a dinosaur, object
// found, clue found and the toolbar hints, on a host screen with the toolbar.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/clock.hpp"
#include "engine/storage.hpp"
#include "game/common/discovery.hpp"
#include "game/dispose_all.hpp"
#include "game/initbox.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"
#include "game/trias/trias_finds.hpp"
#include "era_screens.hpp"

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
    engine::TestDriver d{bootWithHost};
    void SetUp() override {
        gametest::toMenu(d);
        engine::composer::gotoScene("test.scene");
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
        engine::composer::gotoScene("test.scene");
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
        d.rt().storage().flush();
        auto saved = engine::Storage::readFile("inv", d.rt().storage().pathOf("inv"));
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
                         : c.find == Find::Marin ? d.isShown(trias.cluePicture)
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
    engine::composer::gotoScene("interface.p_menu");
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
        engine::composer::gotoScene("test.scene");
        game::dispose_all::flagPop = 0;
        EXPECT_EQ(discovery::toolbarHint(discovery::libraryHint), gate == 0);
        EXPECT_EQ(game::dispose_all::flagPop, gate == 0 ? 1 : 0) << "the drawer slides open";
        d.advance(950);
        EXPECT_FALSE(d.textShown("Bibliothèque"));
        d.advance(100);
        EXPECT_EQ(d.textShown("Bibliothèque"), gate == 0);
    }
}
