// The era maps: where the time machine stands for each `ship_pos`, what a tap
// on each place does, the counters, the era-finished cue and the replay icons.
#include <gtest/gtest.h>

#include <vector>

#include "engine/clock.hpp"
#include "engine/storage.hpp"
#include "game/common/era_map.hpp"
#include "game/cretace/carte_cretace.hpp"
#include "game/dispose_all.hpp"
#include "game/main.hpp"
#include "game/trias/carte_trias.hpp"
#include "era_screens.hpp"

namespace era_map = game::common::era_map;
using gametest::image;

namespace {

constexpr const char* machine = "images/trias/p8_machine.png";
constexpr const char* shadow = "images/trias/p8_shadow.png";
constexpr const char* croix = "images/trias/p8_croix_pos.png";
constexpr const char* dong = "audio/interface/sfx/but_dong4.mp3";
constexpr const char* creMap = "cretace.carte_cretace";

// Each ship_pos value, and the place where the machine then stands (-1: none of the era's).
struct Standing {
    const char* shipPos;
    int at;
};

struct MapRow {
    const char* name;
    const char* scene;
    const era_map::Era& (*era)();
    std::vector<Standing> standings;
    int noShadowAt;          // the place where the machine casts no shadow, or -1
    int flagWavesOnTheWayTo;  // the one flight that leaves the flag waving
    era_map::Point idleShip, idleMarker;  // for a ship_pos naming none of the places
    const char* clueCounter;
    const char* objectCounter;
    int* cuePlayed;
    double cueToolbarMs;  // when the cue points at the time machine
};

const MapRow maps[] = {
    {"Triassic", "trias.p_carteT", game::trias::carte_trias::era,
     {{"trias_camps", 0}, {"trias_mare", 1}, {"trias_volc", 2}, {"trias_thetis", 3}, {"temp", -1}, {"jur_lab", -1}},
     3, 3, {388, 500}, {341, 510},  // at the camp
     "trias_indice", "trias_objet", &game::dispose_all::soundMem1, 6500},
    // The marker stays as drawn: the right middle of its three pictures.
    {"Cretaceous", creMap, game::cretace::carte_cretace::era,
     {{"cre_camps", 0}, {"cre_explo", 1}, {"cre_ptero", 2}, {"cre_tyran", 3}, {"temp", -1}, {"trias_mare", -1}},
     -1, 1, {388, 500}, {341.5f, 509},
     "cre_indice", "cre_objet", &game::dispose_all::soundMem3, 0},
};

void PrintTo(const MapRow& r, std::ostream* os) { *os << r.name; }

struct OnTheMap : ::testing::Test {
    harness::TestDriver d{gametest::bootWithStandIns(
        {"trias.trias_camp", "trias.p_explo", "trias.p_volcan", "trias.trias_marinBrief", "trias.trias_ssmarin_cut",
         "cretace.cre_camps", "cretace.cre_explo1", "cretace.cre_flight_intro", "cretace.cre_tyran",
         "cretace.cre_tyranIntro", "cretace.cre_tyranBrief", "cretace.cre_flightBrief", "jurassique.jur_radobrief"})};
    void SetUp() override { gametest::toMenu(d); }

    void openMap(const char* scene, const std::string& shipPos) {
        game::main::pref->set("ship_pos", shipPos);
        game::main::pref->save();
        engine::scene::gotoScene(scene);
        d.frames(1);
    }
    void tapPlace(const era_map::Place& p) {
        auto at = era_map::onScreen({p.zone.left + p.zone.width / 2, p.zone.top + p.zone.height / 2});
        d.tap(at.x, at.y);
    }
    void tapMap(era_map::Point p) {
        auto at = era_map::onScreen(p);
        d.tap(at.x, at.y);
    }
    void leave() {
        game::dispose_all::distroy();
        engine::scene::gotoScene("interface.p_menu");
    }
    // Advances to `ms` after the tap on a place.
    double tapped = 0;
    void at(double ms) { d.advance(tapped + ms - engine::clock().now()); }
    static engine::DisplayObject& marker() { return *image(croix)->parent(); }
};

struct OnEachMap : OnTheMap, ::testing::WithParamInterface<MapRow> {
    const MapRow& row = GetParam();
    void openMap(const std::string& shipPos) { OnTheMap::openMap(row.scene, shipPos); }
};

INSTANTIATE_TEST_SUITE_P(Eras, OnEachMap, ::testing::ValuesIn(maps),
                         [](const ::testing::TestParamInfo<MapRow>& i) { return std::string(i.param.name); });

}  // namespace

