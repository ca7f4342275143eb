// Decoding a screen's worth of full-screen pictures (the help book's thirteen
// pages of the synthetic asset pack, DINO_ASSETS): one after the other on one
// thread, as a first draw did, against the decode workers side by side.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/decode.hpp"

using namespace engine::render;

namespace {

std::vector<std::string> pages() {
    const char* assets = std::getenv("DINO_ASSETS");
    if (!assets || !*assets) return {};
    std::vector<std::string> out;
    for (const char* name : {"aide_general", "machine_carte", "invent_biblio", "jeu_som", "aide_solution",
                             "aide_solution_2", "jeu_stego", "jeu_tyran", "jeu_ptero", "jeu_ssmarin", "jeu_laby",
                             "jeu_rado", "jeu_circuit"})
        out.push_back(std::string(assets) + "/images/interface/aide/" + name + ".jpg");
    return out;
}

}  // namespace

static void BM_ThirteenPagesOneAfterTheOther(benchmark::State& state) {
    auto files = pages();
    if (files.empty()) return state.SkipWithError("DINO_ASSETS names no asset pack (make bench makes one)");
    for (auto _ : state)
        for (auto& f : files) benchmark::DoNotOptimize(decodePicture(f).surface());
}
BENCHMARK(BM_ThirteenPagesOneAfterTheOther)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ThirteenPagesOnTheWorkers(benchmark::State& state) {
    auto files = pages();
    if (files.empty()) return state.SkipWithError("DINO_ASSETS names no asset pack (make bench makes one)");
    DecodePool pool;
    for (auto _ : state) {
        for (auto& f : files) pool.request(f);
        for (auto& f : files) benchmark::DoNotOptimize(pool.take(f));
    }
    state.counters["workers"] = DecodePool::defaultWorkers();
}
BENCHMARK(BM_ThirteenPagesOnTheWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
