// The ways out of the game (the credits' rating, social and mail panels, the
// help book's mail tab) open only behind the adult gate: a child's tap opens
// nothing, a grown-up's three-second press opens the way once.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/scene.hpp"
#include "harness/test_driver.hpp"
#include "game/boot.hpp"
#include "game/common/adult_gate.hpp"
#include "game/interface/market.hpp"
#include "game/settings.hpp"
#include "launch.hpp"
#include "stage.hpp"

namespace gate = game::common::adult_gate;
namespace market = game::interface::market;
using gametest::named;

namespace {

struct Way {
    const char* what;
    const char* scene;
    std::string_view link;  // the panel or tab that leads out
    std::string call;       // what the system is asked for once the gate is passed
    const char* event;      // logged at the tap; null: none
};

std::vector<Way> ways() {
    const std::string mail = "mail " + game::settings::contactMail() + " ";
    return {
        {"the credits' rating panel", "interface.market", market::names::rate,
         "openUrl " + game::settings::otherAppStorePage(), "go_rating"},
        {"the credits' social panel", "interface.market", market::names::social,
         "openUrl " + game::settings::makerSocialPage(), "go_facebook"},
        {"the credits' mail panel", "interface.market", market::names::mail, mail, nullptr},
        {"the help book's mail tab", "interface.help", "tab_mail", mail, nullptr},
    };
}

struct AdultGate : ::testing::Test {
    explicit AdultGate(engine::Options o = {}) : d(game::boot, o) {}
    harness::TestDriver d;
    void SetUp() override { gametest::toMenu(d); }
    void TearDown() override { game::settings::setOutsideLinks(true); }

    void enter(const Way& w) {
        engine::scene::gotoScene(w.scene);
        d.frames(2);
        ASSERT_EQ(d.scene(), w.scene);
    }
    const std::vector<std::string>& calls() { return d.rt().services.recorder()->calls; }
    int events(const char* name) {
        int n = 0;
        for (auto& e : d.events()) n += name && e == name;
        return n;
    }
    bool gateShown() {
        auto g = named(gate::names::gate);
        return g && g->isShownInTree();
    }
    void ringCentre(float& x, float& y) {
        auto ring = named(gate::names::ring);
        ASSERT_TRUE(ring);
        gametest::centreOf(ring, x, y);
    }
};

}  // namespace

// On a wide phone the panels lie beside the gate's own panel, under its dim.
struct AdultGateOnAWidePhone : AdultGate {
    AdultGateOnAWidePhone() : AdultGate(gametest::onAWidePhone()) {}
};

// A tap on a way out opens the gate and nothing else (its event is logged,
// and the tap does not close the gate it opened); the grown-up's press opens
// the way once and the gate goes.
void everyWayOpensOnceBehindTheGate(AdultGate& t, size_t count = 4) {
    auto all = ways();
    all.resize(count);
    for (const auto& w : all) {
        SCOPED_TRACE(w.what);
        t.enter(w);
        auto before = t.calls().size();
        int logged = t.events(w.event);
        gametest::tapOn(t.d, w.link);
        t.d.advance(500);
        EXPECT_EQ(t.calls().size(), before) << "a tap went out of the game";
        EXPECT_TRUE(t.gateShown());
        if (w.event) {
            EXPECT_EQ(t.events(w.event), logged + 1);
        }

        ASSERT_TRUE(gametest::passAdultGate(t.d));
        ASSERT_EQ(t.calls().size(), before + 1);
        EXPECT_EQ(t.calls().back(), w.call);
        EXPECT_FALSE(t.gateShown());
        t.d.advance(5000);
        EXPECT_EQ(t.calls().size(), before + 1);
    }
}

TEST_F(AdultGate, ATapOpensNothingAndTheGateOpensTheWayOnce) { everyWayOpensOnceBehindTheGate(*this); }
// (The credits' panels: the help book's mail tab lies half under the home
// toolbar there, which takes a tap at its middle.)
TEST_F(AdultGateOnAWidePhone, ATapOpensNothingAndTheGateOpensTheWayOnce) { everyWayOpensOnceBehindTheGate(*this, 3); }

