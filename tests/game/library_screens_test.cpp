// The era libraries and the fact cards, played as a child would: open a
// library, look at what it shows, tap a dinosaur, read its card, go back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/scene.hpp"
#include "game/boot.hpp"
#include "game/common/era_library.hpp"
#include "game/common/fact_card.hpp"
#include "game/common/roster.hpp"
#include "game/dispose_all.hpp"
#include "game/fiches/cards.hpp"
#include "game/main.hpp"
#include "game/palette_acceuil.hpp"
#include "game/palette_iphone.hpp"
#include "harness/test_driver.hpp"
#include "launch.hpp"
#include "library_pages.hpp"
#include "stage.hpp"

using namespace game::common;
using roster::Era;

namespace {

using gametest::backmostNamed;
using gametest::tapOn;

float alphaOf(std::string_view name) {
    auto o = backmostNamed(name);
    return o ? o->alpha : -1;
}

class Library : public ::testing::Test {
protected:
    harness::TestDriver d{game::boot};

    void SetUp() override {
        gametest::toMenu(d);
        roster::reset();
        d.box("pref")->set("biblio", 1);  // briefing heard: the tests below are about the page
    }
    void open(const std::string& path) {
        engine::scene::gotoScene(path);
        d.frames(1);
        ASSERT_EQ(d.scene(), path);
    }
    void setStates(std::initializer_list<std::pair<const char*, int>> states) {
        auto box = d.box("biblio");
        for (auto& [k, v] : states) box->set(k, v);
        box->save();
    }
    int cardOpenings(std::string_view card) const {
        auto& h = engine::runtime().scenes.history();
        return static_cast<int>(std::count(h.begin(), h.end(), std::string(card)));
    }
};

}  // namespace

// What each record state shows: 0, absent or any other value a silhouette;
// 2 the thumbnail with a pulsing name; 1 the thumbnail with a steady name.
TEST_F(Library, RecordStatesChooseSilhouetteThumbnailAndPulse) {
    struct Case {
        Era era;
        std::map<std::string, int> states;  // keys not listed stay 0
    };
    const Case cases[] = {
        {Era::Trias, {}},
        {Era::Trias, {{"T_massos", 2}, {"T_coelo", 1}, {"T_mixo", 2}, {"T_notho", 7}}},
        {Era::Jurassique, {{"J_dryo", 1}, {"J_brachio", 2}, {"J_allo", 2}}},
        {Era::Cretace, {{"C_tyran", 2}, {"C_penta", 1}, {"C_trice", -1}}},
        {Era::Cretace, {{"C_penta", 1}, {"C_trice", 1}, {"C_raptor", 1}, {"C_corytho", 1}, {"C_para", 1},
                        {"C_lambeo", 1}, {"C_ptera", 1}, {"C_trood", 1}, {"C_anky", 1}, {"C_tyran", 1}}},
    };
    for (auto& c : cases) {
        roster::reset();
        auto box = d.box("biblio");
        for (auto& [k, v] : c.states) box->set(k, v);
        box->save();
        open(std::string(roster::libraryOf(c.era)));
        // Half a pulse later the pulsing names are dim (or, for the opposite phase, still bright).
        d.advance(400);
        std::map<std::string, float> halfway;
        for (auto& dino : roster::ofEra(c.era)) halfway[std::string(dino.key)] = alphaOf(era_library::names::label(dino.key));
        d.advance(400);
        for (auto& dino : roster::ofEra(c.era)) {
            std::string key(dino.key);
            SCOPED_TRACE(key);
            int s = c.states.count(key) ? c.states.at(key) : 0;
            bool met = s == 1 || s == 2;
            EXPECT_EQ(d.isShown(std::string(dino.thumbnail.path)), met);
            EXPECT_EQ(d.isShown(std::string(dino.silhouette.path)), !met);
            EXPECT_TRUE(d.textShown(std::string(dino.name)));  // every name, met or not
            float now = alphaOf(era_library::names::label(dino.key));
            bool brightFirst = key == "T_mixo" || key == "T_plesio" || key == "J_brachio" || key == "J_ptero";
            if (s == 2) {
                EXPECT_NEAR(halfway[key], brightFirst ? 1.0f : 0.5f, 0.05f);
                EXPECT_NEAR(now, brightFirst ? 0.5f : 1.0f, 0.05f);
            } else {
                EXPECT_FLOAT_EQ(halfway[key], 1);
                EXPECT_FLOAT_EQ(now, 1);
            }
        }
    }
}

