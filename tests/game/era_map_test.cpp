// The era maps: where the time machine stands for each `ship_pos`, what a tap
// on each place does, the counters and the era-finished cue, and the replay
// icons of the Jurassic and Cretaceous maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/clock.hpp"
#include "engine/storage.hpp"
#include "era_screens.hpp"
#include "game/common/era_map.hpp"
#include "game/cretace/carte_cretace.hpp"
#include "game/dispose_all.hpp"
#include "game/jurassique/carte_jurassique.hpp"
#include "game/main.hpp"
#include "game/trias/carte_trias.hpp"

namespace era_map = game::common::era_map;
using gametest::image;

namespace {

using ReplayIconRow = era_map::ReplayIcon;
// These Triassic pictures are looked up on all three maps: the machine, its shadow and its marker
// are the same images in each era.
constexpr const char* machine = "images/trias/p8_machine.png";
constexpr const char* shadow = "images/trias/p8_shadow.png";
constexpr const char* croix = "images/trias/p8_croix_pos.png";
// The click, counted once when a place or an icon accepts a tap; the echo below is counted once
// per icon revealed.
constexpr const char* dong = "audio/interface/sfx/but_dong4.mp3";
constexpr const char* echo = "audio/interface/sfx/but_echo4.mp3";
constexpr const char* creMap = "cretace.carte_cretace";

// Each ship_pos value, and the place where the machine then stands (-1: none of this era's).
struct Standing {
    // Written to `ship_pos` in the "pref" box before the map opens.
    const char* shipPos;
    // Index into the era's `places`; with -1 the expected positions are the era's `idleShip` and
    // `idleMarker`.
    int at;
};

// One row per era, so that the same test body runs on the three maps.
struct EraMap {
    const char* name;
    const char* scene;
    // A function rather than its result, so the era's table is fetched when a test runs and not
    // while the globals are being set up.
    const era_map::Era& (*era)();
    std::vector<Standing> standings;
    // The program's own global flag, not a copy: the cue test writes it before the map opens and
    // reads it back afterwards.
    int* cuePlayed;
};

// The numbers follow the order of each era's `places`, so reordering those means changing them
// here. Each row ends with two ids that must leave the machine idle: "temp" and a place of another
// era.
const EraMap maps[] = {
    {"Triassic", "trias.p_carteT", game::trias::carte_trias::era,
     {{"trias_camps", 0}, {"trias_mare", 1}, {"trias_volc", 2}, {"trias_thetis", 3}, {"temp", -1}, {"jur_lab", -1}},
     &game::dispose_all::soundMem1},
    {"Jurassic", "jurassique.carte_jurassique", game::jurassique::carte_jurassique::era,
     {{"jur_camps", 0}, {"jur_explo", 1}, {"jur_stego", 2}, {"jur_lab", 3}, {"temp", -1}, {"trias_volc", -1}},
     &game::dispose_all::soundMem2},
    {"Cretaceous", creMap, game::cretace::carte_cretace::era,
     {{"cre_camps", 0}, {"cre_explo", 1}, {"cre_ptero", 2}, {"cre_tyran", 3}, {"temp", -1}, {"trias_mare", -1}},
     &game::dispose_all::soundMem3},
};

// Boots the game with the scenes that places and icons lead to, so a test can tell where a tap
// went from the current scene's name. The tests drive the map by taps and clock time and read the
// result from the stage, the sound log and the "pref", "inv" and "game" boxes.
struct OnTheMap : ::testing::Test {
    harness::TestDriver d{gametest::bootWithStandIns(
        {"trias.trias_camp", "trias.p_explo", "trias.p_volcan", "trias.trias_marinBrief", "trias.trias_ssmarin_cut",
         "jurassique.jur_camps", "jurassique.jur_explo1", "jurassique.jur_steg1", "jurassique.lab_entre",
         "jurassique.jur_radobrief", "jurassique.jur_stegBrief", "cretace.cre_camps", "cretace.cre_explo1",
         "cretace.cre_flight_intro", "cretace.cre_tyran", "cretace.cre_tyranIntro", "cretace.cre_tyranBrief",
         "cretace.cre_flightBrief"})};
    void SetUp() override { gametest::toMenu(d); }

