// The chase film, the race briefing, the tyrannosaur race and its result
// pop-ups, played through the test driver: jumps by time, the footsteps held
// silent in the air, pterosaurs touched, the record on the top bar, the
// tyrannosaur recorded, the end of a run in its frame, leaving mid-run, the
// briefing's pictures by time and the panels' stars against the record.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/particles.hpp"
#include "engine/physics.hpp"
#include "engine/scene.hpp"
#include "engine/skeleton.hpp"
#include "game/common/roster.hpp"
#include "game/cretace/cre_tyran.hpp"
#include "game/cretace/cre_tyranEnd.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "era_screens.hpp"
#include "screen_probe.hpp"

namespace sfx = game::interface::sfx;
namespace dispose_all = game::dispose_all;
namespace race = game::cretace::cre_tyran;
using gametest::openings;
using gametest::plays;
using RaceRun = game::cretace::tyran_run::Run;

namespace {

constexpr const char* film = "cretace.cre_tyranIntro";
constexpr const char* briefing = "cretace.cre_tyranBrief";
constexpr const char* racePath = "cretace.cre_tyran";
constexpr const char* nest = "cretace.cre_tyran_indice";
constexpr const char* camp = "cretace.cre_camps";

constexpr const char* woosh = "audio/interface/sfx/fast_woosh.mp3";
constexpr const char* footsteps = "audio/cretace/sfx/kid_foot.mp3";
constexpr const char* starSound = "audio/jura/sfx/star_ptero.mp3";
constexpr const char* defeatVoice = "audio/voix_off/generique/gen_decept1.mp3";
constexpr const char* endPanel = "palette/p7_pop_end.png";
constexpr const char* cluePicture = "images/cretace/btn_tyrIndice.png";
constexpr const char* campPicture = "images/rado/btn_camps.png";
constexpr const char* retryPicture = "images/cretace/btn_tyran.png";

using gametest::Spot;
constexpr Spot jumpZone{790, 1180};
constexpr Spot retry{700, 900}, onward{1330, 900};

std::vector<std::shared_ptr<engine::DisplayObject>> named(const std::string& name) {
    return gametest::onStage<engine::DisplayObject>(engine::Kind::Image, [&](engine::DisplayObject& o) {
        return o.name == name && o.isShownInTree();
    });
}

Spot centre(const engine::DisplayObject& o) {
    auto b = o.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// The Cretaceous, its bank loaded, reached from the summary menu; the nest a stand-in.
struct Cretaceous : gametest::EraScreen {
    Cretaceous() : EraScreen({nest}, {}) {}
    void SetUp() override { toEra("cretace", sfx::Bank::Cretace); }
    void tap(Spot p) { d.tap(p.x, p.y); }
    std::shared_ptr<engine::Box> box(const char* name) { return d.box(name); }
    // The box as the disk has it, once every save handed over is written.
    std::shared_ptr<engine::Box> onDisk(const char* name) {
        d.rt().storage().flush();
        return engine::Storage(d.saveDir()).open(name);
    }
};

struct RaceFilm : Cretaceous {};

struct Race : Cretaceous {
    std::shared_ptr<const RaceRun> run() { return race::currentRun(); }
    void start(std::optional<int> level = 1) {
        dispose_all::level = level;
        enter(racePath);
    }
    void touchDown(Spot p) {
        d.touch(engine::Phase::Began, p.x, p.y);
        d.touch(engine::Phase::Ended, p.x, p.y);
    }
    std::shared_ptr<engine::DisplayObject> anchor() {
        auto all = gametest::onStage<engine::DisplayObject>(engine::Kind::Rect,
                                                            [](auto& o) { return o.name == race::anchorName; });
        return all.empty() ? nullptr : all.front();
    }
    // A pterosaur on screen, away from the top bar and the jump zone.
    std::shared_ptr<engine::DisplayObject> pterosaur() {
        for (int i = 0; i < 1200; ++i) {
            for (auto& p : named(race::pterosaurName)) {
                auto c = centre(*p);
                if (c.x > 300 && c.x < 1800 && c.y > 300 && c.y < 900) return p;
            }
            d.frames(1);
        }
        return nullptr;
    }
    // A touch that begins and ends on it.
    void touch(const std::shared_ptr<engine::DisplayObject>& o) {
        auto c = centre(*o);
        d.touch(engine::Phase::Began, c.x, c.y);
        c = centre(*o);
        d.touch(engine::Phase::Ended, c.x, c.y);
    }
    // Frame by frame until the run is over, jumping each rock as it comes:
    // the child is highest 0.72 s after he leaves the ground.
    void jumpTheRocks(int maxFrames = 20000) {
        for (int i = 0; i < maxFrames && !run()->over(); ++i) {
            for (auto& rock : named(race::rockName)) {
                const float speed = -engine::physics::bodyOf(*rock).linearVelocity().x;
                if (rock->x > 800 && rock->x - 800 <= 0.72f * speed) {
                    touchDown(jumpZone);
                    break;
                }
            }
            d.frames(1);
        }
    }
    // Frame by frame until the run is over, never jumping.
    void standStill(int maxFrames = 20000) {
        for (int i = 0; i < maxFrames && !run()->over(); ++i) d.frames(1);
    }
};

}  // namespace

// ---- the chase film ----

TEST_F(RaceFilm, TheChaseFilmWritesTheCampUnsavedThenOpensTheBriefing) {
    game::main::pref->set("varscreen", "cretace.carte_cretace");
    game::main::pref->save();
    engine::scene::gotoScene(film);
    d.frames(1);
    EXPECT_EQ(game::main::pref->str("varscreen", ""), camp);
    d.restart();
    EXPECT_EQ(d.box("pref")->str("varscreen", ""), "cretace.carte_cretace") << "a launch ended during the film";
    toEra("cretace", sfx::Bank::Cretace);
    engine::scene::gotoScene(film);
    EXPECT_TRUE(d.waitScene(briefing, 60000));
    EXPECT_EQ(d.box("pref")->str("varscreen", ""), briefing);
}

// ---- the briefing ----
// (what it writes, its pictures and the choice: picture_briefings_test.cpp)

// ---- the race ----

// The zone takes a touch only as it begins, and only once the last jump has
// rearmed it 1560 ms later; the anchor rises and comes back to y 850.
TEST_F(Race, AJumpRearmsAfter1560Ms) {
    start();
    at(500);
    size_t m = gametest::mark();
    const double jumped = engine::clock().now();
    touchDown(jumpZone);
    EXPECT_EQ(plays(m, woosh), 1);
    d.advance(500);
    EXPECT_LT(anchor()->y, 875 - 100) << "in the air";
    // A finger sliding into the zone does not jump.
    d.advance(jumped + 1500 - engine::clock().now());
    touchDown(jumpZone);
    d.touch(engine::Phase::Began, 300, 1180);
    d.touch(engine::Phase::Moved, jumpZone.x, jumpZone.y);
    d.touch(engine::Phase::Ended, jumpZone.x, jumpZone.y);
    EXPECT_EQ(plays(m, woosh), 1);
    d.advance(jumped + 1620 - engine::clock().now());
    EXPECT_NEAR(anchor()->y, 850, 0.5) << "landed 25 units higher than it started";
    touchDown(jumpZone);
    EXPECT_EQ(plays(m, woosh), 2);
}

// Heard from the start; silent from a jump to its leaf burst at 1350 ms,
// a star's sound in the air notwithstanding; back at full volume then.
TEST_F(Race, FootstepsStaySilentInTheAir) {
    start();
    d.advance(100);
    EXPECT_EQ(gametest::playing(race::footstepsChannel), footsteps);
    EXPECT_GT(engine::audio::getVolume(race::footstepsChannel), 0.9);
    auto ptero = pterosaur();
    ASSERT_TRUE(ptero);
    touchDown(jumpZone);
    const double jumped = engine::clock().now();
    d.advance(300);
    size_t m = gametest::mark();
    touch(ptero);
    d.advance(100);
    EXPECT_EQ(plays(m, starSound), 1);
    EXPECT_EQ(run()->stars(), 1);
    EXPECT_DOUBLE_EQ(engine::audio::getVolume(race::footstepsChannel), 0) << "no footsteps in the air";
    d.advance(jumped + 1340 - engine::clock().now());
    EXPECT_DOUBLE_EQ(engine::audio::getVolume(race::footstepsChannel), 0);
    d.advance(100);
    EXPECT_NEAR(engine::audio::getVolume(race::footstepsChannel), 1, 1e-6);
    EXPECT_FALSE(named(race::leafName).empty()) << "the leaves";
    EXPECT_EQ(gametest::playing(race::footstepsChannel), footsteps);
}

// The same pterosaur touched twice gives two stars, each shown at once.
TEST_F(Race, APterosaurScoresEachTimeItIsTouched) {
    start();
    auto ptero = pterosaur();
    ASSERT_TRUE(ptero);
    touch(ptero);
    d.frames(2);
    EXPECT_TRUE(gametest::text("1"));
    touch(ptero);
    d.frames(2);
    EXPECT_EQ(run()->stars(), 2);
    auto count = gametest::onStage<engine::Text>(engine::Kind::Text,
                                                 [](engine::Text& t) { return t.name == race::starCountName; });
    ASSERT_EQ(count.size(), 1u);
    EXPECT_EQ(count.front()->text(), "2");
}

// The record as read when the race is built: one digit at x 1928, two at
// 1918; anything but a number of 0 or more reads 0.
TEST_F(Race, TheRecordOnTheTopBar) {
    struct Case {
        engine::Value saved;
        const char* shown;
        float x;
    };
    const Case cases[] = {{9.0, "9", 1928}, {10.0, "10", 1918}, {0.0, "0", 1928},
                          {-3.0, "0", 1928}, {std::string("beaucoup"), "0", 1928}, {true, "0", 1928}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        box("game")->set("high_tyran", c.saved);
        box("game")->save();
        start();
        auto record = gametest::onStage<engine::Text>(engine::Kind::Text,
                                                      [](engine::Text& t) { return t.name == race::recordName; });
        ASSERT_EQ(record.size(), 1u);
        EXPECT_EQ(record.front()->text(), c.shown);
        auto b = record.front()->contentBounds();
        EXPECT_NEAR(b.xMin, c.x, 0.5);
        EXPECT_NEAR(b.yMin, 52, 0.5);
    }
}

// A tap on the tyrannosaur records it while its key is 0: no find sound,
// its name, the library button's state; later its medal test can open the
// medal pop-up, which hides the race's hand. Recorded before, nothing.
TEST_F(Race, TheTyrannosaurIsRecordedOnce) {
    for (double before : {0.0, 1.0, 2.0}) {
        SCOPED_TRACE(before);
        record({"C_tyran"}, before);
        game::main::pref->set("go_biblio", 1);
        game::main::pref->save();
        start();
        at(13000);  // well in on the left by now
        auto tyrannosaur = gametest::onStage<engine::DisplayObject>(
            engine::Kind::Custom, [](auto& o) { return o.name == race::tyrannosaurName; });
        ASSERT_EQ(tyrannosaur.size(), 1u);
        size_t m = gametest::mark();
        auto c = centre(*tyrannosaur.front());
        d.tap(c.x, c.y);
        d.frames(2);
        EXPECT_EQ(box("biblio")->num("C_tyran", -1), before == 0 ? 2 : before);
        EXPECT_EQ(game::main::pref->num("go_biblio", 0), before == 0 ? 1 : 1) << "2, then the refresh";
        EXPECT_EQ(static_cast<bool>(gametest::text("Tyrannosaurus Rex")), before == 0);
        EXPECT_EQ(plays(m, "audio/interface/sfx/find_dino.mp3"), 0);
    }
}

TEST_F(Race, TheMedalPopUpHidesTheHand) {
    for (const auto& dino : game::common::roster::dinos) record({dino.key.data()}, 1);
    record({"C_tyran"}, 0);
    box("inv")->set("med_archeo", 0);
    box("pref")->set("memTyran", 0);
    start();
    ASSERT_TRUE(game::main::icon_hand);
    at(1000);
    EXPECT_GT(game::main::icon_hand->alpha, 0) << "the first race's hand";
    EXPECT_EQ(box("pref")->num("memTyran", 0), 1);
    at(13000);
    auto tyrannosaur = gametest::onStage<engine::DisplayObject>(
        engine::Kind::Custom, [](auto& o) { return o.name == race::tyrannosaurName; });
    auto c = centre(*tyrannosaur.front());
    d.tap(c.x, c.y);
    d.advance(600);
    EXPECT_EQ(box("inv")->num("med_archeo", 0), 1);
    EXPECT_FALSE(game::main::icon_hand->isVisible);
    // The next race shows no hand.
    start();
    at(1000);
    EXPECT_FLOAT_EQ(game::main::icon_hand->alpha, 0);
}

// Without jumping, the ninth rock loses in the frame after it: everything
// stops, the stars are saved, the defeat voice plays twice, the footsteps
// stop and the defeat panel opens over the frozen race.
TEST_F(Race, TheNinthRockLosesTheRace) {
    box("game")->set("countTyran", 7);
    box("game")->set("high_tyran", 0);
    start(3);
    auto ptero = pterosaur();
    ASSERT_TRUE(ptero);
    touch(ptero);
    size_t m = gametest::mark();
    while (run()->life() > 1 && !run()->over()) d.frames(1);
    EXPECT_EQ(run()->life(), 1);
    EXPECT_FALSE(run()->over());
    EXPECT_FALSE(d.isShown(endPanel));
    const int frames = run()->frameCount();
    d.frames(1);
    EXPECT_TRUE(run()->over());
    EXPECT_EQ(run()->frameCount(), frames) << "the frame that ends the run counts nothing";
    EXPECT_TRUE(d.isShown(endPanel));
    EXPECT_EQ(box("game")->num("countTyran", -1), 1);
    EXPECT_EQ(onDisk("game")->num("countTyran", -1), 1);
    EXPECT_EQ(box("game")->num("high_tyran", -1), 0) << "a lost race raises no record";
    d.advance(100);
    EXPECT_TRUE(d.textShown("Dommage"));
    EXPECT_EQ(plays(m, defeatVoice, 5), 1);
    EXPECT_EQ(plays(m, defeatVoice), 2) << "on the voice channel and as an effect";
    EXPECT_EQ(plays(m, "audio/interface/sfx/loose.mp3"), 1);
    EXPECT_EQ(gametest::playing(race::footstepsChannel), "");
    EXPECT_FALSE(sfx::isHeld(race::footstepsChannel));
    for (auto* slot : {&game::main::main, &game::main::spine_go, &game::main::spine_go2, &game::main::Collision})
        EXPECT_TRUE(slot->empty());
    EXPECT_TRUE(engine::physics::isPaused());
    EXPECT_TRUE(named(race::rockName).empty()) << "the rocks are hidden";
    EXPECT_TRUE(named(race::pterosaurName).empty()) << "the pterosaurs are hidden";
    // Frozen: nothing more happens, no touch counts.
    m = gametest::mark();
    touchDown(jumpZone);
    d.advance(5000);
    EXPECT_EQ(plays(m, woosh), 0);
    EXPECT_EQ(run()->frameCount(), frames);
}

// Jumping every rock, the race is won at its last frame, with the panel at
// once; the record is raised with the stars as the run is won.
TEST_F(Race, JumpingTheRocksWinsTheRace) {
    box("game")->set("high_tyran", 0);
    start(1);
    size_t m = gametest::mark();
    auto ptero = pterosaur();
    ASSERT_TRUE(ptero);
    touch(ptero);
    jumpTheRocks();
    ASSERT_TRUE(run()->over());
    EXPECT_EQ(run()->end(), game::cretace::tyran_run::End::Won);
    EXPECT_EQ(run()->frameCount(), 7000);
    EXPECT_GE(run()->life(), 2);
    EXPECT_TRUE(d.isShown(endPanel));
    EXPECT_EQ(onDisk("game")->num("countTyran", -1), 1);
    EXPECT_EQ(onDisk("game")->num("high_tyran", -1), 1);
    d.advance(100);
    EXPECT_TRUE(d.textShown("Bien jou"));
    EXPECT_TRUE(gametest::text("Tu as gagné 1 étoile !"));
    EXPECT_FALSE(gametest::text("Tu as battu ton record !")) << "a first record has no record line";
    EXPECT_EQ(plays(m, "audio/interface/sfx/victory_simple.mp3"), 1);
    EXPECT_EQ(plays(m, defeatVoice), 0);
    EXPECT_EQ(gametest::playing(race::footstepsChannel), "");
}

// Leaving by the toolbar mid-run: the tear-down ends the race; no footsteps,
// rock, leaf or timer of it is left, and its bodies go with its screen.
TEST_F(Race, LeavingMidRunLeavesNothingBehind) {
    start(2);
    at(12000);
    touchDown(jumpZone);
    d.advance(200);
    ASSERT_FALSE(named(race::rockName).empty());
    const int frames = run()->frameCount();
    enter(camp);
    size_t m = gametest::mark();
    d.advance(3000);
    EXPECT_EQ(gametest::playing(race::footstepsChannel), "");
    EXPECT_FALSE(sfx::isHeld(race::footstepsChannel));
    EXPECT_TRUE(named(race::rockName).empty());
    EXPECT_TRUE(named(race::leafName).empty());
    EXPECT_TRUE(named(race::dustName).empty());
    EXPECT_EQ(engine::physics::bodyCount(), 0);
    EXPECT_EQ(run()->frameCount(), frames);
    EXPECT_EQ(plays(m, "audio/cretace/sfx/stone_hit.mp3"), 0);
    EXPECT_EQ(plays(m, footsteps), 0);
    EXPECT_FALSE(d.isShown(endPanel));
    for (const char* timer : {"rearm", "feuilles", "atterrit", "dust", "tyran"})
        EXPECT_FALSE(game::main::timerStash.count(timer)) << timer;
}

// ---- the panels ----

struct RacePanels : Race {
    void SetUp() override {
        Race::SetUp();
        start();
        d.frames(1);
    }
};

// Both panels lead back to the briefing; the victory panel on to the nest,
// whatever the clue (its camp picture showing once the clue is found), the
// defeat panel to the camp. Each panel's buttons act once between them.
TEST_F(RacePanels, WhereTheButtonsLead) {
    struct Case {
        const char* name;
        bool won;
        double clue;
        Spot button;
        const char* target;
    };
    const Case cases[] = {
        {"victory, again", true, 0, retry, briefing},     {"victory, clue missing", true, 0, onward, nest},
        {"victory, clue found", true, 1, onward, nest},   {"defeat, again", false, 0, retry, briefing},
        {"defeat, to the camp", false, 1, onward, camp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box("inv")->set("indice_tyran", c.clue);
        box("game")->set("countTyran", 0);
        start();
        d.frames(1);
        c.won ? game::cretace::cre_tyranEnd::popWin() : game::cretace::cre_tyranEnd::popLoose();
        d.frames(2);
        EXPECT_TRUE(d.isShown(retryPicture));
        EXPECT_TRUE(d.isShown(campPicture) == (!c.won || c.clue != 0));
        EXPECT_EQ(d.isShown(cluePicture), c.won);
        const int before = openings(c.target);
        // Twice within one frame.
        for (Spot p : {c.button, c.button}) {
            d.rt().input.push({engine::Phase::Began, p.x, p.y, 1});
            d.rt().input.push({engine::Phase::Ended, p.x, p.y, 1});
        }
        d.frames(2);
        EXPECT_EQ(openings(c.target) - before, 1);
        EXPECT_EQ(d.scene(), c.target);
    }
}

// The defeat panel shows no stars and leaves the record alone.
TEST_F(RacePanels, TheDefeatPanelShowsTheReasonAndNoStars) {
    box("game")->set("countTyran", 3);
    box("game")->set("high_tyran", 1);
    game::cretace::cre_tyranEnd::popLoose();
    d.advance(1100);
    EXPECT_TRUE(gametest::text("Sam a trop touché les rochers,"));
    EXPECT_TRUE(gametest::text("il doit se cacher et se reposer !"));
    EXPECT_TRUE(gametest::text("la course?"));
    EXPECT_FALSE(gametest::text("Tu as gagné 3 étoiles !"));
    EXPECT_EQ(box("game")->num("high_tyran", -1), 1);
}