TEST_P(OnEachMap, TheShipTable) {
    const auto places = row.era().places;
    for (const auto& st : row.standings) {
        era_map::Point standShip = st.at < 0 ? row.idleShip : places[st.at].ship;
        era_map::Point standMarker = st.at < 0 ? row.idleMarker : places[st.at].marker;
        for (int t = 0; t < static_cast<int>(places.size()); ++t) {
            const auto& target = places[t];
            SCOPED_TRACE(std::string(st.shipPos) + " -> tap " + target.shipPos);
            openMap(st.shipPos);
            ASSERT_EQ(d.scene(), row.scene);
            auto ship = image(machine);
            ASSERT_TRUE(ship);
            EXPECT_FLOAT_EQ(ship->x, standShip.x);
            EXPECT_FLOAT_EQ(ship->y, standShip.y);
            EXPECT_FLOAT_EQ(ship->xScale, 1);
            EXPECT_NEAR(marker().x, standMarker.x, 0.01);
            EXPECT_NEAR(marker().y, standMarker.y, 0.01);
            EXPECT_FLOAT_EQ(image(shadow)->x, ship->x + 10);
            EXPECT_FLOAT_EQ(image(shadow)->alpha, st.at >= 0 && st.at == row.noShadowAt ? 0 : 1) << "no shadow at sea";
            EXPECT_EQ(d.box("pref")->num("go_carte"), 0);

            size_t m = gametest::mark();
            tapPlace(target);
            tapped = engine::clock().now();
            d.frames(1);
            if (st.at == t) {
                EXPECT_EQ(gametest::plays(m, dong, 7), 1);
                // Standing there: the place opens in the tap, without a flight.
                EXPECT_EQ(d.scene(), target.direct);
                EXPECT_EQ(d.box("pref")->num("go_ave"), 0);
                EXPECT_EQ(d.box("pref")->num("go_carte"), 1);
                EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/carte_ship.mp3"), 0);
                continue;
            }
            // A flight: the other places take no tap meanwhile.
            EXPECT_EQ(gametest::plays(m, dong), 1);
            EXPECT_EQ(d.scene(), row.scene);
            EXPECT_EQ(d.box("pref")->str("ship_pos"), target.shipPos);
            EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/carte_ship.mp3"), 1);
            EXPECT_FLOAT_EQ(ship->xScale, target.ship.x < standShip.x ? -1 : 1) << "faces the way it flies";
            tapPlace(places[(t + 1) % places.size()]);
            EXPECT_EQ(d.box("pref")->str("ship_pos"), target.shipPos);
            at(2000);
            if (standShip.x != target.ship.x) {
                EXPECT_NE(ship->x, target.ship.x) << "still flying";
            }
            at(2750);
            EXPECT_FLOAT_EQ(ship->x, target.ship.x);
            EXPECT_FLOAT_EQ(ship->y, target.ship.y);
            EXPECT_NEAR(marker().x, target.marker.x, 0.01);
            EXPECT_EQ(d.box("pref")->num("go_ave"), 0);
            EXPECT_EQ(d.box("pref")->num("go_carte"), 1);
            // The flag stops waving, except on one way.
            float before = era_map::flag->xScale;
            bool waved = false;
            for (int i = 0; i < 3; ++i) {
                d.advance(70);
                waved = waved || era_map::flag->xScale != before;
            }
            EXPECT_EQ(waved, t == row.flagWavesOnTheWayTo);
            at(2700 + 2475);
            EXPECT_EQ(d.scene(), row.scene);
            at(2700 + 2540);  // the landing comes within a frame or two of 2700 ms
            EXPECT_EQ(d.scene(), target.afterFlight);
        }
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
    d.advance(5300);
    EXPECT_EQ(d.scene(), "cretace.cre_tyranIntro");
}

TEST_F(OnTheMap, AToolbarLeaveDuringTheFlightCancelsTheEntryAndKeepsTheTarget) {
    openMap("trias.p_carteT", "trias_camps");
    tapPlace(game::trias::carte_trias::era().places[2]);
    d.advance(1000);
    leave();  // what a toolbar button does
    d.advance(6000);
    EXPECT_EQ(d.scene(), "interface.p_menu");
    EXPECT_EQ(d.box("pref")->str("ship_pos"), "trias_volc");
    openMap("trias.p_carteT", "trias_volc");
    EXPECT_FLOAT_EQ(image(machine)->x, 1630);
}

TEST_F(OnTheMap, AReplayIconTappedDuringAFlightOpensTheBriefingAndTheArrivalNeverComes) {
    d.box("game")->set("initTyran", 2);
    openMap(creMap, "cre_camps");
    tapPlace(game::cretace::carte_cretace::era().places[1]);
    d.advance(1000);
    tapMap({1900, 980});
    d.advance(50);
    EXPECT_EQ(d.scene(), "cretace.cre_tyranBrief");
    d.advance(6000);
    EXPECT_EQ(d.scene(), "cretace.cre_tyranBrief");
    EXPECT_EQ(d.box("pref")->str("ship_pos"), "cre_tyran");
    openMap(creMap, d.box("pref")->str("ship_pos"));
    EXPECT_FLOAT_EQ(image(machine)->x, 1700) << "the machine stands at the game's place";
}

TEST_P(OnEachMap, CountersBriefingAndTheEraFinishedCue) {
    struct Case {
        const char* name;
        double clues, objects, victory;
        int cueBefore;  // the cue's flag at entry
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
        inv->set(row.clueCounter, c.clues);
        inv->set(row.objectCounter, c.objects);
        inv->set("victory", c.victory);
        inv->save();
        *row.cuePlayed = c.cueBefore;
        size_t m = gametest::mark();
        openMap("temp");
        auto clueText = gametest::text(std::to_string(int(c.clues)));
        ASSERT_TRUE(clueText);
        EXPECT_EQ(gametest::onStage<engine::Text>(engine::Kind::Text, [](engine::Text& t) {
                      return t.font == "Helvetica-Bold" && t.fill.r == 255 && t.fill.g == 168;
                  }).size(), 2u);
        d.advance(120);
        EXPECT_EQ(gametest::plays(m, finEpoch), 0);
        d.advance(40);
        EXPECT_EQ(gametest::plays(m, finEpoch, 5), c.cue ? 1 : 0);
        EXPECT_EQ(*row.cuePlayed, c.cue || c.cueBefore ? 1 : 0);
        if (row.cueToolbarMs > 0) {
            d.advance(row.cueToolbarMs - 300);
            EXPECT_EQ(d.box("pref")->num("go_machine"), 1) << "no pulse before its time";
            EXPECT_EQ(game::dispose_all::flagPop, 0);
            d.advance(300);
        }
        // The toolbar's refresh turns a 2 into a pulse; without it the 2 stays.
        bool pointed = d.box("pref")->num("go_machine") == 2 || game::dispose_all::flagPop == 1;
        EXPECT_EQ(pointed, c.cue);
        leave();
        game::dispose_all::flagPop = 0;
        game::main::pref->set("go_machine", 1);
    }
}

// The Triassic map points at the time machine 6.5 s after the cue.
TEST_F(OnTheMap, LeavingBeforeTheCuesPulseCancelsIt) {
    auto inv = d.box("inv");
    inv->set("trias_indice", 0);
    inv->set("trias_objet", 0);
    openMap("trias.p_carteT", "trias_camps");
    d.advance(3000);
    leave();
    d.advance(5000);
    EXPECT_EQ(d.box("pref")->num("go_machine"), 1);
    EXPECT_EQ(game::dispose_all::flagPop, 0);
}

TEST_P(OnEachMap, TheBriefingVoicePlaysOnTheFirstMapVisitOnly) {
    constexpr const char* brief = "audio/voix_off/generique/briefcarte.mp3";
    size_t m = gametest::mark();
    openMap("temp");
    d.advance(100);
    EXPECT_EQ(gametest::plays(m, brief, 5), 1);
    EXPECT_EQ(d.box("pref")->num("carte"), 1);
    EXPECT_EQ(d.box("pref")->num("brief_carte"), 1);
    EXPECT_EQ(gametest::playing(1) + gametest::playing(2), "audio/interface/interface.mp3");
    game::dispose_all::distroy();
    openMap("temp");
    d.advance(100);
    EXPECT_EQ(gametest::plays(m, brief), 1);
}

// Whatever an old or damaged save holds, the map opens: the machine idle, the
// counters as the box has them, an icon with a key it does not know hidden.
TEST_F(OnTheMap, OddSavesOpenTheMapAnyway) {
    struct Case {
        const char* shipPos;
        engine::Value clues, tyranKey;
        const char* shown;  // the clue counter's text
    };
    const Case cases[] = {
        {"", 2.6, 7.0, "3"},
        {"jur_camps", -1.0, std::string("deux"), "-1"},
        {"cre_tyran ", std::string("un"), -2.0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shipPos);
        d.box("inv")->set("cre_indice", c.clues);
        d.box("inv")->set("cre_objet", 4);
        d.box("game")->set("initTyran", c.tyranKey);
        openMap(creMap, c.shipPos);
        ASSERT_EQ(d.scene(), creMap);
        EXPECT_FLOAT_EQ(image(machine)->x, 388);
        EXPECT_FLOAT_EQ(image(machine)->y, 500);
        EXPECT_TRUE(gametest::text(c.shown)) << c.shown;
        auto icon = image("images/cretace/icon_tyran.png");
        d.advance(1500);
        EXPECT_FLOAT_EQ(icon->alpha, 0);
        tapMap({1900, 980});
        d.advance(50);
        EXPECT_EQ(d.scene(), creMap) << "a hidden icon takes no tap";
        leave();
    }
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
    .idleMarker = era_map::Point{341, 510},
    .clueCounter = "jur_indice",
    .objectCounter = "jur_objet",
    .cuePlayed = &game::dispose_all::soundMem2,
    .cueToolbarMs = 0,
};

struct IconRow {
    const char* name;
    const char* scene;
    const char* shipPos;  // at entry
    const char* key;
    const char* otherKey;  // of the other icon on that map, kept at 0
    const char* picture;
    era_map::Point tapAt;
    const char* shipPosAfter;
    const char* briefing;
    bool silentWhenRevealed;
};

const IconRow iconRows[] = {
    {"raft", "test.map", "trias_camps", "initRado", nullptr, "images/jurassique/icon_rado.png", {1900, 1270},
     "jur_lab", "jurassique.jur_radobrief", false},
    {"race", creMap, "cre_camps", "initTyran", "initPtero", "images/cretace/icon_tyran.png", {1900, 980},
     "cre_tyran", "cretace.cre_tyranBrief", false},
    // Above the cliff's zone, which the icon overlaps.
    {"flight", creMap, "cre_camps", "initPtero", "initTyran", "images/cretace/icon_flight.png", {1400, 280},
     "cre_ptero", "cretace.cre_flightBrief", true},
};

}  // namespace

