/*
 * Plays random gestures on a headless launch and checks it after each one, and separately steps
 * through scene changes while sampling the process's memory. Both runs share one gesture
 * generator, which pushes touches into the launch's input, runs frames and tallies into a
 * SoakReport; the memory walk uses that report only for its scene counts. In the soak a gesture
 * sits between a look at the state before it and the checks after it, and both helpers must be
 * told of each new launch. The random choices here come from one engine per run, so the order of
 * draws is part of what makes a seed repeatable. A static text is rewritten as each gesture
 * starts, so that a dying process can still say what it was doing.
 */
#include "harness/soak.hpp"

#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "engine/log.hpp"
#include "engine/probe.hpp"
#include "engine/read_file.hpp"
#include "engine/storage.hpp"
#include "harness/script.hpp"
#include "harness/test_driver.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define DINO_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature. The test is nested because a preprocessor without that
// macro could not parse the call, even behind a defined() on the same line.
#define DINO_SOAK_ASAN 1
#endif
#endif
#ifdef DINO_SOAK_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace harness {

using namespace engine;

namespace fs = std::filesystem;

namespace {

// What the run was doing, for the last words of a run that dies.
char lastWords[512] = "soak: died before the first gesture\n";

// Runs inside a signal handler, when the heap or stdio may be half changed, so it formats nothing:
// it writes a text prepared earlier by describe().
void sayLastWords() {
    ssize_t r = ::write(2, lastWords, std::strlen(lastWords));
    (void)r;
}

#ifdef DINO_SOAK_ASAN
// The sanitizer handles fatal signals itself and prints its report. Hooking its death callback
// adds the last words without replacing those handlers.
void armLastWords() { __sanitizer_set_death_callback(sayLastWords); }
#else
// The default action is put back before the signal is raised again, so the process still ends by
// that signal and its parent sees the true cause; without the reset the handler would be entered
// again.
void onFatalSignal(int sig) {
    sayLastWords();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// SIGABRT is in the list so that failed asserts and std::terminate leave last words too.
void armLastWords() {
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(sig, onFatalSignal);
}
#endif

// Screens of the devices the game runs on, in the portrait convention. The
// first is the one play scripts are written for (their taps are in its content
// coordinates, and screens that follow the visible top edge move on others):
// setup scripts run on it, and each restart moves the launch on to the next.
struct Screen {
    int w, h;
};
constexpr Screen screens[] = {{1536, 2048}, {640, 1136}, {750, 1334}, {1080, 1920}, {768, 1024}};

// Wraps round the table, so a caller can keep counting up: n = 6 gives entry 1, 640 by 1136. It
// changes only the options, so a launch must be built from them afterwards.
void useScreen(Options& o, size_t n) {
    const Screen& sc = screens[n % std::size(screens)];
    o.pixelWidth = sc.w;
    o.pixelHeight = sc.h;
}

// The limits past which a launch is taken to be leaking.
constexpr size_t maxObjectsAllowed = 200000, maxTimersAllowed = 20000, maxTransitionsAllowed = 20000,
                 maxFrameListenersAllowed = 5000;

size_t countObjects() {
    size_t n = 0;
    walk(stage(), [&](DisplayObject&) { ++n; });
    return n;
}

// Where the things on screen that take fingers are.
std::vector<Bounds> listening() {
    std::vector<Bounds> out;
    walk(stage(), [&](DisplayObject& o) {
        // An object that fails any of these tests neither attracts aimed touches nor counts as a
        // way out in the stuck check, since both use this list.
        if ((o.tapListener || o.touchListener) && o.hitTestable && onScreen(o)) out.push_back(o.contentBounds());
    });
    return out;
}

// Game time a screen may stay with nothing on it that takes a finger before the
// launch counts as stuck: longer than any film's title card, briefing or pause.
constexpr double stuckAfterMs = 120000;

// One pair of hands on one launch at a time, with the run's bookkeeping.
class Hands {
public:
    Hands(std::mt19937_64& rng, SoakReport& report, const ToolbarBand& toolbar)
        : rng_(rng), report_(report), toolbar_(toolbar) {}

    // `skipHistory`: the screens the launch went through before (a setup
    // script's) are not the soak's; the one shown now is.
    void attach(TestDriver& d, bool skipHistory = false) {
        d_ = &d;
        auto& h = d.rt().scenes.history();
        // With 4 screens in the history and skipHistory set, seen_ starts at 3, so note() counts
        // just the last one. An empty history starts at 0, which also keeps the subtraction from
        // wrapping.
        seen_ = skipHistory && !h.empty() ? h.size() - 1 : 0;
        ++report_.launches;
        // Drops what start-up or a setup script logged, so the log check in Checks::after() judges
        // only lines from the gestures.
        clearLoggedLines();
        note();
    }

    void detach() { d_ = nullptr; }

    // Counts the scenes shown since the last look.
    void note() {
        // seen_ is an index into this launch's history and moves past each entry once. A scene
        // visited twice stays one member of the set but adds two to its entry count.
        auto& h = d_->rt().scenes.history();
        for (; seen_ < h.size(); ++seen_) {
            report_.scenes.insert(h[seen_]);
            ++report_.entries[h[seen_]];
            if (seen_ > 0) ++report_.sceneChanges;  // a launch's first screen is not a change
        }
    }

    // Each draw moves the shared engine on, so adding, removing or reordering a draw changes
    // everything a given seed plays from there.
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    int whole(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return uniform(0, 1) < p; }

    // The visible part of the content space.
    double left() const { return d_->rt().device.screenOriginX(); }
    double top() const { return d_->rt().device.screenOriginY(); }
    double right() const { return left() + d_->rt().device.viewableContentWidth(); }
    double bottom() const { return top() + d_->rt().device.viewableContentHeight(); }

    void anywhere(float& x, float& y) {
        // A little past the visible edges too: fingers land on the bezel side of a pixel.
        x = static_cast<float>(uniform(left() - 20, right() + 20));
        y = static_cast<float>(uniform(top() - 20, bottom() + 20));
    }
    // Starts from a point anywhere, then replaces one coordinate with one 0 to 60 units inside the
    // chosen edge. The other coordinate is kept, so the point can still lie up to 20 units past a
    // corner.
    void nearAnEdge(float& x, float& y) {
        anywhere(x, y);
        double m = uniform(0, 60);
        switch (whole(0, 3)) {
            case 0: x = static_cast<float>(left() + m); break;
            case 1: x = static_cast<float>(right() - m); break;
            case 2: y = static_cast<float>(top() + m); break;
            default: y = static_cast<float>(bottom() - m); break;
        }
    }
    // The toolbar hangs from the visible bottom edge: the bar's buttons, and the
    // toggle that slides the bar.
    void onTheToolbar(float& x, float& y) {
        const ToolbarBand& t = toolbar_;
        if (t.height <= 0) {
            anywhere(x, y);
        } else if (chance(0.3)) {
            // Three taps in ten aim at a square round the toggle. With toggleAbove 40, toggleReach
            // 10 and the bottom edge at 1000, y falls between 950 and 970.
            x = static_cast<float>(t.toggleX + uniform(-t.toggleReach, t.toggleReach));
            y = static_cast<float>(bottom() - t.toggleAbove + uniform(-t.toggleReach, t.toggleReach));
        } else {
            x = static_cast<float>(uniform(left(), right()));
            y = static_cast<float>(bottom() - uniform(0, t.height));
        }
    }
    // The middle of something on screen that listens for fingers.
    bool onSomethingThatListens(float& x, float& y) {
        std::vector<Bounds> targets = listening();
        // On false x and y are left unset, so the caller has to pick a point some other way.
        // Leaving here also keeps whole() from getting the range 0 to -1.
        if (targets.empty()) return false;
        const Bounds& b = targets[static_cast<size_t>(whole(0, static_cast<int>(targets.size()) - 1))];
        // Mixes three tenths of a random point with seven tenths of the centre: bounds from 100 to
        // 200 give x between 135 and 165, well clear of the rims.
        x = static_cast<float>(uniform(b.xMin, b.xMax) * 0.3 + (b.xMin + b.xMax) / 2 * 0.7);
        y = static_cast<float>(uniform(b.yMin, b.yMax) * 0.3 + (b.yMin + b.yMax) / 2 * 0.7);
        return true;
    }

    // Every finger put down goes through here rather than push(), which keeps the touch count
    // right.
    void down(float x, float y, int id) {
        d_->rt().input.push({Phase::Began, x, y, id});
        ++report_.touches;
    }
    void push(Phase p, float x, float y, int id) { d_->rt().input.push({p, x, y, id}); }
    void frames(int n) { d_->frames(n); }

    // The gesture is described first so that a crash inside its frames is reported under its name.
    // One frame runs with the finger down and one after it lifts, so press and release fall in
    // different frames.
    void tap(float x, float y) {
        describe("tap %.0f %.0f", x, y);
        down(x, y, 1);
        frames(1);
        push(Phase::Ended, x, y, 1);
        frames(1);
    }

    // One gesture, chosen at random, then a short pause.
    void gesture() {
        ++report_.gestures;
        float x, y;
        // The thresholds are cumulative percentages: 22 taps anywhere, 25 on a listener, 13 on the
        // toolbar, 8 near an edge, 10 drags, 7 with several fingers, 7 fast taps, 6 waits and 2
        // trips to the background. A draw of 50, for example, taps the toolbar.
        int kind = whole(0, 99);
        if (kind < 22) {
            anywhere(x, y);
            tap(x, y);
        } else if (kind < 47) {
            if (!onSomethingThatListens(x, y)) anywhere(x, y);
            tap(x, y);
        } else if (kind < 60) {
            onTheToolbar(x, y);
            tap(x, y);
        } else if (kind < 68) {
            nearAnEdge(x, y);
            tap(x, y);
        } else if (kind < 78) {
            float x2, y2;
            if (!onSomethingThatListens(x, y)) anywhere(x, y);
            anywhere(x2, y2);
            double ms = uniform(50, 1500);
            describe("drag %.0f %.0f %.0f %.0f %.0f", x, y, x2, y2, ms);
            down(x, y, 1);
            // One move a frame, and at least one, so that the division below never has a zero
            // divisor. With a frame of about 16 ms, a drag of 60 ms makes 3 moves; the last has t
            // = 1 and lands where the finger lifts.
            int steps = std::max(1, static_cast<int>(ms / Clock::frameMs));
            for (int i = 1; i <= steps; ++i) {
                float t = static_cast<float>(i) / steps;
                push(Phase::Moved, x + (x2 - x) * t, y + (y2 - y) * t, 1);
                frames(1);
            }
            push(Phase::Ended, x2, y2, 1);
            frames(1);
        } else if (kind < 85) {
            severalFingers();
        } else if (kind < 92) {
            if (!onSomethingThatListens(x, y)) onTheToolbar(x, y);
            int n = whole(2, 8);
            describe("%d fast taps at %.0f %.0f", n, x, y);
            for (int i = 0; i < n; ++i) {
                down(x, y, 1);
                // Half the taps get no frame between press and release, and a third get none
                // before the next press, so several events can wait for the same frame. The frame
                // after the loop takes in whatever is left.
                if (chance(0.5)) frames(1);
                push(Phase::Ended, x, y, 1);
                frames(whole(0, 2) == 0 ? 0 : 1);
            }
            frames(1);
        } else if (kind < 98) {
            double ms = uniform(200, 8000);
            describe("wait %.0f", ms);
            d_->advance(ms);  // lets films, voices and timers run out
        } else {
            describe("to the background and back");
            // Frames are run while the launch is suspended, to exercise what still ticks in the
            // background. The resume belongs to the same gesture, so the next one meets a launch
            // in the foreground.
            d_->rt().suspend();
            frames(whole(1, 120));
            d_->rt().resume();
        }
        // Three gestures in ten have no pause and run straight into the next. The scenes are noted
        // after the pause, so a change that comes late is still credited to this gesture.
        if (chance(0.7)) d_->advance(uniform(0, 600));
        note();
    }

    // Finger i keeps the id 10 + i from press to release, apart from the id 1 of the single-finger
    // gestures. Each finger put down is also lifted or cancelled here, so none stays down into the
    // next gesture.
    void severalFingers() {
        int n = whole(2, 5);
        describe("%d fingers", n);
        std::vector<std::pair<float, float>> at(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // The first finger lands anywhere and the others aim at listeners, falling back to
            // anywhere when there are none.
            if (i == 0 || !onSomethingThatListens(at[i].first, at[i].second)) anywhere(at[i].first, at[i].second);
            down(at[i].first, at[i].second, 10 + i);
            if (chance(0.5)) frames(1);
        }
        int moves = whole(0, 30);
        for (int m = 0; m < moves; ++m) {
            int i = whole(0, n - 1);
            // The steps add up and are not held to the screen, so a finger can wander past the
            // visible edges.
            at[i].first += static_cast<float>(uniform(-80, 80));
            at[i].second += static_cast<float>(uniform(-80, 80));
            push(Phase::Moved, at[i].first, at[i].second, 10 + i);
            frames(1);
        }
        // They leave in any order; the system sometimes cancels one.
        std::vector<int> order(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng_);
        for (int i : order) {
            push(chance(0.1) ? Phase::Cancelled : Phase::Ended, at[i].first, at[i].second, 10 + i);
            if (chance(0.5)) frames(1);
        }
        frames(1);
    }

    // The arguments go straight to snprintf, so they must match the format and strings must be
    // passed as c_str(). Long texts are cut at 199 characters. The time and scene put into the
    // last words are those at the start of the gesture.
    template <class... A>
    void describe(const char* fmt, A... a) {
        char what[200];
        std::snprintf(what, sizeof what, fmt, a...);
        gestureText_ = what;
        std::snprintf(lastWords, sizeof lastWords, "soak: died in %s at %.0f ms of launch %zu, scene \"%s\", during: %s\n",
                      where_.c_str(), now(), report_.launches, scene().c_str(), what);
    }
    void setWhere(const std::string& w) { where_ = w; }
    // Begins with where_, and runSoak relies on that: it looks for the start's name after an
    // opening bracket to tell whether a failure already carries its position.
    std::string position() const {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%s, launch %zu, %.0f ms, scene \"%s\", after: %s", where_.c_str(), report_.launches,
                      now(), scene().c_str(), gestureText_.c_str());
        return buf;
    }

private:
    // Between two launches there is none to look at.
    double now() const { return d_ ? d_->rt().clock.now() : 0; }
    std::string scene() const { return d_ ? d_->scene() : std::string("none: between two launches"); }

    std::mt19937_64& rng_;
    SoakReport& report_;
    ToolbarBand toolbar_;
    // Null before attach() and after detach(). Only now() and scene() allow for that, which lets
    // describe() and position() work between launches; the gestures need a launch.
    TestDriver* d_ = nullptr;
    size_t seen_ = 0;
    std::string where_, gestureText_;
};

// What must hold after every gesture. Returns the broken promise, or "".
class Checks {
public:
    // Per gesture the order is before(), the gesture, then after(); launched() comes first for
    // every new launch.
    explicit Checks(SoakReport& r) : report_(r) {}

