/*
 * Saves the progress, then builds the dive from back to front, returning the root with the
 * background and bubbles.
 */
#include "game/trias/p_ssmarin.hpp"

#include "game/common/rows.hpp"
#include "game/main.hpp"
#include "game/trias/ssmarin_scenery.hpp"
#include "game/trias/trias_ssmarin.hpp"

namespace game::trias::p_ssmarin {

namespace {
constexpr common::kit::Picture background{"p14_fond", "images/trias/p14_fond.jpg", 2048, 1536, 1024, 768};
}  // namespace

engine::GroupPtr new_() {
    main::pref->set("varscreen", "trias.trias_marinBrief");
    main::pref->set("T_ssmarin", 1);
    main::pref->save();
    auto root = std::make_shared<engine::Group>();
    common::kit::place(root, background);
    auto bubbles = ssmarin_scenery::buildBubbles(root);
    trias_ssmarin::global_target();
    // Needs the bubbles built earlier, and sets them going once the steering game has been set up.
    ssmarin_scenery::startBubbles(bubbles);
    return root;
}

}  // namespace game::trias::p_ssmarin
