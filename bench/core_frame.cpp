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
// `objects` images in nested groups (24 a group, 4 groups in an outer one),
// one in five running a transition, one pending timer for ten.
void buildLoad(int objects) {
    int made = 0;
    std::vector<ObjPtr> movers;
    while (made < objects) {
        auto outer = display::newGroup();
        for (int h = 0; h < 4; ++h) {
            auto inner = display::newGroup(outer);
            for (int i = 0; i < 24 && made < objects; ++i, ++made) {
                auto im = display::newImage(inner, "images/p.png", 40, 40, i * 10.0f, h * 10.0f);
                im->onTap([](TapEvent&) { return true; });
                if (made % 5 == 0) movers.push_back(im);
            }
        }
    }
    for (auto& m : movers)
        transition::to(m, {.x = 2000, .rotation = 360, .alpha = 0.5f, .time = 1e9, .transition = Easing::OutQuad});
    for (int i = 0; i < objects / 10; ++i) timer::performWithDelay(1e9 + i, [] {});
}
}  // namespace

// One frame with a finger moving over the objects, per object: the cost
// should stay the same from a thousand objects to twenty thousand.
static void BM_CoreFrameUnderLoad(benchmark::State& state) {
    TestDriver d;
    int objects = static_cast<int>(state.range(0));
    buildLoad(objects);
    d.rt().input.push({Phase::Began, 100, 100, 1});
    for (auto _ : state) {
        d.rt().input.push({Phase::Moved, 120, 110, 1});
        d.frames(1);
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CoreFrameUnderLoad)->ArgName("objects")->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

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