// Every met dinosaur of the three libraries: its tap writes 1 and opens its
// card, whose return leads to the card's own era library whatever `epoch` says.
TEST_F(Library, ThumbnailOpensItsCardAndTheCardReturnsToItsEraLibrary) {
    d.box("pref")->set("epoch", "jurassique");
    for (auto& dino : roster::dinos) {
        SCOPED_TRACE(std::string(dino.key));
        setStates({{dino.key.data(), 2}});
        std::string library(roster::libraryOf(dino.era));
        open(library);
        tapOn(d, backmostNamed(era_library::names::thumbnail(dino.key)));
        ASSERT_TRUE(d.waitScene(std::string(dino.card), 100));
        EXPECT_EQ(roster::state(dino.key), 1);
        EXPECT_TRUE(d.isShown(std::string(dino.thumbnail.path)));  // the same picture on the card
        tapOn(d, backmostNamed(fact_card::names::returnPlate));
        ASSERT_TRUE(d.waitScene(library, 100));
        EXPECT_EQ(roster::state(dino.key), 1);
        // Back in the library the name is steady.
        d.advance(400);
        EXPECT_FLOAT_EQ(alphaOf(era_library::names::label(dino.key)), 1);
    }
}

TEST_F(Library, SilhouettesTakeNoTapsAndTabsLeadToTheOtherEras) {
    open("interface.bibliotheque_trias");
    tapOn(d, backmostNamed(era_library::names::silhouette("T_coelo")));
    d.advance(100);
    EXPECT_EQ(d.scene(), "interface.bibliotheque_trias");
    EXPECT_EQ(roster::state("T_coelo"), 0);
    EXPECT_FALSE(backmostNamed(era_library::names::tab(Era::Trias)));  // no tab of its own era
    tapOn(d, backmostNamed(era_library::names::tab(Era::Cretace)));
    ASSERT_TRUE(d.waitScene("interface.bibliotheque_cre", 100));
    tapOn(d, backmostNamed(era_library::names::tab(Era::Jurassique)));
    ASSERT_TRUE(d.waitScene("interface.bibliotheque_jur", 100));
    tapOn(d, backmostNamed(era_library::names::tab(Era::Trias)));
    ASSERT_TRUE(d.waitScene("interface.bibliotheque_trias", 100));
}

// Two taps that reach the thumbnail before the screen changes open one card.
TEST_F(Library, ADoubleTapOpensOneCard) {
    setStates({{"T_massos", 2}, {"T_coelo", 2}});
    open("interface.bibliotheque_trias");
    auto a = backmostNamed(era_library::names::thumbnail("T_massos"))->contentBounds();
    auto b = backmostNamed(era_library::names::thumbnail("T_coelo"))->contentBounds();
    float ax = (a.xMin + a.xMax) / 2, ay = (a.yMin + a.yMax) / 2;
    float bx = (b.xMin + b.xMax) / 2, by = (b.yMin + b.yMax) / 2;
    auto& in = d.rt().input;
    in.push({engine::Phase::Began, ax, ay, 1});
    in.push({engine::Phase::Ended, ax, ay, 1});
    in.push({engine::Phase::Began, ax, ay, 1});
    in.push({engine::Phase::Ended, ax, ay, 1});
    in.push({engine::Phase::Began, bx, by, 1});
    in.push({engine::Phase::Ended, bx, by, 1});
    d.frames(1);
    ASSERT_TRUE(d.waitScene("fiches.fiche_masso", 100));
    d.advance(200);
    EXPECT_EQ(cardOpenings("fiches.fiche_masso"), 1);
    EXPECT_EQ(cardOpenings("fiches.fiche_coelo"), 0);
    EXPECT_EQ(roster::state("T_coelo"), 2);  // the second dinosaur's tap wrote nothing
}

