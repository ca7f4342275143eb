// The adventure toolbar and the home toolbar, played on small test screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/input.hpp"
#include "engine/tween.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_acceuil.hpp"
#include "game/palette_iphone.hpp"
#include "launch.hpp"
#include "stage.hpp"

namespace pal = game::palette_iphone;
namespace sfx = game::interface::sfx;
namespace audio = engine::audio;
using game::dispose_all::flagPop;

namespace {

// Counts the taps that reach the full-screen rectangle of "test.cover". It sits at file level
// because the scene builders are lambdas without captures; SetUp sets it back to 0, so no count
// passes from one test to the next.
int coverTaps = 0;

// Every screen a toolbar button opens, as an empty screen, so that a test sees
// which one was asked for.
const char* const targets[] = {
    "interface.p_menu", "interface.p_machine", "interface.p_inv", "interface.help", "interface.market",
    "trias.p_carteT", "jurassique.carte_jurassique", "cretace.carte_cretace", "interface.bibliotheque_trias",
    "interface.bibliotheque_jur", "interface.bibliotheque_cre", "trias.trias_camp",
};

// Builds a screen with nothing drawn in it, so whatever a test sees or taps comes from the toolbar
// or from the test itself.
engine::GroupPtr emptyScreen() { return std::make_shared<engine::Group>(); }

// The boot function of every toolbar test. The game boots first, because the scenes below are
// added to the runtime's own table; the bar's buttons then lead to empty screens, and three test
// screens build a bar.
void bootWithToolbarScreens() {
    game::boot();
    auto& scenes = engine::runtime().scenes;
    for (const char* t : targets) scenes.add(t, {nullptr, emptyScreen});
    // The bar is built as a side effect of the scene's builder; the group handed back stays empty
    // and does not hold it.
    scenes.add("test.bar", {nullptr, [] {
                                pal::callpal();
                                return emptyScreen();
                            }});
    // Like the time machine: the toolbar first, then a display over the whole content space.
    scenes.add("test.cover", {nullptr, [] {
                                  pal::callpal();
                                  // Made after the bar and as large as the content space (2048 by
                                  // 1536), so it would hide the bar and take its taps if the bar
                                  // did not come back in front.
                                  auto cover = engine::display::newRect(nullptr, 0, 0, 2048, 1536);
                                  cover->onTap([](engine::TapEvent&) {
                                      ++coverTaps;
                                      return true;
                                  });
                                  return emptyScreen();
                              }});
    scenes.add("test.home", {nullptr, [] {
                                 game::palette_acceuil::callpal();
                                 return emptyScreen();
                             }});
}

using gametest::Spot;
using namespace gametest::toolbar;

// One saved state for each button of the adventure bar. As the tests use them, 0 marks the button
// just used, 1 is the resting state, and 2 is news that the next refresh turns into an effect and
// a 1.
constexpr const char* keys[] = {"go_home", "go_ave", "go_carte", "go_machine", "go_inv", "go_biblio", "go_help"};

// The sound of news on a button; percu10 below is the click of a tap that a button accepts. Both
// are looked for on channel 7, so counting them tells whether an effect started or a tap was
// taken.
constexpr const char* percu9 = "audio/interface/sfx/but_percu9.mp3";
constexpr const char* percu10 = "audio/interface/sfx/but_percu10.mp3";
constexpr const char* handPicture = "images/interface/icon_hand.png";

using gametest::plays;

// Finds the first image of that name still on the stage, or null. The result belongs to the bar
// built for the current screen: after another enter() it must be looked up again.
std::shared_ptr<engine::Image> picture(const std::string& name) {
    std::shared_ptr<engine::Image> found;
    engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
        if (!found && o.kind == engine::Kind::Image && o.name == name && !o.isRemoved())
            found = std::static_pointer_cast<engine::Image>(o.shared_from_this());
    });
    return found;
}