    // Stores the machine's place first and changes scene second, because the map places the
    // machine from `ship_pos` as it opens. The one frame lets the scene change happen; callers
    // look at the stage right after it.
    void openMap(const char* scene, const std::string& shipPos) {
        game::main::pref->set("ship_pos", shipPos);
        game::main::pref->save();
        engine::scene::gotoScene(scene);
        d.frames(1);
    }
    // Places and icons are given in map coordinates while the driver taps in screen coordinates,
    // so each point goes through `onScreen` first.
    void tapAt(era_map::Point mapPoint) {
        auto at = era_map::onScreen(mapPoint);
        d.tap(at.x, at.y);
    }
    // Aims at the middle of the zone: left 100 and width 40 give x 120.
    void tapPlace(const era_map::Place& p) { tapAt({p.zone.left + p.zone.width / 2, p.zone.top + p.zone.height / 2}); }
    // Same order as a toolbar button: the map is disposed of first, then the next screen is asked
    // for.
    void leave() {
        game::dispose_all::distroy();
        engine::scene::gotoScene("interface.p_menu");
    }
    // Two taps (or more) whose touches all begin and end within one frame.
    void tapsInOneFrame(std::initializer_list<era_map::Point> mapPoints) {
        for (auto m : mapPoints) {
            auto at = era_map::onScreen(m);
            // Both phases go straight into the input queue and no frame runs between taps, so they
            // are all waiting when the single frame below handles them.
            d.rt().input.push({engine::Phase::Began, at.x, at.y, 1});
            d.rt().input.push({engine::Phase::Ended, at.x, at.y, 1});
        }
        d.frames(1);
    }
    // The history covers the whole test, so callers compare the count before and after a tap, or
    // expect 0 throughout.
    long entries(const std::string& scene) {
        auto& h = d.rt().scenes.history();
        return std::count(h.begin(), h.end(), scene);
    }
    // Advances to `ms` after the tap on a place.
    double tapped = 0;
    // Turns a mark counted from the tap into the step still to go: tap at 1000, clock at 3000,
    // `at(2750)` advances 750. Marks must be visited in rising order, and `tapped` must be set
    // before the first one.
    void at(double ms) { d.advance(tapped + ms - engine::clock().now()); }
    // The marker is moved as a group, so its position is read from the picture's parent and not
    // from the picture itself. A map has to be open.
    static engine::DisplayObject& marker() { return *image(croix)->parent(); }
};

}  // namespace

