// What the window driver needs of the render facility. Engine-internal.
#pragma once

#include "engine/render/render.hpp"

struct SDL_Renderer;

namespace engine::render {

// The window's renderer draws every frame from now on (until detachWindow).
void attachWindow(Runtime& rt, SDL_Renderer* r);
void detachWindow(Runtime& rt);
// Draws the stage into the window; `present` shows it.
void drawWindow(Runtime& rt, bool present);
bool windowScreenBlendNative(Runtime& rt);

}  // namespace engine::render

namespace engine::render {

// For the benchmark: the same images drawn one SDL_RenderCopyEx each on the
// window's renderer, what the last window frame cost, and waiting until the
// renderer has really drawn (reads one pixel back).
void drawWindowPlain(Runtime& rt, const std::vector<std::shared_ptr<Image>>& images);
FrameStats windowStats(Runtime& rt);
void finishWindow(Runtime& rt);

}  // namespace engine::render
