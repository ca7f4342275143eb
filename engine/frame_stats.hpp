// The frame probe (`--frame-stats`): what each frame cost on the event loop,
// per screen, in real milliseconds. A frame's update is everything before its
// drawing (input, timers, transitions, frame listeners, physics, audio and film
// events, and the build of a screen entered in it); its drawing is the render
// step. For each screen it keeps every frame's update, every frame drawn, the
// first frame drawn after each entry, and the whole frame the screen was
// entered in (its build and the previous screen's removal included).
//
// The probe is process-wide: a run of several launches (a play script that
// restarts, a memory walk) adds up in one table.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScreenFrames {
    size_t entries = 0;
    std::vector<float> updateMs;      // every frame the screen was shown at its end
    std::vector<float> drawMs;        // the frames drawn
    std::vector<float> firstDrawMs;   // the first frame drawn after each entry
    std::vector<float> enteringMs;    // update + drawing of the frame each entry was built in
};

class FrameStats {
public:
    // One frame, for the screen shown at the end of its update; `entered` when
    // that screen was entered during it, `drawMs` when the frame was drawn.
    void frame(const std::string& screen, bool entered, double updateMs, std::optional<double> drawMs);
    // The first frame of the program was shown (real ms since the program started).
    void firstFrameShown();
    std::optional<double> firstFrameMs() const { return firstFrameMs_; }
    const std::map<std::string, ScreenFrames>& screens() const { return screens_; }
    void clear();
    // A table: a line per screen, with the medians, 99th percentiles and worst frames.
    std::string report() const;

private:
    std::map<std::string, ScreenFrames> screens_;
    std::string pendingFirstDraw_;  // entered and not drawn yet
    std::optional<double> firstFrameMs_;
};

// The probe of this process.
FrameStats& frameStats();
// Real milliseconds since the program started.
double msSinceProgramStart();

// The q-quantile (0..1) of some values, nearest rank; 0 when there are none.
double quantile(std::vector<float> values, double q);

}  // namespace engine
