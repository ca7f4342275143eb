/*
 * Gives the shared body drag a grab callback that queues the door's scrape, so a drag through here
 * differs from the common one only in its sound.
 */
#include "game/gameui.hpp"

#include "game/interface/sfx.hpp"
#include "game/main.hpp"

namespace game::gameui {

namespace {

constexpr const char* doorRoom = "jurassique.lab_dent";
constexpr double secondScrapeMs = 1000;

void grab() {
    // The pointer is tested first, so a grab with no "pref" box open stays silent instead of
    // dereferencing null.
    if (!main::pref || main::pref->str("varscreen") != doorRoom) return;
    interface::sfx::playSound("door", 0);
    interface::sfx::playSound("door", secondScrapeMs);
}

constexpr common::body_drag::Helper helper{.grab = grab};

}  // namespace

bool dragBody(engine::TouchEvent& event, const common::body_drag::Options* options) {
    return common::body_drag::drag(helper, event, options);
}

}  // namespace game::gameui
