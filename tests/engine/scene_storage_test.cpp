// The scene manager, saved boxes and the device's content metrics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/display.hpp"
#include "engine/log.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "harness/test_driver.hpp"

using namespace engine;
using namespace harness;
namespace fs = std::filesystem;

namespace {
// Shared by the menu's callbacks and the tests, and it outlives each TestDriver, so a test that
// compares it sets it to zero first.
int loads = 0;
GroupPtr overlay;

// Registers the screens without opening one, so each test picks its own first scene. In each pair
// the first callback is the load step, null where a screen has none, and the second builds and
// returns the screen's root.
void registerScreens() {
    auto& s = runtime().scenes;
    s.add("menu", {[] { ++loads; }, [] {
                       auto g = std::make_shared<Group>();
                       display::newRect(g, 0, 0, 10, 10);
                       // This group is not a child of the returned root, so removing the root
                       // alone would leave the toolbar on show after a scene change.
                       overlay = display::newGroup();  // straight on the stage
                       display::newImage(overlay, "images/toolbar.png", 100, 100, 50, 50);
                       return g;
                   }});
    s.add("camp", {nullptr, [] { return std::make_shared<Group>(); }});
    s.add("bounce", {nullptr, [] {
                         runtime().scenes.gotoScene("camp");  // asked while building
                         return std::make_shared<Group>();
                     }});
    s.setFallback("menu");
}
}  // namespace

TEST(Scenes, ChangeRemovesThePreviousRootAndItsOverlays) {
    TestDriver d(registerScreens);
    loads = 0;
    scene::gotoScene("menu");
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(d.isShown("images/toolbar.png"));
    auto first = overlay;
    scene::gotoScene("camp");
    EXPECT_EQ(d.scene(), "camp");
    EXPECT_TRUE(first->isRemoved());
    EXPECT_FALSE(d.isShown("images/toolbar.png"));
    scene::gotoScene("menu");  // loaded afresh every time
    EXPECT_EQ(loads, 2);
}

TEST(Scenes, UnknownPathGoesToTheFallbackWithOneLine) {
    TestDriver d(registerScreens);
    // Cleared after the launch, so the count below covers the scene change alone.
    clearLoggedLines();
    scene::gotoScene("trias.nowhere");
    EXPECT_EQ(d.scene(), "menu");
    ASSERT_EQ(loggedLines().size(), 1u);
    EXPECT_NE(loggedLines()[0].find("trias.nowhere"), std::string::npos);
}

TEST(Scenes, ChangeAskedDuringABuildFollowsIt) {
    TestDriver d(registerScreens);
    scene::gotoScene("bounce");
    EXPECT_EQ(d.scene(), "camp");
    // The request came while "bounce" was still building, yet "bounce" is recorded first: the
    // change waits for the build to finish instead of replacing it.
    EXPECT_EQ(d.rt().scenes.history(), (std::vector<std::string>{"bounce", "camp"}));
}