    // A new launch: its clock starts again.
    void launched(Runtime& rt) {
        // Needed because times from the old clock mean nothing on the new one. With quietSince_
        // left at 150000, a launch stuck from its start would be caught only past 270000 ms
        // instead of 120000.
        scene_ = rt.scenes.current();
        quietSince_ = rt.clock.now();
    }

    // Remembers what lies on the stage outside the launch's own layers. The pointers are weak, so
    // watching an object does not keep it alive and hide that it was freed.
    void before(Runtime& rt) {
        historyBefore_ = rt.scenes.history().size();
        overlays_.clear();
        for (auto& c : stage()->children())
            if (!c->isLaunchLayer()) overlays_.push_back(c);
    }

    // Returns at the first broken promise, so the later checks, the highest counts and the
    // clearing of the log are then skipped; runSoak ends the starting point on any text.
    std::string after(Runtime& rt) {
        auto& scenes = rt.scenes;
        if (scenes.current().empty()) return "no scene is shown";
        if (!scenes.has(scenes.current())) return "the scene shown is not registered";
        // A longer history means the scene changed during the gesture. An object seen before it
        // passes if it was freed, marked removed or has no parent; one still attached was left
        // behind.
        if (scenes.history().size() > historyBefore_) {
            for (auto& w : overlays_)
                if (auto o = w.lock(); o && !o->isRemoved() && o->parent())
                    return "something the previous screen put on the stage (\"" + o->name + "\") stayed after the scene change";
        }
        std::string removedInTree;
        walk(stage(), [&](DisplayObject& o) {
            // The walk visits the whole tree, so only the first offender's name is kept.
            if (o.isRemoved() && removedInTree.empty()) removedInTree = o.name.empty() ? "an object" : "\"" + o.name + "\"";
        });
        if (!removedInTree.empty()) return removedInTree + " was removed but is still in the display tree";
        // Stuck: the same screen for a long while with nothing on it a finger can do.
        double now = rt.clock.now();
        // A new scene or a single listener restarts the count. With quietSince_ at 30000 and
        // nothing listening, the check fails at 150001 ms and reports 120 s. It looks only at the
        // end of gestures, so listeners that come and go within one are not noticed.
        if (scenes.current() != scene_ || !listening().empty()) {
            scene_ = scenes.current();
            quietSince_ = now;
        } else if (now - quietSince_ > stuckAfterMs) {
            return "stuck: nothing on the screen has taken a touch for " + std::to_string(static_cast<int>((now - quietSince_) / 1000)) +
                   " s";
        }
        size_t objects = countObjects(), timers = rt.timers.pending(), transitions = rt.transitions.running(),
               listeners = rt.clock.frameListenerCount();
        // The highest counts are stored before the limits are tested, so the report includes the
        // count that broke a limit.
        report_.maxObjects = std::max(report_.maxObjects, objects);
        report_.maxTimers = std::max(report_.maxTimers, timers);
        report_.maxTransitions = std::max(report_.maxTransitions, transitions);
        report_.maxFrameListeners = std::max(report_.maxFrameListeners, listeners);
        if (objects > maxObjectsAllowed) return "the display tree keeps growing (" + std::to_string(objects) + " objects)";
        if (timers > maxTimersAllowed) return "timers keep piling up (" + std::to_string(timers) + ")";
        if (transitions > maxTransitionsAllowed) return "transitions keep piling up (" + std::to_string(transitions) + ")";
        if (listeners > maxFrameListenersAllowed)
            return "frame listeners keep piling up (" + std::to_string(listeners) + ")";
        for (auto& l : loggedLines())
            if (l.rfind("storage: box", 0) == 0 && l.find("unreadable") != std::string::npos)
                return "a box the game saved itself does not read back: " + l;
        // Each line is judged once; without this the list would also grow through the whole run.
        clearLoggedLines();
        return "";
    }

