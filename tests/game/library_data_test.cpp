// The dinosaur roster, the 28 fact cards' data, and the fit to the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/runtime.hpp"
#include "engine/storage.hpp"
#include "game/boot.hpp"
#include "game/common/fact_card.hpp"
#include "game/common/fit.hpp"
#include "game/common/roster.hpp"
#include "game/dispose_all.hpp"
#include "game/fiches/cards.hpp"
#include "game/initbox.hpp"
#include "game/scenes.hpp"
#include "harness/test_driver.hpp"
#include "library_pages.hpp"

using namespace game::common;
using fact_card::Card;
using roster::Era;

namespace {

// `substr` cuts at the end of the text, so a text shorter than the prefix gives false and not an
// error.
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Null when no card has that module name, so callers assert the result before using it.
const Card* cardFor(std::string_view module) {
    for (auto* m : game::fiches::cards::all())
        if (m->texts.module == module) return m;
    return nullptr;
}

}  // namespace

// The roster is the one list of the 28: the first-run defaults of "biblio",
// the archaeologist medal's rule, the card screens and the library pages
// cover exactly its rows.
TEST(Roster, IsTheOneListOfTheDinosaurs) {
    // Sets drop duplicates, so equal sets prove the same members but not that each occurs once.
    // The counts of distinct keys and cards are checked in the next test.
    std::set<std::string_view> keys, cards;
    for (auto& d : roster::dinos) keys.insert(d.key), cards.insert(d.card);

    std::set<std::string_view> defaults;
    for (auto& d : game::initbox::defaults("biblio")) {
        // A first run starts with no dinosaur met, which is the value 0.
        EXPECT_EQ(d.number, 0) << d.key;
        defaults.insert(d.key);
    }
    EXPECT_EQ(defaults, keys);

    // The card screens are read from the running game, so it must have booted before its scene
    // list is asked for.
    harness::TestDriver d{game::boot};
    d.advance(100);
    std::set<std::string_view> registered;
    // Held in a variable because `registered` keeps views into these strings, which must live
    // until the comparison.
    auto paths = engine::runtime().scenes.paths();
    for (auto& p : paths)
        if (startsWith(p, "fiches.")) registered.insert(p);
    // Compared both ways: a card without a screen fails, and so does a "fiches." screen that no
    // row names.
    EXPECT_EQ(registered, cards);
    for (auto c : cards) EXPECT_TRUE(game::scenes::isKnown(c)) << c;

    // The medal wants every row met, and nothing else.
    auto biblio = engine::Box::open("biblio");
    // Each row in turn is the one missing. With the others at 2, a 0 here must withhold the medal
    // and a 1 must grant it, so both 1 and 2 count as met. Setting every row to 2 again at the
    // start of a round undoes the 1 left by the round before.
    for (auto& left : roster::dinos) {
        for (auto& other : roster::dinos) biblio->set(std::string(other.key), 2);
        biblio->set(std::string(left.key), 0);
        EXPECT_FALSE(game::dispose_all::allDinosaursRecorded()) << left.key;
        biblio->set(std::string(left.key), 1);
        EXPECT_TRUE(game::dispose_all::allDinosaursRecorded()) << left.key;
    }

    std::set<std::string_view> onPages;
    // The rows are gathered through the eras of the pages, so an era without a page would leave
    // its keys out and fail the comparison.
    for (auto* lib : gametest::libraryPages())
        for (auto& row : roster::ofEra(lib->era)) onPages.insert(row.key);
    EXPECT_EQ(onPages, keys);
}