namespace {
// Two screens with a button at the same place: the door's leads to the room,
// and each logs what its button receives.
enum class Leave { FromATimer, InTheBeganHandler, InTheEndedHandler, FromOutside, WithFocusHeld };
// The door's handler reads this at touch time, so the test sets it before it sends the first
// touch.
Leave leave = Leave::FromATimer;
std::vector<std::string> received;

// Both screens use the same rectangle, so a phase that leaked through the scene change would land
// on the room's button and show up in the log under "room".
GroupPtr screenWithAButton(const std::string& who) {
    auto g = std::make_shared<Group>();
    auto b = display::newRect(g, 400, 400, 200, 200);
    b->onTouch([who](TouchEvent& e) {
        const char* phase[] = {"began", "moved", "ended", "cancelled"};
        // The phase is used as an index, so the names must stand in the order of the Phase values.
        received.push_back(who + " " + phase[static_cast<int>(e.phase)]);
        if (who != "door") return true;
        // The focus is taken before the scene change below, so the door's button still holds the
        // touch when its screen goes.
        if (e.phase == Phase::Began && leave == Leave::WithFocusHeld) input::setFocus(e.target, e.id);
        // Covers the changes made inside a handler. FromOutside matches nothing here, because the
        // test itself asks for that change between two touches.
        bool now = (e.phase == Phase::Began && (leave == Leave::InTheBeganHandler || leave == Leave::WithFocusHeld)) ||
                   (e.phase == Phase::Ended && leave == Leave::InTheEndedHandler);
        if (now) scene::gotoScene("room");
        // Even with a delay of 0 the change is left to the timer instead of being made in this
        // handler; the test's two frames let it happen before the finger lifts.
        if (e.phase == Phase::Began && leave == Leave::FromATimer)
            timer::performWithDelay(0, [] { scene::gotoScene("room"); });
        return true;
    });
    b->onTap([who](TapEvent&) {
        received.push_back(who + " tap");
        return true;
    });
    return g;
}

void doorAndRoom() {
    auto& s = runtime().scenes;
    s.add("door", {nullptr, [] { return screenWithAButton("door"); }});
    s.add("room", {nullptr, [] { return screenWithAButton("room"); }});
    s.setFallback("door");
    s.gotoScene("door");
}
}  // namespace

// A finger put down on one screen and lifted after the scene changed makes no
// tap on the next screen and none of its phases reach it, however the change
// came; the next screen then takes touches of its own as usual.
TEST(Scenes, ATouchBegunOnOneScreenEndsWithIt) {
    const Leave cases[] = {Leave::FromATimer, Leave::InTheBeganHandler, Leave::InTheEndedHandler, Leave::FromOutside,
                           Leave::WithFocusHeld};
    for (Leave how : cases) {
        SCOPED_TRACE(static_cast<int>(how));
        leave = how;
        received.clear();
        TestDriver d(doorAndRoom);
        d.touch(Phase::Began, 500, 500);
        // The finger is down at this point, and the door's handler has already returned.
        if (how == Leave::FromOutside) scene::gotoScene("room");
        d.frames(2);
        d.touch(Phase::Moved, 510, 505);
        d.touch(Phase::Ended, 510, 505);
        EXPECT_EQ(d.scene(), "room");
        // Searching from position 0 matches only at the start of the text, so npos means the entry
        // is not the room's. Entries from the door are allowed, as their number differs with the
        // way of leaving.
        for (auto& r : received) EXPECT_EQ(r.rfind("room", 0), std::string::npos) << r;
        received.clear();
        // A fresh touch at the same point must give the full sequence, which would fail if the old
        // touch still held the focus or blocked the new one.
        d.tap(500, 500);
        EXPECT_EQ(received, (std::vector<std::string>{"room began", "room ended", "room tap"}));
    }
}

TEST(Boxes, SameBoxInALaunchAndSavedAcrossLaunches) {
    TestDriver d;
    auto a = Box::open("pref");
    a->set("epoch", "trias");
    a->set("master", 1);
    a->set("popExploFlag", true);
    EXPECT_EQ(Box::open("pref").get(), a.get());
    EXPECT_TRUE(a->save());
    d.restart();
    auto b = Box::open("pref");
    // The old box is still held by "a", so its address cannot be reused and different pointers
    // prove a new object.
    EXPECT_NE(b.get(), a.get());
    EXPECT_EQ(b->str("epoch"), "trias");
    EXPECT_EQ(b->num("master"), 1);
    EXPECT_EQ(b->getBool("popExploFlag"), true);
    EXPECT_FALSE(b->get("never").has_value());
    EXPECT_FALSE(b->getNumber("epoch").has_value());  // a text is not a number
}

