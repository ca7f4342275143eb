// The soak run on a small game of its own: it finds the screens behind the
// buttons (the toolbar's too), and each kind of fault turns into a failed check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/runtime.hpp"
#include "harness/soak.hpp"
#include "engine/timer.hpp"

using namespace engine;
using namespace harness;

namespace {

enum class Fault { None, Throws, PilesUpTimers, BreaksItsSave, SaveOnAFailingCard, NoWayOut };
Fault fault = Fault::None;

// A button that leads to `to`, centred on (x, y).
void button(const GroupPtr& g, float x, float y, const char* to) {
    auto b = display::newRect(g, x - 60, y - 60, 120, 120);
    std::string target = to;
    b->onTap([target](TapEvent&) {
        if (fault == Fault::Throws && target == "cave") throw std::runtime_error("the cave is not built");
        timer::performWithDelay(0, [target] { runtime().scenes.gotoScene(target); });
        return true;
    });
}

void tinyGame() {
    auto& s = runtime().scenes;
    s.add("menu", {nullptr, [] {
                       auto g = std::make_shared<Group>();
                       button(g, 1024, 768, "camp");
                       return g;
                   }});
    s.add("camp", {nullptr, [] {
                       auto g = std::make_shared<Group>();
                       // A toolbar overlay on the stage, along the bottom edge.
                       auto bar = display::newGroup();
                       button(bar, 275, 1463, "menu");
                       button(bar, 1710, 1463, "cave");
                       if (fault == Fault::PilesUpTimers)
                           addFrameListener([] { timer::performWithDelay(1e9, [] {}); });
                       if (fault == Fault::BreaksItsSave) {
                           std::ofstream(runtime().storage().pathOf("pref")) << "{\"epoch\": ";
                       }
                       if (fault == Fault::SaveOnAFailingCard) {
                           // Every read of it fails, as on flash that is dying.
                           std::error_code ec;
                           std::filesystem::remove(runtime().storage().pathOf("pref"), ec);
                           std::filesystem::create_symlink("/proc/self/mem", runtime().storage().pathOf("pref"), ec);
                       }
                       return g;
                   }});
    s.add("cave", {nullptr, [] {
                       auto g = std::make_shared<Group>();
                       // In a corner; without it the cave keeps the child for good.
                       if (fault != Fault::NoWayOut) button(g, 30, 30, "camp");
                       return g;
                   }});
    s.setFallback("menu");
    s.gotoScene("menu");
}

// The camp's toolbar band, and a toggle at the bottom left as the game has.
constexpr ToolbarBand tinyToolbar{.height = 180, .toggleX = 65, .toggleAbove = 100, .toggleReach = 40};

SoakReport soak(Fault f, double minutes = 3) {
    fault = f;
    SoakOptions o;
    o.minutes = minutes;
    o.seed = 7;
    o.boot = tinyGame;
    o.toolbar = tinyToolbar;
    auto r = runSoak(o);
    fault = Fault::None;
    return r;
}

}  // namespace

TEST(Soak, FindsEveryScreenAndRestarts) {
    auto r = soak(Fault::None);
    EXPECT_EQ(r.exitCode(), 0) << (r.failures.empty() ? "" : r.failures[0]);
    EXPECT_EQ(r.scenes, (std::set<std::string>{"menu", "camp", "cave"}));
    EXPECT_GT(r.sceneChanges, 10u);
    EXPECT_GT(r.touches, r.gestures);  // several fingers and fast repeats
    EXPECT_GT(r.launches, 1u);
    EXPECT_NEAR(r.minutes, 3, 0.2);
    EXPECT_NE(r.summary().find("3 scenes entered (distinct)"), std::string::npos);
}

TEST(Soak, TheSameSeedPlaysTheSameRun) {
    auto a = soak(Fault::None, 1), b = soak(Fault::None, 1);
    EXPECT_EQ(a.summary(), b.summary());
}

TEST(Soak, FaultsBecomeFailedChecks) {
    struct Case {
        Fault fault;
        const char* says;
    };
    const Case cases[] = {
        {Fault::Throws, "the cave is not built"},
        {Fault::PilesUpTimers, "timers keep piling up"},
        {Fault::BreaksItsSave, "does not read back"},
        {Fault::SaveOnAFailingCard, "does not read back (it cannot be read: Input/output error)"},
        {Fault::NoWayOut, "stuck: nothing on the screen has taken a touch"},
    };
    for (auto& c : cases) {
        auto r = soak(c.fault, 10);
        ASSERT_FALSE(r.failures.empty()) << c.says;
        EXPECT_NE(r.failures[0].find(c.says), std::string::npos) << r.failures[0];
        EXPECT_NE(r.failures[0].find("launch"), std::string::npos) << "says where: " << r.failures[0];
        EXPECT_EQ(r.exitCode(), 1);
    }
}

// A tour that cannot be read is a failure that says why, not an abort.
TEST(MemoryWalk, AnUnreadableTourSaysWhy) {
    auto r = runMemoryWalk(Options{}, tinyGame, 12, 3, "/proc/self/mem");
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_NE(r.failures[0].find("/proc/self/mem cannot be read"), std::string::npos) << r.failures[0];
    EXPECT_EQ(r.exitCode(), 1);
}

TEST(MemoryWalk, SamplesTheFirstAndTheLastChange) {
    auto r = runMemoryWalk(Options{}, tinyGame, 20, 3, {}, tinyToolbar);
    ASSERT_FALSE(r.samples.empty());
    EXPECT_EQ(r.samples.front().change, 1u);
    EXPECT_EQ(r.samples.back().change, 20u);
    EXPECT_GT(r.viaButtons, 0u);  // the screens' own buttons were found
    EXPECT_EQ(r.viaButtons + r.viaSceneManager, 20u);
    EXPECT_GT(r.samples.back().peakRssMiB, 0);
    EXPECT_NE(r.summary().find("growth from the first to the last change"), std::string::npos);
}

// The tour goes round the screens through their buttons, lap after lap, and
// samples each lap's start; a tour that no longer fits the screens says where.
TEST(MemoryWalk, TheTourGoesRoundLapAfterLap) {
    struct Case {
        const char* tour;
        bool holds;
    };
    const Case cases[] = {
        {"wait-scene menu 1000\ntap 1024 768\nwait-scene camp 1000\ntap 275 1463\nwait-scene menu 1000\n", true},
        {"wait-scene menu 1000\ntap 1024 768\nwait-scene cave 1000\n", false},
    };
    for (auto& c : cases) {
        std::string file = ::testing::TempDir() + "/tour.play";
        std::ofstream(file) << c.tour;
        auto r = runMemoryWalk(Options{}, tinyGame, 12, 3, file, tinyToolbar);
        if (c.holds) {
            EXPECT_EQ(r.exitCode(), 0) << (r.failures.empty() ? "" : r.failures[0]);
            EXPECT_EQ(r.viaButtons, 12u);
            EXPECT_EQ(r.viaSceneManager, 0u);
            EXPECT_EQ(r.laps, 6u);
            ASSERT_EQ(r.lapStarts.size(), 6u);
            EXPECT_EQ(r.lapStarts.back().scene, "menu");
            EXPECT_EQ(r.samples.back().change, 12u);
        } else {
            ASSERT_EQ(r.failures.size(), 1u);
            EXPECT_NE(r.failures[0].find("lap 1, line 3"), std::string::npos) << r.failures[0];
            EXPECT_EQ(r.exitCode(), 1);
        }
    }
}
