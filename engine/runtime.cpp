#include "engine/runtime.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/sound.hpp"
#include "engine/display_internal.hpp"
#include "engine/frame_stats.hpp"
#include "engine/log.hpp"
#include "engine/render/render.hpp"

namespace engine {

namespace {
Runtime* current = nullptr;

std::unique_ptr<NativeServices> makeNative(bool headless) {
    if (headless) return std::make_unique<RecordingNativeServices>();
    return std::make_unique<DesktopNativeServices>();
}
}  // namespace

std::string userDataDir(const std::string& app) {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/" + app;
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/" + app;
    return "." + app;
}

namespace {
std::string saveFolder(const Options& o) { return o.saveDir.empty() ? std::string(".") : o.saveDir; }
}  // namespace

Runtime::Runtime(Options o)
    : opts(std::move(o)), services(saveFolder(opts) + "/analytics.log", makeNative(opts.headless)) {
    storage_ = std::make_unique<Storage>(saveFolder(opts));
    if (!opts.deviceModel.empty()) device.model = opts.deviceModel;
    if (opts.pixelWidth > 0 && opts.pixelHeight > 0) {
        device.pixelWidth = opts.pixelWidth;
        device.pixelHeight = opts.pixelHeight;
    }
    device.seed(opts.seedGiven ? opts.seed : 1);
    current = this;
    setStage(std::make_shared<Group>());
    stage()->name = "stage";
    render::attach(*this);
    installMedia(*this);
}

Runtime::~Runtime() {
    // The saves still queued go to the disk before anything else ends.
    storage_->flush();
    // Facilities go in the reverse order of their making, while the runtime is still current.
    facilities_.clear();
    while (!facilityOrder_.empty()) facilityOrder_.pop_back();
    scenes.clear();
    if (auto s = stage()) s->removeSelf();
    setStage(nullptr);
    clearRemovalHooks();
    clearInsertionHooks();
    if (current == this) current = nullptr;
}

void Runtime::addStep(FrameStep step, std::function<void()> fn) { steps_[static_cast<int>(step)].push_back(std::move(fn)); }

void Runtime::frame(double dtMs) {
    if (suspended_) return;
    using Steady = std::chrono::steady_clock;
    auto start = opts.frameStats ? Steady::now() : Steady::time_point{};
    size_t entries = scenes.history().size();
    clock.nextFrame();
    clock.setNow(clock.now() + dtMs);
    double now = clock.now();
    input.dispatchQueued(now);
    timers.runDue(now);
    transitions.update(now, clock.frame());
    for (auto& fn : steps_[0]) fn();  // tweens, skeleton and sprite clocks
    clock.runFrameListeners();
    for (auto& fn : steps_[1]) fn();  // physics step and collisions
    for (auto& fn : steps_[2]) fn();  // audio and film end events
    auto updated = opts.frameStats ? Steady::now() : Steady::time_point{};
    drawn_ = false;
    for (auto& fn : steps_[3]) fn();  // drawing
    storage_->deliver();  // what the save writer has to say
    if (!opts.frameStats) return;
    auto ms = [](Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::optional<double> drawMs;
    if (drawn_) drawMs = ms(Steady::now() - updated);
    frameStats().frame(scenes.current(), scenes.history().size() != entries, ms(updated - start), drawMs);
}

void Runtime::advance(double ms) {
    // Frames of exactly 1000/60 ms; what is left over waits for the next call.
    // Frames spent suspended pass too, as they would on a real device.
    pendingMs_ += ms;
    while (pendingMs_ >= Clock::frameMs - 1e-6 && !quitRequested) {
        pendingMs_ -= Clock::frameMs;
        frame(Clock::frameMs);
    }
}

void Runtime::advanceFrames(int n) {
    for (int i = 0; i < n && !quitRequested; ++i) frame(Clock::frameMs);
}

void Runtime::suspend() {
    if (suspended_) return;
    suspended_ = true;
    // The system may end a suspended app without a word: the saves go first.
    storage_->flush();
    for (auto& fn : suspendHooks_) fn(true);
}

void Runtime::resume() {
    if (!suspended_) return;
    suspended_ = false;
    for (auto& fn : suspendHooks_) fn(false);
}

std::string Runtime::assetPath(const std::string& relative) const {
    if (relative.empty() || relative[0] == '/') return relative;
    return opts.assetsDir + "/" + relative;
}

Runtime& runtime() {
    if (!current) {
        logLine("runtime: used before a launch started");
        std::abort();
    }
    return *current;
}

bool hasRuntime() { return current != nullptr; }

bool tellMissingAssets() { return !current || !current->opts.assetsKnownMissing; }

}  // namespace engine
