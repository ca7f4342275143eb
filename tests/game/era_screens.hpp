// Helpers for the tests of the era screens: a launch with stand-in screens
// for the places an era screen opens, and looks at what is on the stage.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "launch.hpp"

namespace gametest {

// The game, with each of `paths` replaced by an empty screen, so that a test
// sees which screen was asked for whether or not it is built yet.
inline std::function<void()> bootWithStandIns(std::vector<std::string> paths) {
    return [paths] {
        game::boot();
        for (const auto& p : paths)
            engine::runtime().scenes.add(p, {nullptr, [] { return std::make_shared<engine::Group>(); }});
    };
}

// Every object on the stage of that kind whose picture (or text) satisfies `pred`.
template <class T, class Pred>
std::vector<std::shared_ptr<T>> onStage(engine::Kind kind, Pred pred) {
    std::vector<std::shared_ptr<T>> out;
    engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
        if (o.kind == kind && !o.isRemoved() && pred(static_cast<T&>(o)))
            out.push_back(std::static_pointer_cast<T>(o.shared_from_this()));
    });
    return out;
}

inline std::shared_ptr<engine::Image> image(const std::string& path) {
    auto all = onStage<engine::Image>(engine::Kind::Image, [&](engine::Image& i) { return i.path == path; });
    return all.empty() ? nullptr : all.front();
}

inline std::shared_ptr<engine::Text> text(const std::string& content) {
    auto all = onStage<engine::Text>(engine::Kind::Text, [&](engine::Text& t) { return t.text() == content; });
    return all.empty() ? nullptr : all.front();
}

}  // namespace gametest
