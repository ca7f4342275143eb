// The scrolling games at level 3 (the raft descent, the pterosaur flight)
// headless on the synthetic asset pack (DINO_ASSETS, or /tmp/dino-test-assets):
// every frame of a run timed, the mean over the run and the slowest frame in
// which the player was hit.
//
//   make bench && build-bench/bench/bench_scroll_runs
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/scene.hpp"
#include "game/boot.hpp"
#include "game/cretace/jeu_flight.hpp"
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

struct Game {
    const char* scene;
    game::interface::sfx::Bank bank;
    std::shared_ptr<game::common::scroll_game::Screen> (*current)();
    long atLeast;  // frames timed even past a loss (the defeat's world runs on)
};
constexpr Game raft{"jurassique.jeu_radeau", game::interface::sfx::Bank::Jura,
                    game::jurassique::jeu_radeau::currentGame, 0};
constexpr Game flight{"cretace.jeu_flight", game::interface::sfx::Bank::Cretace,
                      game::cretace::jeu_flight::currentGame, 10000};

// A run with the right button held (`steered`) or untouched, timed frame by frame.
void run(benchmark::State& state, const Game& game, bool steered) {
    double total = 0, worstHit = 0, worst = 0;
    long frames = 0, hitFrames = 0, runFrames = 0;
    for (auto _ : state) {
        harness::TestDriver d(game::boot, withAssets());
        d.waitScene("interface.p_menu", 60000);
        game::interface::sfx::switchToBank(game.bank);
        game::dispose_all::level = 3;
        game::dispose_all::distroy();
        engine::scene::gotoScene(game.scene);
        auto g = game.current();
        if (steered) d.touch(engine::Phase::Began, 1874, 1000, 1);
        const long start = frames;
        while (g->run->live() || frames - start < game.atLeast) {
            if (g->run->live()) ++runFrames;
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
    state.counters["run_frames"] = static_cast<double>(runFrames);
    state.counters["mean_frame_ms"] = frames ? total / static_cast<double>(frames) : 0;
    state.counters["worst_frame_ms"] = worst;
    state.counters["hit_frames"] = static_cast<double>(hitFrames);
    state.counters["worst_hit_frame_ms"] = worstHit;
}

void BM_RaftLevel3Steered(benchmark::State& state) { run(state, raft, true); }
void BM_RaftLevel3Untouched(benchmark::State& state) { run(state, raft, false); }
void BM_FlightLevel3Steered(benchmark::State& state) { run(state, flight, true); }
void BM_FlightLevel3Untouched(benchmark::State& state) { run(state, flight, false); }

}  // namespace

BENCHMARK(BM_RaftLevel3Steered)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RaftLevel3Untouched)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FlightLevel3Steered)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FlightLevel3Untouched)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
