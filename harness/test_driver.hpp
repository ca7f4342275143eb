// Drives a headless launch from C++ tests: advance the clock, touch the
// screen at content coordinates, then look at the scene, boxes, logs and pictures.
//
//   harness::TestDriver d{game::boot};
//   d.tap(442, 780);  d.waitScene("interface.intro_video");
//
// The harness (this folder, the `harness` library) holds the tools that drive
// the game: this driver, the play-script runner, the soak and the memory walk.
// They stand on the engine's facilities and their probes (engine/probe.hpp,
// which the audio and render facilities fill), and their settings
// (harness/settings.hpp) stay apart from the launch's own engine::Options.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/probe.hpp"
#include "engine/runtime.hpp"

namespace harness {

class TestDriver {
public:
    // `boot` starts the game in a fresh launch (registers screens, runs start-up).
    // Without a save folder a temporary one is made and removed at the end.
    explicit TestDriver(std::function<void()> boot = {}, engine::Options opts = {});
    ~TestDriver();

    engine::Runtime& rt() { return *rt_; }
    const std::string& saveDir() const { return saveDir_; }

    void advance(double ms) { rt_->advance(ms); }
    void frames(int n) { rt_->advanceFrames(n); }
    void touch(engine::Phase phase, float x, float y, int id = 1);
    // A touch that begins and ends one frame later at the same place.
    void tap(float x, float y, int id = 1);
    void drag(float x1, float y1, float x2, float y2, double ms, int id = 1);
    // Advances until the scene `path` is shown; false after `maxMs`.
    bool waitScene(const std::string& path, double maxMs = 60000);

    std::string scene() const { return rt_->scenes.current(); }
    std::shared_ptr<engine::Box> box(const std::string& name) { return rt_->storage().open(name); }
    const std::vector<std::string>& events() const { return rt_->services.events(); }
    bool logged(const std::string& event) const;
    const std::vector<engine::AudioLogEntry>& audioLog() { return engine::probes().audioLog; }
    bool played(const std::string& file, int channel = 0);
    // Images of that file that are on screen: visible, alpha above 0, inside the screen.
    std::vector<std::shared_ptr<engine::DisplayObject>> shown(const std::string& path) const;
    bool isShown(const std::string& path) const { return !shown(path).empty(); }
    // Texts on screen whose content contains `fragment`.
    bool textShown(const std::string& fragment) const;

    // Ends the launch and starts a new one on the same save folder.
    void restart();

private:
    void start();
    std::function<void()> boot_;
    engine::Options opts_;
    std::string saveDir_;
    bool ownDir_ = false;
    std::unique_ptr<engine::Runtime> rt_;
};

// A new folder of its own under the system's temporary folder ("STEM-XXXXXX"); empty when none can be made.
std::string makeTempDir(const std::string& stem);

// Whether an object is on screen in the sense of `expect shown`.
bool onScreen(const engine::DisplayObject& obj);

}  // namespace harness
