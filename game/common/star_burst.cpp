/*
 * Runs two separate transitions on one star, so flight and fade keep their own delays and overlap
 * when moveMs is over 430.
 */
#include "game/common/star_burst.hpp"

#include "engine/transition.hpp"

namespace game::common::star_burst {

using engine::Easing;

void fly(const engine::ObjPtr& star, const Star& s) {
    engine::transition::to(star, {.x = s.dx, .y = s.dy, .rotation = s.turn, .time = s.moveMs, .delay = 70,
                                  .transition = Easing::OutExpo, .delta = true});
    engine::transition::to(star, {.alpha = 0, .time = s.fadeMs, .delay = 500, .transition = Easing::OutQuad});
}

}  // namespace game::common::star_burst
