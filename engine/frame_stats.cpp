/*
 * Collects the cost of frames per screen and turns it into a text table. frame() files each
 * measurement under the screen's name, and report() reads medians, 99th percentiles and worst
 * values from those lists through quantile(). The samples are kept until clear(), so memory grows
 * with the length of the run. Nothing here takes a lock.
 */
#include "engine/frame_stats.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Taken while the program loads, before main.
const auto programStart = std::chrono::steady_clock::now();

// Keeps about three significant digits: 123.4 gives "123", 12.34 gives "12.3" and 1.234 gives
// "1.23".
std::string ms(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, v >= 100 ? "%.0f" : v >= 10 ? "%.1f" : "%.2f", v);
    return buf;
}

}  // namespace

double msSinceProgramStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - programStart).count();
}

double quantile(std::vector<float> values, double q) {
    if (values.empty()) return 0;
    q = std::clamp(q, 0.0, 1.0);
    size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(values.size())));
    size_t i = rank == 0 ? 0 : rank - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(i), values.end());
    return values[i];
}

FrameStats& frameStats() {
    static FrameStats s;
    return s;
}

void FrameStats::frame(const std::string& screen, bool entered, double updateMs, std::optional<double> drawMs) {
    ScreenFrames& s = screens_[screen];
    s.updateMs.push_back(static_cast<float>(updateMs));
    if (entered) {
        ++s.entries;
        s.enteringMs.push_back(static_cast<float>(updateMs + drawMs.value_or(0)));
        // Remembered across frames, since the entering frame may not be drawn; the first draw can
        // then come several frames later.
        pendingFirstDraw_ = screen;
    }
    if (!drawMs) return;
    s.drawMs.push_back(static_cast<float>(*drawMs));
    if (pendingFirstDraw_ == screen) s.firstDrawMs.push_back(static_cast<float>(*drawMs));
    // Cleared by a draw of whichever screen, so a later draw of the same screen is not taken for a
    // first one until it is entered again.
    pendingFirstDraw_.clear();
}

void FrameStats::firstFrameShown() {
    if (!firstFrameMs_) firstFrameMs_ = msSinceProgramStart();
}

void FrameStats::clear() {
    screens_.clear();
    pendingFirstDraw_.clear();
    firstFrameMs_.reset();
}

std::string FrameStats::report() const {
    std::string out;
    char line[400];
    if (firstFrameMs_) out += "frame stats: the first frame was shown " + ms(*firstFrameMs_) + " ms after the program started\n";
    std::snprintf(line, sizeof line, "frame stats: %-32s %7s %7s | %-20s | %-20s %7s | %-20s | %s\n", "screen (ms)", "entries",
                  "frames", "update med/p99/worst", "draw med/p99/worst", "drawn", "first draw med/worst",
                  "entering worst");
    out += line;
    for (const auto& [name, s] : screens_) {
        // A dash marks a list without samples, which quantile() would otherwise report as 0.
        auto three = [](const std::vector<float>& v) {
            if (v.empty()) return std::string("-");
            return ms(quantile(v, 0.5)) + " / " + ms(quantile(v, 0.99)) + " / " + ms(quantile(v, 1));
        };
        auto two = [](const std::vector<float>& v) {
            if (v.empty()) return std::string("-");
            return ms(quantile(v, 0.5)) + " / " + ms(quantile(v, 1));
        };
        std::string entering = s.enteringMs.empty() ? "-" : ms(quantile(s.enteringMs, 1));
        // The column widths match those of the heading above; change both together.
        std::snprintf(line, sizeof line, "frame stats: %-32s %7zu %7zu | %-20s | %-20s %7zu | %-20s | %s\n", name.c_str(),
                      s.entries, s.updateMs.size(), three(s.updateMs).c_str(), three(s.drawMs).c_str(), s.drawMs.size(),
                      two(s.firstDrawMs).c_str(), entering.c_str());
        out += line;
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

}  // namespace engine
