// The stegosaurus river, the allosaurus fight's briefing, the fight and its
// result pop-ups, played through the test driver: records, the next button,
// the level buttons, tail strikes judged on their frame with their sounds,
// lives, the end under the pop-up and the ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.hpp"
#include "engine/particles.hpp"
#include "engine/scene.hpp"
#include "engine/timer.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/jur_steg1.hpp"
#include "game/jurassique/jur_steg2.hpp"
#include "game/main.hpp"
#include "era_screens.hpp"
#include "screen_probe.hpp"

namespace sfx = game::interface::sfx;
namespace dispose_all = game::dispose_all;
namespace rules = game::jurassique::fight_rules;
using gametest::plays;

namespace {

constexpr const char* river = "jurassique.jur_steg1";
constexpr const char* briefing = "jurassique.jur_stegBrief";
constexpr const char* fight = "jurassique.jur_steg2";
constexpr const char* camp = "jurassique.jur_camps";

constexpr const char* findDino = "audio/interface/sfx/find_dino.mp3";
constexpr const char* blip = "audio/interface/sfx/but_blip1.mp3";
constexpr const char* echo1 = "audio/interface/sfx/but_echo1.mp3";
constexpr const char* stegoCry = "audio/jura/sfx/cri_stego.mp3";
constexpr const char* briefingLine = "audio/voix_off/jurassique/stego2.mp3";
constexpr const char* sword = "audio/jura/sfx/sword.mp3";
constexpr const char* clash = "audio/jura/sfx/attack.mp3";
constexpr const char* stegohit = "audio/jura/sfx/stego_hit.mp3";
constexpr const char* woosh = "audio/jura/sfx/whoosh.mp3";
constexpr const char* alloCry = "audio/jura/sfx/allosaurus.mp3";
constexpr const char* endPanel = "palette/p7_pop_end.png";

using Point = gametest::Spot;
constexpr Point adult{1400, 800}, youngOne{520, 800}, nextButton{1900, 1050};
constexpr Point tail{580, 1200}, allosaurus{1600, 900};
constexpr Point fightButton{700, 930}, campButton{1340, 930};

using gametest::openings;

// The Jurassic, its bank loaded, reached from the summary menu.
struct Jurassic : gametest::EraScreen {
    explicit Jurassic(engine::Options o = {}) : EraScreen({}, o) {}
    void SetUp() override { toJurassic(); }
    void toJurassic() { toEra("jurassique", sfx::Bank::Jura); }
    void tap(Point p) { d.tap(p.x, p.y); }
    std::shared_ptr<engine::Box> box(const char* name) { return d.box(name); }
};

// ---- the river ----

struct River : Jurassic {};

TEST_F(River, EntryWritesItsResumePointAndSpeaks) {
    box("pref")->set("J_steg1", 0);
    size_t m = gametest::mark();
    enter(river);
    EXPECT_EQ(box("pref")->str("varscreen", ""), river);
    EXPECT_EQ(box("pref")->num("J_steg1", 0), 1);
    d.advance(100);
    EXPECT_EQ(plays(m, "audio/voix_off/jurassique/stego.mp3", 5), 1);
    EXPECT_EQ(plays(m, "audio/jura/ambiant_stego.mp3"), 1);
    EXPECT_EQ(plays(m, "audio/trias/music_explo.mp3"), 1);
    EXPECT_TRUE(d.isShown("images/jurassique/p6_fondsteg1.jpg"));
}

// The cry comes at 6 s and the button's sound at 11.5 s, unless the river
// has been left before.
TEST_F(River, TheCryAndTheButtonSoundUnlessLeftBefore) {
    struct Case {
        double leaveAt;  // 0: stays
        bool cry, buttonSound;
    };
    const Case cases[] = {{0, true, true}, {5900, false, false}, {8000, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leaveAt);
        size_t m = gametest::mark();
        enter(river);
        at(5900);
        EXPECT_EQ(plays(m, stegoCry), 0);
        if (c.leaveAt > 0) {
            at(c.leaveAt);
            enter("interface.p_machine");
        }
        d.advance(12000);
        EXPECT_EQ(plays(m, stegoCry), c.cry ? 1 : 0);
        EXPECT_EQ(plays(m, echo1), c.buttonSound ? 1 : 0);
    }
}

// Either animal records the Stegosaurus, once: its sound, its name settling
// to 0.8, the library button's state; later taps and visits change nothing.
TEST_F(River, BothAnimalsRecordOneDinosaurOnce) {
    for (Point first : {adult, youngOne}) {
        box("biblio")->set("J_stego", 0);
        size_t m = gametest::mark();
        enter(river);
        at(500);
        tap(first);
        d.frames(2);
        EXPECT_EQ(box("biblio")->num("J_stego", 0), 2);
        EXPECT_EQ(plays(m, findDino), 1);
        auto label = gametest::text("Stegosaurus");
        ASSERT_TRUE(label);
        EXPECT_NEAR(label->alpha, 1, 0.05);
        d.advance(1100);
        EXPECT_NEAR(label->alpha, 0.8, 0.02);
        EXPECT_LT(label->y, 730 - 30);  // rising
        tap(adult);
        tap(youngOne);
        d.frames(2);
        enter(river);
        at(500);
        tap(youngOne);
        d.advance(600);
        EXPECT_EQ(plays(m, findDino), 1);
        EXPECT_EQ(box("biblio")->num("J_stego", 0), 2);
    }
}

// Inert until it shows at 11.3 s, then one tap: the click on channel 7,
// which the tear-down leaves playing, and the briefing.
TEST_F(River, TheNextButtonLeadsToTheBriefing) {
    enter(river);
    at(11250);
    tap({1600, 1050});
    tap(nextButton);
    d.frames(2);
    EXPECT_EQ(d.scene(), river);
    at(12900);
    size_t m = gametest::mark();
    tap(nextButton);
    d.frames(1);
    EXPECT_EQ(d.scene(), briefing);
    EXPECT_EQ(plays(m, blip, 7), 1);
    d.advance(100);
    EXPECT_EQ(gametest::playing(7), blip) << "the tear-down leaves the click channel alone";
}

struct RiverOnDisplay : Jurassic, ::testing::WithParamInterface<int> {
    RiverOnDisplay() : Jurassic(options(GetParam())) {}
    static engine::Options options(int pixelWidth) {
        engine::Options o;
        o.pixelWidth = pixelWidth;
        o.pixelHeight = pixelWidth * 4 / 3;
        return o;
    }
};

// Narrower than 1536 pixels: 10, 5 and 10 particles a second, the small foam.
TEST_P(RiverOnDisplay, TheWaterfallFitsTheDisplay) {
    const bool narrow = GetParam() < 1536;
    enter(river);
    at(1000);
    struct Row {
        const char* emitter;
        double narrow, wide;
    };
    const Row rows[] = {{"E_spray", 10, 30}, {"E_mist", 5, 30}, {"E_foam", 10, 40}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.emitter);
        auto e = engine::particles::emitter(r.emitter);
        ASSERT_TRUE(e);
        EXPECT_NEAR(static_cast<double>(e.liveCount()), narrow ? r.narrow : r.wide, 3);
    }
    std::string foam;
    engine::particles::emitter("E_foam").forEachParticle([&](engine::particles::Particle& p) { foam = p.image->path; });
    EXPECT_EQ(foam, narrow ? "images/jurassique/flot@2.png" : "images/jurassique/flot.png");
}

