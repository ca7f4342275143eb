/*
 * Switches between screens: gotoScene either queues the path, when a screen is still building, or
 * hands it to show, which builds the new root group under the shared view group and then removes
 * what the previous screen left. The building_ flag ties this together, as it makes gotoScene and
 * afterBuild store their work until the build returns.
 */
#include "engine/scene.hpp"

#include <cstdio>

#include "engine/display_internal.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace engine {

GroupPtr Scenes::view() {
    if (!view_ || view_->isRemoved()) {
        view_ = std::make_shared<Group>();
        view_->name = "sceneView";
        makeLaunchLayer(*view_);
        stage()->insert(1, view_);
    }
    return view_;
}

std::vector<std::string> Scenes::paths() const {
    std::vector<std::string> out;
    for (auto& [p, m] : modules_) out.push_back(p);
    return out;
}

void Scenes::clear() {
    modules_.clear();
    current_.clear();
    history_.clear();
    root_.reset();
    view_.reset();
    pending_.clear();
    afterBuild_.clear();
    building_ = false;
}

void Scenes::afterBuild(std::function<void()> fn) {
    if (!fn) return;
    if (building_) afterBuild_.push_back(std::move(fn));
    else fn();
}

void Scenes::gotoScene(const std::string& path) {
    if (building_) {
        pending_.push_back(path);
        return;
    }
    show(path);
    // Each path is taken off before its show, since that build may queue more. If A's build asks
    // for B and C, the history reads A, B, C and C stays.
    while (!pending_.empty()) {
        std::string next = pending_.front();
        pending_.erase(pending_.begin());
        show(next);
    }
}

void Scenes::show(const std::string& asked) {
    std::string path = asked;
    if (!has(path)) {
        logLine("scene: no screen \"" + path + "\", showing \"" + fallback_ + "\"");
        path = fallback_;
        if (!has(path)) return;
    }
    auto v = view();
    // What the previous screen left on the stage goes once the new one is up.
    std::vector<ObjPtr> old;
    // Listed before the build, so overlays the new screen adds are not swept away with the old
    // ones.
    for (auto& ch : stage()->children())
        if (ch != v && !ch->isLaunchLayer()) old.push_back(ch);
    GroupPtr oldRoot = root_;

    // A finger put down on the previous screen ends with it.
    runtime().input.reset();
    current_ = path;
    history_.push_back(path);
    building_ = true;
    auto& m = modules_[path];
    if (m.load) m.load();
    GroupPtr root = m.create ? m.create() : nullptr;
    building_ = false;
    // A missing create or a null root becomes an empty group, so the old screen still goes.
    if (!root) root = std::make_shared<Group>();
    root_ = root;
    if (!root->isRemoved()) v->insert(root);
    // Moved out first: a callback may start another scene change, which fills and empties
    // afterBuild_ itself.
    auto finish = std::move(afterBuild_);
    afterBuild_.clear();
    for (auto& fn : finish) fn();

    if (oldRoot && oldRoot != root) oldRoot->removeSelf();
    for (auto& o : old) o->removeSelf();
}

namespace scene {
void gotoScene(const std::string& path) { runtime().scenes.gotoScene(path); }
const std::string& current() { return runtime().scenes.current(); }
void afterBuild(std::function<void()> fn) { runtime().scenes.afterBuild(std::move(fn)); }
}  // namespace scene

}  // namespace engine