// The groups must add up to the whole roster, 8 + 10 + 10 = 28, with 28 distinct keys and cards,
// so no row is shared or repeated.
TEST(Roster, EraGroupsKeysAndLibraries) {
    struct Case {
        Era era;
        size_t count;
        std::string_view prefix, library, epoch;
    };
    const Case cases[] = {
        {Era::Trias, 8, "T_", "interface.bibliotheque_trias", "trias"},
        {Era::Jurassique, 10, "J_", "interface.bibliotheque_jur", "jurassique"},
        {Era::Cretace, 10, "C_", "interface.bibliotheque_cre", "cretace"},
    };
    std::set<std::string_view> keys, cards;
    size_t total = 0;
    for (auto& c : cases) {
        auto rows = roster::ofEra(c.era);
        ASSERT_EQ(rows.size(), c.count);
        EXPECT_EQ(roster::libraryOf(c.era), c.library);
        EXPECT_EQ(roster::epochOf(c.era), c.epoch);
        Era back;
        // The era comes back through the second argument and the return value tells whether the
        // name was known, so this checks the way back from `epochOf`.
        ASSERT_TRUE(roster::eraOfEpoch(c.epoch, back));
        EXPECT_EQ(back, c.era);
        for (auto& d : rows) {
            EXPECT_EQ(d.era, c.era) << d.key;
            EXPECT_TRUE(startsWith(d.key, c.prefix)) << d.key;
            EXPECT_TRUE(startsWith(d.card, "fiches.fiche_")) << d.key;
            EXPECT_TRUE(startsWith(d.thumbnail.path, "images/bibliotheque/p6_")) << d.key;
            keys.insert(d.key);
            cards.insert(d.card);
        }
        total += rows.size();
    }
    EXPECT_EQ(total, 28u);
    EXPECT_EQ(keys.size(), 28u);
    EXPECT_EQ(cards.size(), 28u);
    Era none;
    // A name that belongs to no era must be refused; `none` is not read afterwards.
    EXPECT_FALSE(roster::eraOfEpoch("manoir", none));
}

// Every roster row has exactly one card, which returns to the row's era
// library and shows the row's thumbnail at the library's size.
TEST(FactCardData, EveryRosterRowHasItsCard) {
    // Together with one card for each of the 28 rows below, this count leaves no room for a card
    // outside the roster.
    ASSERT_EQ(game::fiches::cards::all().size(), 28u);
    std::map<std::string_view, int> seen;
    for (auto* m : game::fiches::cards::all()) seen[m->texts.module]++;
    for (auto& d : roster::dinos) {
        SCOPED_TRACE(std::string(d.key));
        // A missing card gives 0 here, since the map adds an absent key with zero, and a doubled
        // one gives 2.
        EXPECT_EQ(seen[d.card], 1);
        const Card* c = cardFor(d.card);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->texts.library, roster::libraryOf(d.era));
        EXPECT_EQ(std::string(c->pictures.thumbnail.path), std::string(d.thumbnail.path));
        EXPECT_EQ(c->pictures.thumbnail.width, d.thumbnail.width);
        EXPECT_EQ(c->pictures.thumbnail.height, d.thumbnail.height);
        // Compares addresses: the search must return the roster's own row and not an equal copy,
        // which is why the loop takes `d` by reference.
        EXPECT_EQ(roster::findByCard(d.card), &d);
    }
}

TEST(FactCardData, TextsHaveTheirFormAndTheIconFollowsTheDiet) {
    for (auto* m : game::fiches::cards::all()) {
        const Card& c = *m;
        SCOPED_TRACE(std::string(c.texts.module));
        EXPECT_FALSE(c.texts.title.text.empty());
        // The card has two title layouts, and an empty meaning selects the one with the larger
        // title. With a meaning, size and height are fixed at 80 and 230.
        if (c.texts.meaning.empty()) {
            // Without a meaning line the title is larger and lower.
            EXPECT_GT(c.texts.title.size, 80);
            EXPECT_GT(c.texts.title.centre.y, 230);
        } else {
            EXPECT_TRUE(startsWith(c.texts.meaning, "qui signifie en grec : « ")) << c.texts.meaning;
            EXPECT_EQ(c.texts.title.size, 80);
            EXPECT_EQ(c.texts.title.centre.y, 230);
        }
        bool meat = c.texts.diet.find("carnivore") != std::string_view::npos ||
                    c.texts.diet.find("piscivore") != std::string_view::npos;
        bool plant = c.texts.diet.find("herbivore") != std::string_view::npos;
        // Exactly one side must match. A diet text that names both a meat eater and a plant eater
        // fails, as does one that names neither, so the icon below is decided by the text alone.
        ASSERT_NE(meat, plant) << c.texts.diet;
        EXPECT_EQ(c.texts.icon, meat ? fact_card::Icon::Meat : fact_card::Icon::Plant);
        EXPECT_NE(c.texts.diet.find("était"), std::string_view::npos);
        EXPECT_TRUE(startsWith(c.lines.period, "Il vivait ")) << c.lines.period;
        EXPECT_TRUE(startsWith(c.lines.size, "Sa taille :") || startsWith(c.lines.size, "Son envergure :"));
        EXPECT_TRUE(startsWith(c.lines.fossils, "On a retrouvé ses fossiles"));
        EXPECT_GE(c.description.size(), 100u);
    }
}

