// dino-adventure: the game's executable.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/frame_stats.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/window.hpp"
#include "game/boot.hpp"
#include "game/config.hpp"
#include "harness/script.hpp"
#include "harness/settings.hpp"
#include "harness/soak.hpp"

namespace {

// The longest runs the command line takes: past them a value is a typing slip.
constexpr double maxRunForMs = 86400000, maxSoakMinutes = 10080, maxSoakWallSeconds = 604800,
                 maxMemoryWalkChanges = 1000000;

const char* usage =
    "usage: dino-adventure [--assets DIR] [--save-dir DIR] [--window WxH | --fullscreen]\n"
    "                      [--device-model NAME] [--pixel-size WxH] [--seed N] [--headless]\n"
    "                      [--script FILE] [--screenshot-dir DIR] [--run-for MS]\n"
    "                      [--soak MINUTES [--soak-scripts DIR] [--soak-wall SECONDS]]\n"
    "                      [--memory-walk CHANGES [--memory-tour FILE]] [--frame-stats]\n";

// The second %c catches anything after the height, so exactly three conversions mean a clean size:
// "1024x768" gives 3 and passes, "1024x" gives 2 and "1024x768p" gives 4, and both fail. Each side
// must be from 1 to 16384. w and h are written only on success, so a refused value leaves the
// caller's sizes as they were.
bool parseSize(const std::string& s, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(s.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (a <= 0 || b <= 0 || a > 16384 || b > 16384) return false;
    w = a;
    h = b;
    return true;
}

// A finite number from `least` to `most` (whole when asked), written out in full.
bool parseNumber(const std::string& s, double& out, double least, double most, bool whole) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it can't use, so "12ms" leaves end on 'm' and fails. An
    // empty string would leave end on the terminator and pass as 0, hence its own test. isfinite
    // turns away "inf", "nan" and overflows such as 1e999.
    if (s.empty() || !end || *end != '\0' || !std::isfinite(out)) return false;
    // The test is on the value, not the spelling: "1e3" counts as whole, 2.5 does not, since its
    // floor is 2.
    if (whole && std::floor(out) != out) return false;
    return out >= least && out <= most;
}

// A whole number of 0 or more that fits 64 bits, digits only.
bool parseSeed(const std::string& s, uint64_t& out) {
    // The digits test must come before strtoull, which accepts leading spaces and signs and would
    // turn "-1" into the largest 64-bit value. Twenty characters is the length of
    // 18446744073709551615.
    if (s.empty() || s.size() > 20 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // strtoull reports overflow through errno but never clears it, so a leftover ERANGE would
    // refuse a good seed. The check is still needed after the length test: 99999999999999999999
    // has 20 digits and does not fit.
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno == ERANGE || !end || *end) return false;
    out = v;
    return true;
}

// "build/dino-adventure" gives "build", and a bare name with no slash gives ".", the working
// directory.
std::string exeDir(const char* argv0) {
    std::string p = argv0;
    auto slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

// The adventure toolbar, for the hands' taps: its band along the visible bottom
// edge, and its toggle at the bottom left.
constexpr harness::ToolbarBand toolbarBand{.height = 180, .toggleX = 65, .toggleAbove = 100, .toggleReach = 40};

// The random-touch run: every *.play of the scripts folder sets up one more starting point.
int soak(const engine::Options& opts, const harness::Settings& hs) {
    const std::string& scripts = hs.soakScripts;
    harness::SoakOptions so;
    so.wallSeconds = hs.soakWallSeconds;
    so.minutes = hs.soakMinutes;
    // Without --seed the run starts from seed 1, as the memory walk does, so a plain soak uses the
    // same seed each time.
    so.seed = opts.seedGiven ? opts.seed : 1;
    so.boot = game::boot;
    so.toolbar = toolbarBand;
    if (!opts.saveDir.empty()) so.saveRoot = opts.saveDir;
    so.base = opts;
    std::error_code ec;
    if (std::filesystem::is_directory(scripts, ec)) {
        for (auto& e : std::filesystem::directory_iterator(scripts, ec))
            if (e.path().extension() == ".play") so.setupScripts.push_back(e.path().string());
        // Directory iteration comes in no specified order; sorting gives the starting points the
        // same order on every machine.
        std::sort(so.setupScripts.begin(), so.setupScripts.end());
    } else if (hs.soakScriptsGiven) {
        // A missing folder is an error only when --soak-scripts named it. Otherwise the soak goes
        // on with no setup scripts.
        std::fprintf(stderr, "dino-adventure: no folder of soak scripts at %s\n", scripts.c_str());
        return 2;
    }
    // The one added is the start that needs no setup script: three .play files make four starting
    // points.
    std::printf("soak: %.1f min of game time from %zu starting points, seed %llu\n", so.minutes,
                so.setupScripts.size() + 1, static_cast<unsigned long long>(so.seed));
    // When stdout goes to a pipe or a file it is buffered, so without the flush this line could
    // stay hidden until well into a long run.
    std::fflush(stdout);
    auto r = harness::runSoak(so);
    for (auto& n : r.notes) std::printf("soak: %s\n", n.c_str());
    for (auto& f : r.failures) std::fprintf(stderr, "soak: FAILED: %s\n", f.c_str());
    std::printf("soak: scenes entered (times): %s\n", r.entriesText().c_str());
    std::printf("soak: most at once: %zu display objects, %zu timers, %zu transitions, %zu frame listeners\n", r.maxObjects,
                r.maxTimers, r.maxTransitions, r.maxFrameListeners);
    std::printf("%s\n", r.summary().c_str());
    return r.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    engine::Options opts;
    opts.windowTitle = game::config::windowTitle;
    harness::Settings hs;
    bool runForGiven = false;
    bool assetsGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value, so the loop doesn't read it as an option. The next argument is
        // taken whatever it looks like: "--script --headless" names a file called "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "dino-adventure: %s needs a value\n%s", a.c_str(), usage);
                std::exit(2);
            }
            out = argv[++i];
        };
        std::string v;
        // A bad value stops the run with a line saying what the option takes, and the usage.
        auto refuse = [&](const char* takes) {
            std::fprintf(stderr, "dino-adventure: %s takes %s (got \"%s\")\n%s", a.c_str(), takes, v.c_str(), usage);
            std::exit(2);
        };
        // parseNumber writes out even when it then refuses the value; that does no harm here
        // because refuse() ends the process.
        auto number = [&](double& out, double least, double most, bool whole, const char* takes) {
            value(v);
            if (!parseNumber(v, out, least, most, whole)) refuse(takes);
        };
        if (a == "--assets") { value(opts.assetsDir); assetsGiven = true; }
        else if (a == "--save-dir") value(opts.saveDir);
        else if (a == "--window") {
            value(v);
            if (!parseSize(v, opts.windowWidth, opts.windowHeight)) refuse("WxH, for instance 1024x768");
        } else if (a == "--fullscreen") opts.fullscreen = true;
        else if (a == "--device-model") value(opts.deviceModel);
        else if (a == "--pixel-size") {
            value(v);
            if (!parseSize(v, opts.pixelWidth, opts.pixelHeight)) refuse("WxH, for instance 768x1024");
        } else if (a == "--seed") {
            value(v);
            if (!parseSeed(v, opts.seed)) refuse("a whole number from 0 to 18446744073709551615");
            // Tells a seed of 0 that was asked for from no seed at all.
            opts.seedGiven = true;
        } else if (a == "--headless") opts.headless = true;
        else if (a == "--frame-stats") opts.frameStats = true;
        else if (a == "--script") value(hs.scriptFile);
        else if (a == "--screenshot-dir") value(hs.screenshotDir);
        else if (a == "--run-for") {
            number(hs.runForMs, 0, maxRunForMs, false, "milliseconds of game time, at most 86400000 (a day)");
            runForGiven = true;
        } else if (a == "--soak")
            number(hs.soakMinutes, 1e-9, maxSoakMinutes, false, "minutes of game time, more than 0 and at most 10080 (a week)");
        else if (a == "--soak-scripts") {
            value(hs.soakScripts);
            hs.soakScriptsGiven = true;
        } else if (a == "--soak-wall")
            number(hs.soakWallSeconds, 0, maxSoakWallSeconds, false, "seconds of wall-clock time, at most 604800 (a week)");
        else if (a == "--memory-walk")
            number(hs.memoryWalkChanges, 1, maxMemoryWalkChanges, true, "a whole number of scene changes from 1 to 1000000");
        else if (a == "--memory-tour") {
            value(hs.memoryTour);
            hs.memoryTourGiven = true;
        }
        else if (a == "--help" || a == "-h") {
            // Returns at once, so options after --help are not read, while a bad one before it has
            // already stopped the run.
            std::fputs(usage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "dino-adventure: unknown option \"%s\"\n%s", a.c_str(), usage);
            return 2;
        }
    }
    if (!assetsGiven) {
        // ./assets beside the executable, else in the working directory.
        std::string beside = exeDir(argv[0]) + "/assets";
        std::error_code ec;
        // The order is --assets, then DINO_ASSETS, then the folder beside the executable, then the
        // working directory. An empty DINO_ASSETS counts as unset; a non-empty one is taken
        // unchecked, and the test below reports it if it is no folder.
        if (const char* env = std::getenv("DINO_ASSETS"); env && *env) opts.assetsDir = env;
        else if (std::filesystem::is_directory(beside, ec)) opts.assetsDir = beside;
        else opts.assetsDir = "assets";
    }
    {
        // No folder of assets: one line, and the game plays on its placeholders
        // and silences without a line for each file.
        std::error_code ec;
        if (!std::filesystem::is_directory(opts.assetsDir, ec)) {
            bool aFile = std::filesystem::exists(opts.assetsDir, ec);
            std::fprintf(stderr, "dino-adventure: %s %s; the game runs without its pictures, sounds and films\n",
                         opts.assetsDir.c_str(), aFile ? "is a file, not a folder of assets" : "is not there: no assets folder");
            opts.assetsKnownMissing = true;
        }
    }

    // Must come before the frame-stats test below, which reads headless: --script with
    // --frame-stats has to turn on drawHeadless too.
    if (!hs.scriptFile.empty()) opts.headless = true;
    // The frame probe draws every headless frame it times (a memory walk keeps its own pace).
    if (opts.frameStats && opts.headless) opts.drawHeadless = true;
    // Each mode returns through here, so the frame report is printed after failed runs as well.
    auto done = [&opts](int code) {
        if (opts.frameStats) std::puts(engine::frameStats().report().c_str());
        return code;
    };

    // The modes are tried in the order soak, memory walk, script, play, and the first one asked
    // for wins. The first three return before an empty saveDir is filled in with the player's own
    // folder. --soak takes nothing below 1e-9, so an accepted value always passes this test.
    if (hs.soakMinutes > 0) return done(soak(opts, hs));
    if (hs.memoryWalkChanges >= 1) {
        // The tour of the built screens, when it is at hand (from the source folder).
        std::error_code ec;
        // Only the default tour is dropped when its file is absent; a path given with
        // --memory-tour is passed on even if nothing is there.
        if (!hs.memoryTourGiven && !std::filesystem::is_regular_file(hs.memoryTour, ec)) hs.memoryTour.clear();
        auto r = harness::runMemoryWalk(opts, game::boot, static_cast<size_t>(hs.memoryWalkChanges),
                                        opts.seedGiven ? opts.seed : 1, hs.memoryTour, toolbarBand);
        std::puts(r.summary().c_str());
        return done(r.exitCode());
    }

    if (!hs.scriptFile.empty()) {
        auto r = harness::runScriptFile(hs.scriptFile, opts, game::boot, {.screenshotDir = hs.screenshotDir});
        std::fprintf(r.exitCode == 0 ? stdout : stderr, "%s: %s\n", hs.scriptFile.c_str(), r.message.c_str());
        return done(r.exitCode);
    }

    // A player's saves: the game's folder among the platform's per-user data.
    if (opts.saveDir.empty()) opts.saveDir = engine::userDataDir(game::config::dataFolder);
    int code = 0;
    {
        // The inner block destroys the runtime before done() prints the frame report.
        engine::Runtime rt(opts);
        game::boot();
        // Headless play advances the game clock by runForMs and leaves code at 0. In a window, -1
        // stands for no --run-for, because 0 is a length the option accepts.
        if (opts.headless) rt.advance(hs.runForMs);
        else code = engine::runWindow(rt, runForGiven ? hs.runForMs : -1);
    }
    return done(code);
}
