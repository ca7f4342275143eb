// Entering a screen on the synthetic asset pack (DINO_ASSETS): the frame in
// which a screen is built and first drawn, headless on the software renderer,
// beside a later frame of the same screen (what drawing it costs anyway).
// The screen is entered from a 0 ms timer, as the toolbar and the menus do.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/frame_stats.hpp"
#include "engine/scene.hpp"
#include "harness/test_driver.hpp"
#include "engine/timer.hpp"
#include "game/boot.hpp"

using namespace engine;
using namespace harness;

namespace {

double frameMs(TestDriver& d) {
    auto t0 = std::chrono::steady_clock::now();
    d.frames(1);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void enterScreen(benchmark::State& state, const char* path) {
    const char* assets = std::getenv("DINO_ASSETS");
    if (!assets || !*assets) {
        state.SkipWithError("DINO_ASSETS names no asset pack (make bench makes one)");
        return;
    }
    Options o;
    o.assetsDir = assets;
    o.drawHeadless = true;
    o.frameStats = true;
    TestDriver d(game::boot, o);
    d.waitScene("interface.p_menu");
    auto pref = d.box("pref");
    pref->set("epoch", "trias");
    pref->set("epochMem", "trias");
    pref->save();
    double steady = 0;
    frameStats().clear();
    for (auto _ : state) {
        // From a small screen whose pictures are not the ones measured.
        scene::gotoScene("interface.intro_video");
        d.frames(3);
        timer::performWithDelay(0, [path] { scene::gotoScene(path); });
        state.SetIterationTime(frameMs(d) / 1000);
        steady += frameMs(d);
    }
    state.counters["later_frame_ms"] = benchmark::Counter(steady, benchmark::Counter::kAvgIterations);
    // The entering frame's two halves: the build (and the old screen's removal), the first draw.
    auto it = frameStats().screens().find(path);
    if (it != frameStats().screens().end()) {
        const ScreenFrames& f = it->second;
        std::vector<float> build;
        for (size_t i = 0; i < f.enteringMs.size() && i < f.firstDrawMs.size(); ++i)
            build.push_back(f.enteringMs[i] - f.firstDrawMs[i]);
        state.counters["build_ms"] = quantile(build, 0.5);
        state.counters["first_draw_ms"] = quantile(f.firstDrawMs, 0.5);
    }
}

}  // namespace

#define ENTER(path)                                                                                  \
    BENCHMARK_CAPTURE(enterScreen, path, #path)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)

ENTER(interface.p_menu);
ENTER(interface.manoir);
ENTER(interface.p_machine);
ENTER(interface.help);
ENTER(interface.p_inv);
ENTER(interface.bibliotheque_trias);
ENTER(fiches.fiche_masso);
ENTER(trias.trias_camp);
ENTER(trias.p_carteT);
ENTER(trias.p_explo);
ENTER(trias.p_explo2);
ENTER(trias.p_volcan);
ENTER(trias.trias_marinBrief);
ENTER(trias.p_ssmarin);

BENCHMARK_MAIN();
