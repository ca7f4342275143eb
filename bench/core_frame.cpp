// One frame of the engine core under load, and a long idle headless run.
#include <benchmark/benchmark.h>

#include "engine/display.hpp"
#include "harness/test_driver.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/boot.hpp"

using namespace engine;
using namespace harness;

namespace {
// 5,000 objects in nested groups, 1,000 running transitions, 500 pending timers.
void buildLoad() {
    int made = 0;
    std::vector<ObjPtr> movers;
    for (int g = 0; g < 50; ++g) {
        auto outer = display::newGroup();
        for (int h = 0; h < 4; ++h) {
            auto inner = display::newGroup(outer);
            for (int i = 0; i < 24 && made < 5000; ++i, ++made) {
                auto im = display::newImage(inner, "images/p.png", 40, 40, i * 10.0f, h * 10.0f);
                im->onTap([](TapEvent&) { return true; });
                if (movers.size() < 1000) movers.push_back(im);
            }
        }
    }
    for (auto& m : movers)
        transition::to(m, {.x = 2000, .rotation = 360, .alpha = 0.5f, .time = 1e9, .transition = Easing::OutQuad});
    for (int i = 0; i < 500; ++i) timer::performWithDelay(1e9 + i, [] {});
}
}  // namespace

static void BM_CoreFrameUnderLoad(benchmark::State& state) {
    TestDriver d;
    buildLoad();
    d.rt().input.push({Phase::Began, 100, 100, 1});
    for (auto _ : state) {
        d.rt().input.push({Phase::Moved, 120, 110, 1});
        d.frames(1);
    }
}
BENCHMARK(BM_CoreFrameUnderLoad)->Unit(benchmark::kMillisecond);

// Ten minutes of game time on the game's first screens, headless.
static void BM_HeadlessTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        TestDriver d(game::boot);
        d.advance(10 * 60 * 1000);
    }
    state.counters["x_realtime"] =
        benchmark::Counter(600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