// Crosses each standing with each place tapped. A tap on the place where the machine stands opens
// it directly; any other tap starts a flight, which is followed through departure, landing and
// entry.
TEST_F(OnTheMap, TheShipTable) {
    for (const auto& em : maps) {
        const auto& era = em.era();
        const auto places = era.places;
        for (const auto& st : em.standings) {
            // Null when the machine stands at none of this era's places; the two lines below then
            // fall back to the idle positions.
            const era_map::Place* here = st.at < 0 ? nullptr : &places[st.at];
            const era_map::Point standShip = here ? here->ship : era.idleShip;
            const era_map::Point standMarker = here ? here->marker : era.idleMarker;
            for (int t = 0; t < static_cast<int>(places.size()); ++t) {
                const auto& target = places[t];
                SCOPED_TRACE(std::string(em.name) + ": " + st.shipPos + " -> tap " + target.shipPos);
                // Reopened for each target, since the previous tap changed `ship_pos` and left the
                // map.
                openMap(em.scene, st.shipPos);
                ASSERT_EQ(d.scene(), em.scene);
                auto ship = image(machine);
                ASSERT_TRUE(ship);
                EXPECT_FLOAT_EQ(ship->x, standShip.x);
                EXPECT_FLOAT_EQ(ship->y, standShip.y);
                EXPECT_FLOAT_EQ(ship->xScale, 1);
                EXPECT_NEAR(marker().x, standMarker.x, 0.01);
                EXPECT_NEAR(marker().y, standMarker.y, 0.01);
                // Before a flight the machine faces right, with its shadow 10 to the right and 50
                // below.
                EXPECT_FLOAT_EQ(image(shadow)->x, ship->x + 10);
                EXPECT_FLOAT_EQ(image(shadow)->y, ship->y + 50);
                EXPECT_FLOAT_EQ(image(shadow)->alpha, here && here->hidesShadow ? 0 : 1) << "no shadow at sea";
                // 0 while the map waits for a choice; both the direct entry and the flight must
                // turn it to 1.
                EXPECT_EQ(d.box("pref")->num("go_carte"), 0);

                // Taken after the map has opened, so sounds of the opening are not counted with
                // those of the tap.
                size_t m = gametest::mark();
                tapPlace(target);
                // Starting point for the `at()` marks below.
                tapped = engine::clock().now();
                d.frames(1);
                if (st.at == t) {
                    EXPECT_EQ(gametest::plays(m, dong, 7), 1);
                    // Standing there: the place opens in the tap, without a flight.
                    EXPECT_EQ(d.scene(), target.direct);
                    EXPECT_EQ(d.box("pref")->num("go_ave"), 0);
                    EXPECT_EQ(d.box("pref")->num("go_carte"), 1);
                    EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/carte_ship.mp3"), 0);
                    // What follows measures a flight, and there is none here.
                    continue;
                }
                // A flight: the other places take no tap meanwhile.
                EXPECT_EQ(gametest::plays(m, dong), 1);
                EXPECT_EQ(d.scene(), em.scene);
                // The target is stored at take-off, not on landing, so a flight that is broken off
                // still leaves the machine at its target on the next visit.
                EXPECT_EQ(d.box("pref")->str("ship_pos"), target.shipPos);
                EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/carte_ship.mp3"), 1);
                // Strictly less, so a target at the same x counts as a flight to the right and the
                // picture stays unmirrored.
                const bool left = target.ship.x < standShip.x;
                EXPECT_FLOAT_EQ(ship->xScale, left ? -1 : 1) << "faces the way it flies";
                // Taps the next place in the table, wrapping from the last back to the first. The
                // stored target must not change.
                tapPlace(places[(t + 1) % places.size()]);
                EXPECT_EQ(d.box("pref")->str("ship_pos"), target.shipPos);
                at(2000);
                // Between two places with the same x the machine does not move sideways, so x
                // could not show that it is still on its way.
                if (standShip.x != target.ship.x) {
                    EXPECT_NE(ship->x, target.ship.x) << "still flying";
                }
                // The flight lasts about 2700 ms; the extra 50 absorb the frame or two by which
                // the landing can come late.
                at(2750);
                EXPECT_FLOAT_EQ(ship->x, target.ship.x);
                EXPECT_FLOAT_EQ(ship->y, target.ship.y);
                EXPECT_NEAR(marker().x, target.marker.x, 0.01);
                EXPECT_NEAR(marker().y, target.marker.y, 0.01);
                // The shadow lands on the side the machine came from.
                EXPECT_FLOAT_EQ(image(shadow)->x, ship->x + (left ? -15 : 10));
                // Where the shadow is hidden its height is left unchecked.
                if (!target.hidesShadow) {
                    EXPECT_FLOAT_EQ(image(shadow)->y, ship->y + 50);
                }
                EXPECT_EQ(d.box("pref")->num("go_ave"), 0);
                EXPECT_EQ(d.box("pref")->num("go_carte"), 1);
                // The flag stops waving, except on the flights that keep it (the sea, the valley).
                float before = era_map::flag->xScale;
                bool waved = false;
                // Three samples 70 ms apart, and one that differs is enough: a waving flag could
                // happen to be back at its first width in a single sample.
                for (int i = 0; i < 3; ++i) {
                    d.advance(70);
                    waved = waved || era_map::flag->xScale != before;
                }
                EXPECT_EQ(waved, target.keepsFlagWaving);
                // The place opens about 2500 ms after the landing. The two checks bracket that
                // moment: still on the map at 5175 ms from the tap, gone at 5240.
                at(2700 + 2475);
                EXPECT_EQ(d.scene(), em.scene);
                at(2700 + 2540);  // the landing comes within a frame or two of 2700 ms
                // Can differ from `direct`: the tyrannosaur's place opens the race when the
                // machine stands there, but the chase film after a flight.
                EXPECT_EQ(d.scene(), target.afterFlight);
            }
        }
    }
}

