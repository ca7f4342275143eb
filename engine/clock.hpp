// The frame clock: 60 frames a second, a millisecond clock and per-frame listeners.
//
//   auto each = addFrameListener([] { particles::update(); });
//   each.remove();
//
// Handles follow engine/handle.hpp.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/handle.hpp"

namespace engine {

struct FrameHandle {
    uint64_t id = 0;
    explicit operator bool() const;  // installed and not removed
    void remove() const;
    bool operator==(const FrameHandle&) const = default;
};

class Clock {
public:
    static constexpr double frameMs = 1000.0 / 60.0;

    // Milliseconds since the launch, on the game's clock (virtual when headless).
    double now() const { return now_; }
    uint64_t frame() const { return frame_; }
    void setNow(double ms) { now_ = ms; }
    void nextFrame() { ++frame_; }

    // Per-frame listeners run in installation order; adding or removing one
    // while they run is safe (a new one runs from the next frame on).
    FrameHandle addFrameListener(std::function<void()> fn);
    void removeFrameListener(FrameHandle h);
    bool hasFrameListener(FrameHandle h) const;
    void runFrameListeners();
    size_t frameListenerCount() const;

private:
    double now_ = 0;
    uint64_t frame_ = 0;
    struct Entry {
        uint64_t id;
        std::function<void()> fn;
        bool alive;
    };
    std::vector<Entry> listeners_;
    int depth_ = 0;
};

// The current launch's clock.
Clock& clock();
double systemTimer();  // milliseconds since the launch (the game's clock)
FrameHandle addFrameListener(std::function<void()> fn);
void removeFrameListener(FrameHandle& h);  // the same as h.remove(), and clears the handle

}  // namespace engine
