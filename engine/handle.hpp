// The one convention of the engine's handles (timers, transitions, tweens,
// sound plays, frame listeners, collision listeners, bodies, joints, emitters):
//
//   auto t = timer::performWithDelay(500, [] { ... });
//   if (t) t.cancel();   // true while the timer is still to run
//
// - A handle converts to true while its work is alive: a timer not yet run out,
//   a transition or a sound play under way, a tween whose object is still there,
//   a listener, body, joint or emitter not yet removed. A default handle is
//   never alive.
// - Work that ends by itself is ended early with cancel() (timers, transitions,
//   tweens, sound plays); what lasts until it goes is ended with remove()
//   (frame and collision listeners, bodies, joints, emitters). Ending work that
//   has ended already, or using any handle whose work has ended, does nothing.
// - The ids are unique in the process: a handle kept from an earlier launch
//   never names the work of a later one.
#pragma once

#include <cstdint>

namespace engine {

// A fresh id for a handle.
uint64_t newHandleId();

}  // namespace engine