    // Every box file in the folder reads back whole.
    static std::string savesReadBack(const std::string& dir) {
        // With an error code a folder that cannot be opened does not throw here: there is nothing
        // to visit and the result is "".
        std::error_code ec;
        for (auto& e : fs::directory_iterator(dir, ec)) {
            if (e.path().extension() != ".json") continue;
            // Two stages with separate reasons: the file must be readable within the storage's
            // size limit, and then its text must parse.
            FileText file = readWholeFile(e.path().string(), Storage::maxFileSize, true);
            if (!file.ok()) return "the box file " + e.path().filename().string() + " does not read back (it " + file.why + ")";
            auto p = Storage::parse(file.text);
            if (!p.ok) return "the box file " + e.path().filename().string() + " does not read back (" + p.why + ")";
        }
        return "";
    }

private:
    SoakReport& report_;
    size_t historyBefore_ = 0;
    std::string scene_;
    double quietSince_ = 0;
    std::vector<std::weak_ptr<DisplayObject>> overlays_;
};

// mallinfo2 came with glibc 2.33; the older mallinfo counts in int and wraps on large heaps.
// Elsewhere 0 stands for not measured.
double heapMiB() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}

// The field name must include its colon. The kernel gives these values in kB, and strtod skips the
// blanks before the number and stops at the unit: "VmRSS:  204800 kB" gives 200. A missing field
// or file gives 0.
double mib(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field), nullptr) / 1024.0;
    return 0;
}

}  // namespace

