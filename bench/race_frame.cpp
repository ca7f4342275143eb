// Frames of a level-3 tyrannosaur race on a wide display, headless on the
// synthetic asset pack (DINO_ASSETS, or /tmp/dino-test-assets): the child
// jumps the rocks until the sixth wave, whose frames are timed one by one
// (the mean and the slowest) until the run ends; the frame that ends it,
// which also builds the result panel, apart.
//
//   make bench && build-bench/bench/bench_race_frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/display.hpp"
#include "engine/physics.hpp"
#include "engine/scene.hpp"
#include "game/boot.hpp"
#include "game/cretace/cre_tyran.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "harness/test_driver.hpp"

namespace {

engine::Options wideWithAssets() {
    engine::Options o;
    const char* dir = std::getenv("DINO_ASSETS");
    o.assetsDir = dir ? dir : "/tmp/dino-test-assets";
    o.headless = true;
    o.pixelWidth = 1536;
    o.pixelHeight = 2048;
    return o;
}

// The jump zone touched as a rock comes within reach.
void jumpTheRocks(harness::TestDriver& d) {
    bool jump = false;
    engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
        if (jump || o.name != game::cretace::cre_tyran::rockName || !o.isShownInTree()) return;
        const float speed = -engine::physics::bodyOf(o).linearVelocity().x;
        jump = o.x > 800 && o.x - 800 <= 0.72f * speed;
    });
    if (!jump) return;
    d.touch(engine::Phase::Began, 790, 1180);
    d.touch(engine::Phase::Ended, 790, 1180);
}

void BM_RaceLevel3SixthWave(benchmark::State& state) {
    double total = 0, worst = 0, endFrame = 0;
    long frames = 0;
    for (auto _ : state) {
        harness::TestDriver d(game::boot, wideWithAssets());
        d.waitScene("interface.p_menu", 60000);
        game::interface::sfx::switchToBank(game::interface::sfx::Bank::Cretace);
        game::dispose_all::level = 3;
        game::dispose_all::distroy();
        engine::scene::gotoScene("cretace.cre_tyran");
        auto run = game::cretace::cre_tyran::currentRun();
        while (!run->over() && run->wave() < 6) {
            jumpTheRocks(d);
            d.frames(1);
        }
        while (!run->over()) {
            jumpTheRocks(d);
            auto t0 = std::chrono::steady_clock::now();
            d.frames(1);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (run->over()) {
                endFrame = ms;  // the frame that ends the run also builds the result panel
                break;
            }
            total += ms;
            worst = std::max(worst, ms);
            ++frames;
        }
    }
    state.counters["sixth_wave_frames"] = static_cast<double>(frames);
    state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["worst_frame_ms"] = worst;
    state.counters["end_frame_ms"] = endFrame;
}

}  // namespace

BENCHMARK(BM_RaceLevel3SixthWave)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
