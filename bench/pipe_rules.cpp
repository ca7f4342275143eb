// The pipe repair's per-frame test: the three lamps, the exit and the help
// schedule, as the game screen runs them each frame on a board being turned.
#include <benchmark/benchmark.h>

#include <random>

#include "game/game_pipe/pipe_rules.hpp"

using namespace game::game_pipe::pipe_rules;

namespace {

void PipeFrame(benchmark::State& state) {
    std::mt19937 gen(11);
    auto random = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    Puzzle p(random);
    int frame = 0;
    for (auto _ : state) {
        // A tile turned every 20 frames, as a quick player would.
        if (++frame % 20 == 0) {
            Cell c{random(1, columns), random(1, rows)};
            if (p.touch(c)) p.turnEnded(c);
        }
        benchmark::DoNotOptimize(p.frame());
        if (p.won()) p = Puzzle(random);
    }
}
BENCHMARK(PipeFrame);

}  // namespace

BENCHMARK_MAIN();