TEST(Boxes, BadFilesAreKeptAsideWithOneLine) {
    struct Case {
        const char* what;
        // A std::string and not a C string, because the binary case starts with a zero byte and
        // needs its length of 4 given.
        std::string content;
    };
    const Case cases[] = {
        {"truncated", "{\"epoch\": \"tri"},
        {"empty", ""},
        {"binary", std::string("\x00\xff\x13\x37", 4)},
        {"array", "[1, 2, 3]"},
    };
    for (auto& c : cases) {
        TestDriver d;
        std::string path = d.saveDir() + "/pref.json";
        { std::ofstream(path, std::ios::binary) << c.content; }
        // The bad file is written before the restart, so the new launch meets it on its first
        // open; the log is cleared afterwards to count only what that open writes.
        d.restart();
        clearLoggedLines();
        auto box = Box::open("pref");
        EXPECT_TRUE(box->values().empty()) << c.what;
        EXPECT_EQ(loggedLines().size(), 1u) << c.what;
        int aside = 0;
        // Only the start of the kept file's name is fixed, so the folder is searched by prefix.
        for (auto& e : fs::directory_iterator(d.saveDir()))
            if (e.path().filename().string().rfind("pref.json.bad-", 0) == 0) {
                ++aside;
                std::ifstream in(e.path(), std::ios::binary);
                // The extra parentheses around the first iterator keep this from being parsed as a
                // function declaration.
                std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                EXPECT_EQ(kept, c.content) << c.what;
            }
        EXPECT_EQ(aside, 1) << c.what;
        // The box must stay usable after its file was put aside, so a new value can be saved.
        box->set("first", 1);
        EXPECT_TRUE(box->save());
    }
}

TEST(Boxes, WronglyTypedValuesAreIgnoredNotFatal) {
    TestDriver d;
    { std::ofstream(d.saveDir() + "/game.json") << R"({"high_P": 3, "odd": [1], "n": null, "ok": "oui"})"; }
    d.restart();
    auto box = Box::open("game");
    EXPECT_EQ(box->num("high_P"), 3);
    EXPECT_EQ(box->str("ok"), "oui");
    EXPECT_FALSE(box->has("odd"));
}

TEST(Boxes, NamesCannotLeaveTheSaveFolder) {
    TestDriver d;
    auto box = Box::open("../escape");
    box->set("k", 1);
    // The result is left unchecked: the test asks only that no file appears above the save folder.
    box->save();
    EXPECT_FALSE(fs::exists(fs::path(d.saveDir()) / ".." / "escape.json"));
}

TEST(DeviceMetrics, ZoomEvenCutsAndZoomStretchFills) {
    struct Case {
        int pw, ph;
        ScaleMode mode;
        double top, height;
    };
    // The long pixel side spans the 2048 content units of width. For 640 x 1136 the scale is 1136
    // / 2048 = 0.5547, so 640 pixels show about 1153.8 units of height, and the 382.2 missing from
    // 1536 are split evenly, putting the top at about 191.1.
    const Case cases[] = {
        {768, 1024, ScaleMode::ZoomStretch, 0, 1536},
        {640, 1136, ScaleMode::ZoomEven, (1536 - 640 / (1136 / 2048.0)) / 2, 640 / (1136 / 2048.0)},
        {1536, 2048, ScaleMode::ZoomEven, 0, 1536},
    };
    TestDriver d;
    for (auto& c : cases) {
        Device dev;
        dev.pixelWidth = c.pw;
        dev.pixelHeight = c.ph;
        dev.setConfig({c.mode, std::nullopt});
        EXPECT_NEAR(dev.screenOriginY(), c.top, 1e-6);
        EXPECT_NEAR(dev.viewableContentHeight(), c.height, 1e-6);
    }
}

TEST(DeviceRandom, WholeNumbersIncludeBothBoundsAndRepeatForASeed) {
    Device a, b;
    a.seed(42);
    b.seed(42);
    bool lo = false, hi = false;
    for (int i = 0; i < 2000; ++i) {
        int v = a.random(1, 3);
        // The second device draws once per round too, which keeps both sequences in step.
        EXPECT_EQ(v, b.random(1, 3));
        lo |= v == 1;
        hi |= v == 3;
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 3);
    }
    // With 2000 even draws from three values, missing a bound by chance is practically impossible,
    // so a failure here means the range leaves one out.
    EXPECT_TRUE(lo && hi);
}