// Leaves each map in mid-flight and checks that the pending entry does not pull the player out of
// the menu later.
TEST_F(OnTheMap, AToolbarLeaveDuringTheFlightCancelsTheEntryAndKeepsTheTarget) {
    struct Case {
        const char* scene;
        const era_map::Era& (*era)();
        const char* from;
        int to;
    };
    for (const Case& c : {Case{"trias.p_carteT", game::trias::carte_trias::era, "trias_camps", 2},
                          Case{"jurassique.carte_jurassique", game::jurassique::carte_jurassique::era, "jur_camps", 2},
                          Case{creMap, game::cretace::carte_cretace::era, "cre_camps", 3}}) {
        SCOPED_TRACE(c.scene);
        const auto& target = c.era().places[c.to];
        openMap(c.scene, c.from);
        tapPlace(target);
        // Well inside the flight of about 2700 ms.
        d.advance(1000);
        game::dispose_all::distroy();  // what a toolbar button does before it opens its screen
        engine::scene::gotoScene("interface.p_menu");
        // Brings the time since the tap to 7000 ms, past the 5200 or so at which the place would
        // have opened.
        d.advance(6000);
        EXPECT_EQ(d.scene(), "interface.p_menu");
        EXPECT_EQ(d.box("pref")->str("ship_pos"), target.shipPos);
        openMap(c.scene, target.shipPos);
        EXPECT_FLOAT_EQ(image(machine)->x, target.ship.x);
        game::dispose_all::distroy();
    }
}

// Opens each map with different counters and checks the two numbers shown, the voice of the
// finished era and the pointer to the time machine in the toolbar.
TEST_F(OnTheMap, CountersBriefingAndTheEraFinishedCue) {
    struct Case {
        const char* name;
        double clues, objects, victory;
        int cueBefore;  // the era's once-per-launch flag at entry
        bool cue;
    };
    // The cue needs four things at once: no clues left, no objects left, no victory yet and the
    // flag still at 0. Each of the other rows breaks at least one of them.
    const Case cases[] = {
        {"first run", 1, 2, 0, 0, false},
        {"one object left", 0, 1, 0, 0, false},
        {"the clue left", 1, 0, 0, 0, false},
        {"era finished", 0, 0, 0, 0, true},
        {"era finished, cue played this launch", 0, 0, 0, 1, false},
        {"adventure won", 0, 0, 1, 0, false},
    };
    constexpr const char* finEpoch = "audio/voix_off/generique/fin_epoch.mp3";
    for (const auto& em : maps) {
        const auto& era = em.era();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(em.name) + ": " + c.name);
            auto inv = d.box("inv");
            // The counters go in before the map opens, under the era's own key names.
            inv->set(era.clueCounter, c.clues);
            inv->set(era.objectCounter, c.objects);
            inv->set("victory", c.victory);
            inv->save();
            *em.cuePlayed = c.cueBefore;
            size_t m = gametest::mark();
            // Read before the opening, so the frame that `openMap` runs counts towards the marks
            // below.
            double entry = engine::clock().now();
            openMap(em.scene, era.places[0].shipPos);
            ASSERT_TRUE(gametest::text(std::to_string(int(c.clues))));
            ASSERT_TRUE(gametest::text(std::to_string(int(c.objects))));
            // With both counters at 0 a single text would satisfy the two lookups above, so the
            // texts in the counters' font and colour are counted as well.
            EXPECT_EQ(gametest::onStage<engine::Text>(engine::Kind::Text, [](engine::Text& t) {
                          return t.font == "Helvetica-Bold" && t.fill.r == 255 && t.fill.g == 168;
                      }).size(), 2u);
            // A frame at most past each mark: the voice comes 150 ms after entry.
            d.advance(entry + 130 - engine::clock().now());
            // Checked on both sides of the 150 ms mark: silent at 130, played by 170 if the cue is
            // due.
            EXPECT_EQ(gametest::plays(m, finEpoch), 0);
            d.advance(entry + 170 - engine::clock().now());
            EXPECT_EQ(gametest::plays(m, finEpoch, 5), c.cue ? 1 : 0);
            // Playing the cue sets the flag, and a flag that was already 1 stays 1.
            EXPECT_EQ(*em.cuePlayed, c.cue || c.cueBefore ? 1 : 0);
            // The toolbar's refresh turns a 2 into a pulse; without it the 2 stays.
            auto pointed = [&] { return d.box("pref")->num("go_machine") == 2 || game::dispose_all::flagPop == 1; };
            // With a delay the pointer must be absent 300 ms before its time and present at it.
            // With 0 there is no wait, and it must already be there at the 170 ms mark.
            if (era.cueToolbarMs > 0) {
                d.advance(entry + era.cueToolbarMs - 300 - engine::clock().now());
                EXPECT_FALSE(pointed()) << "no pulse before " << era.cueToolbarMs << " ms";
                d.advance(300);
            }
            EXPECT_EQ(pointed(), c.cue);
            game::dispose_all::distroy();
            engine::scene::gotoScene("interface.p_menu");
            // The pulse flag and `go_machine` outlive the map. Left as they are, they would make
            // `pointed()` true in the next case whatever the map did.
            game::dispose_all::flagPop = 0;
            game::main::pref->set("go_machine", 1);
        }
    }
}