// The first dot starts at 1800 ms and the others follow in order or together. Delay and fade must
// end by 2800 ms, so the latest start is 2300 with a fade of 500 and 2320 with a fade of 480.
TEST(FactCardData, GlobeDotsLightBetweenTheMapStopAndTwoPointEightSeconds) {
    for (auto* m : game::fiches::cards::all()) {
        const auto& g = m->globe;
        SCOPED_TRACE(std::string(m->texts.module));
        ASSERT_GE(g.dots.size(), 1u);
        ASSERT_LE(g.dots.size(), 4u);
        EXPECT_EQ(g.dots[0].delay, 1800);
        for (size_t i = 0; i < g.dots.size(); ++i) {
            EXPECT_GE(g.dots[i].delay, 1800);
            EXPECT_LE(g.dots[i].delay + g.fade, 2800);
            if (i > 0) {
                EXPECT_GE(g.dots[i].delay, g.dots[i - 1].delay);
            }
        }
        EXPECT_TRUE(g.fade == 500 || g.fade == 480);
    }
}

TEST(FactCardData, OnlyMassospondylusAndCoelophysisLogAnEvent) {
    std::map<std::string_view, std::string_view> events;
    // Gathers the cards that have an event, so the comparison fails on an extra event as well as
    // on a missing or changed one.
    for (auto* m : game::fiches::cards::all())
        if (!m->event.empty()) events[m->texts.module] = m->event;
    std::map<std::string_view, std::string_view> expected{{"fiches.fiche_masso", "fiche Massospondylus"},
                                                          {"fiches.fiche_coelo", "fiche Coelophysis"}};
    EXPECT_EQ(events, expected);
}

