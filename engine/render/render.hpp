// Drawing the display tree: in the window, and offscreen into pictures and
// PNG screenshots of the whole 2048 x 1536 content space.
//
// The game runs on one thread, the event loop. The render facility's worker
// threads only decode picture files into memory and hand the pixels over
// through a queue; they never touch the display tree, SDL's renderer or game
// code. Textures are made, and everything is drawn, on the event loop.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device.hpp"
#include "engine/display.hpp"
#include "engine/render/geometry.hpp"

namespace engine {
class Runtime;
}

namespace engine::render {

// Sets up drawing for a launch: real text sizes, screenshots, the draw step.
void attach(Runtime& rt);

// How content units land on an output of outW x outH pixels under the
// device's scale mode ("zoomEven" cuts the overflow, "zoomStretch" fills).
// The window draws and reads touches through this one mapping.
Mapping mappingFor(const Device& d, int outW, int outH);
// Content coordinates of an output pixel (the inverse of mappingFor).
Point toContent(const Mapping& m, float px, float py);

// RGBA pixels, rows top to bottom.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};
bool writePng(const PixelImage& img, const std::string& path);
std::optional<PixelImage> readPng(const std::string& path);

// Draws the stage offscreen (software renderer) into w x h pixels showing the
// content rectangle (x, y, cw, ch) stretched to fill it, on black.
PixelImage snapshot(int w, int h, float x = 0, float y = 0, float cw = display::contentWidth,
                    float ch = display::contentHeight);

// What the last offscreen frame cost.
struct FrameStats {
    int drawCalls = 0;  // SDL_RenderGeometry / SDL_RenderCopyEx calls
    int triangles = 0;
    int objects = 0;  // leaves drawn (after culling)
};
FrameStats offscreenStats();
// Picture textures alive in the offscreen renderer (shared ones count once).
int offscreenTextures();

// Pictures decoded ahead. As an image joins the display tree (a screen being
// built), its picture starts decoding on a worker thread, several side by side;
// the first draw that needs it takes the pixels and makes the texture, waiting
// for the worker when it has not finished. Only launches that draw do this.
// In a window, a frame whose new pictures are still decoding is not drawn: the
// last frame stays on screen (a quarter of a second at most) while the textures
// of the ready ones are made, and the screen then appears whole. Headless, the
// draw waits for them, so that a run stays the same for a seed. A picture that
// is hidden (itself or through a group) lets go of its texture within a second
// or so; it is decoded again when it is shown.
struct DecodeStats {
    size_t outstanding = 0;  // asked for and not taken: waiting, being decoded, or decoded
    size_t running = 0;      // being decoded by a worker now
    size_t byWorkers = 0;    // decoded by the workers since the launch began
    size_t onEventLoop = 0;  // decoded by a draw itself (not asked for ahead, or not started yet)
};
DecodeStats decodeStats();
// Waits until the workers have decoded everything asked of them (for tests).
void waitForDecodes();

// For the benchmark: one frame of the stage offscreen at w x h without
// reading it back, and the same images drawn one SDL_RenderCopyEx each.
void drawOffscreen(int w, int h);
void drawOffscreenPlain(const std::vector<std::shared_ptr<Image>>& images, int w, int h);

}  // namespace engine::render
