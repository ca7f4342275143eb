// What a save costs the event loop now that a writer thread writes, flushes and
// renames the box (goal: under 0.1 ms), beside what the whole write costs (what
// the event loop paid when it wrote the file itself). The box is "pref" after
// a first launch: 80-odd keys, as the game saves it at every screen.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/storage.hpp"
#include "harness/test_driver.hpp"
#include "game/boot.hpp"

using namespace engine;
using namespace harness;

namespace {
std::shared_ptr<Box> prefAfterAFirstLaunch(TestDriver& d) {
    auto pref = d.box("pref");
    d.rt().storage().flush();
    return pref;
}

// A screen sets the resume point and saves.
void saveAResumePoint(Box& pref, int n) {
    pref.set("varscreen", (n & 1) ? "trias.trias_camp" : "trias.trias_explo1");
    pref.save();
}
}  // namespace

// The event loop's part: the box's contents handed to the writer.
static void BM_SaveOnTheEventLoop(benchmark::State& state) {
    TestDriver d(game::boot);
    auto pref = prefAfterAFirstLaunch(d);
    int n = 0;
    for (auto _ : state) saveAResumePoint(*pref, ++n);
    d.rt().storage().flush();
    state.counters["keys"] = static_cast<double>(pref->values().size());
}
BENCHMARK(BM_SaveOnTheEventLoop)->Unit(benchmark::kMicrosecond);

// The whole save: formatted, written, flushed and renamed, the folder flushed.
static void BM_SaveWrittenToTheDisk(benchmark::State& state) {
    TestDriver d(game::boot);
    auto pref = prefAfterAFirstLaunch(d);
    int n = 0;
    for (auto _ : state) {
        saveAResumePoint(*pref, ++n);
        d.rt().storage().flush();
    }
}
BENCHMARK(BM_SaveWrittenToTheDisk)->Unit(benchmark::kMicrosecond);

// A burst, as a screen change makes one (the toolbar state, the resume point,
// a visited flag): five saves of three boxes, then the frame goes on.
static void BM_ScreenChangeBurstOnTheEventLoop(benchmark::State& state) {
    TestDriver d(game::boot);
    prefAfterAFirstLaunch(d);
    auto pref = d.box("pref"), inv = d.box("inv"), biblio = d.box("biblio");
    for (auto _ : state) {
        pref->set("go_carte", 1);
        pref->save();
        pref->set("varscreen", "trias.trias_camp");
        pref->save();
        inv->set("trias_objet", 1);
        inv->save();
        biblio->set("T_coelo", 2);
        biblio->save();
        pref->set("T_explo1", 1);
        pref->save();
        state.PauseTiming();
        d.rt().storage().flush();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScreenChangeBurstOnTheEventLoop)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
