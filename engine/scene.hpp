// The scene manager: screens by dotted path.
//
//   runtime().scenes.add("trias.trias_camp", {load, build});
//   scene::gotoScene("trias.trias_camp");  // builds it, then the previous screen goes
//
// A scene change also ends the touches in progress: a finger put down on the
// previous screen makes no tap and keeps no focus on the new one.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/display.hpp"

namespace engine {

struct SceneModule {
    std::function<void()> load;       // resets the module's state and runs its set-up
    std::function<GroupPtr()> create;  // the module's `new`: builds the screen, returns its root group
};

class Scenes {
public:
    void add(const std::string& path, SceneModule m) { modules_[path] = std::move(m); }
    bool has(const std::string& path) const { return modules_.count(path) != 0; }
    void setFallback(const std::string& path) { fallback_ = path; }
    const std::string& fallback() const { return fallback_; }
    // Shows the screen `path` at once: loads its module afresh, builds it, shows
    // its root group, then removes the previous root group and every overlay
    // the previous screen put directly on the stage. An unknown path gets one
    // console line and goes to the fallback. A change asked for while a screen
    // builds itself happens right after that build.
    void gotoScene(const std::string& path);
    const std::string& current() const { return current_; }
    // Runs fn once the screen now building has finished its build (at once
    // when no screen is building): for overlays that must end up in front of
    // everything their screen draws.
    void afterBuild(std::function<void()> fn);
    // Paths shown since the launch, in order (for tests and the soak run).
    const std::vector<std::string>& history() const { return history_; }
    GroupPtr view();  // the stage group that holds the scene's root group
    std::vector<std::string> paths() const;
    void clear();

private:
    void show(const std::string& path);
    std::map<std::string, SceneModule> modules_;
    std::string fallback_;
    std::string current_;
    std::vector<std::string> history_;
    GroupPtr view_;
    GroupPtr root_;
    bool building_ = false;
    std::vector<std::string> pending_;
    std::vector<std::function<void()>> afterBuild_;
};

// The scene manager of the current launch.
namespace scene {
void gotoScene(const std::string& path);
const std::string& current();
void afterBuild(std::function<void()> fn);
}  // namespace scene

}  // namespace engine