// Shared set-up for both toolbars: a booted game at the menu, the "pref" box with all seven states
// at rest, and helpers that enter a screen, open the bar and tap. The usual order is enter(),
// openBar(), then tapAndLook().
struct Toolbar : ::testing::Test {
    harness::TestDriver d{bootWithToolbarScreens};
    std::shared_ptr<engine::Box> pref;
    void SetUp() override {
        gametest::toMenu(d);
        pref = d.box("pref");
        pref->set("epoch", "trias");
        pref->set("varscreen", "trias.trias_camp");
        // With upMem at 1 the hand hint is over; tests about the hand put it back to 0 before
        // entering.
        pref->set("upMem", 1);
        for (auto k : keys) pref->set(k, 1);
        pref->save();
        coverTaps = 0;
    }
    // Enters a screen with the bar closed.
    void enter(const std::string& path = "test.bar") {
        // flagPop outlives a screen, and a bar built while it is 1 starts open. It must be cleared
        // before gotoScene, since the builder reads it while making the bar.
        flagPop = 0;
        engine::scene::gotoScene(path);
        d.frames(1);
    }
    // Taps the toggle and waits out the slide. The same tap closes an open bar, so call this only
    // on a closed one, normally right after enter().
    void openBar() {
        d.tap(toggle.x, toggle.y);
        d.advance(600);
    }
    // A key that was never saved gives -1, which cannot be mistaken for any of the states 0, 1 and
    // 2.
    double state(const char* key) { return pref->num(key, -1); }
    // Taps a spot and tells which screen is shown once the tap has been handled.
    std::string tapAndLook(Spot s) {
        // When the path returned is the one the test entered, the button was inert or something
        // else took the tap.
        d.tap(s.x, s.y);
        d.frames(2);
        return d.scene();
    }
};

}  // namespace

// Each row starts from all states at 1, taps one button with a voice playing, then checks the
// screen, the saved states and the sound log. For "inventory", go_inv alone falls to 0, one click
// plays and interface.p_inv opens.
TEST_F(Toolbar, EachButtonSavesItsStatesAndOpensItsScreen) {
    struct Case {
        const char* name;
        Spot at;
        const char* key;
        const char* epoch;
        const char* target;
        // True where the button itself fades the voice; adventure and help leave that to the
        // tear-down of the screen.
        bool stopsVoiceAtTap;
    };
    const Case cases[] = {
        {"home", home, "go_home", "trias", "interface.p_menu", true},
        {"adventure", adventure, "go_ave", "trias", "trias.trias_camp", false},
        {"map, Triassic", map, "go_carte", "trias", "trias.p_carteT", true},
        {"map, Jurassic", map, "go_carte", "jurassique", "jurassique.carte_jurassique", true},
        {"map, Cretaceous", map, "go_carte", "cretace", "cretace.carte_cretace", true},
        {"time machine", machine, "go_machine", "trias", "interface.p_machine", true},
        {"inventory", inventory, "go_inv", "trias", "interface.p_inv", true},
        {"library, Triassic", library, "go_biblio", "trias", "interface.bibliotheque_trias", true},
        {"library, Jurassic", library, "go_biblio", "jurassique", "interface.bibliotheque_jur", true},
        {"library, Cretaceous", library, "go_biblio", "cretace", "interface.bibliotheque_cre", true},
        {"help", help, "go_help", "trias", "interface.help", false},
    };
    sfx::loadSound("line", "audio/voix_off/trias/line.mp3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto k : keys) pref->set(k, 1);
        pref->set("epoch", c.epoch);
        // Starts at 0 so that the map button's write of 1 shows; after any other button it must
        // still be 0.
        pref->set("brief_carte", 0);
        pref->save();
        enter();
        openBar();
        sfx::playVoice("line");
        d.frames(2);
        // Taken after the voice has started, so the log read below holds only what the tap and the
        // scene change cause.
        size_t m = gametest::mark();
        EXPECT_EQ(tapAndLook(c.at), c.target);
        for (auto k : keys) EXPECT_EQ(state(k), std::string(k) == c.key ? 0 : 1) << k;
        EXPECT_EQ(plays(m, percu10, 7), 1);
        // A voice stopped at the tap, then again by the tear-down.
        int voiceStops = 0;
        // Channel 5 carries the voice. A home tap must log two fade-outs there, one from the
        // button and one from the tear-down; a help tap logs only the second.
        for (auto& e : gametest::since(m))
            if (e.op == "fadeOut" && e.channel == 5) ++voiceStops;
        EXPECT_EQ(voiceStops, c.stopsVoiceAtTap ? 2 : 1);
        bool mapButton = std::string(c.key) == "go_carte";
        EXPECT_EQ(state("brief_carte"), mapButton ? 1 : 0);
        // Only the map button also fades channels 3 and 4, so their entries must be present for
        // its three rows and absent for the others.
        EXPECT_EQ(gametest::find(m, "fade", 3).has_value(), mapButton);
        EXPECT_EQ(gametest::find(m, "fade", 4).has_value(), mapButton);
    }
}

