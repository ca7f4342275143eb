// One headless frame of a labyrinth puzzle room while its puzzle plays: the
// door room with its door dragged along its ledge, and the rock-pile room
// while the big rock topples and its dust rises. Each frame runs the room's
// per-frame work, its skeletons, its mist, its physics and its radar.
// Target: under 1 ms a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "game/boot.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "harness/test_driver.hpp"

namespace {

// A launch on the summary menu, the Jurassic under way and its labyrinth
// briefed, then the room.
void enterRoom(harness::TestDriver& d, const std::string& room) {
    d.waitScene("interface.p_menu", 60000);
    auto& pref = *game::main::pref;
    pref.set("epoch", "jurassique");
    pref.set("epochMem", "jurassique");
    pref.set("upMem", 1);
    pref.set("labBrief", 2);
    pref.save();
    game::interface::sfx::switchToBank(game::interface::sfx::Bank::Jura);
    game::dispose_all::distroy();
    engine::scene::gotoScene(room);
    d.frames(30);
}

// The door's handle held and moved back and forth along the ledge, one move a frame.
void DoorRoomFrame(benchmark::State& state) {
    engine::setLogQuiet(true);
    harness::TestDriver d(game::boot);
    enterRoom(d, "jurassique.lab_dent");
    d.rt().input.push({engine::Phase::Began, 1620, 750, 1});
    int frame = 0;
    for (auto _ : state) {
        float x = 1620 - static_cast<float>(frame++ % 60);
        d.rt().input.push({engine::Phase::Moved, x, 750, 1});
        d.frames(1);
    }
    engine::setLogQuiet(false);
}
BENCHMARK(DoorRoomFrame)->Unit(benchmark::kMicrosecond);

// The stick pulled away, then the ten seconds of the pile toppling, landing
// and raising its dust.
void RockPileFrame(benchmark::State& state) {
    engine::setLogQuiet(true);
    harness::TestDriver d(game::boot);
    enterRoom(d, "jurassique.lab_empil");
    d.drag(1207, 1040, 1007, 1040, 300);
    for (auto _ : state) d.frames(1);
    engine::setLogQuiet(false);
}
BENCHMARK(RockPileFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
