// The help book and the credits screen, touched as a child (or a parent) would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/scene.hpp"
#include "harness/test_driver.hpp"
#include "game/boot.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/help.hpp"
#include "game/interface/market.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/settings.hpp"
#include "launch.hpp"
#include "stage.hpp"

namespace help = game::interface::help;
namespace market = game::interface::market;
using gametest::named;

namespace {

constexpr const char* aide = "images/interface/aide/";

std::string page(const char* file) { return std::string(aide) + file; }

// The page drawn in front of the others in the book.
std::string frontPage() {
    auto book = std::dynamic_pointer_cast<engine::Group>(named(help::names::book));
    if (!book) return "";
    auto pageOf = [](const engine::ObjPtr& o) -> std::string {
        if (o->kind == engine::Kind::Group) {
            auto& g = static_cast<engine::Group&>(*o);
            return g.numChildren() ? static_cast<engine::Image&>(*g.child(1)).path : "";
        }
        if (o->kind != engine::Kind::Image) return "";
        auto& path = static_cast<engine::Image&>(*o).path;
        bool isPage = path.rfind(aide, 0) == 0 && path.find("colonne") == std::string::npos &&
                      path.find("star.png") == std::string::npos;
        return isPage ? path : "";
    };
    auto& kids = book->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (auto p = pageOf(*it); !p.empty()) return p;
    return "";
}

bool visible(std::string_view name) {
    auto o = named(name);
    return o && o->isShownInTree();
}

int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

struct HelpBook : ::testing::Test {
    harness::TestDriver d{game::boot};
    void SetUp() override { gametest::toMenu(d); }
    void open(const char* epochMem = "jurassique") {
        auto pref = d.box("pref");
        pref->set("epochMem", epochMem);
        pref->save();
        engine::scene::gotoScene("interface.help");
        d.frames(1);
        ASSERT_EQ(d.scene(), "interface.help");
    }
    void tap(std::string_view zone) {
        gametest::tapOn(d, zone);
        d.frames(2);
    }
};

}  // namespace

// Before the first landing the book carries the home toolbar, afterwards the adventure toolbar.
TEST_F(HelpBook, ToolbarFollowsTheEraOfTheLastLanding) {
    const std::pair<const char*, game::main::Toolbar> cases[] = {
        {"manoir", game::main::Toolbar::Home},
        {"trias", game::main::Toolbar::Adventure},
        {"jurassique", game::main::Toolbar::Adventure},
        {"cretace", game::main::Toolbar::Adventure},
    };
    for (auto& [epochMem, toolbar] : cases) {
        SCOPED_TRACE(epochMem);
        open(epochMem);
        EXPECT_EQ(game::main::palette, toolbar);
        EXPECT_EQ(frontPage(), page("aide_general.jpg"));
        EXPECT_FLOAT_EQ(named(help::names::marker)->y, 145);
        game::dispose_all::distroy();
    }
}

// Each tab brings its page to the front, moves the marker and shows only its own zones.
TEST_F(HelpBook, TabsBringTheirPageAndMoveTheMarker) {
    struct Case {
        const char* tab;
        const char* front;
        float markerY;
        bool gameZones, next;
    };
    const Case cases[] = {
        {"tab_games", "jeu_som.jpg", 800, true, false},
        {"tab_machine", "machine_carte.jpg", 363, false, false},
        {"tab_solutions", "aide_solution.jpg", 1045, false, true},
        {"tab_inventory", "invent_biblio.jpg", 607, false, false},
        {"tab_games", "jeu_som.jpg", 800, true, false},
        {"tab_general", "aide_general.jpg", 145, false, false},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        tap(c.tab);
        EXPECT_EQ(frontPage(), page(c.front));
        EXPECT_FLOAT_EQ(named(help::names::marker)->y, c.markerY);
        EXPECT_EQ(visible(help::names::gameZones), c.gameZones);
        EXPECT_EQ(visible(help::names::next), c.next);
        EXPECT_FALSE(visible(help::names::backToMenu));
    }
    // The second Games tab reused the four game pages of the first.
    int dives = 0;
    engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
        if (o.kind == engine::Kind::Image && static_cast<engine::Image&>(o).path == page("jeu_ssmarin.jpg")) ++dives;
    });
    EXPECT_EQ(dives, 1);
    EXPECT_TRUE(d.played("audio/interface/sfx/but_blip1.mp3"));
}

