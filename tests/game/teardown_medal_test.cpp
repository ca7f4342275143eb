// Leaving a screen (the scene tear-down), the medal test and the medal pop-up.
#include <gtest/gtest.h>

#include "engine/audio.hpp"
#include "engine/input.hpp"
#include "engine/storage.hpp"
#include "engine/transition.hpp"
#include "engine/tween.hpp"
#include "game/dispose_all.hpp"
#include "game/initbox.hpp"
#include "game/interface/popup.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "launch.hpp"

namespace main_ = game::main;
namespace sfx = game::interface::sfx;
namespace audio = engine::audio;
using game::dispose_all::distroy;
using game::dispose_all::test_medaille;

namespace {

// It lives outside the fixture because the scene's callback captures nothing. It therefore
// outlives each test and has to be zeroed in SetUp.
int hostTaps = 0;

// The game with one more screen: a full-screen panel that counts the taps that reach it.
void bootWithHost() {
    game::boot();
    // The screen is registered on top of the booted game. Its builder makes a new group and panel,
    // so what an earlier visit put up is not carried in its root.
    engine::runtime().scenes.add("test.host", {nullptr, [] {
                                                   auto root = std::make_shared<engine::Group>();
                                                   // The panel fills the whole 2048 by 1536 screen, so
                                                   // a tap that nothing in front of it takes adds one
                                                   // to hostTaps. The tests use this to tell a
                                                   // swallowed tap from one that passed through.
                                                   auto panel = engine::display::newRect(root, 0, 0, 2048, 1536);
                                                   panel->onTap([](engine::TapEvent&) {
                                                       ++hostTaps;
                                                       return true;
                                                   });
                                                   return root;
                                               }});
}

struct OnAScreen : ::testing::Test {
    harness::TestDriver d{bootWithHost};
    void SetUp() override {
        gametest::toMenu(d);
        engine::scene::gotoScene("test.host");
        // Zeroed last, once the host screen is up, so every test counts from 0.
        hostTaps = 0;
    }
    // Pictures of that file anywhere on the stage, shown or not.
    int onStage(const std::string& path) {
        int n = 0;
        // The walk covers the whole stage and ignores visibility, so a picture that is merely
        // hidden still counts. A result of 0 means it was really removed, which isShown alone
        // could not tell.
        engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
            if (o.kind == engine::Kind::Image && static_cast<engine::Image&>(o).path == path) ++n;
        });
        return n;
    }
};

constexpr const char* frame = "images/trias/p7_popup.png";
constexpr const char* enquet = "images/trias/p7_medaille_enquet.png";
constexpr const char* archeo = "images/trias/p7_medaille_archeo.png";
constexpr const char* explor = "images/trias/p7_medaille_explor.png";

}  // namespace

