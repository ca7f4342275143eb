// Twenty skeletons of 30 bones and 40 pictures, as a busy screen has them:
// each frame every one is advanced, posed and turned into triangles; drawn as
// regions, then mostly as weighted meshes.
#include <benchmark/benchmark.h>

#include <cstdio>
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

// The same tree drawn as real exports draw a character: 32 weighted meshes
// (a 4 x 6 grid of vertices, each held by two bones, 30 triangles) and eight
// regions, deform keys on ten of the meshes, and two two-bone IK legs.
constexpr int meshCount = 32, gridW = 4, gridH = 6;

std::string weightedSkeleton() {
    using nlohmann::json;
    json doc = json::parse(busySkeleton());
    json& skin = doc["skins"]["default"];
    for (int i = 0; i < meshCount; ++i) {
        std::string slot = named("s", i), att = named("part", i % 5);
        int b0 = i % boneCount, b1 = (i + 1) % boneCount;
        json uvs = json::array(), verts = json::array(), tris = json::array();
        for (int y = 0; y < gridH; ++y)
            for (int x = 0; x < gridW; ++x) {
                uvs.push_back(x / float(gridW - 1));
                uvs.push_back(y / float(gridH - 1));
                float w = y / float(gridH - 1);
                verts.insert(verts.end(), {2, b0, x * 10 - 15, y * 6, 1 - w, b1, x * 10 - 15, y * 6 - 30, w});
            }
        for (int y = 0; y + 1 < gridH; ++y)
            for (int x = 0; x + 1 < gridW; ++x) {
                int v = y * gridW + x;
                tris.insert(tris.end(), {v, v + 1, v + gridW, v + 1, v + gridW + 1, v + gridW});
            }
        skin[slot][att] = {{"type", "mesh"}, {"uvs", uvs}, {"triangles", tris}, {"vertices", verts},
                           {"width", 30}, {"height", 30}};
    }
    json ik = json::array();
    for (int leg = 0; leg < 2; ++leg) {
        std::string target = named("target", leg);
        doc["bones"].push_back({{"name", target}, {"parent", "b0"}, {"x", 20 + 10 * leg}, {"y", -40}});
        // b3 hangs from b0 and b6 from b3; b4 from b1 and b7 from b4.
        ik.push_back({{"name", named("leg", leg)}, {"bones", {named("b", 3 + leg), named("b", 6 + leg)}},
                      {"target", target}, {"bendPositive", leg == 0}});
    }
    doc["ik"] = ik;
    for (const char* name : {"stand", "walk"}) {
        json deform = json::object();
        for (int i = 0; i < 10; ++i) {
            json keys = json::array();
            for (int k = 0; k <= 4; ++k) {
                json offsets = json::array();
                for (int n = 0; n < gridW * gridH * 2 * 2; ++n) offsets.push_back((n + k) % 7 - 3);
                keys.push_back({{"time", k * 0.4}, {"vertices", offsets}, {"curve", json::array({0.25, 0, 0.75, 1})}});
            }
            deform[named("s", i)][named("part", i % 5)] = keys;
        }
        doc["animations"][name]["deform"] = {{"default", deform}};
        doc["animations"][name]["ik"][named("leg", 0)] = {{{"time", 0}, {"mix", 1}}, {{"time", 1.6}, {"mix", 0.5}}};
    }
    return doc.dump();
}

std::vector<std::shared_ptr<engine::Skeleton>> makeSkeletons(const std::string& json = busySkeleton()) {
    std::string error;
    auto data = engine::parseSkeletonJson(json, 1, error, "busy");
    if (!data) std::fprintf(stderr, "bench: the skeleton is refused (%s)\n", error.c_str());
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

// Twenty characters drawn mostly as weighted meshes, with deform keys and IK
// legs: each frame every one is advanced, posed and meshed (under 1 ms wanted).
void BM_TwentyWeightedMeshSkeletonsFrame(benchmark::State& state) {
    auto all = makeSkeletons(weightedSkeleton());
    std::vector<engine::Mesh> meshes;
    for (auto _ : state) frame(all, meshes);
    size_t triangles = 0;
    for (auto& m : meshes) triangles += m.indices.size() / 3;
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_TwentyWeightedMeshSkeletonsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