// Only the page in front is shown (and so decoded and drawn): the pages behind
// it hold no picture, however many tabs the child has opened.
TEST_F(HelpBook, OnlyThePageInFrontIsShown) {
    const char* pages[] = {"aide_general.jpg", "machine_carte.jpg", "invent_biblio.jpg", "jeu_som.jpg",
                           "aide_solution.jpg", "aide_solution_2.jpg", "jeu_stego.jpg", "jeu_tyran.jpg",
                           "jeu_ptero.jpg", "jeu_ssmarin.jpg", "jeu_laby.jpg", "jeu_rado.jpg", "jeu_circuit.jpg"};
    auto shownPages = [&] {
        std::vector<std::string> out;
        for (const char* p : pages)
            if (d.isShown(page(p))) out.push_back(p);
        return out;
    };
    open();
    EXPECT_EQ(shownPages(), std::vector<std::string>{"aide_general.jpg"});
    const std::pair<const char*, const char*> steps[] = {
        {"tab_games", "jeu_som.jpg"},          {"game_ptero", "jeu_ptero.jpg"},
        {"game_raft", "jeu_rado.jpg"},         {help::names::backToMenu.data(), "jeu_som.jpg"},
        {"tab_solutions", "aide_solution.jpg"}, {help::names::next.data(), "aide_solution_2.jpg"},
        {"tab_machine", "machine_carte.jpg"},  {"tab_general", "aide_general.jpg"},
    };
    for (auto& [zone, front] : steps) {
        SCOPED_TRACE(zone);
        tap(zone);
        EXPECT_EQ(frontPage(), page(front));
        EXPECT_EQ(shownPages(), std::vector<std::string>{front});
    }
}

// The games menu: each zone opens its game's page, also while another game's
// page is in front; the back-to-menu zone returns to the menu.
TEST_F(HelpBook, GameZonesAndBackToTheMenu) {
    const std::pair<const char*, const char*> games[] = {
        {"game_stego", "jeu_stego.jpg"}, {"game_tyran", "jeu_tyran.jpg"}, {"game_ptero", "jeu_ptero.jpg"},
        {"game_dive", "jeu_ssmarin.jpg"}, {"game_labyrinth", "jeu_laby.jpg"}, {"game_raft", "jeu_rado.jpg"},
        {"game_pipe", "jeu_circuit.jpg"},
    };
    open();
    tap("tab_games");
    for (auto& [zone, file] : games) {
        SCOPED_TRACE(zone);
        tap(zone);
        EXPECT_EQ(frontPage(), page(file));
        EXPECT_TRUE(visible(help::names::backToMenu));
    }
    tap(help::names::backToMenu);
    EXPECT_EQ(frontPage(), page("jeu_som.jpg"));
    EXPECT_FALSE(visible(help::names::backToMenu));
}

// The solutions: the next zone leads to the second page; only the tab leads back.
TEST_F(HelpBook, SolutionsPages) {
    open();
    tap("tab_solutions");
    tap(help::names::next);
    EXPECT_EQ(frontPage(), page("aide_solution_2.jpg"));
    EXPECT_FALSE(visible(help::names::next));
    tap("tab_solutions");
    EXPECT_EQ(frontPage(), page("aide_solution.jpg"));
    EXPECT_TRUE(visible(help::names::next));
}

// The Mail tab opens the mail composer to the maker (through the adult gate)
// and leaves the page and the marker alone.
TEST_F(HelpBook, MailTabWritesToTheMaker) {
    open();
    tap("tab_inventory");
    tap("tab_mail");
    gametest::passAdultGate(d);
    auto& calls = d.rt().services.recorder()->calls;
    EXPECT_EQ(count(calls, "mail " + game::settings::contactMail() + " "), 1);
    EXPECT_EQ(frontPage(), page("invent_biblio.jpg"));
    EXPECT_FLOAT_EQ(named(help::names::marker)->y, 607);
}

