// The Triassic era map: where the time machine stands for each `ship_pos`,
// what a tap on each place does, the counters and the era-finished cue.
#include <gtest/gtest.h>

#include "engine/clock.hpp"
#include "engine/storage.hpp"
#include "era_screens.hpp"
#include "game/common/era_map.hpp"
#include "game/dispose_all.hpp"
#include "game/main.hpp"
#include "game/trias/carte_trias.hpp"

namespace era_map = game::common::era_map;
using gametest::image;

namespace {

constexpr const char* map = "trias.p_carteT";
constexpr const char* machine = "images/trias/p8_machine.png";
constexpr const char* shadow = "images/trias/p8_shadow.png";
constexpr const char* croix = "images/trias/p8_croix_pos.png";

struct OnTheMap : ::testing::Test {
    harness::TestDriver d{gametest::bootWithStandIns(
        {"trias.trias_camp", "trias.p_explo", "trias.p_volcan", "trias.trias_marinBrief", "trias.trias_ssmarin_cut"})};
    void SetUp() override { gametest::toMenu(d); }

    void openMap(const std::string& shipPos) {
        game::main::pref->set("ship_pos", shipPos);
        game::main::pref->save();
        engine::scene::gotoScene(map);
        d.frames(1);
    }
    void tapPlace(const era_map::Place& p) {
        auto at = era_map::onScreen({p.zone.left + p.zone.width / 2, p.zone.top + p.zone.height / 2});
        d.tap(at.x, at.y);
    }
    // Advances to `ms` after the tap on a place.
    double tapped = 0;
    void at(double ms) { d.advance(tapped + ms - engine::clock().now()); }
    static engine::DisplayObject& marker() { return *image(croix)->parent(); }
};

}  // namespace

TEST_F(OnTheMap, TheShipTable) {
    const auto places = game::trias::carte_trias::era().places;
    // Each ship_pos value, and the place where the machine then stands ("temp": none, shown at the camp).
    struct Standing {
        const char* shipPos;
        int at;  // index in the places table, -1 for none
    };
    const Standing standings[] = {
        {"trias_camps", 0}, {"trias_mare", 1}, {"trias_volc", 2}, {"trias_thetis", 3}, {"temp", -1}, {"jur_lab", -1},
    };
    for (const auto& st : standings) {
        const auto& standPlace = places[st.at < 0 ? 0 : st.at];
        for (int t = 0; t < static_cast<int>(places.size()); ++t) {
            const auto& target = places[t];
            SCOPED_TRACE(std::string(st.shipPos) + " -> tap " + target.shipPos);
            openMap(st.shipPos);
            ASSERT_EQ(d.scene(), map);
            auto ship = image(machine);
            ASSERT_TRUE(ship);
            EXPECT_FLOAT_EQ(ship->x, standPlace.ship.x);
            EXPECT_FLOAT_EQ(ship->y, standPlace.ship.y);
            EXPECT_FLOAT_EQ(ship->xScale, 1);
            EXPECT_NEAR(marker().x, standPlace.marker.x, 0.01);
            EXPECT_NEAR(marker().y, standPlace.marker.y, 0.01);
            EXPECT_FLOAT_EQ(image(shadow)->x, ship->x + 10);
            EXPECT_FLOAT_EQ(image(shadow)->alpha, st.at == 3 ? 0 : 1) << "no shadow at sea";
            EXPECT_EQ(d.box("pref")->num("go_carte"), 0);

            size_t m = gametest::mark();
            tapPlace(target);
            tapped = engine::clock().now();
            d.frames(1);
            if (st.at == t) {
                EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/but_dong4.mp3", 7), 1);
                // Standing there: the place opens in the tap, without a flight.
                EXPECT_EQ(d.scene(), target.direct);
                EXPECT_EQ(d.box("pref")->num("go_ave"), 0);
                EXPECT_EQ(d.box("pref")->num("go_carte"), 1);
                EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/carte_ship.mp3"), 0);
                continue;
            }
            // A flight: the other places take no tap meanwhile.
            EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/but_dong4.mp3"), 1);
            EXPECT_EQ(d.scene(), map);
            EXPECT_EQ(d.box("pref")->str("ship_pos"), target.shipPos);
            EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/carte_ship.mp3"), 1);
            float from = st.at < 0 ? places[0].ship.x : standPlace.ship.x;
            EXPECT_FLOAT_EQ(ship->xScale, target.ship.x < from ? -1 : 1) << "faces the way it flies";
            tapPlace(places[(t + 1) % places.size()]);
            EXPECT_EQ(d.box("pref")->str("ship_pos"), target.shipPos);
            at(2000);
            if (from != target.ship.x) {
                EXPECT_NE(ship->x, target.ship.x) << "still flying";
            }
            at(2750);
            EXPECT_FLOAT_EQ(ship->x, target.ship.x);
            EXPECT_FLOAT_EQ(ship->y, target.ship.y);
            EXPECT_NEAR(marker().x, target.marker.x, 0.01);
            EXPECT_EQ(d.box("pref")->num("go_ave"), 0);
            EXPECT_EQ(d.box("pref")->num("go_carte"), 1);
            // The flag stops waving, except on the way to the sea.
            float before = era_map::flag->xScale;
            bool waved = false;
            for (int i = 0; i < 3; ++i) {
                d.advance(70);
                waved = waved || era_map::flag->xScale != before;
            }
            EXPECT_EQ(waved, target.keepsFlagWaving);
            at(2700 + 2475);
            EXPECT_EQ(d.scene(), map);
            at(2700 + 2540);  // the landing comes within a frame or two of 2700 ms
            EXPECT_EQ(d.scene(), target.afterFlight);
        }
    }
}