TEST_F(OnTheMap, LeavingBeforeTheCuesPulseCancelsIt) {
    auto inv = d.box("inv");
    // Both counters at 0 finish the era, which is what sets the cue off.
    inv->set("trias_indice", 0);
    inv->set("trias_objet", 0);
    openMap("trias.p_carteT", "trias_camps");
    d.advance(3000);
    game::dispose_all::distroy();
    engine::scene::gotoScene("interface.p_menu");
    // Gives a pulse still pending after the leave time to show itself; the two values below must
    // stay at rest.
    d.advance(5000);
    EXPECT_EQ(d.box("pref")->num("go_machine"), 1);
    EXPECT_EQ(game::dispose_all::flagPop, 0);
}

TEST_F(OnTheMap, TheBriefingVoicePlaysOnTheFirstMapVisitOnly) {
    constexpr const char* brief = "audio/voix_off/generique/briefcarte.mp3";
    // Any era's map sets `carte`: the other era's map stays silent.
    for (const char* first : {"trias.p_carteT", "jurassique.carte_jurassique", creMap}) {
        SCOPED_TRACE(first);
        // Both keys go back to 0 so that each round begins as a first map visit.
        game::main::pref->set("carte", 0);
        game::main::pref->set("brief_carte", 0);
        size_t m = gametest::mark();
        openMap(first, "temp");
        d.advance(100);
        EXPECT_EQ(gametest::plays(m, brief, 5), 1);
        EXPECT_EQ(d.box("pref")->num("carte"), 1);
        EXPECT_EQ(d.box("pref")->num("brief_carte"), 1);
        // The music may be on either of two channels. The joined names equal the track only if one
        // channel plays it and the other reports nothing.
        EXPECT_EQ(gametest::playing(1) + gametest::playing(2), "audio/interface/interface.mp3");
        // Visits all three maps again, the first one included. The count below uses the same mark,
        // so the voice from the first opening must remain the only one.
        for (const auto& em : maps) {
            game::dispose_all::distroy();
            openMap(em.scene, "temp");
            d.advance(100);
        }
        EXPECT_EQ(gametest::plays(m, brief), 1);
        game::dispose_all::distroy();
    }
}

