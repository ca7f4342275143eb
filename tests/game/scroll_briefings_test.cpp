// The scrolling games' briefings and result panels, the raft descent's and the
// pterosaur flight's side by side: what the briefing writes and plays, its
// choice squares touched early, slid over and tapped twice, and the victory
// and defeat panels with their stars, record, sounds and buttons (the
// tyrannosaur race's victory panel with them for its stars).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/input.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "game/common/briefing.hpp"
#include "game/common/fit.hpp"
#include "game/cretace/cre_tyranEnd.hpp"
#include "game/cretace/pop_flight.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/pop_rado.hpp"
#include "game/main.hpp"
#include "era_screens.hpp"
#include "screen_probe.hpp"
#include "stage.hpp"

namespace {

namespace sfx = game::interface::sfx;
namespace dispose_all = game::dispose_all;
using gametest::plays;

using Point = gametest::Spot;

struct Game {
    const char* name;
    const char* epoch;
    sfx::Bank bank;
    const char* briefing;
    const char* game;
    const char* visitedKey;  // null: none
    const char* replayKey;
    std::array<const char*, 3> events;
    std::array<Point, 3> squares;  // their centres
    const char* countKey;
    const char* recordKey;
    void (*popupV)();
    void (*popupD)();
    const char* camp;
    const char* hint;  // the first hint line
    struct Heard {
        const char* file;
        int channel;
        double at;  // ms after the panel opens
    };
    std::vector<Heard> won, lost;
    std::vector<const char*> notOnLost;
};

const std::array<Game, 2> games{{
    {"raft",
     "jurassique",
     sfx::Bank::Jura,
     "jurassique.jur_radobrief",
     "jurassique.jeu_radeau",
     nullptr,
     "initRado",
     {"jeu radeau level 1", "jeu radeau level 2", "jeu_radeau level 3"},
     {{{715, 995}, {1025, 995}, {1305, 995}}},
     "countPlesio",
     "high_P",
     game::jurassique::pop_rado::popup_V,
     game::jurassique::pop_rado::popup_D,
     "jurassique.jur_camps",
     "Dirige le radeau sur les dinosaures",
     {{"audio/interface/sfx/victory_simple.mp3", 0, 0}, {"audio/voix_off/generique/gen_bravo.mp3", 5, 800}},
     {},
     {"audio/interface/sfx/loose.mp3"}},
    {"flight",
     "cretace",
     sfx::Bank::Cretace,
     "cretace.cre_flightBrief",
     "cretace.jeu_flight",
     "C_flightbrief",
     "initPtero",
     {"jeu pteranodon level 1", "jeu pteranodon level 2", "jeu pteranodon level 3"},
     {{{715, 1023}, {1015, 1023}, {1325, 1023}}},
     "countFlight",
     "high_flight",
     game::cretace::pop_flight::popup_V,
     game::cretace::pop_flight::popup_D,
     "cretace.cre_camps",
     "Dirige le ptéranodon sur les oiseaux",
     {{"audio/voix_off/generique/gen_incent.mp3", 5, 0}, {"audio/interface/sfx/victory_simple.mp3", 0, 0}},
     {{"audio/interface/sfx/loose.mp3", 0, 0}, {"audio/voix_off/cretace/pteranodon.mp3", 5, 0}},
     {}},
}};

// What the victory panels' stars need of a game; the tyrannosaur race's
// panel keeps the same rule.
struct Scored {
    const char* name;
    const char* epoch;
    sfx::Bank bank;
    const char* countKey;
    const char* recordKey;
    void (*popupV)();
    const char* host;   // the screen the panel opens over
    const char* panel;  // the victory panel's group
    const char* hint;   // the first hint line
};

std::vector<Scored> scoredGames() {
    std::vector<Scored> out;
    for (const auto& g : games)
        out.push_back({g.name, g.epoch, g.bank, g.countKey, g.recordKey, g.popupV, g.camp, "popup_V", g.hint});
    out.push_back({"race", "cretace", sfx::Bank::Cretace, "countTyran", "high_tyran",
                   game::cretace::cre_tyranEnd::popWin, "cretace.cre_camps", "popWin",
                   "Sam a distancé le Tyranosaure ! "});
    return out;
}

constexpr const char* blip = "audio/interface/sfx/but_blip1.mp3";
constexpr const char* briefMusic = "audio/jura/music_brief.mp3";
constexpr Point retry{710, 880}, onward{1330, 880};

using gametest::openings;

// The games, the camps and the screens after a victory stand in, so that a
// test sees which one a square asks for.
struct Scrolling : gametest::EraScreen {
    explicit Scrolling(engine::Options o = {})
        : EraScreen({"jurassique.jeu_radeau", "cretace.jeu_flight", "jurassique.lab_chut", "cretace.cre_flight_end",
                     "jurassique.jur_camps", "cretace.cre_camps"},
                    o) {}
    void SetUp() override { gametest::toMenu(d); }
    void brief(const Game& g) {
        toEra(g.epoch, g.bank);
        enter(g.briefing);
    }
    // A finished run of `g` with `stars` won, its panel open over the briefing's screen.
    void won(const Scored& g, double stars, double record) {
        toEra(g.epoch, g.bank);
        d.box("game")->set(g.countKey, stars);
        d.box("game")->set(g.recordKey, record);
        enter(g.host);
        entered = engine::clock().now();
        g.popupV();
        d.frames(1);
    }
    void won(const Game& g, double stars, double record) {
        won({g.name, g.epoch, g.bank, g.countKey, g.recordKey, g.popupV, g.camp, "popup_V", g.hint}, stars, record);
    }
    void lost(const Game& g) {
        toEra(g.epoch, g.bank);
        enter(g.camp);
        entered = engine::clock().now();
        g.popupD();
        d.frames(1);
    }
};

}  // namespace

