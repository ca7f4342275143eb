// The star burst of a medal just won: a few stars fly out from the medal,
// turning, and fade away. The medal pop-up and the inventory each give their
// own table of stars.
#pragma once

#include "engine/display.hpp"
#include "game/common/rows.hpp"

namespace game::common::star_burst {

struct Star {
    float dx, dy, turn;  // how far it flies and turns
    double moveMs, fadeMs;
};

// One star, placed where the burst starts.
inline constexpr kit::Picture star{"p1_star", "images/cretace/p1_star.png", 158, 154};

// Sends one star off from where it stands: 70 ms later it moves by (dx, dy)
// and turns by `turn` over moveMs (out-expo); 500 ms later it fades out over
// fadeMs (out-quadratic).
void fly(const engine::ObjPtr& star, const Star& s);

}  // namespace game::common::star_burst
