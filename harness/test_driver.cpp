/*
 * Steers a headless launch frame by frame for tests: input is queued, frames are advanced, and the
 * logs, scene and display tree are then read back. Every launch is built from the same stored
 * options, so a restart meets the same save folder. Gestures are made of single touches that each
 * cost one frame, so they also move game time on. Apart from waitScene, the queries advance
 * nothing and see what the last frame left.
 */
#include "harness/test_driver.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace harness {

using namespace engine;

namespace fs = std::filesystem;

std::string makeTempDir(const std::string& stem) {
    std::string tmpl = (fs::temp_directory_path() / (stem + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in a
    // null.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return "";
    return buf.data();
}

TestDriver::TestDriver(std::function<void()> boot, Options opts) : boot_(std::move(boot)), opts_(std::move(opts)) {
    opts_.headless = true;
    if (opts_.saveDir.empty()) {
        opts_.saveDir = makeTempDir("dino-test");
        // Only a folder made here is owned and later deleted; a caller's folder or the fixed
        // fallback stays.
        ownDir_ = !opts_.saveDir.empty();
        if (!ownDir_) opts_.saveDir = "dino-test-save";
    }
    saveDir_ = opts_.saveDir;
    start();
}

TestDriver::~TestDriver() {
    // The runtime goes first, so its folder is still there while it shuts down.
    rt_.reset();
    if (ownDir_) {
        std::error_code ec;
        fs::remove_all(saveDir_, ec);
    }
}

void TestDriver::start() {
    // Without this reset the assignment below would build the new runtime while the old one is
    // still alive.
    rt_.reset();
    rt_ = std::make_unique<Runtime>(opts_);
    if (boot_) boot_();
}

void TestDriver::restart() { start(); }

void TestDriver::touch(Phase phase, float x, float y, int id) {
    rt_->input.push({phase, x, y, id});
    rt_->advanceFrames(1);
}

void TestDriver::tap(float x, float y, int id) {
    touch(Phase::Began, x, y, id);
    touch(Phase::Ended, x, y, id);
}

// The moves are spread evenly over the whole frames that fit in ms, at least one. For 110 ms at 60
// frames a second that is 6 moves, or 8 frames with the begin and the end.
void TestDriver::drag(float x1, float y1, float x2, float y2, double ms, int id) {
    touch(Phase::Began, x1, y1, id);
    int steps = std::max(1, static_cast<int>(ms / Clock::frameMs));
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        touch(Phase::Moved, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, id);
    }
    touch(Phase::Ended, x2, y2, id);
}

bool TestDriver::waitScene(const std::string& path, double maxMs) {
    double until = rt_->clock.now() + maxMs;
    // The scene is checked before the time, so one already shown succeeds without a frame, and one
    // reached on the last frame still counts.
    while (rt_->scenes.current() != path) {
        if (rt_->clock.now() >= until || rt_->quitRequested) return false;
        rt_->advanceFrames(1);
    }
    return true;
}

bool TestDriver::logged(const std::string& event) const {
    for (auto& e : events())
        if (e == event) return true;
    return false;
}

bool TestDriver::played(const std::string& file, int channel) {
    for (auto& e : audioLog())
        if (e.op == "play" && e.file == file && (channel == 0 || e.channel == channel)) return true;
    return false;
}

bool onScreen(const DisplayObject& obj) {
    if (!obj.isShownInTree() || obj.worldAlpha() <= 0) return false;
    Bounds b = obj.contentBounds();
    if (b.empty) return false;
    const Device& d = runtime().device;
    double top = d.screenOriginY(), bottom = top + d.viewableContentHeight();
    double left = d.screenOriginX(), right = left + d.viewableContentWidth();
    // A partial overlap is enough, but a box that merely touches an edge is off screen.
    return b.xMax > left && b.xMin < right && b.yMax > top && b.yMin < bottom;
}

std::vector<std::shared_ptr<DisplayObject>> TestDriver::shown(const std::string& path) const {
    std::vector<std::shared_ptr<DisplayObject>> out;
    walk(stage(), [&](DisplayObject& o) {
        if (o.kind == Kind::Image && static_cast<Image&>(o).path == path && onScreen(o)) out.push_back(o.shared_from_this());
    });
    return out;
}

bool TestDriver::textShown(const std::string& fragment) const {
    bool found = false;
    walk(stage(), [&](DisplayObject& o) {
        // The kind is tested before the cast, and once a match is found the remaining objects skip
        // the costlier checks.
        if (!found && o.kind == Kind::Text && static_cast<Text&>(o).text().find(fragment) != std::string::npos && onScreen(o))
            found = true;
    });
    return found;
}

}  // namespace harness