TEST_F(OnAScreen, TheTearDownStopsWhatTheScreenStartedAndLetsMusicAndAmbiencePlayOn) {
    sfx::loadTrias();
    sfx::loadSound("t_explo1", "audio/voix_off/trias/t_explo1.mp3");
    sfx::playMusic("T_music_Camp");
    sfx::playAmbient("T_camps");
    // The channels they went to: the summary menu may have played its music first.
    const int musicChannel = sfx::switch_ ? 1 : 2, ambienceChannel = sfx::switchA ? 3 : 4;
    // The voice is asked for with a delay of 1000 and the tear-down comes after 400 ms, so it is
    // still waiting then. The check at the end that it never played shows that the wait was
    // cancelled too.
    sfx::playVoice("t_explo1", 1000);
    sfx::playSound("coelo1", 0);
    sfx::playSoundFade("moteur", -1, 0, 0);
    engine::input::setMultitouch(true);

    int frames = 0, collisionsRemoved = 0, particlesCleaned = 0;
    // Collision is only held, with a callback that counts its removal. The other slots get a
    // listener that counts frames, and all of them share one counter.
    for (auto* slot : main_::slots())
        if (slot == &main_::Collision) slot->hold([&] { ++collisionsRemoved; });
        else slot->set([&] { ++frames; });
    main_::cleanupParticles = [&] { ++particlesCleaned; };
    auto floater = engine::display::newCircle(nullptr, 300, 300, 10);
    auto floating = engine::tween::to(floater, {.y = 900, .time = 10});
    main_::gtStash["float"] = floating;
    auto dot = engine::display::newCircle(nullptr, 100, 100, 10);
    main_::transitionStash["pulse"] = engine::transition::to(dot, {.xScale = 2, .time = 5000});
    engine::transition::to(dot, {.alpha = 0, .time = 5000});  // not stashed
    // This timer adds to the same counter as the slots. Torn down at 400 ms it must not reach its
    // 800 ms; if it did, the final total would be 241 instead of 240.
    main_::timerStash["later"] = engine::timer::performWithDelay(800, [&] { ++frames; });
    d.advance(400);
    ASSERT_TRUE(audio::isChannelPlaying(10));
    ASSERT_TRUE(audio::isChannelPlaying(11));
    // 400 ms make 24 frames, and ten slots each count every one of them: 240. The eleventh,
    // Collision, adds nothing.
    EXPECT_EQ(frames, 10 * 24);

    // Marks the place in the log, so that the search for fades below sees only those made from the
    // tear-down on.
    size_t m = gametest::mark();
    distroy();
    EXPECT_FALSE(d.rt().input.multitouch());
    EXPECT_FALSE(engine::tween::isPlaying(floating));  // paused where it stood
    float stoppedAt = floater->y;
    d.advance(200);
    EXPECT_FLOAT_EQ(floater->y, stoppedAt);
    EXPECT_TRUE(main_::gtStash.empty() && main_::timerStash.empty() && main_::transitionStash.empty());
    // The fade of the dot was never put in the stash, so emptying the stash is not enough: the
    // tear-down has to stop every running transition.
    EXPECT_EQ(d.rt().transitions.running(), 0u);
    for (auto* slot : main_::slots()) EXPECT_TRUE(slot->empty());
    EXPECT_EQ(collisionsRemoved, 1);
    EXPECT_EQ(particlesCleaned, 1);
    // Channels 1 to 7 are left alone, which covers the music and ambience channels 1 to 4.
    // Channels 8 to 32 each get a 20 ms fade, whether or not something plays on them.
    for (int c = 1; c <= 32; ++c) {
        auto fade = gametest::find(m, "fadeOut", c);
        if (c < 8) {
            EXPECT_FALSE(fade) << c;
        } else {
            // An assert rather than an expect, because the next line reads through the result.
            ASSERT_TRUE(fade) << c;
            EXPECT_DOUBLE_EQ(fade->ms, 20) << c;
        }
    }
    d.advance(34);
    EXPECT_FALSE(audio::isChannelPlaying(10));
    EXPECT_FALSE(audio::isChannelPlaying(11));
    // Long enough to pass both the 800 ms timer and the voice's delay, so either would have shown
    // itself by now.
    d.advance(2000);
    EXPECT_EQ(frames, 10 * 24) << "no slot ran again, no stashed timer fired";
    EXPECT_FALSE(d.played("audio/voix_off/trias/t_explo1.mp3"));
    EXPECT_EQ(gametest::playing(musicChannel), "audio/trias/music_camp.mp3");
    EXPECT_EQ(gametest::playing(ambienceChannel), "audio/trias/ambiant_camp.mp3");
}

TEST_F(OnAScreen, ASlotHoldsOneListener) {
    int first = 0, second = 0;
    main_::spine_go.set([&] { ++first; });
    // The second set replaces the first listener instead of joining it: over three frames the
    // first runs 0 times and the second 3.
    main_::spine_go.set([&] { ++second; });
    d.frames(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 3);
}

