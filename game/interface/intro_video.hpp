// The intro film of a new adventure, then the manor.
#pragma once

#include "engine/display.hpp"

namespace game::interface::intro_video {

// Fades the music out, loads the manor's sounds and plays "video/intro.mp4"
// full screen (its sound plays even with the sound switched off); 50 ms after
// it ends (timer "newTimer_402") the manor opens, without the tear-down.
engine::GroupPtr new_();

}  // namespace game::interface::intro_video
