// What the window driver needs of the render facility. Engine-internal.
#pragma once

#include "engine/render/render.hpp"

struct SDL_Renderer;

namespace engine::render {

// The window's renderer draws every frame from now on (until detachWindow).
void attachWindow(Runtime& rt, SDL_Renderer* r);
void detachWindow(Runtime& rt);
// The content mapping of the window's output now.
Mapping windowMapping(Runtime& rt, SDL_Renderer* r);
// Draws the stage into the window; `present` shows it.
void drawWindow(Runtime& rt, bool present);
bool windowScreenBlendNative(Runtime& rt);

}  // namespace engine::render
