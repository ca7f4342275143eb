/*
 * Hands the era map's drawing call to the shared screen wrapper and returns its group.
 */
#include "game/trias/p_carteT.hpp"

#include "game/common/scene_wrapper.hpp"
#include "game/trias/carte_trias.hpp"

namespace game::trias::p_carteT {

engine::GroupPtr new_() {
    return common::wrapScreen([] { carte_trias::carte_T(); });
}

}  // namespace game::trias::p_carteT
