/*
 * Keeps the per-frame listeners in a list and runs them by index. While a run is under way a
 * removal only marks its entry dead, and the outermost run sweeps the dead ones when it ends. A
 * handle holds just an id that it looks up in the current runtime's clock, so with no runtime it
 * reads as false and remove() does nothing.
 */
#include "engine/clock.hpp"

#include <algorithm>

#include "engine/runtime.hpp"

namespace engine {

FrameHandle Clock::addFrameListener(std::function<void()> fn) {
    uint64_t id = newHandleId();
    listeners_.push_back({id, std::move(fn), true});
    return {id};
}

void Clock::removeFrameListener(FrameHandle h) {
    for (auto& e : listeners_)
        if (e.id == h.id) e.alive = false;
    // Erasing in the middle of a run would shift later entries under the loop's index and skip
    // one.
    if (depth_ == 0)
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return !e.alive; }),
                         listeners_.end());
}

bool Clock::hasFrameListener(FrameHandle h) const {
    for (auto& e : listeners_)
        if (e.id == h.id && e.alive) return true;
    return false;
}

size_t Clock::frameListenerCount() const {
    return std::count_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.alive; });
}

void Clock::runFrameListeners() {
    ++depth_;
    size_t n = listeners_.size();  // listeners added now start next frame
    // An index survives the reallocation that a listener's own addFrameListener() may cause; an
    // iterator would not.
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
        if (!listeners_[i].alive) continue;
        auto fn = listeners_[i].fn;  // copy: the listener may remove itself
        fn();
    }
    --depth_;
    if (depth_ == 0)
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return !e.alive; }),
                         listeners_.end());
}

FrameHandle::operator bool() const { return id != 0 && hasRuntime() && runtime().clock.hasFrameListener(*this); }
void FrameHandle::remove() const {
    if (hasRuntime()) runtime().clock.removeFrameListener(*this);
}

Clock& clock() { return runtime().clock; }
double systemTimer() { return runtime().clock.now(); }
FrameHandle addFrameListener(std::function<void()> fn) { return runtime().clock.addFrameListener(std::move(fn)); }
void removeFrameListener(FrameHandle& h) {
    if (hasRuntime()) runtime().clock.removeFrameListener(h);
    // Cleared even when there is no runtime left.
    h = {};
}

}  // namespace engine