TEST_F(OnAScreen, TheMedalRules) {
    struct Case {
        const char* name;
        double objects, dinosaurs, visited;  // the value of every key of the rule
        const char* exception = nullptr;     // one key of any rule that holds another value
        double exceptionValue = 0;
        const char* wonAlready = nullptr;
        std::vector<const char*> awarded{};
    };
    // An object counts only at exactly 1, while a dinosaur counts at 1 or 2. One key that falls
    // short is enough to withhold its medal.
    const Case cases[] = {
        {"all objects", 1, 0, 0, nullptr, 0, nullptr, {"med_enquet"}},
        {"an object at 2 is not found", 1, 0, 0, "oeuf", 2, nullptr, {}},
        {"one object missing", 1, 0, 0, "meteorite", 0, nullptr, {}},
        {"dinosaurs just recorded count", 0, 2, 0, nullptr, 0, nullptr, {"med_archeo"}},
        {"dinosaurs at 1 and 2", 0, 1, 0, "C_tyran", 2, nullptr, {"med_archeo"}},
        {"one dinosaur unmet", 0, 1, 0, "T_notho", 0, nullptr, {}},
        {"every scene visited", 0, 0, 1, nullptr, 0, nullptr, {"med_explo"}},
        {"one scene not visited", 0, 0, 1, "C_tyranBrief", 0, nullptr, {}},
        {"a medal is won once", 0, 0, 1, nullptr, 0, "med_explo", {}},
        {"all three in one run", 1, 1, 1, nullptr, 0, nullptr, {"med_enquet", "med_archeo", "med_explo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the saved values back to their start, so a medal won in one case cannot block the
        // next. The boxes are fetched after it.
        game::initbox::fire();
        auto inv = d.box("inv");
        auto biblio = d.box("biblio");
        for (auto k : game::initbox::objects) inv->set(std::string(k), c.objects);
        for (auto k : game::initbox::dinosaurs) biblio->set(std::string(k), c.dinosaurs);
        for (auto k : game::initbox::visitedFlags) main_::pref->set(std::string(k), c.visited);
        // The exception is written only to a box that already has the key, so a case can name any
        // key without saying where it lives: "oeuf" changes the objects, "C_tyran" the dinosaurs.
        for (auto* box : {inv.get(), biblio.get(), main_::pref.get()})
            if (c.exception && box->has(c.exception)) box->set(c.exception, c.exceptionValue);
        if (c.wonAlready) inv->set(c.wonAlready, 1);
        inv->save();
        // Entering the screen again clears the pop-ups of the case before, so the frames counted
        // below belong to this case alone.
        engine::scene::gotoScene("test.host");

        test_medaille();
        d.rt().storage().flush();
        for (const char* medal : {"med_enquet", "med_archeo", "med_explo"}) {
            bool won = std::find(c.awarded.begin(), c.awarded.end(), std::string_view(medal)) != c.awarded.end();
            // The condition takes in the whole "or": 1 if the medal was won now or held before,
            // else 0.
            EXPECT_EQ(inv->num(medal), won || (c.wonAlready && std::string_view(c.wonAlready) == medal) ? 1 : 0)
                << medal;
            // A second storage opened on the same folder reads what was written to disk, not the
            // values in memory. That is why the flush comes first.
            EXPECT_EQ(engine::Storage(d.saveDir()).open("inv")->num(medal), inv->num(medal)) << "saved";
        }
        EXPECT_EQ(onStage(frame), static_cast<int>(c.awarded.size()));
        d.advance(600);
        for (auto [key, picture] : {std::pair{"med_enquet", enquet}, {"med_archeo", archeo}, {"med_explo", explor}}) {
            bool won = std::find(c.awarded.begin(), c.awarded.end(), std::string_view(key)) != c.awarded.end();
            EXPECT_EQ(d.isShown(picture), won) << picture;
        }
        // The medals now stand at 1, so a second run opens no further pop-up and the number of
        // frames stays the same.
        test_medaille();  // nothing more to win
        EXPECT_EQ(onStage(frame), static_cast<int>(c.awarded.size()));
    }
    EXPECT_TRUE(d.events().empty()) << "the medal test logs no event";
}

TEST_F(OnAScreen, TwoPopUpsCloseFrontFirstOnlyOnceArmed) {
    for (auto k : game::initbox::dinosaurs) d.box("biblio")->set(std::string(k), 1);
    for (auto k : game::initbox::visitedFlags) main_::pref->set(std::string(k), 1);
    test_medaille();
    d.advance(100);
    EXPECT_TRUE(d.played("audio/interface/sfx/fast_woosh.mp3"));
    EXPECT_TRUE(d.played("audio/interface/sfx/win_medaille.mp3"));

    // Before 600 ms: the panel takes taps and does nothing; outside it the screen gets them.
    d.advance(300);
    // 400 ms have passed since the pop-ups opened, short of the 600 ms they need. Both points lie
    // on the panel, so the host counts neither tap.
    d.tap(1040, 700);
    d.tap(400, 300);
    EXPECT_EQ(hostTaps, 0);
    d.tap(1000, 1400);
    EXPECT_EQ(hostTaps, 1);
    EXPECT_TRUE(d.isShown(explor));
    EXPECT_TRUE(d.isShown(archeo));

    // This brings the total to 700 ms, past the 600 ms for both pop-ups. One tap closes only the
    // front one; the next closes the other without a further wait.
    d.advance(300);
    d.tap(1040, 700);
    EXPECT_FALSE(d.isShown(explor)) << "the explorer pop-up was in front";
    EXPECT_TRUE(d.isShown(archeo));
    EXPECT_TRUE(d.played("audio/interface/sfx/but_blip1.mp3"));
    d.tap(400, 300);
    EXPECT_FALSE(d.isShown(archeo));
    EXPECT_FALSE(d.isShown(frame));
    EXPECT_EQ(hostTaps, 1);
    // The same point that closed the last pop-up now reaches the host, taking the count from 1 to
    // 2.
    d.tap(400, 300);
    EXPECT_EQ(hostTaps, 2) << "closed pop-ups take no taps";
    d.advance(3500);
    EXPECT_FALSE(d.isShown("images/cretace/p1_star.png")) << "the star burst has run to its end";
}

TEST_F(OnAScreen, APopUpLeavesWithItsScreenAndHidesTheRaceHand) {
    main_::icon_hand = engine::display::newImage(nullptr, "images/interface/icon_hand.png", 153, 153, 650, 1200);
    game::interface::popup::openPop("Bravo ! \n tu as gagné la médaille d'enquêteur", enquet);
    EXPECT_FALSE(main_::icon_hand->isVisible);
    d.advance(300);
    distroy();
    engine::scene::gotoScene("test.host");  // a fresh screen with nothing of its own
    EXPECT_EQ(onStage(frame), 0);
    EXPECT_EQ(onStage(enquet), 0);
    EXPECT_EQ(onStage("images/cretace/p1_star.png"), 0);
    // Time for anything the pop-up had started to come back late; the frame must stay gone.
    d.advance(1000);
    EXPECT_EQ(onStage(frame), 0);
}

TEST_F(OnAScreen, AFindFollowedByASceneChangeWithin500MsAwardsNothingYet) {
    for (auto k : game::initbox::objects) d.box("inv")->set(std::string(k), 1);
    // The stash is what ties the timer to the screen: torn down at 300 ms, it never reaches 500
    // ms, even though all the objects are found.
    main_::timerStash["test"] = engine::timer::performWithDelay(500, test_medaille);
    d.advance(300);
    distroy();
    engine::scene::gotoScene("test.host");
    d.advance(1000);
    EXPECT_EQ(d.box("inv")->num("med_enquet"), 0);
    EXPECT_EQ(onStage(frame), 0);
}
