// Millisecond timers on the game's clock.
//
//   auto t = timer::performWithDelay(1500, [] { sfx::playSound("echo"); });
//   t.cancel();  // it will not run
//
// Timers run in the frame after the input, in due-time order, then creation
// order; a 0 ms timer runs in the next frame. Handles follow engine/handle.hpp.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/handle.hpp"

namespace engine {

struct TimerHandle {
    uint64_t id = 0;
    explicit operator bool() const;  // still to run (an endless timer until it is cancelled)
    void cancel() const;
    void pause() const;   // keeps the time it had left
    void resume() const;
    bool operator==(const TimerHandle&) const = default;
};

class Timers {
public:
    // Runs fn after ms; iterations 0 or -1 repeat endlessly. fn gets the count (1 for the first run).
    TimerHandle performWithDelay(double ms, std::function<void(int)> fn, int iterations, double now);
    void cancel(TimerHandle h);
    void pause(TimerHandle h, double now);
    void resume(TimerHandle h, double now);
    bool isActive(TimerHandle h) const;
    // Runs the timers due at `now`: in due-time order, then creation order.
    // Timers created while they run wait for the next frame.
    void runDue(double now);
    size_t pending() const { return timers_.size(); }
    void clear() { timers_.clear(); }

private:
    struct T {
        double due;
        double interval;
        int remaining;  // -1 endless
        int count = 0;
        std::function<void(int)> fn;
        bool paused = false;
        double pausedLeft = 0;
        uint64_t createdInPass;
    };
    std::map<uint64_t, T> timers_;  // by id = creation order
    uint64_t pass_ = 0;
};

namespace timer {
TimerHandle performWithDelay(double ms, std::function<void()> fn, int iterations = 1);
TimerHandle performWithDelayN(double ms, std::function<void(int)> fn, int iterations);
void cancel(TimerHandle h);
void pause(TimerHandle h);
void resume(TimerHandle h);
bool isActive(TimerHandle h);
}  // namespace timer

}  // namespace engine