std::string SoakReport::summary() const {
    char buf[400];
    std::snprintf(buf, sizeof buf,
                  "soak: %.1f min of game time, %zu scenes entered (distinct), %zu scene changes, %zu touches, %zu gestures, "
                  "%zu launches, %zu failed checks%s",
                  minutes, scenes.size(), sceneChanges, touches, gestures, launches, failures.size(),
                  outOfTime ? " (ended early: out of wall-clock time)" : "");
    return buf;
}

// Plays the starting points one after another. A failure ends only the current one and the next
// still gets its turn, so the report holds at most one failure for each.
SoakReport runSoak(const SoakOptions& so) {
    armLastWords();
    SoakReport report;
    std::mt19937_64 rng(so.seed);
    std::string root = so.saveRoot;
    bool ownRoot = root.empty();
    if (ownRoot) root = makeTempDir("dino-soak");
    if (root.empty()) {
        report.failures.push_back("cannot make a save folder for the soak");
        return report;
    }
    fs::create_directories(root);

    // The starting points: a fresh save folder, then each setup script's saved state.
    std::vector<std::string> starts = {""};
    for (auto& s : so.setupScripts) starts.push_back(s);
    double perStartMs = so.minutes * 60000.0 / static_cast<double>(starts.size());
    // A short run still restarts a few times.
    double restartMs = std::min(so.restartEveryMs, perStartMs / 4);

    setLogQuiet(true);
    Hands hands(rng, report, so.toolbar);
    Checks checks(report);
    auto wallStart = std::chrono::steady_clock::now();
    auto outOfTime = [&] {
        if (so.wallSeconds <= 0) return false;
        // Each starting point gets its share of the wall-clock budget.
        double used = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        // The shares add up from the start of the run. With 600 s and three starts, the first must
        // stop past 200 s and the second past 400 s, so time one start leaves over goes to the
        // next. startsPlayed rises only when a start is finished, hence the + 1.
        return used > so.wallSeconds * static_cast<double>(report.startsPlayed + 1) / static_cast<double>(starts.size());
    };
    for (size_t i = 0; i < starts.size(); ++i) {
        std::string where = starts[i].empty() ? "a fresh start" : fs::path(starts[i]).filename().string();
        hands.setWhere(where);
        Options o = so.base;
        o.headless = true;
        o.drawHeadless = so.drawEvery > 0;
        o.drawHeadlessEvery = std::max(1, so.drawEvery);
        // Each starting point gives the game its own seed, while the hands go on drawing from the
        // one engine.
        o.seed = so.seed + i;
        o.seedGiven = true;
        o.saveDir = root + "/start-" + std::to_string(i);
        // A save root given by the caller may still hold this folder from an earlier run, and its
        // saves would change where the start begins.
        fs::remove_all(o.saveDir);
        fs::create_directories(o.saveDir);
        size_t screen = starts[i].empty() ? i : 0;
        useScreen(o, screen);
        std::vector<ScriptLine> setup;
        if (!starts[i].empty()) {
            auto r = readScriptFile(starts[i], setup);
            if (r.exitCode != 0) report.notes.push_back("setup " + where + " did not hold: " + r.message);
        }
        std::string failure;
        auto escaped = [&](const char* what) {
            return std::string("an exception escaped") + (what ? std::string(": ") + what : "") + " (" + hands.position() + ")";
        };
        std::unique_ptr<TestDriver> d;
        try {
            d = std::make_unique<TestDriver>(so.boot, o);
            if (!setup.empty()) {
                auto r = runScriptOn(*d, setup);
                // A setup that fails part way is a note, not a failure: the hands take over
                // wherever the launch then stands.
                if (r.exitCode != 0) report.notes.push_back("setup " + where + " did not hold: " + r.message);
            }
        } catch (const std::exception& e) {
            failure = std::string("an exception escaped the start-up in ") + where + ": " + e.what();
        } catch (...) {
            failure = "an exception escaped the start-up in " + where;
        }
        double total = 0;
        // A start-up that threw leaves failure set, so nothing is played and no game time is
        // counted for this starting point.
        if (d && failure.empty()) {
            hands.attach(*d, true);
            checks.launched(d->rt());
            // An exponential draw with mean restartMs, compared with the launch's own clock. Time
            // spent in a setup script counts: after a 20000 ms script, a draw of 15000 restarts on
            // the first gesture that passes its checks.
            double nextRestart = std::exponential_distribution<double>(1.0 / restartMs)(rng);
            while (total < perStartMs && failure.empty()) {
                if (outOfTime()) {
                    report.outOfTime = true;
                    break;
                }
                try {
                    checks.before(d->rt());
                    double t0 = d->rt().clock.now();
                    hands.gesture();
                    double t1 = d->rt().clock.now();
                    // Time is summed from differences because the clock starts again with each
                    // launch. The last gesture may carry the total a little past its share.
                    total += t1 - t0;
                    if (t1 < t0) failure = "the game's clock went backwards";
                    if (failure.empty()) failure = checks.after(d->rt());
                    if (failure.empty() && (d->rt().quitRequested || t1 >= nextRestart)) {
                        // Described while the old launch can still give its time and scene; the
                        // text then stands while the next one boots. Detaching before the driver
                        // is destroyed keeps position() from reading a dead launch if that boot
                        // throws.
                        hands.describe("restart");
                        // The same saves, on the next device's screen.
                        hands.detach();
                        // Destroys the old launch first. The assignment below would otherwise
                        // build the new one while the old was still alive on the same save folder.
                        d.reset();
                        useScreen(o, ++screen);
                        d = std::make_unique<TestDriver>(so.boot, o);
                        hands.attach(*d);
                        checks.launched(d->rt());
                        nextRestart = std::exponential_distribution<double>(1.0 / restartMs)(rng);
                        failure = Checks::savesReadBack(o.saveDir);
                    }
                } catch (const std::exception& e) {
                    // If the throw came from building the new launch, d is null here. Setting
                    // failure ends the loop before d is used again.
                    failure = escaped(e.what());
                } catch (...) {
                    failure = escaped(nullptr);
                }
            }
            if (failure.empty()) failure = Checks::savesReadBack(o.saveDir);
            // A failed check has no position yet and gets one here, while the hands are still
            // attached or can say there is no launch. Exceptions caught in the loop already carry
            // theirs, which the search finds.
            if (!failure.empty() && failure.find(" (" + where) == std::string::npos) failure += " (" + hands.position() + ")";
            hands.detach();
            d.reset();
        }
        report.minutes += total / 60000.0;
        ++report.startsPlayed;
        if (!failure.empty()) report.failures.push_back(failure);
    }
    setLogQuiet(false);
    // Keeps a crash in the remaining clean-up or in static destructors from being blamed on the
    // last gesture.
    std::snprintf(lastWords, sizeof lastWords, "soak: died after the last gesture, while closing down\n");
    // Only a folder made here is removed, and only when nothing failed; one named by the caller
    // stays either way.
    if (ownRoot && report.failures.empty()) fs::remove_all(root);
    else if (!report.failures.empty()) report.notes.push_back("the save folders are kept in " + root);
    return report;
}

