// The game's own texts fit where they are shown, measured in the fonts the
// game draws them in (the real text measurer, not a count of letters): every
// text box of the 28 fact cards, the fact of every object in its pop-up frame,
// every lesson page above its arrows, and the camps' era texts in their
// panels. And their French spacing: a non-breaking space before : ; ! ?,
// inside « », and between a number and its unit.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/scene.hpp"
#include "era_screens.hpp"
#include "game/common/roster.hpp"
#include "game/cretace/cours_extinction.hpp"
#include "game/cretace/cours_oeuf.hpp"
#include "game/fiches/cards.hpp"
#include "game/interface/inventaire.hpp"
#include "game/jurassique/cours_descendant.hpp"
#include "game/trias/cours_trias.hpp"
#include "screen_probe.hpp"

namespace inv = game::interface::inventaire;
using engine::Text;

namespace {

// The height its lines take, in the text's own units.
float linesHeight(const Text& t) {
    return t.linesHeight();
}

// How far down the screen the text's lines reach, in content units.
float linesBottom(const Text& t) {
    auto b = t.contentBounds();
    return b.yMin + linesHeight(t) * (b.yMax - b.yMin) / t.height();
}

std::vector<std::shared_ptr<Text>> boxedTexts() {
    return gametest::onStage<Text>(engine::Kind::Text, [](Text& t) { return t.boxWidth > 0 && t.boxHeight > 0; });
}

std::shared_ptr<Text> shownText(std::string_view fragment) {
    auto all = gametest::onStage<Text>(engine::Kind::Text, [&](Text& t) {
        return harness::onScreen(t) && t.text().find(fragment) != std::string::npos;
    });
    return all.empty() ? nullptr : all.back();
}

std::vector<engine::ObjPtr> shownNamed(std::string_view name) {
    auto all = gametest::allNamed(name);
    std::erase_if(all, [](const engine::ObjPtr& o) { return !harness::onScreen(*o); });
    return all;
}

// Where a text of the game's own breaks French spacing: an ordinary space
// before : ; ! ? or », after «, or between a number and its unit. Empty when
// the text is right.
std::string spacingFault(std::string_view text) {
    static const std::regex fault(
        "( (:|;|!|\\?|»))|(« )|([0-9] (000|ans|mètres?|centimètres?|cm|km|kilomètres?|tonnes?|millions?|degrés)\\b)");
    std::string s(text);
    std::smatch m;
    if (!std::regex_search(s, m, fault)) return "";
    return "«" + s.substr(static_cast<size_t>(std::max<long>(0, m.position(0) - 20)), 40) + "»";
}
// The object titles are quoted as they stand: the fact's own words follow the title's colon.
std::string_view factBody(std::string_view fact) { return fact.substr(fact.find(':') + 1); }

float top(const engine::ObjPtr& o) { return o->contentBounds().yMin; }
float bottom(const engine::ObjPtr& o) { return o->contentBounds().yMax; }

struct OwnTexts : ::testing::Test {
    harness::TestDriver d{game::boot};
    void SetUp() override { gametest::toMenu(d); }
    void open(std::string_view path) {
        engine::scene::gotoScene(std::string(path));
        d.frames(1);
        ASSERT_EQ(d.scene(), path);
    }
};

}  // namespace

// Each text box of a card holds its lines: the description above all, the
// only long text of a card, whose French spacing is the game's own.
TEST_F(OwnTexts, EveryCardTextFitsItsBox) {
    for (auto* c : game::fiches::cards::all())
        EXPECT_EQ(spacingFault(c->description), "") << c->texts.module;
    for (const auto& dino : game::common::roster::dinos) {
        SCOPED_TRACE(std::string(dino.card));
        open(dino.card);
        auto texts = boxedTexts();
        ASSERT_GE(texts.size(), 5u);
        for (auto& t : texts) EXPECT_LE(linesHeight(*t), t->boxHeight) << t->text();
    }
}