// ---- the briefings ----

TEST_F(Scrolling, ABriefingIsTheResumePointAndRaisesTheReplayIconOnlyFromZero) {
    for (const auto& g : games) {
        for (double before : {0.0, 1.0, 2.0}) {
            SCOPED_TRACE(std::string(g.name) + " " + std::to_string(before));
            d.box("game")->set(g.replayKey, before);
            if (g.visitedKey) d.box("pref")->set(g.visitedKey, 0);
            brief(g);
            EXPECT_EQ(d.box("game")->num(g.replayKey, -1), before == 0 ? 1 : before);
            EXPECT_EQ(d.box("pref")->str("varscreen"), g.briefing);
            if (g.visitedKey) {
                EXPECT_EQ(d.box("pref")->num(g.visitedKey), 1);
            }
            EXPECT_EQ(d.box("pref")->num("go_ave"), 1) << "no toolbar state written";
        }
    }
}

// The briefings' music goes on from one to the next; any other is replaced;
// the ambience fades out.
TEST_F(Scrolling, TheBriefingMusicIsKeptOrStarted) {
    for (const auto& g : games) {
        SCOPED_TRACE(g.name);
        sfx::ensureMusic("music_game");
        size_t m = gametest::mark();
        brief(g);
        d.advance(600);
        EXPECT_EQ(plays(m, briefMusic), 1);
        EXPECT_TRUE(gametest::find(m, "fadeOut", 3));
        EXPECT_TRUE(gametest::find(m, "fadeOut", 4));
        m = gametest::mark();
        enter(g.briefing);
        d.advance(600);
        EXPECT_EQ(plays(m, briefMusic), 0);
    }
}

// A square chooses on the first event of any touch that reaches it, from the
// build on, and only once; its click is on channel 7, which the tear-down
// leaves playing.
TEST_F(Scrolling, ASquareChoosesOnATouchsFirstEventOnce) {
    using P = engine::Phase;
    struct Touch {
        P phase;
        int square;  // 1 to 3; 0: outside every square
        int id;
    };
    struct Case {
        const char* name;
        double at;
        std::vector<Touch> touches;
        int level;  // 0: none chosen
    };
    const std::vector<Case> cases = {
        {"touched before its picture shows", 0, {{P::Began, 3, 1}, {P::Ended, 3, 1}}, 3},
        {"down on 1, slid onto 3", 1000, {{P::Began, 1, 1}, {P::Moved, 2, 1}, {P::Moved, 3, 1}, {P::Ended, 3, 1}}, 1},
        {"tapped twice", 1000, {{P::Began, 2, 1}, {P::Ended, 2, 1}, {P::Began, 2, 2}, {P::Ended, 2, 2}}, 2},
        {"two squares at once", 1000, {{P::Began, 3, 1}, {P::Began, 1, 2}, {P::Ended, 1, 2}, {P::Ended, 3, 1}}, 3},
        {"a finger sliding onto one", 1000, {{P::Began, 0, 1}, {P::Moved, 2, 1}, {P::Ended, 2, 1}}, 2},
        {"beside the squares", 1000, {{P::Began, 0, 1}, {P::Ended, 0, 1}}, 0},
    };
    for (const auto& g : games) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(g.name) + ": " + c.name);
            dispose_all::level = 7;
            brief(g);
            at(c.at);
            size_t events = d.events().size();
            int before = openings(g.game);
            size_t m = gametest::mark();
            for (const auto& t : c.touches) {
                Point p = t.square ? g.squares[static_cast<size_t>(t.square - 1)] : Point{1024, 700};
                d.rt().input.push({t.phase, p.x, p.y, t.id});
            }
            d.frames(3);
            EXPECT_EQ(openings(g.game) - before, c.level ? 1 : 0);
            EXPECT_EQ(d.events().size() - events, c.level ? 1u : 0u);
            if (c.level) {
                EXPECT_EQ(dispose_all::level, c.level);
                EXPECT_EQ(d.events().back(), g.events[static_cast<size_t>(c.level - 1)]);
                EXPECT_EQ(plays(m, blip, 7), 1);
                EXPECT_EQ(d.scene(), g.game);
            } else {
                EXPECT_EQ(dispose_all::level, 7);
                EXPECT_EQ(d.scene(), g.briefing);
            }
        }
    }
}