INSTANTIATE_TEST_SUITE_P(Widths, RiverOnDisplay, ::testing::Values(1080, 1535, 1536, 2048));

// ---- the briefing ----
// (what it writes, its pictures and the choice: picture_briefings_test.cpp)

struct Briefing : Jurassic {};

// The music goes on from one briefing to the next; the ambience fades out;
// the robot's line plays at the first briefing of each launch only.
TEST_F(Briefing, MusicAndTheLineOnceALaunch) {
    size_t m = gametest::mark();
    enter(briefing);
    d.advance(600);
    EXPECT_EQ(plays(m, "audio/jura/music_brief.mp3"), 1);
    EXPECT_TRUE(gametest::find(m, "fadeOut", 3));
    EXPECT_TRUE(gametest::find(m, "fadeOut", 4));
    EXPECT_EQ(plays(m, briefingLine, 5), 1);
    enter(briefing);
    d.advance(600);
    EXPECT_EQ(plays(m, briefingLine), 1);
    EXPECT_EQ(plays(m, "audio/jura/music_brief.mp3"), 1);
    d.restart();
    toJurassic();
    m = gametest::mark();
    enter(briefing);
    d.advance(600);
    EXPECT_EQ(plays(m, briefingLine, 5), 1);
}

// ---- the fight ----