TEST_F(OnTheMap, AToolbarLeaveDuringTheFlightCancelsTheEntryAndKeepsTheTarget) {
    openMap("trias_camps");
    tapPlace(game::trias::carte_trias::era().places[2]);
    d.advance(1000);
    game::dispose_all::distroy();  // what a toolbar button does before it opens its screen
    engine::scene::gotoScene("interface.p_menu");
    d.advance(6000);
    EXPECT_EQ(d.scene(), "interface.p_menu");
    EXPECT_EQ(d.box("pref")->str("ship_pos"), "trias_volc");
    openMap("trias_volc");
    EXPECT_FLOAT_EQ(image(machine)->x, 1630);
}

TEST_F(OnTheMap, CountersBriefingAndTheEraFinishedCue) {
    struct Case {
        const char* name;
        double clues, objects, victory;
        int cueBefore;  // soundMem1 at entry
        bool cue;
    };
    const Case cases[] = {
        {"first run", 1, 2, 0, 0, false},
        {"one object left", 0, 1, 0, 0, false},
        {"era finished", 0, 0, 0, 0, true},
        {"era finished, cue played this launch", 0, 0, 0, 1, false},
        {"adventure won", 0, 0, 1, 0, false},
    };
    constexpr const char* finEpoch = "audio/voix_off/generique/fin_epoch.mp3";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto inv = d.box("inv");
        inv->set("trias_indice", c.clues);
        inv->set("trias_objet", c.objects);
        inv->set("victory", c.victory);
        inv->save();
        game::dispose_all::soundMem1 = c.cueBefore;
        size_t m = gametest::mark();
        openMap("trias_camps");
        auto clueText = gametest::text(std::to_string(int(c.clues)));
        ASSERT_TRUE(clueText);
        EXPECT_EQ(gametest::onStage<engine::Text>(engine::Kind::Text, [](engine::Text& t) {
                      return t.font == "Helvetica-Bold" && t.fill.r == 255 && t.fill.g == 168;
                  }).size(), 2u);
        d.advance(120);
        EXPECT_EQ(gametest::plays(m, finEpoch), 0);
        d.advance(40);
        EXPECT_EQ(gametest::plays(m, finEpoch, 5), c.cue ? 1 : 0);
        EXPECT_EQ(game::dispose_all::soundMem1, c.cue || c.cueBefore ? 1 : 0);
        d.advance(6200);
        EXPECT_EQ(d.box("pref")->num("go_machine"), 1) << "no pulse before 6.5 s";
        d.advance(300);
        // The toolbar's refresh turns a 2 into a pulse; without it the 2 stays.
        bool pointed = d.box("pref")->num("go_machine") == 2 || game::dispose_all::flagPop == 1;
        EXPECT_EQ(pointed, c.cue);
        game::dispose_all::distroy();
        engine::scene::gotoScene("interface.p_menu");
        game::dispose_all::flagPop = 0;
        game::main::pref->set("go_machine", 1);
    }
}

