// Play scripts: parsing, running and the failure report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio.hpp"
#include "engine/display.hpp"
#include "harness/script.hpp"
#include "engine/services.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "harness/test_driver.hpp"

using namespace engine;
using namespace harness;

namespace {
void boot() {
    auto& s = runtime().scenes;
    s.add("menu", {nullptr, [] {
                       auto g = std::make_shared<Group>();
                       auto btn = display::newImage(g, "images/btn.png", 200, 100, 300, 300);
                       btn->name = "btn";
                       btn->onTap([](TapEvent&) {
                           Box::open("pref")->set("aventure", 1);
                           Box::open("pref")->save();
                           analytics::logEvent("jeu pipe");
                           timer::performWithDelay(500, [] { scene::gotoScene("camp"); });
                           return true;
                       });
                       // Runs across the screen in 2 s; a tap on it is a catch.
                       auto runner = display::newImage(g, "images/runner.png", 100, 100, 0, 900);
                       runner->name = "runner";
                       transition::to(runner, {.x = 2000, .time = 2000});
                       runner->onTap([](TapEvent&) {
                           Box::open("pref")->set("caught", 1);
                           return true;
                       });
                       // A dial a touch turns a quarter over 300 ms (counted in "turns"),
                       // and one that never turns.
                       auto dial = display::newImage(g, "images/dial.png", 100, 100, 1000, 1000);
                       dial->name = "dial";
                       dial->onTouch([d = dial.get()](TouchEvent& e) {
                           if (e.phase != Phase::Began) return true;
                           auto pref = Box::open("pref");
                           pref->set("turns", pref->num("turns", 0) + 1);
                           transition::to(d->shared_from_this(), {.rotation = d->rotation + 90, .time = 300});
                           return true;
                       });
                       auto stuck = display::newImage(g, "images/dial.png", 100, 100, 1500, 1000);
                       stuck->name = "stuck";
                       stuck->onTouch([](TouchEvent&) { return true; });
                       return g;
                   }});
    // The camp rings its bell 400 ms after it opens, then every second.
    s.add("camp", {nullptr, [] {
                       timer::performWithDelay(400, [] {
                           audio::play(audio::loadSound("audio/bell.mp3"));
                           timer::performWithDelay(1000, [] { audio::play(audio::loadSound("audio/bell.mp3")); }, 0);
                       });
                       return std::make_shared<Group>();
                   }});
    s.setFallback("menu");
    s.gotoScene("menu");
}

ScriptResult run(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::string err;
    if (!parseScript(text, lines, err)) return {2, err};
    TestDriver probeDir;  // a fresh save folder per run
    Options o;
    o.headless = true;
    o.saveDir = probeDir.saveDir() + "/s";
    return runScript(lines, o, boot);
}

// A script, the exit code its run ends with and a part of its message.
struct RunCase {
    const char* script;
    int code;
    const char* inMessage;
};
template <size_t N>
void expectRuns(const RunCase (&cases)[N]) {
    for (auto& c : cases) {
        auto r = run(c.script);
        EXPECT_EQ(r.exitCode, c.code) << c.script;
        EXPECT_NE(r.message.find(c.inMessage), std::string::npos) << c.script << " -> " << r.message;
    }
}
}  // namespace