// The Jurassic map's replay icons, by their keys in "game": 0 invisible and
// inert, 1 revealed with its sound and growth (and the key becomes 2), 2
// standing there. One tap leaves for the game's briefing, once.
TEST_F(OnTheMap, TheReplayIconsFollowTheirGameKeys) {
    const auto icons = game::jurassique::carte_jurassique::era().icons;
    // The test relies on exactly two: `keys` has two entries and `1 - tapped` picks the other
    // icon.
    ASSERT_EQ(icons.size(), 2u);
    struct Case {
        double rado, stego;  // initRado, initStego
    };
    const Case cases[] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {2, 2}, {1, 2}, {2, 1}, {1, 1}};
    for (const Case& c : cases) {
        // In the order of the era's icons, the radio game's key first; swapping the icons there
        // would pair keys and pictures wrongly.
        const double keys[] = {c.rado, c.stego};
        // This local `tapped` hides the fixture's member of the same name, so `at()` is no use in
        // this loop and times are counted from `entry`.
        for (size_t tapped = 0; tapped < icons.size(); ++tapped) {
            SCOPED_TRACE("initRado " + std::to_string(int(c.rado)) + ", initStego " + std::to_string(int(c.stego)) +
                         ", tap on " + icons[tapped].gameKey);
            // Written again on each pass, because opening the map turns a 1 into a 2.
            for (size_t i = 0; i < icons.size(); ++i) d.box("game")->set(icons[i].gameKey, keys[i]);
            d.box("game")->save();
            size_t m = gametest::mark();
            const double entry = engine::clock().now();
            openMap("jurassique.carte_jurassique", "jur_camps");
            int revealed = 0;
            for (size_t i = 0; i < icons.size(); ++i) {
                auto pic = image(std::string(icons[i].picture.path));
                ASSERT_TRUE(pic);
                // The key is already 2 after the opening frame, before the icon has grown, so
                // leaving early does not reveal it a second time.
                EXPECT_EQ(d.box("game")->num(icons[i].gameKey), keys[i] == 0 ? 0 : 2);
                EXPECT_EQ(pic->alpha == 1 && pic->xScale == 1, keys[i] == 2) << "standing there from the start";
                // Adds 1 for each icon being revealed, which is also the number of echoes
                // expected: keys {1, 1} give 2, keys {2, 1} give 1.
                revealed += keys[i] == 1;
            }
            // Nothing sounds in the first 380 ms; by 1480 the echoes have been played and the
            // icons are fully visible.
            d.advance(entry + 380 - engine::clock().now());
            EXPECT_EQ(gametest::plays(m, echo), 0);
            d.advance(entry + 1480 - engine::clock().now());
            EXPECT_EQ(gametest::plays(m, echo), revealed);
            for (size_t i = 0; i < icons.size(); ++i)
                EXPECT_EQ(image(std::string(icons[i].picture.path))->alpha, keys[i] == 0 ? 0 : 1) << icons[i].gameKey;

            // A double tap within one frame, then taps on the other icon and on the camp place, where
            // the machine stands: the first armed icon leaves, and only once; with none, the camp opens.
            const auto& icon = icons[tapped];
            // 0 gives 1 and 1 gives 0.
            const auto& other = icons[1 - tapped];
            const auto& camp = game::jurassique::carte_jurassique::era().places[0];
            // Any key but 0 takes taps here, since an icon opened with 1 has been revealed by now.
            const bool armed = keys[tapped] != 0, otherArmed = keys[1 - tapped] != 0;
            // Follows the order of the taps below. Keys {2, 0} with a tap on icon 1: that one is
            // inert, so the later tap on icon 0 leaves. Keys {0, 0}: neither does, and the camp
            // opens.
            const ReplayIconRow* leaving = armed ? &icon : otherArmed ? &other : nullptr;
            const std::string expected = leaving ? leaving->scene : camp.direct;
            // Earlier passes may have entered the same scenes, so only the difference counts.
            const long before = entries(expected);
            const long campBefore = entries(camp.direct);
            size_t t = gametest::mark();
            tapsInOneFrame({{icon.picture.x, icon.picture.y},
                            {icon.picture.x, icon.picture.y},
                            {other.picture.x, other.picture.y},
                            {camp.zone.left + 10, camp.zone.top + 10}});
            d.advance(50);
            EXPECT_EQ(d.scene(), expected);
            EXPECT_EQ(entries(expected), before + 1) << "one scene change";
            // One click for the four taps: those after the accepted one must be ignored, sound
            // included.
            EXPECT_EQ(gametest::plays(t, dong, 7), 1);
            if (leaving) {
                // Checked only when an icon left; otherwise the camp is itself the expected scene.
                EXPECT_EQ(entries(camp.direct), campBefore);
                EXPECT_EQ(d.box("pref")->str("ship_pos"), leaving->shipPos);
                EXPECT_EQ(d.box("pref")->num("go_ave"), 0);
                EXPECT_EQ(d.box("pref")->num("go_carte"), 1);
            }
            game::dispose_all::distroy();
        }
    }
}

