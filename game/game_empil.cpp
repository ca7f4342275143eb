/*
 * Adds a grab sound and a move reaction to the shared body drag.
 */
#include "game/game_empil.hpp"

#include "engine/physics.hpp"
#include "engine/transition.hpp"
#include "game/interface/sfx.hpp"

namespace game::game_empil {

namespace {

void grab() { interface::sfx::playSound("but_percu7", 0); }

// Fades the stick out and makes it a sensor, which still detects contacts but no longer pushes
// bodies; resetting y leaves only sideways travel.
void move(engine::DisplayObject& stick) {
    engine::transition::to(stick.shared_from_this(),
                           {.alpha = 0, .time = fadeMs, .transition = engine::Easing::OutQuad});
    engine::physics::bodyOf(stick).setSensor(true);
    stick.y = stickY;
}

constexpr common::body_drag::Helper helper{.grab = grab, .move = move};

}  // namespace

bool dragBody(engine::TouchEvent& event, const common::body_drag::Options* options) {
    return common::body_drag::drag(helper, event, options);
}

}  // namespace game::game_empil
