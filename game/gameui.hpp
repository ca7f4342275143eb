// The drag helper of the door room and the Ceratosaurus room: a finger pulls
// an invisible handle pivot-jointed to the door or to the big rock.
#pragma once

#include "game/common/body_drag.hpp"

namespace game::gameui {

// The handle's touch listener (game/common/body_drag.hpp). Its grab sound is
// the door's scrape, twice, 1000 ms apart, in the door room only (while the
// resume point is "jurassique.lab_dent"); elsewhere a grab is silent.
//
//   handle->onTouch([](engine::TouchEvent& e) { return gameui::dragBody(e); });
bool dragBody(engine::TouchEvent& event, const common::body_drag::Options* options = nullptr);

}  // namespace game::gameui