// The icons still answer during a flight, and the flight's entry never comes:
// on the next visit the machine stands at the game's place.
TEST_F(OnTheMap, AReplayIconLeavesDuringAFlight) {
    struct Case {
        const char* scene;
        const era_map::Era& (*era)();
        const char* from;
        int flyTo;  // a place
        int icon;
        const char* notEntered;  // the place the flight was for
    };
    for (const Case& c : {Case{"jurassique.carte_jurassique", game::jurassique::carte_jurassique::era, "jur_camps", 1,
                               0, "jurassique.jur_explo1"},
                          Case{creMap, game::cretace::carte_cretace::era, "cre_camps", 1, 0, "cretace.cre_explo1"}}) {
        SCOPED_TRACE(c.scene);
        const auto& era = c.era();
        const auto& icon = era.icons[c.icon];
        // At 2 the icon stands ready from the start and can be tapped without waiting for it to
        // grow.
        d.box("game")->set(icon.gameKey, 2);
        openMap(c.scene, c.from);
        tapPlace(era.places[c.flyTo]);
        d.advance(1000);
        tapAt({icon.picture.x, icon.picture.y});
        d.advance(50);
        EXPECT_EQ(d.scene(), icon.scene);
        // Take-off had stored the flight's target; the icon must overwrite it with its own place.
        EXPECT_EQ(d.box("pref")->str("ship_pos"), icon.shipPos);
        // Far beyond the moment when the abandoned flight would have opened its place.
        d.advance(8000);
        EXPECT_EQ(d.scene(), icon.scene);
        EXPECT_EQ(entries(c.notEntered), 0);
        // Reopens with the value the game stored, as a real next visit would.
        openMap(c.scene, d.box("pref")->str("ship_pos"));
        // Finds the place that shares the icon's id. The comparison goes through `std::string` so
        // that the text is compared and not the pointers.
        const era_map::Place* stands = nullptr;
        for (const auto& p : era.places)
            if (icon.shipPos == std::string(p.shipPos)) stands = &p;
        ASSERT_TRUE(stands);
        EXPECT_FLOAT_EQ(image(machine)->x, stands->ship.x) << "the machine stands at the game's place";
        game::dispose_all::distroy();
    }
}

// Standing at the tyrannosaur's place, the race starts at once; flying there,
// the chase film comes first.
TEST_F(OnTheMap, TheTyrannosaurPlaceOpensTheRaceAtOnceAndTheChaseAfterAFlight) {
    const auto& tyran = game::cretace::carte_cretace::era().places[3];
    openMap(creMap, "cre_tyran");
    tapPlace(tyran);
    d.frames(1);
    EXPECT_EQ(d.scene(), "cretace.cre_tyran");
    openMap(creMap, "cre_camps");
    tapPlace(tyran);
    // The flight of about 2700 ms and the wait of about 2500 after it are over by then.
    d.advance(5300);
    EXPECT_EQ(d.scene(), "cretace.cre_tyranIntro");
}