struct Fight : Jurassic {
    std::shared_ptr<const rules::Fight> rules() { return game::jurassique::jur_steg2::currentFight(); }
    // A fight at `level`, its first pause the launch's long one or not.
    void start(std::optional<int> level, bool firstOfLaunch = true) {
        dispose_all::level = level;
        dispose_all::sBrief = firstOfLaunch ? 1 : 0;
        enter(fight);
    }
    // Until the next attack has counted `frame` frames.
    void untilAttackFrame(int frame) {
        for (int i = 0; i < 6000 && !(rules()->attacking() && rules()->counter() == frame); ++i) d.frames(1);
        ASSERT_TRUE(rules()->attacking());
    }
    void untilResolved() {
        for (int i = 0; i < 200 && rules()->attacking(); ++i) d.frames(1);
        ASSERT_FALSE(rules()->attacking());
    }
    // One attack left unanswered.
    void loseOneAttack() {
        untilAttackFrame(1);
        untilResolved();
    }
    // A strike judged on frame `frame` of the attack under way or the next:
    // the finger comes down now and lifts once that frame has been counted.
    void strikeOn(int frame) {
        d.touch(engine::Phase::Began, tail.x, tail.y);
        untilAttackFrame(frame);
        d.touch(engine::Phase::Ended, tail.x, tail.y);
    }
    // The hit sounds since `from`, each with its time.
    std::vector<std::pair<std::string, double>> hitSounds(size_t from) {
        std::vector<std::pair<std::string, double>> out;
        for (auto& e : gametest::since(from))
            if (e.op == "play" && (e.file == sword || e.file == clash || e.file == stegohit))
                out.push_back({e.file.substr(e.file.rfind('/') + 1), e.time});
        return out;
    }
};

// Sounds and their times after some moment.
using Sounds = std::vector<std::pair<std::string, double>>;

Sounds after(const Sounds& s, double t0) {
    Sounds out;
    for (auto& [f, t] : s) out.push_back({f, t + t0});
    return out;
}

// The same sounds in the same order, each within a frame of its time.
bool sameSounds(Sounds seen, Sounds want) {
    auto byTime = [](auto& a, auto& b) { return a.second < b.second; };
    std::sort(seen.begin(), seen.end(), byTime);
    std::sort(want.begin(), want.end(), byTime);
    if (seen.size() != want.size()) return false;
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i].first != want[i].first || std::abs(seen[i].second - want[i].second) > 20) return false;
    return true;
}

std::string show(const Sounds& s, double t0) {
    std::string out;
    for (auto& [f, t] : s) out += f + "@" + std::to_string(static_cast<int>(t - t0)) + " ";
    return out;
}

