/*
 * Keeps callbacks in a map by id and fires them once the game clock reaches their due time. The
 * free functions in namespace timer and the handle's methods take the clock from the runtime and
 * pass it to its Timers, which reads no clock itself. Each runDue call is a numbered pass, and a
 * timer stamped with the current pass is held back, so a callback can create timers without their
 * running in the same call.
 */
#include "engine/timer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/runtime.hpp"

namespace engine {

TimerHandle Timers::performWithDelay(double ms, std::function<void(int)> fn, int iterations, double now) {
    if (!std::isfinite(ms) || ms < 0) ms = 0;
    uint64_t id = newHandleId();
    T t;
    t.due = now + ms;
    t.interval = ms;
    t.remaining = iterations <= 0 ? -1 : iterations;
    t.fn = std::move(fn);
    t.createdInPass = pass_;
    timers_.emplace(id, std::move(t));
    return {id};
}

void Timers::cancel(TimerHandle h) { timers_.erase(h.id); }

void Timers::pause(TimerHandle h, double now) {
    auto it = timers_.find(h.id);
    if (it == timers_.end() || it->second.paused) return;
    it->second.paused = true;
    // A timer due at 1500 and paused at 1200 keeps 300; resumed at 5000 it is due at 5300. One
    // already overdue keeps 0.
    it->second.pausedLeft = std::max(0.0, it->second.due - now);
}

void Timers::resume(TimerHandle h, double now) {
    auto it = timers_.find(h.id);
    if (it == timers_.end() || !it->second.paused) return;
    it->second.paused = false;
    it->second.due = now + it->second.pausedLeft;
}

bool Timers::isActive(TimerHandle h) const { return timers_.count(h.id) != 0; }

void Timers::runDue(double now) {
    ++pass_;
    const double eps = 1e-6;
    // Repeat until nothing older than this pass is due (an endless timer with a
    // short interval may fire several times when frames are long).
    for (int guard = 0; guard < 1000; ++guard) {
        // Ids are collected first because callbacks may add or erase timers while the loop runs.
        // With interval 10 and due 10, a call at 35 runs the timer, moves due to 35, runs it again
        // in the next round and leaves due at 45.
        std::vector<std::pair<double, uint64_t>> due;
        for (auto& [id, t] : timers_)
            if (!t.paused && t.createdInPass < pass_ && t.due <= now + eps) due.push_back({t.due, id});
        if (due.empty()) return;
        std::sort(due.begin(), due.end());
        for (auto& [when, id] : due) {
            auto it = timers_.find(id);
            if (it == timers_.end() || it->second.paused) continue;  // cancelled by an earlier one
            T& t = it->second;
            t.count++;
            int count = t.count;
            // Copied, because the entry is erased before its last call and may be cancelled by its
            // own callback.
            auto fn = t.fn;
            bool last = t.remaining == 1;
            if (last) {
                timers_.erase(it);
            } else {
                if (t.remaining > 0) t.remaining--;
                // The next run falls at least one frame later.
                t.due = std::max(t.due + t.interval, now + (t.interval <= 0 ? 1.0 : 0.0));
                if (t.interval <= 0) t.createdInPass = pass_;
            }
            if (fn) fn(count);
        }
    }
}

TimerHandle::operator bool() const { return timer::isActive(*this); }
void TimerHandle::cancel() const { timer::cancel(*this); }
void TimerHandle::pause() const { timer::pause(*this); }
void TimerHandle::resume() const { timer::resume(*this); }

namespace timer {
TimerHandle performWithDelay(double ms, std::function<void()> fn, int iterations) {
    // The wrapping lambda is never empty, so runDue's own test cannot see an empty f.
    return performWithDelayN(ms, [f = std::move(fn)](int) { if (f) f(); }, iterations);
}
TimerHandle performWithDelayN(double ms, std::function<void(int)> fn, int iterations) {
    auto& rt = runtime();
    return rt.timers.performWithDelay(ms, std::move(fn), iterations, rt.clock.now());
}
void cancel(TimerHandle h) {
    if (hasRuntime()) runtime().timers.cancel(h);
}
void pause(TimerHandle h) {
    if (hasRuntime()) runtime().timers.pause(h, runtime().clock.now());
}
void resume(TimerHandle h) {
    if (hasRuntime()) runtime().timers.resume(h, runtime().clock.now());
}
bool isActive(TimerHandle h) { return hasRuntime() && runtime().timers.isActive(h); }
}  // namespace timer

}  // namespace engine