// The Cretaceous map's two icons by their keys: the race's clicks when tapped
// in the visit that reveals it, the flight's stays silent then.
TEST_F(OnTheMap, TheCretaceousReplayIcons) {
    struct Row {
        const char* key;
        const char* otherKey;  // kept at 0
        const char* picture;
        era_map::Point tapAt;
        const char* shipPosAfter;
        const char* briefing;
        // Applies only to the visit that opens with the key at 1; once the key is 2, the same icon
        // clicks like the other.
        bool silentWhenRevealed;
    };
    const Row rows[] = {
        {"initTyran", "initPtero", "images/cretace/icon_tyran.png", {1900, 980}, "cre_tyran", "cretace.cre_tyranBrief",
         false},
        // Above the cliff's zone, which the icon overlaps.
        {"initPtero", "initTyran", "images/cretace/icon_flight.png", {1400, 280}, "cre_ptero",
         "cretace.cre_flightBrief", true},
    };
    struct Case {
        // The key as set before the opening, and as the box must hold it right after.
        double key, keyAfter;
        bool shownAtOnce, grows, takesTaps;
    };
    for (const Row& r : rows) {
        for (const Case& c : {Case{0, 0, false, false, false}, Case{1, 2, false, true, true},
                              Case{2, 2, true, false, true}}) {
            SCOPED_TRACE(std::string(r.key) + " at " + std::to_string(int(c.key)));
            d.box("game")->set(r.key, c.key);
            // Keeps the other icon out of the way, so the echo counted below can only belong to
            // this one.
            d.box("game")->set(r.otherKey, 0);
            size_t m = gametest::mark();
            const double entry = engine::clock().now();
            openMap(creMap, "cre_camps");
            auto icon = image(r.picture);
            ASSERT_TRUE(icon);
            EXPECT_EQ(d.box("game")->num(r.key), c.keyAfter);
            EXPECT_EQ(icon->alpha == 1 && icon->xScale == 1, c.shownAtOnce);
            d.advance(entry + 380 - engine::clock().now());
            EXPECT_EQ(gametest::plays(m, echo), 0);
            d.advance(entry + 1480 - engine::clock().now());
            EXPECT_EQ(gametest::plays(m, echo), c.grows ? 1 : 0);
            EXPECT_EQ(icon->alpha == 1, c.grows || c.shownAtOnce);
            tapAt(r.tapAt);
            d.advance(50);
            // With the key at 0 the tap must reach nothing at all, so the points in `rows` have to
            // lie outside the zones of the places too.
            EXPECT_EQ(d.scene(), c.takesTaps ? r.briefing : creMap);
            if (c.takesTaps) {
                EXPECT_EQ(d.box("pref")->str("ship_pos"), r.shipPosAfter);
                EXPECT_EQ(d.box("pref")->num("go_ave"), 0);
                EXPECT_EQ(d.box("pref")->num("go_carte"), 1);
                bool silent = r.silentWhenRevealed && c.key == 1;
                EXPECT_EQ(gametest::plays(m, dong, 7), silent ? 0 : 1) << "the click";
            }
            leave();
        }
    }
}

// Whatever an old or damaged save holds, the map opens: the machine idle, the
// counters as the box has them, an icon with a key it does not know hidden.
TEST_F(OnTheMap, OddSavesOpenTheMapAnyway) {
    struct Case {
        const char* shipPos;
        // An `engine::Value` takes a number or a text, so a row can put a word where the game
        // keeps a number.
        engine::Value clues, tyranKey;
        const char* shown;  // the clue counter's text
    };
    // A clue count of 2.6 is shown rounded as 3, -1 is shown as it is, and a word counts as 0. The
    // place ids are empty, from another era, or a valid one with a trailing space, which must not
    // match.
    const Case cases[] = {
        {"", 2.6, 7.0, "3"},
        {"jur_camps", -1.0, std::string("deux"), "-1"},
        {"cre_tyran ", std::string("un"), -2.0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shipPos);
        d.box("inv")->set("cre_indice", c.clues);
        // 4 is none of the texts expected for the clues, so the object counter cannot be mistaken
        // for the clue counter.
        d.box("inv")->set("cre_objet", 4);
        d.box("game")->set("initTyran", c.tyranKey);
        openMap(creMap, c.shipPos);
        ASSERT_EQ(d.scene(), creMap);
        // Where the idle machine stands on this map.
        EXPECT_FLOAT_EQ(image(machine)->x, 388);
        EXPECT_FLOAT_EQ(image(machine)->y, 500);
        EXPECT_TRUE(gametest::text(c.shown)) << c.shown;
        auto icon = image("images/cretace/icon_tyran.png");
        // Longer than a reveal takes, so an icon that was wrongly growing would be visible by now.
        d.advance(1500);
        EXPECT_FLOAT_EQ(icon->alpha, 0);
        // The point at which the visible icon takes a tap in the test above.
        tapAt({1900, 980});
        d.advance(50);
        EXPECT_EQ(d.scene(), creMap) << "a hidden icon takes no tap";
        leave();
    }
}
