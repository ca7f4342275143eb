// A level-3 raft descent headless on the synthetic asset pack (DINO_ASSETS, or
// /tmp/dino-test-assets): every frame of a run timed, the mean over the run
// and the slowest frame in which the raft was hit.
//
//   make bench && build-bench/bench/bench_raft_run
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/scene.hpp"
#include "game/boot.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/jeu_radeau.hpp"
#include "harness/test_driver.hpp"

namespace {

engine::Options withAssets() {
    engine::Options o;
    const char* dir = std::getenv("DINO_ASSETS");
    o.assetsDir = dir ? dir : "/tmp/dino-test-assets";
    o.headless = true;
    return o;
}

// A run with the right button held (`steered`) or untouched, timed frame by frame.
void run(benchmark::State& state, bool steered) {
    double total = 0, worstHit = 0, worst = 0;
    long frames = 0, hitFrames = 0;
    for (auto _ : state) {
        harness::TestDriver d(game::boot, withAssets());
        d.waitScene("interface.p_menu", 60000);
        game::interface::sfx::switchToBank(game::interface::sfx::Bank::Jura);
        game::dispose_all::level = 3;
        game::dispose_all::distroy();
        engine::scene::gotoScene("jurassique.jeu_radeau");
        auto g = game::jurassique::jeu_radeau::currentGame();
        if (steered) d.touch(engine::Phase::Began, 1874, 1000, 1);
        while (g->run->live()) {
            double energy = g->run->energy();
            auto t0 = std::chrono::steady_clock::now();
            d.frames(1);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            total += ms;
            ++frames;
            worst = std::max(worst, ms);
            if (g->run->energy() != energy) {
                ++hitFrames;
                worstHit = std::max(worstHit, ms);
            }
        }
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["worst_frame_ms"] = worst;
    state.counters["hit_frames"] = static_cast<double>(hitFrames);
    state.counters["worst_hit_frame_ms"] = worstHit;
}

void BM_RaftLevel3Steered(benchmark::State& state) { run(state, true); }
void BM_RaftLevel3Untouched(benchmark::State& state) { run(state, false); }

}  // namespace

BENCHMARK(BM_RaftLevel3Steered)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RaftLevel3Untouched)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