std::string SoakReport::entriesText() const {
    std::vector<std::pair<std::string, size_t>> byCount(entries.begin(), entries.end());
    // The map hands the scenes over in name order and the sort is stable, so equal counts stay in
    // that order: a 2, b 5, c 2 becomes "b 5, a 2, c 2".
    std::stable_sort(byCount.begin(), byCount.end(), [](auto& a, auto& b) { return a.second > b.second; });
    std::string out;
    for (auto& [scene, n] : byCount) out += (out.empty() ? "" : ", ") + scene + " " + std::to_string(n);
    return out;
}

std::string MemoryWalkReport::summary() const {
    std::ostringstream os;
    os << "memory: " << (samples.empty() ? 0 : samples.back().change) << " scene changes (" << viaButtons
       << " through the screens' buttons, " << viaSceneManager << " through the scene manager";
    if (laps) os << ", " << laps << " laps of the tour";
    os << "), " << scenes.size() << " distinct scenes\n";
    for (auto& f : failures) os << "memory: FAILED: " << f << "\n";
    for (auto& s : samples) {
        char buf[200];
        std::snprintf(buf, sizeof buf, "memory: change %4zu: resident %.1f MiB, peak %.1f MiB, heap %.1f MiB (%s)\n", s.change,
                      s.rssMiB, s.peakRssMiB, s.heapMiB, s.scene.c_str());
        os << buf;
    }
    for (size_t i = 0; i < lapStarts.size(); ++i) {
        char buf[200];
        auto& l = lapStarts[i];
        std::snprintf(buf, sizeof buf,
                      "memory: lap %2zu begins after %4zu changes: resident %.1f MiB, peak %.1f MiB, heap %.1f MiB (%s)\n", i + 1,
                      l.change, l.rssMiB, l.peakRssMiB, l.heapMiB, l.scene.c_str());
        os << buf;
    }
    if (!peakScene.empty()) {
        char buf[200];
        std::snprintf(buf, sizeof buf, "memory: the peak, %.1f MiB, was reached on %s\n", peakMiB, peakScene.c_str());
        os << buf;
    }
    // Growth needs two samples. The first is taken at change 1, so the memory the start-up takes
    // is not counted as growth.
    if (samples.size() >= 2) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "memory: growth from the first to the last change: resident %+.1f MiB, peak %+.1f MiB",
                      samples.back().rssMiB - samples.front().rssMiB, samples.back().peakRssMiB - samples.front().peakRssMiB);
        os << buf;
    }
    return os.str();
}