// A strike judged on the frame the last frame left: its sounds and their
// delays from the tap, and the hits when the attack is over. The attack's
// own end sounds at once when it hurts the stegosaurus.
TEST_F(Fight, AStrikeIsJudgedOnItsFrameWithItsSoundsAndHits) {
    struct Case {
        const char* name;
        int level;
        int frame;       // 0: a tap during the pause (at 5 s); -1: during the cry (at 10.5 s)
        Sounds fromTap;  // times from the tap
        bool stegoHitAtOnce;
        Sounds atTheEnd;  // times from the attack's end
        int stego, allo;
    };
    const Sounds clashes{{"sword.mp3", 200}, {"attack.mp3", 400}};
    const Sounds endHit{{"sword.mp3", 17}, {"attack.mp3", 200}};
    const Sounds landed{{"stego_hit.mp3", 600}};
    const Case cases[] = {
        {"frame 3, too early", 1, 3, clashes, false, endHit, 1, 0},
        {"frame 4, in time", 1, 4, landed, false, {}, 0, 1},
        {"frame 59 of level 1, in time", 1, 59, landed, false, {}, 0, 1},
        {"frame 60 of level 1, too late", 1, 60, clashes, true, {}, 1, 0},
        {"frame 34 of level 2, in time", 2, 34, landed, false, {}, 0, 1},
        {"frame 35 of level 2, too late", 2, 35, clashes, true, {}, 1, 0},
        {"frame 19 of level 3, in time", 3, 19, landed, false, {}, 0, 1},
        {"frame 20 of level 3, too late", 3, 20, clashes, true, {}, 1, 0},
        {"unset level: level 1, frame 59 in time", 0, 59, landed, false, {}, 0, 1},
        {"in the pause", 1, 0, {}, false, endHit, 1, 0},
        {"in the cry: the attack that follows cannot be answered", 1, -1, {}, false, endHit, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.level == 0 ? std::nullopt : std::optional<int>(c.level));
        size_t m = gametest::mark();
        if (c.frame > 0) {
            strikeOn(c.frame);
        } else {
            at(c.frame == 0 ? 5000 : 10500);
            tap(tail);
        }
        const double tapped = d.rt().clock.now();
        if (c.frame == 0) untilAttackFrame(1);
        if (c.frame < 0) {
            untilAttackFrame(10);
            tap(tail);  // the button is still red
        }
        EXPECT_EQ(rules()->stegosaurusHits(), c.stegoHitAtOnce ? 1 : 0);
        untilResolved();
        const double ended = d.rt().clock.now();
        d.advance(800);
        Sounds want = after(c.fromTap, tapped);
        for (auto& s : after(c.atTheEnd, ended)) want.push_back(s);
        EXPECT_TRUE(sameSounds(hitSounds(m), want)) << show(hitSounds(m), tapped);
        EXPECT_EQ(rules()->stegosaurusHits(), c.stego);
        EXPECT_EQ(rules()->allosaurusHits(), c.allo);
        EXPECT_EQ(plays(m, woosh), 1) << "one strike";
    }
}

// The pause before the first cry: 10 s for the launch's first fight at any
// level, then the level's own.
TEST_F(Fight, TheFirstFightOfTheLaunchWaitsTenSeconds) {
    struct Case {
        int level;
        bool firstOfLaunch;
        double lo, hi;  // the first cry comes between
    };
    const Case cases[] = {{3, true, 10000, 10000}, {1, true, 10000, 10000}, {1, false, 3500, 5000},
                          {2, false, 3500, 5000},  {3, false, 3000, 4000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.firstOfLaunch ? " first" : " later"));
        size_t m = gametest::mark();
        start(c.level, c.firstOfLaunch);
        double t0 = entered;
        d.advance(11000);
        auto log = gametest::since(m);
        auto cry = std::find_if(log.begin(), log.end(), [](auto& e) { return e.op == "play" && e.file == alloCry; });
        ASSERT_NE(cry, log.end());
        EXPECT_GE(cry->time - t0, c.lo - 20);
        EXPECT_LE(cry->time - t0, c.hi + 20);
        EXPECT_EQ(dispose_all::sBrief, 0);
    }
    // A new launch waits the long pause again.
    d.restart();
    toJurassic();
    EXPECT_EQ(dispose_all::sBrief, 1);
}

