// What must hold for any bytes given to a reader of outside files. The fuzz
// targets run these on generated inputs; the tests run them on the inputs
// kept in tests/fixtures/fuzz/ (each once made a reader fail).
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "harness/script.hpp"
#include "engine/storage.hpp"

#if __has_include("engine/skeleton_data.hpp")
#include "engine/skeleton_data.hpp"
#define DINO_FUZZ_SKELETON 1
#endif

namespace fuzzcheck {

// The box reader never throws, and whatever it accepts comes back unchanged
// after a save and a second read. Returns the broken promise, or "".
inline std::string boxText(std::string_view text) {
    auto first = engine::Storage::parse(text);
    if (!first.ok) return first.why.empty() ? "refused without a reason" : "";
    auto again = engine::Storage::parse(engine::Storage::format(first.values));
    if (!again.ok) return "its own save does not read back: " + again.why;
    if (again.oddValues) return "its own save has values of an unknown kind";
    if (again.values != first.values) return "the values changed on the way through a save";
    return "";
}

#ifdef DINO_FUZZ_SKELETON
// The skeleton reader gives data or an error, and data that holds together:
// parents before children, slots on bones that exist.
inline std::string skeletonText(std::string_view text) {
    std::string error;
    auto skel = engine::parseSkeletonJson(std::string(text), 1.0f, error, "fuzz");
    if (!skel) return error.empty() ? "refused without a reason" : "";
    for (size_t i = 0; i < skel->bones.size(); ++i)
        if (skel->bones[i].parent >= static_cast<int>(i)) return "a bone comes before its parent";
    int bones = static_cast<int>(skel->bones.size());
    for (auto& s : skel->slots)
        if (s.bone < 0 || s.bone >= bones) return "a slot on a bone that does not exist";
    // Meshes name only vertices and bones that exist, and their arrays agree.
    for (auto& m : skel->meshes) {
        if (m.uvs.size() != static_cast<size_t>(m.vertexCount) * 2) return "a mesh whose UVs and vertices disagree";
        for (int t : m.triangles)
            if (t < 0 || t >= m.vertexCount) return "a mesh triangle on a vertex that does not exist";
        if (!m.weighted()) {
            if (m.vertices.size() != m.uvs.size()) return "a mesh with too few vertices";
            continue;
        }
        size_t b = 0, weights = 0;
        for (int v = 0; v < m.vertexCount; ++v) {
            if (b >= m.bones.size()) return "a weighted mesh with too few bones";
            int n = m.bones[b++];
            if (n < 1 || b + n > m.bones.size()) return "a weighted vertex with a bad count";
            for (int k = 0; k < n; ++k, ++b)
                if (m.bones[b] < 0 || m.bones[b] >= bones) return "a weight on a bone that does not exist";
            weights += n;
        }
        if (m.vertices.size() != weights * 3) return "a weighted mesh whose weights and bones disagree";
    }
    for (auto& ik : skel->iks) {
        if (ik.target < 0 || ik.target >= bones || ik.bones.empty() || ik.bones.size() > 2) return "a broken IK constraint";
        for (int b : ik.bones)
            if (b < 0 || b >= bones) return "an IK constraint on a bone that does not exist";
    }
    for (auto& a : skel->animations)
        for (auto& tl : a.deforms)
            if (tl.mesh < 0 || tl.mesh >= static_cast<int>(skel->meshes.size()) ||
                tl.length != skel->meshes[tl.mesh].deformLength() ||
                tl.values.size() != tl.times.size() * static_cast<size_t>(tl.length))
                return "deform keys that do not fit their mesh";
    return "";
}
#endif

// The play-script parser never throws; a refusal names its line; and every
// line it accepts reads the same on its own and holds numbers the runner can
// use (a wait it can wait, a touch on or near the screen).
inline std::string scriptText(std::string_view text) {
    std::vector<harness::ScriptLine> lines;
    std::string error;
    if (!harness::parseScript(std::string(text), lines, error))
        return error.rfind("line ", 0) == 0 ? "" : "refused without naming the line: " + error;
    int last = 0;
    for (auto& l : lines) {
        if (l.number <= last) return "lines out of order";
        last = l.number;
        if (l.words.empty()) return "an empty line was kept";
        std::vector<harness::ScriptLine> again;
        if (!harness::parseScript(l.text, again, error) || again.size() != 1 || again[0].words != l.words)
            return "line " + std::to_string(l.number) + " reads otherwise on its own";
        auto number = [&](size_t i, double most) {
            if (i >= l.words.size()) return true;
            double d = std::strtod(l.words[i].c_str(), nullptr);
            return std::isfinite(d) && std::fabs(d) <= most;
        };
        const std::string& c = l.words[0];
        if (c == "wait" && !number(1, harness::maxScriptWaitMs)) return "a wait past a day was taken";
        if (c == "wait-scene" && !number(2, harness::maxScriptWaitMs)) return "a wait past a day was taken";
        if (c == "drag" && !number(5, harness::maxScriptWaitMs)) return "a drag past a day was taken";
        if ((c == "tap" || c == "drag") && !(number(1, harness::maxScriptCoordinate) && number(2, harness::maxScriptCoordinate)))
            return "a touch far off the screen was taken";
        if (c == "touch" && !number(4, 1000)) return "a touch id past 1000 was taken";
    }
    return "";
}

// For the fuzz targets: a broken promise ends the run, so libFuzzer keeps the input.
inline int mustHold(const char* reader, const std::string& broken) {
    if (broken.empty()) return 0;
    std::fprintf(stderr, "%s: %s\n", reader, broken.c_str());
    std::abort();
}

}  // namespace fuzzcheck