// Each object's fact stays inside the frame of its pop-up.
TEST_F(OwnTexts, EveryObjectFactFitsItsPopup) {
    const char* objects[] = {"ammonite", "pierre", "meteorite", "oeuf", "fossile", "plume", "dent", "ambre"};
    auto box = d.box("inv");
    for (auto k : objects) box->set(k, 1);
    box->set("med_enquet", 1);  // the medal for all objects is already won: no award pop-up over the facts
    box->save();
    auto pref = d.box("pref");
    pref->set("inven", 1);
    pref->save();
    open("interface.p_inv");
    for (auto k : objects) {
        SCOPED_TRACE(k);
        gametest::tapOn(d, k);
        d.advance(700);
        auto texts = shownNamed(inv::names::popupText);
        auto frames = shownNamed(inv::names::popupPicture);
        ASSERT_EQ(texts.size(), 1u);
        ASSERT_EQ(frames.size(), 1u);
        auto& fact = static_cast<Text&>(*texts[0]);
        EXPECT_LE(linesHeight(fact), fact.boxHeight) << fact.text();
        EXPECT_EQ(spacingFault(factBody(fact.text())), "");
        EXPECT_LE(linesBottom(fact), bottom(frames[0])) << fact.text();
        d.tap(1024, 700);  // closes the pop-up
        d.advance(200);
    }
}

// Each page's text stays above the arrows that turn the pages.
TEST_F(OwnTexts, EveryLessonPageStaysAboveItsArrows) {
    struct Lesson {
        const char* name;
        void (*opener)();
        engine::GroupPtr* panel;
        int pages;
    };
    const Lesson lessons[] = {
        {"tremblement", game::trias::cours_trias::coursTremblement, &game::trias::cours_trias::coursGroup, 6},
        {"volcan", game::trias::cours_trias::coursVolcan, &game::trias::cours_trias::coursGroup, 5},
        {"oiseaux", game::jurassique::cours_descendant::coursFire, &game::jurassique::cours_descendant::coursGroup, 3},
        {"extinction", game::cretace::cours_extinction::coursFire, &game::cretace::cours_extinction::coursGroup, 2},
        {"oeuf", game::cretace::cours_oeuf::coursFire, &game::cretace::cours_oeuf::coursGroup, 2},
    };
    for (const auto& l : lessons) {
        l.opener();
        d.advance(600);
        engine::ObjPtr next, previous;
        std::shared_ptr<Text> page;
        for (auto& ch : (*l.panel)->children()) {
            if (ch->name == "but_coursR") next = ch;
            if (ch->name == "but_coursL") previous = ch;
            // The page text is the panel's widest text box.
            auto t = std::dynamic_pointer_cast<Text>(ch);
            if (t && t->boxHeight > 0 && (!page || t->boxWidth > page->boxWidth)) page = t;
        }
        ASSERT_TRUE(next && previous && page) << l.name;
        const float arrowsTop = std::min(top(next), top(previous));
        for (int p = 1; p <= l.pages; ++p) {
            SCOPED_TRACE(std::string(l.name) + " page " + std::to_string(p));
            EXPECT_LE(linesHeight(*page), page->boxHeight) << page->text();
            EXPECT_EQ(spacingFault(page->text()), "");
            EXPECT_LE(linesBottom(*page), arrowsTop) << page->text();
            gametest::tapOn(d, next);
            d.advance(50);
        }
        (*l.panel)->removeSelf();
    }
}

// The camps' era texts stay inside their panels. The Jurassic and Cretaceous
// texts are the eras' own words as they stand, spacing included; the Triassic
// one is ours.
TEST(EraCamps, EraTextFitsItsPanel) {
    struct Case {
        const char* camp;
        const char* landKey;
        const char* fragment;
        bool ourWords;
    };
    for (const Case& c : {Case{"trias.trias_camp", "t_land", "Pangée", true},
                          Case{"jurassique.jur_camps", "J_land", "oiseaux", false},
                          Case{"cretace.cre_camps", "C_land", "Sycomores", false}}) {
        SCOPED_TRACE(c.camp);
        harness::TestDriver d{gametest::bootWithStandIns(
            {"trias.p_carteT", "trias.trias_marinBrief", "jurassique.carte_jurassique", "cretace.carte_cretace"})};
        gametest::toMenu(d);
        auto pref = d.box("pref");
        pref->set(c.landKey, 1);
        pref->save();
        engine::scene::gotoScene(c.camp);
        d.advance(3000);
        d.tap(150, 120);  // the info book
        d.advance(1100);
        auto era = shownText(c.fragment);
        ASSERT_TRUE(era);
        auto panels = gametest::onStage<engine::Rect>(engine::Kind::Rect, [](engine::Rect& r) {
            return r.width == 1600 && harness::onScreen(r);
        });
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_LE(linesBottom(*era), bottom(panels[0])) << era->text();
        if (c.ourWords) {
            EXPECT_EQ(spacingFault(era->text()), "");
        }
    }
}