// The adventure button opens the screen named by varscreen. No scene is registered as
// "trias.nowhere", so the button must fall back to the menu instead of leading nowhere.
TEST_F(Toolbar, AResumePointWithNoScreenOpensTheSummaryMenu) {
    pref->set("varscreen", "trias.nowhere");
    enter();
    openBar();
    EXPECT_EQ(tapAndLook(adventure), "interface.p_menu");
}

TEST_F(Toolbar, ADoubleTapOrTwoFingersStartOneSceneChange) {
    enter();
    openBar();
    // The scene history grows by one entry for each change, so its length shows a second change
    // even when both would lead to the same screen.
    size_t before = d.rt().scenes.history().size();
    d.tap(inventory.x, inventory.y);
    d.tap(inventory.x, inventory.y);
    d.frames(3);
    EXPECT_EQ(d.rt().scenes.history().size(), before + 1);

    // Two fingers lifted in the same frame over two buttons.
    enter();
    openBar();
    // Needed for the second finger: the touches below carry the ids 1 and 2 and are down together.
    engine::input::setMultitouch(true);
    before = d.rt().scenes.history().size();
    size_t m = gametest::mark();
    d.rt().input.push({engine::Phase::Began, machine.x, machine.y, 1});
    d.rt().input.push({engine::Phase::Began, home.x, home.y, 2});
    d.frames(1);
    // Both fingers lift before the next frame runs, with the time machine's first in the queue.
    // That one wins: its state goes to 0 and its screen opens, while go_home stays at 1 because
    // the losing button must write nothing.
    d.rt().input.push({engine::Phase::Ended, machine.x, machine.y, 1});
    d.rt().input.push({engine::Phase::Ended, home.x, home.y, 2});
    d.frames(3);
    EXPECT_EQ(d.rt().scenes.history().size(), before + 1);
    EXPECT_EQ(d.scene(), "interface.p_machine");
    EXPECT_EQ(plays(m, percu10, 7), 1);
    EXPECT_EQ(state("go_machine"), 0);
    EXPECT_EQ(state("go_home"), 1);
}

// With the epoch at "manoir" there is no map or library to open. A refused tap must leave no
// trace: no click, no fade, no state written. It must not lock the bar either, which the inventory
// tap at the end proves.
TEST_F(Toolbar, MapAndLibraryOfNoEraDoNothing) {
    pref->set("epoch", "manoir");
    pref->set("brief_carte", 0);
    pref->save();
    enter();
    openBar();
    for (Spot s : {map, library}) {
        size_t m = gametest::mark();
        d.tap(s.x, s.y);
        d.frames(3);
        EXPECT_EQ(d.scene(), "test.bar");
        EXPECT_EQ(plays(m, percu10, 7), 0);
        EXPECT_FALSE(gametest::find(m, "fade", 3));
    }
    for (auto k : keys) EXPECT_EQ(state(k), 1) << k;
    EXPECT_EQ(state("brief_carte"), 0);
    // The bar still leaves by its other buttons.
    EXPECT_EQ(tapAndLook(inventory), "interface.p_inv");
}

TEST_F(Toolbar, DimmedButtonsUnderTheDiveBriefingTheCrashAndThePipes) {
    struct Case {
        const char* resume;
        // The two buttons are dimmed differently: an inert time machine has alpha 0.5 and a tint,
        // an inert map only alpha 0.3.
        bool machineInert, mapInert;
    };
    const Case cases[] = {
        {"trias.trias_marinBrief", true, false},
        {"cretace.cre_accident_landing", false, true},
        {"game_pipe.game_pipe", false, true},
        {"game_pipe.brief_pipe", false, true},
        {"trias.trias_camp", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resume);
        for (auto k : keys) pref->set(k, 1);
        pref->set("varscreen", c.resume);
        pref->save();
        enter();
        auto machinePic = picture("machine");
        auto mapPic = picture("carte");
        ASSERT_TRUE(machinePic && mapPic);
        EXPECT_FLOAT_EQ(machinePic->alpha, c.machineInert ? 0.5f : 1.f);
        EXPECT_EQ(machinePic->tint.has_value(), c.machineInert);
        EXPECT_FLOAT_EQ(mapPic->alpha, c.mapInert ? 0.3f : 1.f);
        openBar();
        EXPECT_EQ(tapAndLook(machine), c.machineInert ? "test.bar" : "interface.p_machine");
        // A working time machine has left the test screen, so the bar is built and opened again.
        // After an inert one the bar is still open, and another openBar() would close it.
        if (d.scene() != "test.bar") {
            enter();
            openBar();
        }
        EXPECT_EQ(tapAndLook(map), c.mapInert ? "test.bar" : "trias.p_carteT");
        // A refresh shows the map plainly again; it stays inert all the same.
        if (c.mapInert) {
            // Looked up again because in these rows the time machine worked and enter() built a
            // new bar; the earlier pointer is to a picture of the old one.
            mapPic = picture("carte");
            pal::test_pulse();
            EXPECT_FLOAT_EQ(mapPic->alpha, 1.f);
            EXPECT_EQ(tapAndLook(map), "test.bar");
        }
    }
}