// Stays in a single launch, since a restart would release what the walk is meant to see build up.
// A tour that cannot be read is reported before any launch is made.
MemoryWalkReport runMemoryWalk(const Options& base, const std::function<void()>& boot, size_t changes, uint64_t seed,
                               const std::string& tourScript, const ToolbarBand& toolbar) {
    armLastWords();
    MemoryWalkReport out;
    std::vector<ScriptLine> tour;
    if (!tourScript.empty()) {
        if (auto r = readScriptFile(tourScript, tour); r.exitCode != 0) {
            out.failures.push_back(r.message);
            return out;
        }
    }
    SoakReport tally;
    std::mt19937_64 rng(seed);
    Options o = base;
    o.headless = true;
    o.drawHeadless = true;  // pictures are loaded as they are drawn: their textures count
    o.drawHeadlessEvery = 30;  // every picture that stays half a second
    o.seed = seed;
    o.seedGiven = true;
    setLogQuiet(true);
    {
        // The enclosing block ends the launch before logging is switched back on, so what it logs
        // while closing stays quiet.
        TestDriver d(boot, o);  // a temporary save folder
        Hands hands(rng, tally, toolbar);
        hands.setWhere("the memory walk");
        hands.attach(d);
        size_t next = 0, line = 0;
        auto sample = [&](size_t change) {
            // With changes = 75 the samples fall at 1, 10, 50 and 75.
            if (change == 1 || change == 10 || change % 50 == 0 || change == changes)
                out.samples.push_back({change, d.scene(), mib("VmRSS:"), mib("VmHWM:"), heapMiB()});
        };
        while (tally.sceneChanges < changes) {
            size_t before = tally.sceneChanges;
            if (!tour.empty()) {
                // The tour's next line; a lap that ends on its first screen begins again.
                if (line == 0) {
                    // The drivers' sound log grows with every sound; the walk reads none of it.
                    probes().audioLog.clear();
                    ++out.laps;
                    out.lapStarts.push_back({tally.sceneChanges, d.scene(), mib("VmRSS:"), mib("VmHWM:"), heapMiB()});
                }
                const ScriptLine& l = tour[line];
                hands.describe("tour line %d: %s", l.number, l.text.c_str());
                // Played one line per call, so scene changes can be counted and memory sampled
                // between the tour's lines.
                auto r = runScriptOn(d, {l});
                if (r.exitCode != 0) {
                    out.failures.push_back(tourScript + ", lap " + std::to_string(out.laps) + ", " + r.message);
                    break;
                }
                // Wraps to 0 after the last line, and that 0 is what makes the next pass clear the
                // sound log and record a new lap.
                line = (line + 1) % tour.size();
                hands.note();
                // One line may change the scene several times and overshoot. With changes = 100,
                // before = 99 and three more changes, only 1 is credited, so the two tallies never
                // add up to more than was asked for.
                out.viaButtons += std::min(tally.sceneChanges, changes) - before;
            } else {
                // A few seconds of a child's taps, as on the screen's own buttons.
                for (int i = 0; i < 6 && tally.sceneChanges == before; ++i) hands.gesture();
                if (tally.sceneChanges == before) {
                    auto paths = d.rt().scenes.paths();
                    // With no registered scene there is nothing to go to, so the walk ends rather
                    // than repeat this step.
                    if (paths.empty()) break;
                    d.rt().scenes.gotoScene(paths[next++ % paths.size()]);
                    // Gives the change half a second of game time to take place before note()
                    // looks at the history.
                    d.advance(500);
                    hands.note();
                    out.viaSceneManager += std::min(tally.sceneChanges, changes) - before;
                } else {
                    out.viaButtons += std::min(tally.sceneChanges, changes) - before;
                }
            }
            // A step that passes several changes still visits each number, so none due for a
            // sample is missed: going from 9 to 11 samples change 10. Samples from one step are
            // all read now, after the step.
            for (size_t c = before + 1; c <= std::min(tally.sceneChanges, changes); ++c) sample(c);
            // The screen on show when the highest resident memory rose last.
            if (double peak = mib("VmHWM:"); peak > out.peakMiB) {
                // VmHWM does not fall by itself, so a larger reading means the peak rose since the
                // last look. The scene kept is the one shown at the end of the step.
                out.peakMiB = peak;
                out.peakScene = d.scene();
            }
            // Nothing here reads the logged lines, and letting them pile up would show as memory
            // growth.
            clearLoggedLines();
        }
    }
    setLogQuiet(false);
    out.scenes = tally.scenes;
    return out;
}

}  // namespace harness
