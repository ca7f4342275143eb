// Leaving a screen: the scene tear-down, then the next screen by its path,
// either at once (from the tap handler) or from a 0 ms timer kept out of the
// stashes (toolbar and zone taps), so that the tap's handler returns first.
#pragma once

#include <string>

#include "engine/scene.hpp"
#include "engine/timer.hpp"
#include "game/dispose_all.hpp"

namespace game::common {

inline void leaveNow(const std::string& path) {
    dispose_all::distroy();
    engine::composer::gotoScene(path);
}

inline void leaveSoon(const std::string& path) {
    engine::timer::performWithDelay(0, [path] { leaveNow(path); });
}

}  // namespace game::common