// Left by the toolbar before the pictures have popped in, the briefing's
// dongs do not follow the player, and no level is set.
TEST_F(Scrolling, LeavingTheBriefingEarlyTakesItsDongsAlong) {
    for (const auto& g : games) {
        SCOPED_TRACE(g.name);
        dispose_all::level.reset();
        brief(g);
        at(100);
        enter("interface.p_machine");
        size_t m = gametest::mark();
        d.advance(1500);
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(plays(m, "audio/interface/sfx/but_dong" + std::to_string(n) + ".mp3"), 0);
        EXPECT_FALSE(dispose_all::level.has_value());
    }
}

// On a display wider than 4:3 the briefing moves down by a third of the top
// offset, its squares with its pictures.
struct WideScrolling : Scrolling {
    static engine::Options wide() {
        engine::Options o;
        o.pixelWidth = 640;
        o.pixelHeight = 1136;
        return o;
    }
    WideScrolling() : Scrolling(wide()) {}
};

TEST_F(WideScrolling, TheBriefingHangsAThirdOfTheTopOffsetLower) {
    const float shift = game::common::fit::topOffset() / 3;
    ASSERT_GT(shift, 10);
    for (const auto& g : games) {
        SCOPED_TRACE(g.name);
        brief(g);
        for (int n = 0; n < 3; ++n) {
            float x, y;
            gametest::centreOf(gametest::named(game::common::briefing::levelNames[n]), x, y);
            EXPECT_NEAR(y, g.squares[static_cast<size_t>(n)].y + shift, 0.5);
        }
        // A touch where the square stood on a 4:3 display, above its shifted place, chooses nothing.
        Point p = g.squares[0];
        d.tap(p.x, p.y - 75 + shift / 2);
        d.frames(2);
        EXPECT_EQ(d.scene(), g.briefing);
        d.tap(p.x, p.y + shift);
        d.frames(2);
        EXPECT_EQ(d.scene(), g.game);
    }
}

// ---- the result panels ----

// The stars of the run against the record: the lines shown and the record kept.
TEST_F(Scrolling, TheVictoryPanelShowsTheStarsAgainstTheRecord) {
    struct Case {
        double stars, record;
        const char* line;  // null: the hint lines
        bool recordLine;
        double after;
    };
    const std::vector<Case> cases = {
        {0, 5, nullptr, false, 5},
        {1, 0, "Tu as gagné 1 étoile !", false, 1},
        {1, 4, "Tu as gagné 1 étoile !", false, 4},
        {3, 3, "Tu as gagné 3 étoiles !", false, 3},
        {4, 0, "Tu as gagné 4 étoiles !", false, 4},
        {4, 3, "Tu as gagné 4 étoiles !", true, 4},
    };
    for (const auto& g : scoredGames()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(g.name) + " " + std::to_string(c.stars) + " against " + std::to_string(c.record));
            won(g, c.stars, c.record);
            ASSERT_TRUE(gametest::named(g.panel));
            auto line = gametest::named("star_line");
            if (c.line) {
                ASSERT_TRUE(line);
                EXPECT_EQ(std::static_pointer_cast<engine::Text>(line)->text(), c.line);
                EXPECT_FALSE(gametest::named("hint"));
            } else {
                EXPECT_FALSE(line);
                EXPECT_TRUE(d.textShown(g.hint));
            }
            auto recordLine = gametest::named("record_line");
            EXPECT_EQ(static_cast<bool>(recordLine), c.recordLine);
            if (c.recordLine) {
                EXPECT_LT(line->y, recordLine->y);  // the star line above it
            }
            EXPECT_EQ(d.box("game")->num(g.recordKey), c.after);
            EXPECT_EQ(d.box("game")->num(g.countKey), c.stars);
        }
    }
}