TEST_F(OnTheMap, LeavingBeforeTheCuesPulseCancelsIt) {
    auto inv = d.box("inv");
    inv->set("trias_indice", 0);
    inv->set("trias_objet", 0);
    openMap("trias_camps");
    d.advance(3000);
    game::dispose_all::distroy();
    engine::scene::gotoScene("interface.p_menu");
    d.advance(5000);
    EXPECT_EQ(d.box("pref")->num("go_machine"), 1);
    EXPECT_EQ(game::dispose_all::flagPop, 0);
}

TEST_F(OnTheMap, TheBriefingVoicePlaysOnTheFirstMapVisitOnly) {
    constexpr const char* brief = "audio/voix_off/generique/briefcarte.mp3";
    size_t m = gametest::mark();
    openMap("trias_camps");
    d.advance(100);
    EXPECT_EQ(gametest::plays(m, brief, 5), 1);
    EXPECT_EQ(d.box("pref")->num("carte"), 1);
    EXPECT_EQ(d.box("pref")->num("brief_carte"), 1);
    EXPECT_EQ(gametest::playing(1) + gametest::playing(2), "audio/interface/interface.mp3");
    game::dispose_all::distroy();
    openMap("trias_camps");
    d.advance(100);
    EXPECT_EQ(gametest::plays(m, brief), 1);
}

namespace {

// An era with a replay icon, as the later eras' maps have.
constexpr era_map::ReplayIcon icons[] = {
    {"initRado", {"icon_rado", "images/jurassique/icon_rado.png", 66, 66, 1900, 1270}, "jur_lab",
     "jurassique.jur_radobrief"},
};
const era_map::Era withIcon{
    .map = {"p9_cart_jur", "images/jurassique/p9_cart_jur.jpg", 2725, 1540, 1024, 768},
    .topBar = nullptr,
    .places = game::trias::carte_trias::era().places,
    .icons = icons,
    .idleShip = {388, 500},
    .idleMarker = {341, 510},
    .clueCounter = "jur_indice",
    .objectCounter = "jur_objet",
    .cuePlayed = &game::dispose_all::soundMem2,
    .cueToolbarMs = 0,
};

}  // namespace

TEST(ReplayIcons, AnIconFollowsItsGameKey) {
    harness::TestDriver d(gametest::bootWithStandIns({"jurassique.jur_radobrief"}));
    engine::runtime().scenes.add("test.map", {nullptr, [] {
                                                  auto root = std::make_shared<engine::Group>();
                                                  era_map::build(withIcon, root);
                                                  return root;
                                              }});
    gametest::toMenu(d);
    constexpr const char* echo = "audio/interface/sfx/but_echo4.mp3";
    struct Case {
        double key, keyAfter;
        bool shownAtOnce, grows, takesTaps;
    };
    for (const Case& c : {Case{0, 0, false, false, false}, Case{1, 2, false, true, true}, Case{2, 2, true, false, true}}) {
        SCOPED_TRACE(c.key);
        d.box("game")->set("initRado", c.key);
        game::main::pref->set("ship_pos", "trias_camps");
        size_t m = gametest::mark();
        engine::scene::gotoScene("test.map");
        auto icon = image("images/jurassique/icon_rado.png");
        ASSERT_TRUE(icon);
        EXPECT_EQ(d.box("game")->num("initRado"), c.keyAfter);
        EXPECT_EQ(icon->alpha == 1 && icon->xScale == 1, c.shownAtOnce);
        d.advance(380);
        EXPECT_EQ(gametest::plays(m, echo), 0);
        d.advance(1100);
        EXPECT_EQ(gametest::plays(m, echo), c.grows ? 1 : 0);
        EXPECT_EQ(icon->alpha == 1, c.grows || c.shownAtOnce);
        auto at = era_map::onScreen({1900, 1270});
        d.tap(at.x, at.y);
        d.advance(50);
        EXPECT_EQ(d.scene(), c.takesTaps ? "jurassique.jur_radobrief" : "test.map");
        if (c.takesTaps) {
            EXPECT_EQ(d.box("pref")->str("ship_pos"), "jur_lab");
            EXPECT_EQ(d.box("pref")->num("go_ave"), 0);
            EXPECT_TRUE(d.played("audio/interface/sfx/but_dong4.mp3", 7));
        }
        game::dispose_all::distroy();
    }
}
