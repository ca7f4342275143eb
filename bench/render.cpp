// The render walk of a busy screen (a full-screen background and 299 sprites
// of mixed sizes and turns over 40 pictures) against a plain loop of
// SDL_RenderCopyEx drawing the same list on the same renderer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "engine/log.hpp"
#include "engine/render/render.hpp"
#include "engine/render/render_internal.hpp"
#include "harness/test_driver.hpp"
#include "engine/window.hpp"

namespace fs = std::filesystem;
using namespace engine;
using namespace harness;

namespace {

// Writes seeded pictures to a temporary folder, starts a headless driver on it and puts the
// background and sprites on the stage, keeping the same objects in `images` in the order they were
// added. The walk benchmarks draw from the stage and the plain ones from `images`, so both draw
// one list. Each benchmark builds its own Scene before its timed loop, then passes the frame's
// figures and the scene's texture count to report().
struct Scene {
    fs::path assets;
    std::unique_ptr<TestDriver> driver;
    std::vector<std::shared_ptr<Image>> images;
    int textureChanges = 0;

    // The fixed seed gives the same colours, sizes, places and turns on each construction, so runs
    // can be compared.
    Scene() {
        setLogQuiet(true);
        // The process id keeps two runs at the same time out of each other's folder.
        assets = fs::temp_directory_path() / ("dino-bench-render-" + std::to_string(::getpid()));
        fs::create_directories(assets / "images");
        std::mt19937 rng(7);
        auto picture = [&](const std::string& name, int w, int h) {
            render::PixelImage p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
            uint8_t r = rng() % 256, g = rng() % 256, b = rng() % 256;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint8_t* q = &p.rgba[(static_cast<size_t>(y) * w + x) * 4];
                    // Opaque where both distances from the centre are under half the side. At 128
                    // wide, x = 0 gives 64 * 64 * 4 = 16384, not below 128 * 128, so column 0 is
                    // transparent while x = 1 to 127 pass; rows work alike.
                    bool inside = (x - w / 2) * (x - w / 2) * 4 < w * w && (y - h / 2) * (y - h / 2) * 4 < h * h;
                    q[0] = r, q[1] = g, q[2] = b, q[3] = inside ? 255 : 0;
                }
            render::writePng(p, (assets / "images" / name).string());
        };
        picture("background.png", 512, 384);
        for (int i = 0; i < 40; ++i) picture("sprite" + std::to_string(i) + ".png", 128, 128);
        Options o;
        o.assetsDir = assets.string();
        driver = std::make_unique<TestDriver>(nullptr, o);
        images.push_back(display::newImage(stage(), "images/background.png", 2048, 1536, 1024, 768));
        std::string last = images.back()->path;
        textureChanges = 1;
        for (int i = 0; i < 299; ++i) {
            std::string path = "images/sprite" + std::to_string(rng() % 40) + ".png";
            float size = 48 + rng() % 350;
            auto im = display::newImage(stage(), path, size, size, rng() % 2048, rng() % 1536);
            im->rotation = static_cast<float>(rng() % 360);
            images.push_back(im);
            // Counts switches in list order, the background being the first: background, sprite5,
            // sprite5, sprite9 gives 3.
            if (path != last) ++textureChanges;
            last = path;
        }
    }
    ~Scene() {
        // The images go while the runtime still lives, and the folder goes last, once the driver
        // no longer exists.
        images.clear();
        driver.reset();
        // With an error code, remove_all reports a failed removal without throwing from the
        // destructor.
        std::error_code ec;
        fs::remove_all(assets, ec);
    }
};

// Draw calls and triangles come from the renderer's own figures; textureChanges is counted from
// the list, whatever batching the renderer does.
void report(benchmark::State& state, const render::FrameStats& s, int textureChanges) {
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["textureChanges"] = textureChanges;
    state.counters["triangles"] = s.triangles;
}

// Software renderer, 1024 x 768 (the default window).
void BM_SoftwareRenderWalk(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) render::drawOffscreen(1024, 768);
    report(state, render::offscreenStats(), scene.textureChanges);
}
void BM_SoftwarePlainCopyEx(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) render::drawOffscreenPlain(scene.images, 1024, 768);
    report(state, render::offscreenStats(), scene.textureChanges);
}

// The window's accelerated renderer, where a display (or SDL's offscreen GL) is had.
template <bool walk>
void windowBench(benchmark::State& state) {
    Scene scene;
    // Declared after `scene`, so the window closes before the driver and its runtime are
    // destroyed.
    auto win = Window::open(scene.driver->rt());
    if (!win || !win->acceleratedRenderer()) {
        state.SkipWithError("no accelerated window renderer here");
        return;
    }
    Runtime& rt = scene.driver->rt();
    for (auto _ : state) {
        if (walk) render::drawWindow(rt, false);
        else render::drawWindowPlain(rt, scene.images);
        // Timed in both variants, so finishing the frame weighs equally on each.
        render::finishWindow(rt);
    }
    report(state, render::windowStats(rt), scene.textureChanges);
}
void BM_WindowRenderWalk(benchmark::State& state) { windowBench<true>(state); }
void BM_WindowPlainCopyEx(benchmark::State& state) { windowBench<false>(state); }

}  // namespace

BENCHMARK(BM_SoftwareRenderWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwarePlainCopyEx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowRenderWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowPlainCopyEx)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
