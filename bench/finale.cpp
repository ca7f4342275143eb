// The finale's cost per frame: the pipe repair's per-frame test on a board
// being turned, and a whole frame of the crash landing (smoke, sparks, mist
// and puffs) and of the pipe repair's screen (77 tiles), headless.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/scene.hpp"
#include "game/boot.hpp"
#include "game/dispose_all.hpp"
#include "game/game_pipe/pipe_rules.hpp"
#include "game/interface/sfx.hpp"
#include "harness/test_driver.hpp"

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

// One frame of a finale screen once it has run for 20 s (the crash landing's
// smoke has built up by then); arg 0 the crash landing, 1 the pipe repair.
void FinaleScreenFrame(benchmark::State& state) {
    const char* screen = state.range(0) == 0 ? "cretace.cre_accident_landing" : "game_pipe.game_pipe";
    harness::TestDriver d(game::boot);
    d.waitScene("interface.p_menu", 60000);
    game::interface::sfx::loadCretace();
    game::dispose_all::memMeteor = 0;
    engine::scene::gotoScene(screen);
    d.advance(20000);
    for (auto _ : state) d.frames(1);
    state.SetLabel(screen);
}
BENCHMARK(FinaleScreenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