// The globe of every card: the map slides for 2 s, no dot shows before
// 1800 ms, and every dot is lit by its delay plus its fade.
TEST_F(Library, GlobeAnimationOfEveryCard) {
    for (auto* m : game::fiches::cards::all()) {
        const auto& c = *m;
        SCOPED_TRACE(std::string(c.texts.module));
        engine::scene::gotoScene(std::string(c.texts.module));
        auto map = backmostNamed(fact_card::names::map);
        ASSERT_TRUE(map);
        EXPECT_FLOAT_EQ(map->x, c.globe.mapStart.x);
        EXPECT_FLOAT_EQ(map->y, c.globe.mapStart.y);
        d.advance(1780);
        EXPECT_FALSE(d.isShown(std::string(fact_card::fixed::dot.path)));
        EXPECT_LT(map->x, c.globe.mapStart.x);
        d.advance(230);
        EXPECT_FLOAT_EQ(map->x, c.globe.mapEndX);
        EXPECT_FLOAT_EQ(map->y, c.globe.mapStart.y);
        d.advance(800);
        EXPECT_EQ(d.shown(std::string(fact_card::fixed::dot.path)).size(), c.globe.dots.size());
        engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
            if (o.name.rfind("dotLUM", 0) == 0) {
                EXPECT_FLOAT_EQ(o.alpha, 1) << o.name;
            }
        });
        // The icon of the diet shows, the other one is hidden.
        bool meat = c.texts.icon == fact_card::Icon::Meat;
        EXPECT_EQ(d.isShown(std::string(fact_card::fixed::meat.path)), meat);
        EXPECT_EQ(d.isShown(std::string(fact_card::fixed::plant.path)), !meat);
        EXPECT_EQ(d.textShown(std::string(c.texts.title.text)), true);
    }
}

TEST_F(Library, TheTwoCardsWithAnEventLogItAtEveryOpening) {
    for (auto* m : game::fiches::cards::all()) open(std::string(m->texts.module));
    open("fiches.fiche_masso");
    std::map<std::string, int> counts;
    for (auto& e : d.events()) counts[e]++;
    std::map<std::string, int> expected{{"fiche Massospondylus", 2}, {"fiche Coelophysis", 1}};
    EXPECT_EQ(counts, expected);
}

namespace {
using gametest::plays;
constexpr const char* briefing = "audio/voix_off/generique/briefbiblio.mp3";
}  // namespace

// The first library of an adventure plays the briefing once, whatever era,
// and the toolbar built on the way in does not silence it.
TEST_F(Library, BriefingVoiceOnceWhileTheFlagIsZero) {
    d.box("pref")->set("biblio", 0);
    size_t m = gametest::mark();
    open("interface.bibliotheque_jur");
    EXPECT_EQ(d.box("pref")->num("biblio"), 1);
    d.advance(100);
    EXPECT_EQ(plays(m, briefing, 5), 1);
    EXPECT_EQ(gametest::playing(5), briefing);
    for (auto* lib : {"interface.bibliotheque_trias", "interface.bibliotheque_jur", "interface.bibliotheque_cre"}) {
        open(lib);
        d.advance(100);
    }
    EXPECT_EQ(plays(m, briefing), 1);
    // A new adventure brings the flag back to 0: the next library briefs again.
    d.box("pref")->set("biblio", 0);
    open("interface.bibliotheque_cre");
    d.advance(100);
    EXPECT_EQ(plays(m, briefing), 2);
}

