// The event loop of one launch, its facilities, and the frame order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/clock.hpp"
#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/scene.hpp"
#include "engine/services.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"

namespace engine {

struct Options {
    std::string assetsDir = "assets";
    std::string saveDir;  // where the boxes are kept; empty: the working folder (the app gives userDataDir's)
    bool headless = false;
    int windowWidth = 1024, windowHeight = 768;
    bool fullscreen = false;
    std::string windowTitle;  // the app gives the game's name
    std::string deviceModel;  // empty: keep the default
    int pixelWidth = 0, pixelHeight = 0;  // portrait convention; 0: from the window
    uint64_t seed = 0;
    bool seedGiven = false;
    // Headless: whether the render facility draws frames (screenshots need it).
    bool drawHeadless = false;
    // Headless drawing: one frame in this many is drawn (a long memory walk
    // needs every picture loaded, not every frame painted).
    int drawHeadlessEvery = 1;
    // The assets folder is known to be missing and the player was told once:
    // no line for each picture, sound, film or skeleton it lacks.
    bool assetsKnownMissing = false;
    // The frame probe: each frame's cost goes to engine::frameStats().
    bool frameStats = false;
};

// The steps of a frame that facilities hook into, in frame order.
enum class FrameStep { Animate, Physics, Deliver, Draw };

class Runtime {
public:
    explicit Runtime(Options opts);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const Options opts;
    Clock clock;
    Timers timers;
    Transitions transitions;
    Input input;
    Scenes scenes;
    Device device;
    Services services;
    Storage& storage() { return *storage_; }

    // One frame: input, due timers, transitions and tweens, frame listeners,
    // physics and its collisions, audio and film end events, drawing.
    void frame(double dtMs);
    // Headless: runs frames of exactly 1000/60 ms until `ms` of game time have passed.
    void advance(double ms);
    void advanceFrames(int n);

    // The app in the background: clocks, timers, transitions and frame listeners stop.
    void suspend();
    void resume();
    bool suspended() const { return suspended_; }
    void addSuspendHook(std::function<void(bool suspended)> fn) { suspendHooks_.push_back(std::move(fn)); }

    void addStep(FrameStep step, std::function<void()> fn);
    // The draw step really drew this frame (the frame probe counts only those).
    void frameDrawn() { drawn_ = true; }

    // Per-launch state of facilities (audio mixer, physics world, particles...),
    // made on first use and destroyed with the launch.
    template <class T>
    T& facility() {
        auto key = std::type_index(typeid(T));
        auto it = facilities_.find(key);
        if (it == facilities_.end()) {
            auto p = std::make_shared<T>();
            T& ref = *p;
            facilities_.emplace(key, p);
            facilityOrder_.push_back(p);
            return ref;
        }
        return *std::static_pointer_cast<T>(it->second);
    }
    template <class T>
    T* findFacility() {
        auto it = facilities_.find(std::type_index(typeid(T)));
        return it == facilities_.end() ? nullptr : std::static_pointer_cast<T>(it->second).get();
    }

    // Where pictures, sounds and films are read from.
    std::string assetPath(const std::string& relative) const;
    bool quitRequested = false;

private:
    std::unique_ptr<Storage> storage_;
    bool suspended_ = false;
    bool drawn_ = false;
    double pendingMs_ = 0;
    std::vector<std::function<void()>> steps_[4];
    std::vector<std::function<void(bool)>> suspendHooks_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> facilities_;
    std::vector<std::shared_ptr<void>> facilityOrder_;
};

Runtime& runtime();
bool hasRuntime();
// Whether a missing asset file gets its own console line (not when the whole
// assets folder is known to be missing).
bool tellMissingAssets();

// The platform's per-user data folder of an app, for its saves:
// $XDG_DATA_HOME/APP, else ~/.local/share/APP, else .APP in the working folder.
std::string userDataDir(const std::string& app);

}  // namespace engine
