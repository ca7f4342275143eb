// One frame of a busy puzzle room: 60 rocks of four polygons each, piled on a
// floor, stepped and their pictures synced. Target: under 1 ms a frame.
#include <benchmark/benchmark.h>

#include "engine/display.hpp"
#include "engine/log.hpp"
#include "engine/physics.hpp"
#include "harness/test_driver.hpp"

using namespace engine;
using namespace harness;
namespace ph = engine::physics;

namespace {

// A rock of 80 x 80 units made of four quadrilaterals round its centre.
std::vector<ph::Fixture> rockFixtures() {
    return {
        ph::Fixture::polygon({-40, -30, -5, -40, 0, 0, -35, 5}).material(2, 3),
        ph::Fixture::polygon({-5, -40, 35, -35, 40, 0, 0, 0}).material(2, 3),
        ph::Fixture::polygon({0, 0, 40, 0, 30, 40, -5, 35}).material(2, 3),
        ph::Fixture::polygon({-35, 5, 0, 0, -5, 35, -40, 30}).material(2, 3),
    };
}

void PhysicsFrame(benchmark::State& state) {
    setLogQuiet(true);
    TestDriver d;
    auto room = display::newGroup();
    ph::start(state.range(0) ? ph::Sleeping::Allowed : ph::Sleeping::Never);
    ph::setGravity(0, 6);
    auto floor = display::newRect(room, 0, 1300, 2048, 100);
    ph::addBody(floor, ph::BodyType::Static);
    auto fixtures = rockFixtures();
    for (int i = 0; i < 60; ++i) {
        auto rock = display::newImage(room, "images/rock.png", 80, 80, 200 + 120.0f * (i % 12), 1250 - 90.0f * (i / 12));
        ph::addBody(rock, fixtures);
    }
    d.frames(600);  // let the pile settle
    for (auto _ : state) d.frames(1);
    state.counters["bodies"] = ph::bodyCount();
    setLogQuiet(false);
}
// 0: bodies never sleep (the door, rock-pile and Ceratosaurus rooms); 1: sleeping allowed (the seesaw).
BENCHMARK(PhysicsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