// The interface music starts once and goes on across libraries and cards;
// the ambience channels fade out.
TEST_F(Library, InterfaceMusicGoesOnAndTheAmbienceFadesOut) {
    size_t m = gametest::mark();
    open("interface.bibliotheque_trias");
    d.advance(100);
    EXPECT_EQ(plays(m, "audio/interface/interface.mp3"), 1);
    bool faded3 = false, faded4 = false;
    for (auto& e : gametest::since(m)) {
        if (e.op == "fadeOut" && e.channel == 3 && e.ms == 500) faded3 = true;
        if (e.op == "fadeOut" && e.channel == 4 && e.ms == 500) faded4 = true;
    }
    EXPECT_TRUE(faded3 && faded4);
    open("interface.bibliotheque_cre");
    open("fiches.fiche_trice");
    open("interface.bibliotheque_cre");
    d.advance(100);
    EXPECT_EQ(plays(m, "audio/interface/interface.mp3"), 1);
}

// The clicks: a thumbnail's but_percu2, the tabs' and the cards' but_blip1, on channel 7.
TEST_F(Library, ClicksOnTheClickChannel) {
    setStates({{"C_anky", 1}});
    open("interface.bibliotheque_cre");
    size_t m = gametest::mark();
    tapOn(d, backmostNamed(era_library::names::thumbnail("C_anky")));
    ASSERT_TRUE(d.waitScene("fiches.fiche_ankylo", 100));
    EXPECT_EQ(plays(m, "audio/interface/sfx/but_percu2.mp3", 7), 1);
    m = gametest::mark();
    tapOn(d, backmostNamed(fact_card::names::returnPlate));
    ASSERT_TRUE(d.waitScene("interface.bibliotheque_cre", 100));
    EXPECT_EQ(plays(m, "audio/interface/sfx/but_blip1.mp3", 7), 1);
    m = gametest::mark();
    tapOn(d, backmostNamed(era_library::names::tab(Era::Trias)));
    ASSERT_TRUE(d.waitScene("interface.bibliotheque_trias", 100));
    EXPECT_EQ(plays(m, "audio/interface/sfx/but_blip1.mp3", 7), 1);
}

// Entered from the summary menu: no adventure toolbar but a back button to
// the menu (no click), and the cards build the home toolbar.
TEST_F(Library, FromTheSummaryMenuTheBackButtonAndTheHomeToolbar) {
    struct Case {
        int flag;
        bool back, adventureBar, homeBar;
    };
    for (const Case c : {Case{0, false, true, false}, Case{1, true, false, true}}) {
        SCOPED_TRACE(c.flag);
        game::dispose_all::flagBiblio = c.flag;
        setStates({{"T_place", 2}});
        game::palette_iphone::menuGroup = nullptr;
        open("interface.bibliotheque_trias");
        EXPECT_EQ(d.isShown(std::string(era_library::fixed::backButton.path)), c.back);
        EXPECT_EQ(game::palette_iphone::menuGroup != nullptr, !c.back);
        game::palette_iphone::menuGroup = nullptr;
        game::palette_acceuil::menuGroup = nullptr;
        game::main::palette = game::main::Toolbar::None;
        tapOn(d, backmostNamed(era_library::names::thumbnail("T_place")));
        ASSERT_TRUE(d.waitScene("fiches.fiche_placerias", 100));
        EXPECT_EQ(game::palette_iphone::menuGroup != nullptr, c.adventureBar);
        EXPECT_EQ(game::palette_acceuil::menuGroup != nullptr, c.homeBar);
        EXPECT_EQ(game::main::palette == game::main::Toolbar::Home, c.homeBar);
        tapOn(d, backmostNamed(fact_card::names::returnPlate));
        ASSERT_TRUE(d.waitScene("interface.bibliotheque_trias", 100));
        if (c.back) {
            size_t m = gametest::mark();
            tapOn(d, backmostNamed(era_library::names::back));
            EXPECT_EQ(d.scene(), "interface.p_menu");
            for (auto& e : gametest::since(m)) EXPECT_FALSE(e.op == "play" && e.channel == 7) << e.file;
            EXPECT_EQ(game::dispose_all::flagBiblio, 1);  // only the menu's continue button clears it
        }
    }
}