TEST_F(Scrolling, ThePanelsPlayTheirSoundsAndQuietTheMusic) {
    for (const auto& g : games) {
        for (bool victory : {true, false}) {
            SCOPED_TRACE(std::string(g.name) + (victory ? " won" : " lost"));
            toEra(g.epoch, g.bank);
            enter(g.camp);
            size_t m = gametest::mark();
            double opened = engine::clock().now();
            victory ? g.popupV() : g.popupD();
            d.advance(1200);
            for (const auto& h : victory ? g.won : g.lost) {
                SCOPED_TRACE(h.file);
                auto log = gametest::since(m);
                auto e = std::find_if(log.begin(), log.end(), [&](auto& e) { return e.op == "play" && e.file == h.file; });
                ASSERT_NE(e, log.end());
                if (h.channel) {
                    EXPECT_EQ(e->channel, h.channel);
                }
                EXPECT_NEAR(e->time - opened, h.at, 20);
            }
            if (!victory) {
                for (const char* f : g.notOnLost) EXPECT_EQ(plays(m, f), 0) << f;
                if (g.lost.empty()) {
                    EXPECT_FALSE(gametest::find(m, "play", 5)) << "the game has said its line";
                }
            }
            for (int channel = 1; channel <= 4; ++channel) {
                auto fade = gametest::find(m, "fade", channel);
                ASSERT_TRUE(fade) << channel;
                EXPECT_DOUBLE_EQ(fade->ms, 150);
            }
        }
    }
}

// The continue square leads on in the adventure while the era's find is
// missing, else to the camp; its picture says which.
TEST_F(Scrolling, TheContinueSquareLeadsOnOrToTheCamp) {
    struct Case {
        const Game* game;
        double clue, tooth;
        const char* picture;
        const char* opens;
    };
    const std::vector<Case> cases = {
        {&games[0], 0, 0, "images/rado/btn_chute.png", "jurassique.lab_chut"},
        {&games[0], 0, 1, "images/rado/btn_chute.png", "jurassique.lab_chut"},
        {&games[0], 1, 0, "images/rado/btn_chute.png", "jurassique.lab_chut"},
        {&games[0], 1, 1, "images/rado/btn_camps.png", "jurassique.jur_camps"},
        {&games[1], 0, 0, "images/flight/btn_indice.png", "cretace.cre_flight_end"},
        {&games[1], 1, 0, "images/rado/btn_camps.png", "cretace.cre_camps"},
    };
    for (const auto& c : cases) {
        const Game& g = *c.game;
        SCOPED_TRACE(std::string(g.name) + " clue " + std::to_string(c.clue) + " tooth " + std::to_string(c.tooth));
        auto inv = d.box("inv");
        inv->set(g.name == std::string("raft") ? "indice_rado" : "indice_ptero", c.clue);
        inv->set("dent", c.tooth);
        won(g, 2, 0);
        EXPECT_TRUE(d.isShown(c.picture));
        EXPECT_EQ(d.shown("images/rado/btn_camps.png").size() + d.shown("images/rado/btn_chute.png").size() +
                      d.shown("images/flight/btn_indice.png").size(),
                  1u);
        d.tap(onward.x, onward.y);
        d.frames(1);
        EXPECT_EQ(d.scene(), c.opens);
    }
}

// Each square acts once, and the panel's picture takes no taps of its own.
TEST_F(Scrolling, APanelsSquaresActOnce) {
    struct Case {
        bool victory;
        Point first, second;
        bool toBriefing;
    };
    const std::vector<Case> cases = {
        {true, retry, retry, true}, {true, onward, retry, false}, {false, retry, onward, true},
        {false, onward, onward, false},
    };
    for (const auto& g : games) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(g.name) + (c.victory ? " won" : " lost"));
            d.box("inv")->set("indice_rado", 1);
            d.box("inv")->set("dent", 1);
            d.box("inv")->set("indice_ptero", 1);
            c.victory ? won(g, 1, 0) : lost(g);
            d.tap(1027, 300);  // the panel's top: nothing
            d.frames(1);
            EXPECT_TRUE(gametest::named(c.victory ? "popup_V" : "popup_D"));
            int briefings = openings(g.briefing), camps = openings(g.camp);
            d.touch(engine::Phase::Began, c.first.x, c.first.y);
            d.rt().input.push({engine::Phase::Ended, c.first.x, c.first.y, 1});
            d.rt().input.push({engine::Phase::Began, c.second.x, c.second.y, 1});
            d.rt().input.push({engine::Phase::Ended, c.second.x, c.second.y, 1});
            d.frames(3);
            EXPECT_EQ(openings(g.briefing) - briefings, c.toBriefing ? 1 : 0);
            EXPECT_EQ(openings(g.camp) - camps, c.toBriefing ? 0 : 1);
            EXPECT_FALSE(gametest::named("popup_V"));
            EXPECT_FALSE(gametest::named("popup_D"));
        }
    }
}