// The back zone opens the resume point, whatever it is, with the adventure
// button marked as the screen on show.
TEST_F(HelpBook, BackZoneReturnsToTheResumePoint) {
    for (const char* resumeAt : {"interface.p_menu", "interface.bibliotheque_jur"}) {
        SCOPED_TRACE(resumeAt);
        auto pref = d.box("pref");
        pref->set("varscreen", resumeAt);
        pref->set("go_info", 0);
        for (auto k : {"go_help", "go_home", "go_inv", "go_carte", "go_machine", "go_biblio", "go_ave"}) pref->set(k, 0);
        pref->save();
        open();
        tap(help::names::back);
        EXPECT_EQ(d.scene(), resumeAt);
        EXPECT_EQ(pref->num("go_ave"), 0);
        for (auto k : {"go_help", "go_home", "go_inv", "go_carte", "go_machine", "go_biblio"})
            EXPECT_EQ(pref->num(k), 1) << k;
        EXPECT_EQ(pref->num("go_info"), 0);
    }
}

namespace {

struct Credits : ::testing::Test {
    harness::TestDriver d{game::boot};
    void SetUp() override {
        gametest::toMenu(d);
        engine::scene::gotoScene("interface.market");
        d.frames(1);
        ASSERT_EQ(d.scene(), "interface.market");
    }
    const std::vector<std::string>& calls() { return d.rt().services.recorder()->calls; }
    float alphaOf(std::string_view name) { return named(name)->alpha; }
};

}  // namespace

// A link panel acts once per touch that begins and ends on it (the way out
// opening once a grown-up has passed the adult gate), and logs its event once.
TEST_F(Credits, LinkPanelsActOncePerTouch) {
    enum class Gesture { Tap, SlideWithin, LeaveBeforeLifting, ArriveFromOutside };
    struct Case {
        std::string_view panel;
        Gesture gesture;
        std::string call;   // what the system is asked for
        const char* event;  // null: none
        int times;
    };
    const std::string store = "openUrl " + game::settings::otherAppStorePage();
    const std::string social = "openUrl " + game::settings::makerSocialPage();
    const std::string mail = "mail " + game::settings::contactMail() + " ";
    const Case cases[] = {
        {market::names::rate, Gesture::Tap, store, "go_rating", 1},
        {market::names::rate, Gesture::SlideWithin, store, "go_rating", 1},
        {market::names::rate, Gesture::LeaveBeforeLifting, store, "go_rating", 0},
        {market::names::rate, Gesture::ArriveFromOutside, store, "go_rating", 0},
        {market::names::social, Gesture::Tap, social, "go_facebook", 1},
        {market::names::social, Gesture::SlideWithin, social, "go_facebook", 1},
        {market::names::mail, Gesture::Tap, mail, nullptr, 1},
        {market::names::mail, Gesture::LeaveBeforeLifting, mail, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " gesture " + std::to_string(static_cast<int>(c.gesture)));
        auto before = calls();
        auto events = d.events();
        float x, y;
        gametest::centreOf(named(c.panel), x, y);
        const float away = 1500;  // over the mammoth, right of the column
        switch (c.gesture) {
            case Gesture::Tap: d.tap(x, y); break;
            case Gesture::SlideWithin: d.drag(x - 60, y, x + 60, y + 20, 200); break;
            case Gesture::LeaveBeforeLifting: d.drag(x, y, away, y, 200); break;
            case Gesture::ArriveFromOutside: d.drag(away, y, x, y, 200); break;
        }
        d.frames(3);
        gametest::passAdultGate(d);  // what the link opens is behind the adult gate
        EXPECT_EQ(count(calls(), c.call) - count(before, c.call), c.times);
        EXPECT_EQ(calls().size() - before.size(), static_cast<size_t>(c.times));
        if (c.event) {
            EXPECT_EQ(count(d.events(), c.event) - count(events, c.event), c.times);
        } else {
            EXPECT_EQ(d.events().size(), events.size());
        }
    }
}