// Leaving a card while its globe turns stops the slide; the next opening starts it afresh.
TEST_F(Library, LeavingACardMidAnimationStopsItsGlobe) {
    open("fiches.fiche_posto");
    d.advance(1000);
    auto map = backmostNamed(fact_card::names::map);
    tapOn(d, backmostNamed(fact_card::names::returnPlate));
    ASSERT_TRUE(d.waitScene("interface.bibliotheque_trias", 100));
    float stopped = map->x;
    d.advance(2000);
    EXPECT_FLOAT_EQ(map->x, stopped);
    EXPECT_GT(stopped, 400);  // it never reached its end
    engine::scene::gotoScene("fiches.fiche_posto");
    EXPECT_FLOAT_EQ(backmostNamed(fact_card::names::map)->x, 700);
}

// On a wide phone the page shrinks by k about its top centre, its top edge at
// the top of the visible area, with the borders in the side margins; the back
// button stays inside the visible area.
TEST(LibraryFit, WideScreenPage) {
    harness::TestDriver d(game::boot, gametest::onAWidePhone());
    gametest::toMenu(d);
    game::dispose_all::flagBiblio = 1;
    engine::scene::gotoScene("interface.bibliotheque_jur");
    const auto& dev = d.rt().device;
    double v = dev.viewableContentHeight(), t = dev.screenOriginY();
    auto page = backmostNamed("fond_biblio");
    ASSERT_TRUE(page);
    auto b = page->contentBounds();
    EXPECT_NEAR(b.yMin, t, 0.5);
    EXPECT_NEAR(b.xMin + b.xMax, 2048, 0.5);  // centred
    EXPECT_NEAR(b.width(), 2048 * (v - t) / v, 0.5);
    auto left = backmostNamed("border_left")->contentBounds();
    auto right = backmostNamed("border_right")->contentBounds();
    EXPECT_NEAR(left.xMin, 0, 0.5);
    EXPECT_NEAR(right.xMax, dev.viewableContentWidth(), 0.5);
    EXPECT_GE(left.xMax, b.xMin);
    EXPECT_LE(right.xMin, b.xMax);
    auto back = backmostNamed(era_library::names::back)->contentBounds();
    EXPECT_LE(back.yMax, t + v);
    EXPECT_GT(back.yMin, t);
    EXPECT_TRUE(d.isShown(std::string(era_library::fixed::backButton.path)));
}

// Every text of every card shows whole inside the visible width: on a 4:3
// screen, which shows a card at full size, the fact lines that start left of
// the card's frame would otherwise lose their first letters; on a wide phone
// the card shrinks and shows them where it is; on a 5:4 screen the visible
// area starts right of the content's left edge.
TEST(CardFit, EveryTextShowsWholeOnEveryScreen) {
    struct Screen {
        const char* what;
        int pixelWidth, pixelHeight;
    };
    const Screen screens[] = {{"4:3", 1536, 2048}, {"16:9", 640, 1136}, {"5:4", 1024, 1280}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.what);
        engine::Options o;
        o.pixelWidth = s.pixelWidth;
        o.pixelHeight = s.pixelHeight;
        harness::TestDriver d(game::boot, o);
        gametest::toMenu(d);
        const auto& dev = d.rt().device;
        const double left = dev.screenOriginX(), right = left + dev.viewableContentWidth();
        for (auto* m : game::fiches::cards::all()) {
            SCOPED_TRACE(std::string(m->texts.module));
            engine::scene::gotoScene(std::string(m->texts.module));
            d.frames(1);
            auto card = backmostNamed(fact_card::names::card);
            ASSERT_TRUE(card);
            int texts = 0;
            engine::walk(card, [&](engine::DisplayObject& t) {
                if (!dynamic_cast<engine::Text*>(&t)) return;
                ++texts;
                auto b = t.contentBounds();
                EXPECT_GE(b.xMin, left) << t.name;
                EXPECT_LE(b.xMax, right) << t.name;
            });
            EXPECT_GE(texts, 7);
        }
    }
}
