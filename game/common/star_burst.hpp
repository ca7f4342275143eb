// The star burst of a medal just won: a few stars fly out from the medal,
// turning, and fade away. The medal pop-up and the inventory each give their
// own table of stars.
#pragma once

#include "engine/display.hpp"

namespace game::common::star_burst {

struct Star {
    float dx, dy, turn;  // how far it flies and turns
    double moveMs, fadeMs;
};

inline constexpr const char* picture = "images/cretace/p1_star.png";
inline constexpr float width = 158, height = 154;

// Sends one star off from where it stands: 70 ms later it moves by (dx, dy)
// and turns by `turn` over moveMs (out-expo); 500 ms later it fades out over
// fadeMs (out-quadratic).
void fly(const engine::ObjPtr& star, const Star& s);

}  // namespace game::common::star_burst
