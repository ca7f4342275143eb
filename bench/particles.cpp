// 10,000 live particles updated once a frame: the cost of particles::update()
// in a steady state where about 17 particles are born and 17 die each frame.
#include <benchmark/benchmark.h>

#include "engine/particles.hpp"
#include "harness/test_driver.hpp"

using namespace engine;
using namespace harness;
namespace pt = engine::particles;

namespace {

struct Scene {
    TestDriver d;
    pt::Emitter e;
    Scene(bool busy) {
        pt::ParticleType t;
        t.image = "images/trias/p16_brume.png";
        t.width = 312;
        t.height = 280;
        t.blend = BlendMode::Screen;
        t.shape = pt::Shape::Line;
        t.radius = 1000;
        t.lifeMs = 10000;
        t.speed = 20;
        t.speedVariation = 30;
        t.spread = 40;
        t.alpha = 0;
        t.fadeIn = 0.5;
        t.fadeOut = -0.2f;  // still showing at the end of its life
        t.fadeOutDelayMs = 6000;
        t.scale = 0.5;
        t.scaleVariation = 0.5;
        t.scaleIn = 0.05f;
        t.rotationVariation = 360;
        t.spin = 10;
        t.removeOffScreen = false;
        if (busy) {  // every per-particle feature at once
            t.weight = -0.001f;
            t.speedChange = 0.9f;
            t.colorChange = {-10, -5, -2, 0};
            t.wander = pt::Wander::Ease;
            t.wanderAngle = 50;
            t.faceMotion = true;
            t.scaleInUntilMs = 2500;  // growing slower from 2.5 s on
            t.scaleInAfter = 0.01f;
            pt::newField("F", 1024, 768, 800, 2, 90);
        }
        pt::newType("mist", t);
        e = pt::newEmitter("E", nullptr, 1024, 900, 0, true);
        e.attach("mist", 1000, 99999);
        e.start();
        step(660);  // eleven seconds: births and deaths balance at 10,000
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            d.rt().clock.setNow(d.rt().clock.now() + Clock::frameMs);
            pt::update();
        }
    }
};

void runFrames(benchmark::State& state, bool busy) {
    Scene s(busy);
    for (auto _ : state) s.step(1);
    state.counters["particles"] = static_cast<double>(s.e.liveCount());
}

void BM_Update10kParticles(benchmark::State& state) { runFrames(state, false); }
void BM_Update10kParticlesEveryFeature(benchmark::State& state) { runFrames(state, true); }

}  // namespace

BENCHMARK(BM_Update10kParticles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update10kParticlesEveryFeature)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
