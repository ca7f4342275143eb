// Breaking a long fact-card description into the lines of its box, in the
// real font, as measuring and drawing a new text both do once: the longest
// kind of wrapped text the game shows (about 400 characters, 450 units wide).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/fonts.hpp"

namespace {

const std::string description =
    "Le Pteranodon, un reptile volant et non un dinosaure, était l'un des plus grands ptérosaures\u00a0: chez les "
    "plus gros mâles, les ailes ouvertes dépassaient 6\u00a0mètres. Il avait un bec sans dents et des os creux, "
    "très légers.\n\nSa longue crête servait sans doute à se faire remarquer\u00a0: celle des mâles était bien "
    "plus grande que celle des femelles. Il plongeait peut-être dans l'eau pour attraper des poissons.";

void BM_WrapCardDescription(benchmark::State& state) {
    engine::render::FontLibrary lib("/nonexistent-assets");
    TTF_Font* f = lib.font("Avenir", 32);
    size_t lines = 0;
    for (auto _ : state) {
        auto layout = engine::render::FontLibrary::layout(f, description, 450);
        lines = layout.lines.size();
        benchmark::DoNotOptimize(layout);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

}  // namespace

BENCHMARK(BM_WrapCardDescription)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
