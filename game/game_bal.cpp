/*
 * Binds a grab sound to the shared body drag; the helper sets no move callback, so that member
 * keeps its default.
 */
#include "game/game_bal.hpp"

#include "game/interface/sfx.hpp"

namespace game::game_bal {

namespace {

void grab() { interface::sfx::playSound("but_percu10", 0); }

constexpr common::body_drag::Helper helper{.grab = grab};

}  // namespace

bool dragBody(engine::TouchEvent& event, const common::body_drag::Options* options) {
    return common::body_drag::drag(helper, event, options);
}

}  // namespace game::game_bal