// Lives by hits: five hits leave the bar green at half length, the sixth
// turns it orange, the ninth leaves the fight on, the tenth ends it 1500 ms
// later under the defeat pop-up, with everything frozen.
TEST_F(Fight, TheTenthHitEndsTheFightUnderItsPopUp) {
    start(3, false);
    auto bar = [] {
        return gametest::onStage<engine::Rect>(engine::Kind::Rect, [](engine::Rect& r) {
                   return r.name == game::jurassique::jur_steg2::stegoBarName;
               }).front();
    };
    const struct {
        int hits;
        bool orange;
    } rows[] = {{5, false}, {6, true}, {9, true}};
    for (const auto& r : rows) {
        while (rules()->stegosaurusHits() < r.hits) loseOneAttack();
        d.advance(1100);
        SCOPED_TRACE(r.hits);
        EXPECT_NEAR(bar()->xScale, rules::life(r.hits), 0.01);
        EXPECT_EQ(bar()->fill.g, r.orange ? 120 : 255);
        EXPECT_FALSE(d.isShown(endPanel));
    }
    loseOneAttack();
    double tenth = d.rt().clock.now();
    d.advance(1400);
    EXPECT_FALSE(d.isShown(endPanel));
    EXPECT_TRUE(game::main::attackGo.empty() && !game::main::main.empty());
    size_t m = gametest::mark();
    d.advance(200);
    EXPECT_TRUE(d.isShown(endPanel));
    EXPECT_TRUE(d.textShown("Dommage"));
    EXPECT_TRUE(d.textShown("L'Allosaure a gagné !"));
    EXPECT_GE(d.rt().clock.now() - tenth, 1500);
    EXPECT_EQ(plays(m, "audio/voix_off/generique/gen_decept1.mp3", 5), 1);
    EXPECT_EQ(plays(m, "audio/interface/sfx/loose.mp3"), 1);
    auto ducked = gametest::find(m, "fade", 1);
    ASSERT_TRUE(ducked);
    EXPECT_NEAR(ducked->volume, 0.05, 1e-6);
    EXPECT_NEAR(ducked->ms, 500, 1e-6);
    // Frozen: no slot left, no cry, no particle, the tail takes no strike.
    for (auto* slot : {&game::main::main, &game::main::spine_go, &game::main::spine_go2, &game::main::attackGo})
        EXPECT_TRUE(slot->empty());
    EXPECT_EQ(engine::particles::count(), 0u);
    m = gametest::mark();
    d.advance(12000);
    tap(tail);
    d.advance(500);
    EXPECT_EQ(plays(m, alloCry), 0);
    EXPECT_EQ(plays(m, woosh), 0);
    EXPECT_EQ(rules()->stegosaurusHits(), 10);
}

TEST_F(Fight, TenStrikesInTimeWinTheFight) {
    start(1, false);
    for (int i = 0; i < 10; ++i) {
        strikeOn(20);
        d.advance(500);
        if (i == 5) {
            EXPECT_EQ(rules()->allosaurusHits(), 6);
        }
    }
    EXPECT_EQ(rules()->allosaurusHits(), 10);
    EXPECT_EQ(rules()->stegosaurusHits(), 0);
    size_t m = gametest::mark();
    d.advance(1600);
    EXPECT_TRUE(d.isShown(endPanel));
    EXPECT_TRUE(d.textShown("Bien joué"));
    EXPECT_TRUE(d.textShown("L'Allosaure est vaincu par KO !"));
    EXPECT_EQ(plays(m, "audio/voix_off/generique/gen_incent.mp3", 5), 1);
    EXPECT_EQ(plays(m, "audio/interface/sfx/victory_simple.mp3"), 1);
    EXPECT_FALSE(d.textShown("Dommage"));
}