// k = (V - T) / V, times 1.05 only on displays longer than 1.6 : 1.
TEST(Fit, CardFactorByDisplayRatio) {
    struct Case {
        double viewable, top, ratio, k;
    };
    // For a height of 1152 and a top of 192, 960 / 1152 is about 0.8333, and times 1.05 it is
    // 0.875. The ratio 1.6 itself gets no enlargement, while 1.61 does. With no top offset the
    // factor is 1.
    const Case cases[] = {
        {1152, 192, 1.5, 960.0 / 1152},
        {1152, 192, 1.6, 960.0 / 1152},
        {1152, 192, 1.61, 960.0 / 1152 * 1.05},
        {1152, 192, 1.775, 0.875},
        {1536, 0, 1.33, 1},
        {1536, 0, 1.6, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        EXPECT_NEAR(fit::cardFactor(c.viewable, c.top, c.ratio), c.k, 1e-9);
        // The plain factor takes no ratio, so it must stay the same across the rows that differ in
        // ratio alone.
        EXPECT_NEAR(fit::factor(c.viewable, c.top), (c.viewable - c.top) / c.viewable, 1e-12);
    }
}

// A card-space point (x, y) shows at (1027 + (x - 1027) k, T + y k).
TEST(Fit, CardPointsLandWhereTheWorkedExampleSays) {
    auto g = std::make_shared<engine::Group>();
    harness::TestDriver d;
    // 1136 x 640: V 1153.8, T 191.1, r 1.775 (the iPhone 5 class).
    d.rt().device.pixelWidth = 640;
    d.rt().device.pixelHeight = 1136;
    // Height and top offset are derived from the pixel sizes, so they are read after those are
    // set. They are not round, hence the formula here and the fixed figures further down.
    double v = d.rt().device.viewableContentHeight(), t = d.rt().device.screenOriginY();
    double k = fit::cardFactor();
    // 1136 / 640 is 1.775, above 1.6, so the enlargement applies.
    EXPECT_NEAR(k, (v - t) / v * 1.05, 1e-9);
    fit::toTopCentre(*g, k, 1027);
    float x, y;
    g->localTransform().apply(-24, 410, x, y);
    EXPECT_NEAR(x, 1027 + (-24 - 1027) * k, 1e-3);
    EXPECT_NEAR(y, t + 410 * k, 1e-3);
    // With the example's round figures: V 1152, T 192 gives k 0.875.
    g->xScale = g->yScale = 0.875f;
    // Scale and top are set by hand, but x is left as `toTopCentre` put it, so the centre line at
    // 1027 must hold whatever the scale. For the point (-24, 410): 1027 - 1051 * 0.875 = 107.375
    // and 192 + 410 * 0.875 = 550.75.
    g->y = 192;
    g->localTransform().apply(-24, 410, x, y);
    EXPECT_NEAR(x, 107.375, 1e-3);
    EXPECT_NEAR(y, 550.75, 1e-3);
    g->localTransform().apply(1630, 1200, x, y);
    EXPECT_NEAR(x, 1554.625, 1e-3);
    EXPECT_NEAR(y, 1242, 1e-3);
}

TEST(Fit, DisplayRatioFromPixels) {
    struct Case {
        int w, h;
        bool longer;
    };
    // The ratio is the long side over the short one: 1.5, 1.6, 1.61 and about 1.33. Only the third
    // lies above the limit.
    const Case cases[] = {{1000, 1500, false}, {1600, 2560, false}, {1000, 1610, true}, {1536, 2048, false}};
    for (auto& c : cases) {
        harness::TestDriver d;
        d.rt().device.pixelWidth = c.w;
        d.rt().device.pixelHeight = c.h;
        double v = d.rt().device.viewableContentHeight(), t = d.rt().device.screenOriginY();
        SCOPED_TRACE(c.h);
        EXPECT_NEAR(fit::cardFactor(), fit::factor(v, t) * (c.longer ? 1.05 : 1.0), 1e-12);
        // Library pages use the plain factor even on a long display, where cards are enlarged.
        EXPECT_NEAR(fit::pageFactor(), fit::factor(v, t), 1e-12);
    }
}

TEST(Roster, RecordingWritesTwoOnlyOverNotMetAndOpeningWritesOne) {
    harness::TestDriver d;
    roster::reset();
    EXPECT_EQ(roster::countMet(), 0);
    // The result tells whether something was written: true for the first meeting, false once the
    // row is at 2 or 1.
    EXPECT_TRUE(roster::record("T_coelo"));
    EXPECT_EQ(roster::state("T_coelo"), 2);
    EXPECT_FALSE(roster::record("T_coelo"));
    roster::markOpened("T_coelo");
    EXPECT_FALSE(roster::record("T_coelo"));  // 1 never goes back to 2
    EXPECT_EQ(roster::state("T_coelo"), 1);
    // Such a value counts as not met, yet `record` must leave it alone.
    d.box("biblio")->set("J_dryo", 7);  // a value that is neither 1 nor 2
    EXPECT_FALSE(roster::met("J_dryo"));
    for (auto& dino : roster::dinos) roster::record(dino.key);
    // The other 27 of the 28 rows are met, T_coelo among them with its 1.
    EXPECT_EQ(roster::countMet(), 27);  // J_dryo holds 7, never recorded over
    // A new run must find the value without the test having asked for a save.
    d.restart();
    EXPECT_EQ(roster::state("T_coelo"), 1);  // saved at once
    roster::reset();
    EXPECT_EQ(roster::countMet(), 0);
}

// Each library page has one place per dinosaur of its era, in roster order,
// and only the four opposite-phase names start bright.
TEST(LibraryData, PlacesFollowTheRoster) {
    std::set<std::string_view> brightFirst;
    for (auto* lib : gametest::libraryPages()) {
        auto rows = roster::ofEra(lib->era);
        // Places and rows are matched by position below, so the lengths must agree before the loop
        // indexes both.
        ASSERT_EQ(lib->places.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(lib->places[i].name, rows[i].name);
            if (lib->places[i].brightFirst) brightFirst.insert(rows[i].key);
        }
        // The page with 8 names uses the larger label, the two with 10 the smaller one.
        EXPECT_EQ(lib->labelSize, lib->era == Era::Trias ? 46 : 40);
    }
    // Collected over the pages and compared as a whole, so a further bright name fails just as a
    // missing one does.
    EXPECT_EQ(brightFirst, (std::set<std::string_view>{"T_mixo", "T_plesio", "J_brachio", "J_ptero"}));
}