// The link panels shrink and move with the column: on a wide phone each still
// covers the same part of the column picture.
TEST(CreditsFit, LinkPanelsStayOnTheirPartOfTheColumn) {
    harness::TestDriver d(game::boot, gametest::onAWidePhone());
    gametest::toMenu(d);
    engine::scene::gotoScene("interface.market");
    d.frames(1);
    const auto& dev = d.rt().device;
    double h = dev.viewableContentHeight(), t = dev.screenOriginY();
    ASSERT_GT(t, 0);
    double k = (h - t - 110) / h;
    auto column = std::dynamic_pointer_cast<engine::Group>(named(market::names::column));
    auto picture = column->child(1)->contentBounds();
    EXPECT_NEAR(picture.xMin, 130, 0.5);
    EXPECT_NEAR(picture.yMin, t - 21, 0.5);
    EXPECT_NEAR(picture.width(), 882 * k, 0.5);
    // The rate panel lies 250 - 44 and 430 + 21 units into the picture as placed.
    auto rate = named(market::names::rate)->contentBounds();
    EXPECT_NEAR((rate.xMin - picture.xMin) / k, 250 - 44, 0.5);
    EXPECT_NEAR((rate.yMin - picture.yMin) / k, 430 + 21, 0.5);
    EXPECT_NEAR(rate.width() / k, 450, 0.5);
}

// The credits title shows the credit lines and hides them again; a second tap
// within 400 ms stops the voice credit before it ever shows.
TEST_F(Credits, TitleShowsAndHidesTheCredits) {
    EXPECT_FLOAT_EQ(alphaOf(market::names::maker), 0);
    gametest::tapOn(d, market::names::title);
    d.advance(1500);
    EXPECT_FLOAT_EQ(alphaOf(market::names::maker), 1);
    EXPECT_FLOAT_EQ(alphaOf(market::names::voices), 1);
    EXPECT_TRUE(d.textShown("Tamarel Studio"));
    EXPECT_TRUE(d.textShown("Voix : "));
    gametest::tapOn(d, market::names::title);
    d.advance(300);
    EXPECT_FLOAT_EQ(alphaOf(market::names::maker), 0);
    EXPECT_FLOAT_EQ(alphaOf(market::names::voices), 0);

    // Two taps in quick succession.
    float peak = 0;
    gametest::tapOn(d, market::names::title);
    d.advance(150);
    gametest::tapOn(d, market::names::title);
    for (int i = 0; i < 90; ++i) {
        d.frames(1);
        peak = std::max(peak, alphaOf(market::names::voices));
    }
    EXPECT_FLOAT_EQ(peak, 0);
    EXPECT_FLOAT_EQ(alphaOf(market::names::maker), 0);
    EXPECT_TRUE(d.played("audio/interface/sfx/but_blip2.mp3"));
}

// The conclusion plays at the first entry of a launch only; the credits music
// goes on without a restart when the screen is entered again.
TEST_F(Credits, ConclusionOnceAMusicThatGoesOn) {
    d.frames(2);
    EXPECT_TRUE(d.played("audio/voix_off/generique/conclusion.mp3", 5));
    EXPECT_EQ(gametest::playing(game::interface::sfx::switch_ ? 1 : 2), "audio/interface/market_theme.mp3");
    auto from = gametest::mark();
    game::dispose_all::distroy();
    engine::scene::gotoScene("interface.market");
    d.frames(3);
    for (auto& e : gametest::since(from)) {
        EXPECT_NE(e.file, "audio/voix_off/generique/conclusion.mp3");
        if (e.op == "play") {
            EXPECT_NE(e.file, "audio/interface/market_theme.mp3");
        }
    }
}

// The home zone at the right edge leads to the summary menu, without a click.
TEST_F(Credits, HomeZoneLeadsToTheSummaryMenu) {
    auto from = gametest::mark();
    d.tap(2030, 975);  // the part of the zone inside the screen
    d.frames(3);
    EXPECT_EQ(d.scene(), "interface.p_menu");
    EXPECT_FALSE(gametest::find(from, "play", 7));
}
