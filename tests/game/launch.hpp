// Helpers shared by the game's tests: a launch of the game through the test
// driver, and a look at the audio log from a mark on.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/probe.hpp"
#include "engine/storage.hpp"
#include "harness/test_driver.hpp"
#include "game/boot.hpp"

namespace gametest {

// The audio log from entry `from` on.
inline std::vector<engine::AudioLogEntry> since(size_t from) {
    auto& log = engine::probes().audioLog;
    return {log.begin() + static_cast<long>(std::min(from, log.size())), log.end()};
}

inline size_t mark() { return engine::probes().audioLog.size(); }

// Plays of `file` on `channel` (0: any) in the audio log from `from` on
// (0: since the launch).
inline int plays(size_t from, const std::string& file, int channel = 0) {
    int n = 0;
    for (auto& e : since(from))
        if (e.op == "play" && e.file == file && (channel == 0 || e.channel == channel)) ++n;
    return n;
}

// The first entry of `op` on `channel` from `from` on.
inline std::optional<engine::AudioLogEntry> find(size_t from, const std::string& op, int channel) {
    for (auto& e : since(from))
        if (e.op == op && e.channel == channel) return e;
    return std::nullopt;
}

inline std::string playing(int channel) {
    auto& f = engine::probes().channelFile;
    return f ? f(channel) : "";
}

// The options of a launch on the device `model` whose screen is
// `pixelWidth` by `pixelHeight` pixels (held upright).
inline engine::Options onDevice(std::string model, int pixelWidth, int pixelHeight) {
    engine::Options o;
    o.deviceModel = std::move(model);
    o.pixelWidth = pixelWidth;
    o.pixelHeight = pixelHeight;
    return o;
}

// The options of a wide phone's launch (1136 x 640, the iPhone 5 class):
// narrower than `spineRes`, with a top offset.
inline engine::Options onAWidePhone() {
    engine::Options o;
    o.pixelWidth = 640;
    o.pixelHeight = 1136;
    return o;
}

// The box `name` as the device holds it, once every save handed to the
// writer is written.
inline std::shared_ptr<engine::Box> onDisk(harness::TestDriver& d, const std::string& name) {
    d.rt().storage().flush();
    return engine::Storage::readFile(name, d.rt().storage().pathOf(name));
}

// The shapes of screen the game meets, from the tallest visible band to the
// narrowest: a 4:3 tablet, a 16:9 phone and a 19.5:9 phone, whose visible
// band is under two thirds of the content's height.
struct ScreenShape {
    const char* name;  // for the test's name
    const char* model;
    int pixelWidth, pixelHeight;
};
inline constexpr ScreenShape screenShapes[] = {
    {"Tablet", "iPad", 1536, 2048}, {"Phone16by9", "iPhone", 640, 1136}, {"Phone19by9", "iPhone", 1125, 2436}};

inline engine::Options on(const ScreenShape& s) { return onDevice(s.model, s.pixelWidth, s.pixelHeight); }

// A launch that has reached the summary menu.
inline void toMenu(harness::TestDriver& d) { d.waitScene("interface.p_menu", 60000); }

}  // namespace gametest
