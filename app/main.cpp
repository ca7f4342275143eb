// dino-adventure: the game's executable.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "engine/script.hpp"
#include "engine/window.hpp"
#include "game/boot.hpp"

namespace {

const char* usage =
    "usage: dino-adventure [--assets DIR] [--save-dir DIR] [--window WxH | --fullscreen]\n"
    "                      [--device-model NAME] [--pixel-size WxH] [--seed N] [--headless]\n"
    "                      [--script FILE] [--screenshot-dir DIR] [--run-for MS]\n";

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

}  // namespace

int main(int argc, char** argv) {
    engine::Options opts;
    double runFor = 10000;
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
        else if (a == "--script") value(opts.scriptFile);
        else if (a == "--screenshot-dir") value(opts.screenshotDir);
        else if (a == "--run-for") {
            value(v);
            if (!parseNumber(v, runFor)) {
                std::fprintf(stderr, "dino-adventure: --run-for takes milliseconds (got \"%s\")\n", v.c_str());
                return 2;
            }
        } else if (a == "--help" || a == "-h") {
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
        opts.assetsDir = std::getenv("DINO_ASSETS") ? std::getenv("DINO_ASSETS") : beside;
    }

    if (!opts.scriptFile.empty()) {
        opts.headless = true;
        auto r = engine::runScriptFile(opts.scriptFile, opts, game::boot);
        std::fprintf(r.exitCode == 0 ? stdout : stderr, "%s: %s\n", opts.scriptFile.c_str(), r.message.c_str());
        return r.exitCode;
    }

    engine::Runtime rt(opts);
    game::boot();
    if (opts.headless) {
        rt.advance(runFor);
        return 0;
    }
    return engine::runWindow(rt);
}