TEST_F(OnTheMap, AReplayIconFollowsItsGameKey) {
    engine::runtime().scenes.add("test.map", {nullptr, [] {
                                                  auto root = std::make_shared<engine::Group>();
                                                  era_map::build(withIcon, root);
                                                  return root;
                                              }});
    constexpr const char* echo = "audio/interface/sfx/but_echo4.mp3";
    struct Case {
        double key, keyAfter;
        bool shownAtOnce, grows, takesTaps;
    };
    for (const IconRow& r : iconRows) {
        for (const Case& c : {Case{0, 0, false, false, false}, Case{1, 2, false, true, true},
                              Case{2, 2, true, false, true}}) {
            SCOPED_TRACE(std::string(r.name) + " at " + std::to_string(int(c.key)));
            d.box("game")->set(r.key, c.key);
            if (r.otherKey) d.box("game")->set(r.otherKey, 0);
            size_t m = gametest::mark();
            game::main::pref->set("ship_pos", r.shipPos);
            engine::scene::gotoScene(r.scene);
            auto icon = image(r.picture);
            ASSERT_TRUE(icon);
            EXPECT_EQ(d.box("game")->num(r.key), c.keyAfter);
            EXPECT_EQ(icon->alpha == 1 && icon->xScale == 1, c.shownAtOnce);
            d.advance(380);
            EXPECT_EQ(gametest::plays(m, echo), 0);
            d.advance(1100);
            EXPECT_EQ(gametest::plays(m, echo), c.grows ? 1 : 0);
            EXPECT_EQ(icon->alpha == 1, c.grows || c.shownAtOnce);
            tapMap(r.tapAt);
            d.advance(50);
            EXPECT_EQ(d.scene(), c.takesTaps ? r.briefing : r.scene);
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