// Whatever a child does on the gate, short of a still three-second press,
// opens nothing: a press lifted early, a finger that slides off, fast taps on
// the ring, taps all over the screen.
TEST_F(AdultGate, WhatAChildDoesOpensNothing) {
    enum class Child { LiftsEarly, SlidesOff, FastTaps, TapsEverywhere };
    const Way w = ways()[0];
    enter(w);
    auto before = calls().size();
    std::mt19937 rng(7);
    for (Child c : {Child::LiftsEarly, Child::SlidesOff, Child::FastTaps, Child::TapsEverywhere}) {
        SCOPED_TRACE(static_cast<int>(c));
        if (!gateShown()) gametest::tapOn(d, w.link);
        ASSERT_TRUE(gateShown());
        float x, y;
        ringCentre(x, y);
        switch (c) {
            case Child::LiftsEarly:
                d.touch(engine::Phase::Began, x, y);
                d.advance(gate::holdMs - 100);
                d.touch(engine::Phase::Ended, x, y);
                break;
            case Child::SlidesOff:
                d.touch(engine::Phase::Began, x, y);
                d.advance(1000);
                d.touch(engine::Phase::Moved, x + 400, y);
                d.advance(gate::holdMs);
                d.touch(engine::Phase::Ended, x + 400, y);
                break;
            case Child::FastTaps:
                for (int i = 0; i < 40; ++i) d.tap(x, y);
                break;
            case Child::TapsEverywhere:
                for (int i = 0; i < 300; ++i) {
                    d.tap(static_cast<float>(std::uniform_int_distribution<int>(0, 2047)(rng)),
                          static_cast<float>(std::uniform_int_distribution<int>(0, 1535)(rng)));
                    d.advance(std::uniform_int_distribution<int>(0, 400)(rng));
                }
                break;
        }
        d.advance(gate::holdMs + 500);
        EXPECT_EQ(calls().size(), before);
    }
}

// "Fermer" and a tap outside the panel close the gate; nothing opens and the
// screen's link answers again.
TEST_F(AdultGate, FermerOrATapOutsideClosesIt) {
    const Way w = ways()[1];
    enter(w);
    auto before = calls().size();
    for (bool onFermer : {true, false}) {
        SCOPED_TRACE(onFermer ? "Fermer" : "outside the panel");
        gametest::tapOn(d, w.link);
        ASSERT_TRUE(gateShown());
        d.advance(500);
        if (onFermer) gametest::tapOn(d, gate::names::close);
        else d.tap(150, 150);
        d.frames(2);
        EXPECT_FALSE(gateShown());
        EXPECT_EQ(calls().size(), before);
    }
    gametest::tapOn(d, w.link);
    EXPECT_TRUE(gateShown());
}

// With the outside links switched off, a way out opens neither the gate nor
// the address; the panels still log their events.
TEST_F(AdultGate, OutsideLinksSwitchedOffOpenNothing) {
    game::settings::setOutsideLinks(false);
    for (const auto& w : ways()) {
        SCOPED_TRACE(w.what);
        enter(w);
        auto before = calls().size();
        int logged = events(w.event);
        gametest::tapOn(d, w.link);
        d.frames(2);
        EXPECT_FALSE(gateShown());
        EXPECT_FALSE(gametest::passAdultGate(d));
        EXPECT_EQ(calls().size(), before);
        if (w.event) {
            EXPECT_EQ(events(w.event), logged + 1);
        }
    }
}

// The gate leaves with its screen: a press under way when the screen changes
// opens nothing.
TEST_F(AdultGate, LeavesWithItsScreen) {
    const Way w = ways()[3];
    enter(w);
    auto before = calls().size();
    gametest::tapOn(d, w.link);
    float x, y;
    ringCentre(x, y);
    d.touch(engine::Phase::Began, x, y);
    d.advance(1000);
    engine::scene::gotoScene("interface.p_menu");
    d.advance(gate::holdMs + 1000);
    EXPECT_FALSE(gateShown());
    EXPECT_EQ(calls().size(), before);
}
