// dino-adventure: the game's executable.
#include <algorithm>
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

const char* usage =
    "usage: dino-adventure [--assets DIR] [--save-dir DIR] [--window WxH | --fullscreen]\n"
    "                      [--device-model NAME] [--pixel-size WxH] [--seed N] [--headless]\n"
    "                      [--script FILE] [--screenshot-dir DIR] [--run-for MS]\n"
    "                      [--soak MINUTES [--soak-scripts DIR] [--soak-wall SECONDS]]\n"
    "                      [--memory-walk CHANGES [--memory-tour FILE]] [--frame-stats]\n";

bool parseSize(const std::string& s, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(s.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (a <= 0 || b <= 0 || a > 16384 || b > 16384) return false;
    w = a;
    h = b;
    return true;
}

bool parseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && out >= 0;
}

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
    so.seed = opts.seedGiven ? opts.seed : 1;
    so.boot = game::boot;
    so.toolbar = toolbarBand;
    if (!opts.saveDir.empty()) so.saveRoot = opts.saveDir;
    so.base = opts;
    std::error_code ec;
    if (std::filesystem::is_directory(scripts, ec)) {
        for (auto& e : std::filesystem::directory_iterator(scripts, ec))
            if (e.path().extension() == ".play") so.setupScripts.push_back(e.path().string());
        std::sort(so.setupScripts.begin(), so.setupScripts.end());
    } else if (hs.soakScriptsGiven) {
        std::fprintf(stderr, "dino-adventure: no folder of soak scripts at %s\n", scripts.c_str());
        return 2;
    }
    std::printf("soak: %.1f min of game time from %zu starting points, seed %llu\n", so.minutes,
                so.setupScripts.size() + 1, static_cast<unsigned long long>(so.seed));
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
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "dino-adventure: %s needs a value\n%s", a.c_str(), usage);
                std::exit(2);
            }
            out = argv[++i];
        };
        std::string v;
        // A number of at least `least`, or the run stops with a line saying what the option takes.
        auto number = [&](double& out, double least, const char* takes) {
            value(v);
            if (!parseNumber(v, out) || out < least) {
                std::fprintf(stderr, "dino-adventure: %s takes %s (got \"%s\")\n", a.c_str(), takes, v.c_str());
                std::exit(2);
            }
        };
        if (a == "--assets") { value(opts.assetsDir); assetsGiven = true; }
        else if (a == "--save-dir") value(opts.saveDir);
        else if (a == "--window") {
            value(v);
            if (!parseSize(v, opts.windowWidth, opts.windowHeight)) {
                std::fprintf(stderr, "dino-adventure: --window takes WxH, for instance 1024x768 (got \"%s\")\n", v.c_str());
                return 2;
            }
        } else if (a == "--fullscreen") opts.fullscreen = true;
        else if (a == "--device-model") value(opts.deviceModel);
        else if (a == "--pixel-size") {
            value(v);
            if (!parseSize(v, opts.pixelWidth, opts.pixelHeight)) {
                std::fprintf(stderr, "dino-adventure: --pixel-size takes WxH, for instance 768x1024 (got \"%s\")\n", v.c_str());
                return 2;
            }
        } else if (a == "--seed") {
            value(v);
            char* end = nullptr;
            unsigned long long s = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || !end || *end) {
                std::fprintf(stderr, "dino-adventure: --seed takes a whole number (got \"%s\")\n", v.c_str());
                return 2;
            }
            opts.seed = s;
            opts.seedGiven = true;
        } else if (a == "--headless") opts.headless = true;
        else if (a == "--frame-stats") opts.frameStats = true;
        else if (a == "--script") value(hs.scriptFile);
        else if (a == "--screenshot-dir") value(hs.screenshotDir);
        else if (a == "--run-for") {
            number(hs.runForMs, 0, "milliseconds");
            runForGiven = true;
        }
        else if (a == "--soak") number(hs.soakMinutes, 1e-9, "minutes of game time");
        else if (a == "--soak-scripts") {
            value(hs.soakScripts);
            hs.soakScriptsGiven = true;
        } else if (a == "--soak-wall") number(hs.soakWallSeconds, 0, "seconds of wall-clock time");
        else if (a == "--memory-walk") number(hs.memoryWalkChanges, 1, "a number of scene changes");
        else if (a == "--memory-tour") {
            value(hs.memoryTour);
            hs.memoryTourGiven = true;
        }
        else if (a == "--help" || a == "-h") {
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
        if (const char* env = std::getenv("DINO_ASSETS"); env && *env) opts.assetsDir = env;
        else if (std::filesystem::is_directory(beside, ec)) opts.assetsDir = beside;
        else opts.assetsDir = "assets";
    }

    if (!hs.scriptFile.empty()) opts.headless = true;
    // The frame probe draws every headless frame it times (a memory walk keeps its own pace).
    if (opts.frameStats && opts.headless) opts.drawHeadless = true;
    auto done = [&opts](int code) {
        if (opts.frameStats) std::puts(engine::frameStats().report().c_str());
        return code;
    };

    if (hs.soakMinutes > 0) return done(soak(opts, hs));
    if (hs.memoryWalkChanges >= 1) {
        // The tour of the built screens, when it is at hand (from the source folder).
        std::error_code ec;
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
        engine::Runtime rt(opts);
        game::boot();
        if (opts.headless) rt.advance(hs.runForMs);
        else code = engine::runWindow(rt, runForGiven ? hs.runForMs : -1);
    }
    return done(code);
}
