// The display configuration: a content space of 2048 x 1536 units (1536 x 2048
// in the device's portrait convention) at 60 frames a second, and the scaling
// and picture variant chosen by device.
#pragma once

#include <string>

#include "engine/device.hpp"

namespace game::config {

inline constexpr int contentWidth = 1536;   // portrait convention
inline constexpr int contentHeight = 2048;
inline constexpr int fps = 60;
// The name on the desktop window, and the saves' folder among the player's data.
inline constexpr const char* windowTitle = "Dino Adventure";
inline constexpr const char* dataFolder = "dino-adventure";

// iPads: the content stretched to the screen, "@2" pictures from a display
// scale of 0.5. Other devices more than 1024 pixels high: scaled evenly, never
// "@2". Any other device: scaled evenly, "@2" from a display scale of 0.4.
engine::DisplayConfig forDevice(const std::string& model, int pixelHeight);

// The touch joints' least pull is that of a body this heavy: a light handle
// pinned to a door or a rock still drags it along. A heavier body (the seesaw
// room's heavy rock, about 9.4 t) is pulled by its own mass.
inline constexpr float heaviestDraggedKg = 1200;

// Gives the running device its configuration, and the physics its touch
// joints' least pull; read before start-up.
void apply();

}  // namespace game::config