// The Allosaurus is recorded silently at any moment, under the pop-up too, once.
TEST_F(Fight, TheAllosaurusIsRecordedOnceEvenUnderThePopUp) {
    struct Case {
        bool underThePopUp;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.underThePopUp);
        box("biblio")->set("J_allo", 0);
        start(3, false);
        if (c.underThePopUp) {
            while (rules()->stegosaurusHits() < 10) loseOneAttack();
            d.advance(1600);
            ASSERT_TRUE(d.isShown(endPanel));
        } else {
            d.advance(500);
        }
        size_t m = gametest::mark();
        tap(allosaurus);
        d.frames(2);
        EXPECT_EQ(box("biblio")->num("J_allo", 0), 2);
        EXPECT_TRUE(d.textShown("Allosaurus"));
        EXPECT_EQ(plays(m, findDino), 0);
        d.advance(600);
        EXPECT_EQ(d.scene(), fight);
        box("pref")->set("go_biblio", 1);
        tap(allosaurus);
        d.frames(2);
        EXPECT_EQ(box("pref")->num("go_biblio", 0), 1) << "recorded before: nothing more";
    }
}

// Each pop-up acts once, whichever button: the fight button opens the
// briefing in the tap; the camp button clears the particles at once and
// leaves from a 0 ms timer.
TEST_F(Fight, APopUpActsOnce) {
    struct Case {
        const char* name;
        Point first, second;
        const char* opens;
    };
    const Case cases[] = {
        {"fight twice", fightButton, fightButton, briefing},
        {"camp twice", campButton, campButton, camp},
        {"camp, then fight", campButton, fightButton, camp},
        {"fight, then camp", fightButton, campButton, briefing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(3, false);
        while (rules()->stegosaurusHits() < 10) loseOneAttack();
        d.advance(1600);
        ASSERT_TRUE(d.isShown(endPanel));
        int briefings = openings(briefing), camps = openings(camp);
        // Both taps in one frame: the second comes before a 0 ms timer of the first has run.
        d.touch(engine::Phase::Began, c.first.x, c.first.y);
        d.rt().input.push({engine::Phase::Ended, c.first.x, c.first.y, 1});
        d.rt().input.push({engine::Phase::Began, c.second.x, c.second.y, 1});
        d.rt().input.push({engine::Phase::Ended, c.second.x, c.second.y, 1});
        d.frames(3);
        EXPECT_EQ(d.scene(), c.opens);
        EXPECT_EQ(openings(briefing) - briefings, c.opens == briefing ? 1 : 0);
        EXPECT_EQ(openings(camp) - camps, c.opens == camp ? 1 : 0);
        EXPECT_FALSE(d.isShown(endPanel));
    }
}

// Leaving mid-fight stops it all: no cry, no attack, no pop-up comes.
TEST_F(Fight, LeavingStopsTheFight) {
    struct Case {
        const char* name;
        double leaveAt;         // from the build: the first cry at 10 s, the attack from 11 s
        const char* timerName;  // what was under way, stashed under its name
    };
    const Case cases[] = {{"in the pause", 9500, "pause"}, {"in the cry", 10500, "Goattack"}, {"in the attack", 11300, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(1, true);
        at(c.leaveAt);
        if (c.timerName) {
            EXPECT_TRUE(engine::timer::isActive(game::main::timerStash[c.timerName]));
        } else {
            EXPECT_FALSE(game::main::attackGo.empty());
        }
        enter("interface.p_machine");
        size_t m = gametest::mark();
        d.advance(20000);
        EXPECT_EQ(plays(m, alloCry), 0);
        EXPECT_EQ(plays(m, sword), 0);
        EXPECT_TRUE(game::main::attackGo.empty());
        EXPECT_FALSE(d.isShown(endPanel));
        EXPECT_EQ(d.scene(), "interface.p_machine");
    }
}

}  // namespace