// What varscreen says when the bar is built decides whether the time machine is inert. Changing it
// to the camp and refreshing brings the alpha back to 1, but the tint stays and the tap is still
// refused until a new bar is built.
TEST_F(Toolbar, TheDiveTintStaysForTheLifeOfTheBar) {
    pref->set("varscreen", "trias.trias_marinBrief");
    enter();
    pref->set("varscreen", "trias.trias_camp");
    pal::test_pulse();
    auto machinePic = picture("machine");
    EXPECT_FLOAT_EQ(machinePic->alpha, 1.f);
    EXPECT_TRUE(machinePic->tint.has_value());
    openBar();
    EXPECT_EQ(tapAndLook(machine), "test.bar");
}

TEST_F(Toolbar, NewsTurnsIntoOneAttentionEffectAndStateOne) {
    struct Case {
        const char* key;
        const char* pulseKey;  // null: the library note
        const char* picture;
        // The horizontal scale at the peak of the pulse; 0 for the library, whose button does not
        // pulse and whose row never reads it.
        float scale;
    };
    const Case cases[] = {
        {"go_carte", "pulse_carte", "carte", 1.1f},
        {"go_machine", "pulse_machine", "machine", 1.2f},
        {"go_inv", "pulse_inventaire", "inventaire", 1.1f},
        {"go_biblio", nullptr, "biblio", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The bar is built with nothing new, then the state is set to 2 and the refresh is run by
        // hand, so the log from the mark on holds this row's effect alone.
        enter();
        size_t m = gametest::mark();
        pref->set(c.key, 2);
        pref->save();
        pal::test_pulse();
        EXPECT_EQ(state(c.key), 1);
        EXPECT_EQ(plays(m, percu9, 7), 1);
        auto pic = picture(c.picture);
        if (c.pulseKey) {
            ASSERT_TRUE(game::main::gtStash.count(c.pulseKey));
            // Kept to compare after the second refresh: the stash must still hold this same tween,
            // not one started anew.
            auto pulse = game::main::gtStash[c.pulseKey];
            EXPECT_TRUE(engine::tween::isPlaying(pulse));
            d.advance(400);  // past the delay and one way
            EXPECT_NEAR(pic->xScale, c.scale, 0.02);
            EXPECT_NEAR(pic->rotation, 5, 0.5);
            d.advance(300);
            EXPECT_NEAR(pic->xScale, 1, 0.02) << "reflecting";
            // A second refresh starts nothing more.
            pal::test_pulse();
            EXPECT_EQ(plays(m, percu9, 7), 1);
            EXPECT_EQ(game::main::gtStash[c.pulseKey], pulse);
        } else {
            // At 700 ms the note's lower edge must be above 1236 (1536 - 300), and at 2000 ms the
            // note must be gone.
            d.advance(700);
            auto shown = d.shown("palette/note_dino.png");
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_LT(shown[0]->contentBounds().yMax, 1536 - 300) << "the note flies up";
            EXPECT_FLOAT_EQ(pic->xScale, 1) << "the library button itself does not move";
            d.advance(1300);
            EXPECT_FALSE(d.isShown("palette/note_dino.png"));
        }
    }
}

TEST_F(Toolbar, TwoNewsInOneRefreshStartBothEffects) {
    pref->set("go_inv", 2);
    pref->set("go_biblio", 2);
    pref->save();
    // Marked before entering, because the refresh that finds the two news comes with the new bar,
    // within enter() itself.
    size_t m = gametest::mark();
    enter();
    EXPECT_EQ(plays(m, percu9, 7), 2);
    EXPECT_TRUE(engine::tween::isPlaying(game::main::gtStash["pulse_inventaire"]));
    EXPECT_EQ(game::main::gtStash.count("pulse_carte"), 0u);
    d.advance(500);
    EXPECT_TRUE(d.isShown("palette/note_dino.png"));
    EXPECT_EQ(state("go_inv"), 1);
    EXPECT_EQ(state("go_biblio"), 1);
}

// The bar's position is checked as y + 1469. Closed, that is 1608 (1536 + 72), so y is 139; open,
// it is 1441 (1536 - 95), so y is -28. The slide is thus 167 units.
TEST_F(Toolbar, AnOpenBarIsCarriedOverToTheNextScreenAndClosesItself) {
    enter();
    auto bar = pal::paletteGroup;
    EXPECT_NEAR(bar->y + 1469, 1536 + 72, 0.5) << "built closed";
    pal::openPalette();
    EXPECT_EQ(flagPop, 1);
    d.advance(600);
    EXPECT_NEAR(bar->y + 1469, 1536 - 95, 0.5);
    EXPECT_EQ(tapAndLook(adventure), "trias.trias_camp");
    // Goes to the scene directly, since enter() would clear flagPop and the bar would be built
    // closed.
    engine::scene::gotoScene("test.bar");
    d.frames(1);
    bar = pal::paletteGroup;
    EXPECT_EQ(flagPop, 1);
    EXPECT_NEAR(bar->y + 1469, 1536 - 95, 0.5) << "built open";
    EXPECT_FLOAT_EQ(picture("bouton_up")->rotation, 180);
    // The two waits frame the moment of closing: still fully open after about 2.9 s, shut with the
    // flag cleared and the arrow turned back by about 3.6 s.
    d.advance(2900);
    EXPECT_NEAR(bar->y + 1469, 1536 - 95, 0.5);
    d.advance(700);
    EXPECT_EQ(flagPop, 0);
    EXPECT_NEAR(bar->y + 1469, 1536 + 72, 0.5) << "closed by itself";
    EXPECT_FLOAT_EQ(picture("bouton_up")->rotation, 0);
}

// Follows the hint through its three endings: shown after a wait when upMem is 0, ended for good
// by the toggle, and held back when the screen opens the bar itself.
TEST_F(Toolbar, TheHandPointsAtTheToggleUntilItIsUsed) {
    pref->set("upMem", 0);
    pref->save();
    enter();
    EXPECT_FALSE(d.isShown(handPicture));
    d.advance(1700);
    EXPECT_TRUE(d.isShown(handPicture));
    auto hand = d.shown(handPicture)[0];
    EXPECT_NEAR(hand->parent()->x, 200, 1) << "moved over to the toggle";

    // The toggle opens the bar and ends the hint for good.
    d.tap(toggle.x, toggle.y);
    // Read with no frame in between: the tap itself must save the state and remove the hand.
    EXPECT_EQ(state("upMem"), 1);
    EXPECT_FALSE(d.isShown(handPicture));
    d.advance(250);  // halfway up, the adventure button stands about 40 lower than when open
    EXPECT_EQ(tapAndLook({adventure.x, adventure.y + 40}), "trias.trias_camp") << "the bar takes taps while it slides";
    flagPop = 0;
    enter();
    d.advance(1700);
    EXPECT_FALSE(d.isShown(handPicture));

    // While the hint is still due, a screen that opens the bar at once keeps it away.
    pref->set("upMem", 0);
    enter();
    pal::openPalette();
    d.advance(1700);
    EXPECT_FALSE(d.isShown(handPicture));
    // Opening the bar from code does not count as the player having found the toggle, so the hint
    // stays due for a later screen.
    EXPECT_EQ(state("upMem"), 0);
}

TEST_F(Toolbar, LabelPlatesSitOverTheBarAndStayAwayOnceTheToggleClosedIt) {
    enter();
    pal::openPalette();
    d.advance(600);
    pal::labelShow("Bibliothèque", 1700);
    d.advance(600);
    ASSERT_TRUE(d.isShown("palette/label.png"));
    EXPECT_TRUE(d.textShown("Bibliothèque"));
    auto plate = d.shown("palette/label.png")[0]->contentBounds();
    // A plate is centred on the x passed to labelShow, at a height of 1314 (1441 - 127), just over
    // the open bar.
    EXPECT_NEAR((plate.yMin + plate.yMax) / 2, 1441 - 127, 2);
    EXPECT_NEAR((plate.xMin + plate.xMax) / 2, 1700, 2);
    // A second plate moves the layer to the new place.
    pal::labelShow("Inventaire", 1437);
    d.advance(100);
    auto plates = d.shown("palette/label.png");
    // The first plate is still there, 700 ms after it was asked for. Both plates share one layer,
    // so the first moves from 1700 to 1437 with it.
    ASSERT_EQ(plates.size(), 2u);
    for (auto& p : plates) EXPECT_NEAR((p->contentBounds().xMin + p->contentBounds().xMax) / 2, 1437, 2);

    d.tap(toggle.x, toggle.y);
    EXPECT_FALSE(d.isShown("palette/label.png"));
    // The bar is open again here, so a closed bar cannot be the reason why the next plate stays
    // away; the earlier tap on the toggle is.
    pal::openPalette();
    d.advance(600);
    pal::labelShow("Carte", 848);
    d.advance(600);
    EXPECT_FALSE(d.isShown("palette/label.png"));
}

TEST_F(Toolbar, StaysInFrontOfADisplayDrawnOverEverythingAfterIt) {
    enter("test.cover");
    // One frame more than enter() gives, so that the bar has had time to come in front of the
    // cover.
    d.frames(1);
    EXPECT_TRUE(d.isShown("palette/p1_fond_toolbar.png"));
    d.tap(1000, 700);
    EXPECT_EQ(coverTaps, 1) << "the screen still takes its own taps";
    openBar();
    EXPECT_EQ(tapAndLook(inventory), "interface.p_inv");
    // Still 1: neither the toggle tap nor the inventory tap went through the bar to the cover
    // beneath.
    EXPECT_EQ(coverTaps, 1);
}

TEST_F(Toolbar, APopUpOpenedAfterTheBuildCoversTheBar) {
    enter("test.cover");
    openBar();
    int popupTaps = 0;
    auto popup = engine::display::newRect(nullptr, 0, 0, 2048, 1536);  // a result pop-up's tap blocker
    popup->onTap([&](engine::TapEvent&) {
        ++popupTaps;
        return true;
    });
    // Time for the bar to come forward again, which it must not do: it goes in front of what its
    // screen's build drew, not of what opens later.
    d.frames(2);
    EXPECT_EQ(tapAndLook(inventory), "test.cover");
    EXPECT_EQ(popupTaps, 1);
}

// Brings up the parts that live outside the bar's own pictures, with the hint due, the note flying
// and a label asked for, then leaves. The last tap checks that no listener stayed either: a live
// toggle would set flagPop to 1.
TEST_F(Toolbar, NothingOfTheBarStaysOnceItsScreenIsLeft) {
    pref->set("upMem", 0);
    pref->set("go_biblio", 2);
    enter();
    d.advance(700);
    pal::labelShow("Bibliothèque", 1700);
    d.advance(600);
    engine::scene::gotoScene("interface.p_inv");
    d.frames(2);
    for (const char* p : {"palette/p1_fond_toolbar.png", "palette/bouton_up.png", handPicture, "palette/label.png",
                          "palette/note_dino.png"})
        EXPECT_FALSE(d.isShown(p)) << p;
    d.tap(toggle.x, toggle.y);
    EXPECT_EQ(flagPop, 0);
}

// ---- the home toolbar ----

namespace {
// Centres of the home bar's buttons in content units. They differ from the adventure bar's spots,
// which come from gametest::toolbar.
constexpr Spot homeHome{103, 1441}, homeInfo{350, 1441}, homeSound{600, 1437}, homeHelp{850, 1440};
constexpr const char* soundOnPicture = "palette/acceuil_sound.png";
constexpr const char* soundOffPicture = "palette/acceuil_sound_h.png";
}  // namespace

TEST_F(Toolbar, HomeButtonsSaveTheirStatesAndLeaveTheAdventureStatesAlone) {
    struct Case {
        Spot at;
        const char* key;
        const char* target;
    };
    const Case cases[] = {
        {homeHome, "go_home", "interface.p_menu"},
        {homeInfo, "go_info", "interface.market"},
        {homeHelp, "go_help", "interface.help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        for (auto k : {"go_home", "go_info", "go_help"}) pref->set(k, 1);
        // Neither 0 nor 2 is the resting value, so a home button that reset the adventure states
        // to 1 would be caught.
        pref->set("go_carte", 0);
        pref->set("go_inv", 2);
        enter("test.home");
        size_t m = gametest::mark();
        // The first of two taps on the same button, with no frame run by the test in between; the
        // second, in tapAndLook, must not add a click.
        d.tap(c.at.x, c.at.y);
        EXPECT_EQ(tapAndLook(c.at), c.target);
        EXPECT_EQ(plays(m, percu10, 7), 1) << "one tap only";
        for (auto k : {"go_home", "go_info", "go_help"}) EXPECT_EQ(state(k), std::string(k) == c.key ? 0 : 1) << k;
        EXPECT_EQ(state("go_carte"), 0);
        EXPECT_EQ(state("go_inv"), 2);
    }
    // The button of the screen on show is highlighted and inert.
    pref->set("go_info", 0);
    enter("test.home");
    EXPECT_TRUE(d.isShown("palette/acceuil_info_h.png"));
    EXPECT_FALSE(d.isShown("palette/acceuil_info.png"));
    EXPECT_EQ(tapAndLook(homeInfo), "test.home");
}

// Volume 0 is the overall level; the numbers 1, 5 and 7 are single channels. Silence must hold
// through a change of screen and through music started afterwards, and switching on must restore
// each level.
TEST_F(Toolbar, SoundOffSilencesAtOnceEvenWhenThePlayerLeaves) {
    enter("test.home");
    EXPECT_TRUE(d.isShown(soundOnPicture));
    d.tap(homeSound.x, homeSound.y);
    EXPECT_EQ(state("master"), 0);
    EXPECT_TRUE(d.isShown(soundOffPicture));
    EXPECT_FALSE(d.isShown(soundOnPicture));
    EXPECT_NEAR(audio::getVolume(0), 0, 1e-6) << "at once";
    d.tap(homeHome.x, homeHome.y);  // leaving within the 500 ms
    d.advance(1000);
    EXPECT_NEAR(audio::getVolume(0), 0, 1e-6);
    sfx::playMusic("machine");
    d.advance(100);
    EXPECT_NEAR(audio::getVolume(0), 0, 1e-6) << "later music is silent too";

    // On again: every volume back before the click plays.
    enter("test.home");
    EXPECT_TRUE(d.isShown(soundOffPicture));
    size_t m = gametest::mark();
    d.tap(homeSound.x, homeSound.y);
    EXPECT_EQ(state("master"), 1);
    EXPECT_TRUE(d.isShown(soundOnPicture));
    EXPECT_NEAR(audio::getVolume(0), 1, 1e-6);
    // The music channel returns to 0.3, not to full volume like the voice and effects channels
    // below.
    EXPECT_NEAR(audio::getVolume(1), 0.3, 1e-6);
    EXPECT_NEAR(audio::getVolume(5), 1, 1e-6);
    EXPECT_NEAR(audio::getVolume(7), 1, 1e-6);
    auto log = gametest::since(m);
    auto click = std::find_if(log.begin(), log.end(), [](auto& e) { return e.op == "play" && e.channel == 7; });
    auto master = std::find_if(log.begin(), log.end(), [](auto& e) { return e.op == "master"; });
    ASSERT_NE(click, log.end());
    ASSERT_NE(master, log.end());
    // Compares places in the log: the overall level must be raised before the click is played, or
    // the click would start in silence.
    EXPECT_LT(master - log.begin(), click - log.begin());
}

// Off at 0 ms, on again at 100 ms. The wait then runs well past the half second, so anything still
// pending from switching off would show as a silent game.
TEST_F(Toolbar, SoundOffAndOnWithinHalfASecondStaysOn) {
    enter("test.home");
    d.tap(homeSound.x, homeSound.y);
    d.advance(100);
    d.tap(homeSound.x, homeSound.y);
    d.advance(1000);
    EXPECT_EQ(state("master"), 1);
    EXPECT_NEAR(audio::getVolume(0), 1, 1e-6);
    EXPECT_NEAR(audio::getVolume(1), 0.3, 1e-6);
    EXPECT_TRUE(d.isShown(soundOnPicture));
}
