// Twenty skeletons of 30 bones and 40 pictures, as a busy screen has them:
// each frame every one is advanced, posed and turned into triangles.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display_internal.hpp"
#include "engine/skeleton.hpp"

namespace {

constexpr int boneCount = 30, pictureCount = 40, skeletonCount = 20;

std::string named(const char* prefix, int i) {
    std::string s(prefix);
    s += std::to_string(i);
    return s;
}

// A tree of bones (each hangs from the one three places before it), pictures on
// every bone and a second one on ten of them (five textures), and two animations
// keying every bone's turn, slide and size with bezier and stepped curves.
std::string busySkeleton() {
    using nlohmann::json;
    json bones = json::array(), slots = json::array(), skin = json::object();
    for (int i = 0; i < boneCount; ++i) {
        json b = {{"name", named("b", i)}, {"x", 12}, {"y", 3}, {"rotation", i * 7 % 40 - 20}, {"length", 12}};
        if (i > 0) b["parent"] = named("b", std::max(0, i - 3));
        bones.push_back(b);
    }
    for (int i = 0; i < pictureCount; ++i) {
        std::string slot = named("s", i), att = named("part", i % 5);
        slots.push_back({{"name", slot}, {"bone", named("b", i % boneCount)}, {"attachment", att}});
        skin[slot][att] = {{"x", 4}, {"y", 1}, {"rotation", 10}, {"width", 30}, {"height", 18}};
    }
    json anims = json::object();
    for (const char* name : {"stand", "walk"}) {
        json abones = json::object();
        for (int i = 0; i < boneCount; ++i) {
            json rotate = json::array(), translate = json::array(), scale = json::array();
            for (int k = 0; k <= 4; ++k) {
                float t = k * 0.4f;
                rotate.push_back({{"time", t}, {"angle", (k % 2 ? 15 : -10) + i}, {"curve", json::array({0.25, 0, 0.75, 1})}});
                translate.push_back({{"time", t}, {"x", k * 2}, {"y", k % 2}});
                scale.push_back({{"time", t}, {"x", 1 + 0.05 * k}, {"y", 1}, {"curve", k == 2 ? json("stepped") : json(0.3)}});
            }
            abones[named("b", i)] = {{"rotate", rotate}, {"translate", translate}, {"scale", scale}};
        }
        anims[name] = {{"bones", abones}};
    }
    json doc = {{"skeleton", {{"spine", "3.7.94"}}}, {"bones", bones}, {"slots", slots},
                {"skins", {{"default", skin}}}, {"animations", anims}};
    return doc.dump();
}

std::vector<std::shared_ptr<engine::Skeleton>> makeSkeletons() {
    std::string error;
    auto data = engine::parseSkeletonJson(busySkeleton(), 1, error, "busy");
    std::vector<std::shared_ptr<engine::Skeleton>> all;
    for (int i = 0; i < skeletonCount; ++i) {
        auto sk = std::make_shared<engine::Skeleton>("busy", data, "data/busy");
        sk->setMixBothWays("stand", "walk", 0.5f);
        sk->setAnimation(i % 2 ? "walk" : "stand", true);
        sk->update(i * 0.05);
        all.push_back(sk);
    }
    return all;
}

void frame(std::vector<std::shared_ptr<engine::Skeleton>>& all, std::vector<engine::Mesh>& meshes) {
    meshes.clear();
    for (auto& sk : all) {
        sk->updateMs(1000.0 / 60, 1000);
        sk->buildMeshes(meshes);
    }
    benchmark::DoNotOptimize(meshes.data());
}

// Every skeleton looping one animation.
void BM_TwentySkeletonsFrame(benchmark::State& state) {
    auto all = makeSkeletons();
    std::vector<engine::Mesh> meshes;
    for (auto _ : state) frame(all, meshes);
    state.counters["triangles"] = pictureCount * 2 * skeletonCount;
}
BENCHMARK(BM_TwentySkeletonsFrame)->Unit(benchmark::kMicrosecond);

// Every skeleton always in the middle of a half-second cross-fade (two poses each).
void BM_TwentySkeletonsCrossFading(benchmark::State& state) {
    auto all = makeSkeletons();
    std::vector<engine::Mesh> meshes;
    int n = 0;
    for (auto _ : state) {
        if (n++ % 20 == 0)
            for (auto& sk : all) sk->setAnimation(sk->state().current()->animation == "walk" ? "stand" : "walk", true);
        frame(all, meshes);
    }
}
BENCHMARK(BM_TwentySkeletonsCrossFading)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