TEST(Scripts, APlayerRunHolds) {
    auto r = run(R"(# tap the button, wait for the camp
expect scene menu
expect shown images/btn.png
expect at btn 300 300
expect not at btn 300 302
expect box pref aventure absent
tap 300 300
expect box pref aventure 1
expect event "jeu pipe"
wait-scene camp 1000
expect not shown images/btn.png
set box pref epoch "trias"
expect box pref epoch trias
restart
expect box pref epoch trias
expect scene menu
)");
    EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST(Scripts, FailuresNameTheLineAndTheReason) {
    const RunCase cases[] = {
        {"expect scene camp\n", 1, "line 1"},
        {"wait 10\nexpect box pref aventure 1\n", 1, "absent"},
        {"wait-scene camp 100\n", 1, "not shown"},
        {"jump 3\n", 2, "unknown command"},
        {"tap 10\n", 2, "wrong number"},
        {"wait soon\n", 2, "not a number"},
        // Numbers the runner cannot do anything with: a wait of ages, a touch
        // far off the screen, an id or a channel no int holds.
        {"wait 1e300\n", 2, "not a time"},
        {"wait-scene camp -5\n", 2, "not a time"},
        {"drag 0 0 10 10 1e20\n", 2, "not a time"},
        {"tap 1e39 0\n", 2, "not a coordinate"},
        {"touch began 1 2 1e30\n", 2, "not a touch id"},
        {"expect not played a.mp3 1e30\n", 2, "not a channel"},
        {"expect playing 4e9 a.mp3\n", 2, "not a channel"},
        {"expect event \"open\n", 2, "unclosed quote"},
        {"touch pressed 1 2\n", 2, "began, moved or ended"},
        {"expect colour red\n", 1, "unknown expectation"},
        {"tap-on ghost\n", 1, "nothing named \"ghost\""},
        {"expect at ghost 1 2\n", 1, "nothing named \"ghost\""},
        {"expect at btn 300 310\n", 1, "btn stands at (300, 300)"},
        {"tap 300 300\nwait-scene camp 1000\ntap-on btn\n", 1, "nothing named"},  // gone with its screen
        {"wait-until runner 0 0 10 10 500\n", 1, "nothing named \"runner\" came inside 0 0 10 10 within 500 ms"},
        {"wait-until ghost 0 0 2048 1536 100\n", 1, "within 100 ms"},
        {"wait-until runner 0 0 10\n", 2, "wrong number"},
        {"wait-until runner 0 0 10 10 -5\n", 2, "not a time"},
        {"wait-until runner 0 0 1e9 10\n", 2, "not a coordinate"},
    };
    expectRuns(cases);
}

// A wait until an expectation holds: it ends on the frame it holds, fails
// past its time, and a sound counts only when it starts during the wait.
TEST(Scripts, WaitUntilEndsWhenItsExpectationHolds) {
    const RunCase cases[] = {
        {"tap 300 300\nwait-until 1000 scene camp\nexpect not played audio/bell.mp3\n", 0, "lines held"},
        {"tap 300 300\nwait-until 200 scene camp\n", 1, "not within 200 ms: expected: the scene is \"menu\""},
        {"wait-until 100 not scene menu\n", 1, "expected not"},
        {"wait-until 50 box pref aventure absent\n", 0, "lines held"},
        // the first bell 900 ms after the tap, the next one a second later
        {"tap 300 300\nwait-until 1000 played audio/bell.mp3\nwait 100\nexpect box pref aventure 1\n"
         "wait-until 500 played audio/bell.mp3\n", 1, "not within 500 ms: expected: it was not played"},
        {"tap 300 300\nwait-until 1000 played audio/bell.mp3\nwait-until 1100 played audio/bell.mp3\n"
         "expect played audio/bell.mp3\n", 0, "lines held"},
        // forgetting the sounds played so far: only the bells after it count
        {"tap 300 300\nwait 1000\nforget-sounds\nexpect not played audio/bell.mp3\nwait 1000\n"
         "expect played audio/bell.mp3\n", 0, "lines held"},
        {"wait-until 4s scene camp\n", 2, "not a number"},
        {"wait-until 10\n", 2, "wrong number"},
        {"wait-until 10 played a.mp3 1e30\n", 2, "not a channel"},
        {"wait-until 10 not playing 4e9 a.mp3\n", 2, "not a channel"},
    };
    expectRuns(cases);
}

// A tap by name lands on the object wherever the screen put it.
TEST(Scripts, TapOnFindsTheNamedObject) {
    auto r = run("tap-on btn\nexpect box pref aventure 1\nwait-scene camp 1000\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
}

// Waiting for a moving object: the wait ends in the first frame that has
// its centre inside, so a tap there catches it; one that comes no more
// times out.
TEST(Scripts, WaitUntilCatchesAMovingObject) {
    auto r = run("wait-until runner 990 850 1010 950 3000\ntap 1000 900\nexpect box pref caught 1\n");
    EXPECT_EQ(r.exitCode, 0) << r.message;
    r = run("wait-until runner 990 850 1010 950\nwait-until runner 90 850 110 950 1000\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("line 2"), std::string::npos) << r.message;
}

// A tap by name until the object has turned to an angle: no tap when it
// stands there already, four at most.
TEST(Scripts, TapOnUntilTurnsTheNamedObjectToItsAngle) {
    const RunCase cases[] = {
        {"tap-on-until dial 180\nexpect box pref turns 2\n", 0, "lines held"},
        {"tap-on-until dial 0\nexpect box pref turns absent\n", 0, "lines held"},
        {"tap-on-until dial 270\ntap-on-until dial 0\nexpect box pref turns 4\n", 0, "lines held"},
        {"tap-on-until dial -90\nexpect box pref turns 3\n", 0, "lines held"},
        {"tap-on-until stuck 90\n", 1, "after 4 taps"},
        {"tap-on-until ghost 90\n", 1, "nothing named \"ghost\""},
        {"tap-on-until dial right\n", 2, "not a number"},
    };
    expectRuns(cases);
}

// A script run on a launch already going leaves it where the script ended.
TEST(Scripts, RunOnALaunchGoesOnFromThere) {
    TestDriver d(boot);
    std::vector<ScriptLine> lines;
    std::string err;
    ASSERT_TRUE(parseScript("tap-on btn\nwait-scene camp 1000\n", lines, err)) << err;
    auto r = runScriptOn(d, lines);
    EXPECT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(d.scene(), "camp");
}

// Scripts share a set-up through `include`: read relative to the including
// script, nested, a failure naming the file it came from, a cycle refused.
TEST(Scripts, IncludesShareASetUp) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // the first is the script run
        int code;
        const char* inMessage;
    };
    const Case cases[] = {
        {"nested includes, each relative to its own folder",
         {{"main.play", "include shared/setup.play\nexpect box pref aventure 1\n"},
          {"shared/setup.play", "include tap.play\nwait-scene camp 1000\n"},
          {"shared/tap.play", "tap-on btn\n"}},
         0, "lines held"},
        {"the same set-up twice is no cycle",
         {{"main.play", "include wait.play\ninclude wait.play\n"}, {"wait.play", "wait 10\n"}},
         0, "lines held"},
        {"a failure in an included line names its file",
         {{"main.play", "wait 10\ninclude shared/check.play\n"}, {"shared/check.play", "wait 10\nexpect scene camp\n"}},
         1, "line 2 of shared/check.play"},
        {"a parse error in an included file names it",
         {{"main.play", "include bad.play\n"}, {"bad.play", "jump 3\n"}}, 2, "line 1 of bad.play: unknown command"},
        {"a missing include", {{"main.play", "include nowhere.play\n"}}, 2, "cannot read the included script"},
        // A device or a pipe named by a line would keep the run waiting or reading.
        {"an include of a device", {{"main.play", "include /dev/zero\n"}}, 2, "/dev/zero: it is not a plain file"},
        {"a script that includes itself", {{"main.play", "wait 10\ninclude main.play\n"}}, 2, "include cycle"},
        {"a cycle through another",
         {{"main.play", "include a/b.play\n"}, {"a/b.play", "include ../main.play\n"}}, 2, "include cycle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDriver folder;  // a fresh folder for the files
        std::string dir = folder.saveDir() + "/scripts";
        for (auto& [name, text] : c.files) {
            std::filesystem::create_directories(std::filesystem::path(dir + "/" + name).parent_path());
            std::ofstream(dir + "/" + name) << text;
        }
        Options o;
        o.saveDir = folder.saveDir() + "/s";
        auto r = runScriptFile(dir + "/" + c.files[0].first, o, boot);
        EXPECT_EQ(r.exitCode, c.code) << r.message;
        EXPECT_NE(r.message.find(c.inMessage), std::string::npos) << r.message;
    }
}

// A script that cannot be read ends the run with exit 2 and says why, never an
// abort: a read that fails half way (EIO: /proc/self/mem from its start), a
// folder, a device that never ends (read no further than the limit).
TEST(Scripts, UnreadableFileIsExitTwo) {
    struct Case {
        std::string file;
        const char* says;
    };
    const Case cases[] = {
        {"/nonexistent/none.play", "is missing"},
        {"/proc/self/mem", "cannot be read: Input/output error"},
        {DINO_TEST_DIR, "is a folder"},
        {"/dev/zero", "is larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        auto r = runScriptFile(c.file, {}, boot);
        EXPECT_EQ(r.exitCode, 2) << c.file;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.file), std::string::npos) << r.message;
    }
}

TEST(Scripts, SplitKeepsQuotedSpaces) {
    std::vector<std::string> w;
    std::vector<bool> q;
    ASSERT_TRUE(splitWords(R"(expect event "  jurassique camps Pop" # note)", w, &q));
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[2], "  jurassique camps Pop");
    EXPECT_TRUE(q[2]);
    EXPECT_FALSE(q[1]);
}
