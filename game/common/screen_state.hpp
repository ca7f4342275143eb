// The state of a screen on show (its pictures, zones and what the player has
// opened), made afresh at each build and owned by the launch until the next
// build of the same screen. Handlers and timers hold it weakly, so one that
// outlives its screen finds nothing and does nothing.
//
//   auto s = common::freshState<Screen>();
//   zone->onTap(common::tapOn(s, [](Screen& s) { s.note->alpha = 1; }));
//   engine::timer::performWithDelay(500, common::later(s, [](Screen& s) { ... }));
#pragma once

#include <functional>
#include <memory>

#include "engine/display.hpp"
#include "engine/runtime.hpp"

namespace game::common {

namespace detail {
template <class State>
struct Current {
    std::shared_ptr<State> state;
};
}  // namespace detail

template <class State>
std::shared_ptr<State> freshState() {
    auto& current = engine::runtime().facility<detail::Current<State>>();
    current.state = std::make_shared<State>();
    return current.state;
}

// The state of the last screen built with it, or null before the first build
// of the launch (for the probes that look into a screen on show).
template <class State>
std::shared_ptr<State> currentState() {
    auto* current = engine::runtime().findFacility<detail::Current<State>>();
    return current ? current->state : nullptr;
}

// A call that runs `fn(state)` while the state lives.
template <class State, class Fn>
std::function<void()> later(const std::shared_ptr<State>& state, Fn fn) {
    return [w = std::weak_ptr<State>(state), fn] {
        if (auto s = w.lock()) fn(*s);
    };
}

// A tap handler that runs `fn(state)` and stops the tap there.
template <class State, class Fn>
engine::TapListener tapOn(const std::shared_ptr<State>& state, Fn fn) {
    return [w = std::weak_ptr<State>(state), fn](engine::TapEvent&) {
        if (auto s = w.lock()) fn(*s);
        return true;
    };
}

// A tap handler that only stops the tap (a catcher, an unarmed close zone).
inline bool swallowTap(engine::TapEvent&) { return true; }
inline bool swallowTouch(engine::TouchEvent&) { return true; }

}  // namespace game::common
