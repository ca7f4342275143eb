// Triangles for the shapes the screens draw, and clipping of triangles to a
// convex outline (group masks). Pure arithmetic: no SDL here.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/display.hpp"

namespace engine::render {

// One vertex in output pixels; the layout matches SDL_Vertex.
struct Vert {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

struct Point {
    float x, y;
};

// Content-to-pixel mapping of a frame: pixel = content * scale + offset.
struct Mapping {
    float sx = 1, sy = 1, ox = 0, oy = 0;
    Affine affine() const { return {sx, 0, 0, sy, ox, oy}; }
};

// The outline of a rectangle of w x h centred on (0, 0) with rounded corners
// of radius r, grown outwards by `grow` (negative shrinks). Every call with the
// same w, h, r and `segments` gives the same number of points, so two outlines
// make a ring.
std::vector<Point> roundedRectOutline(float w, float h, float r, float grow, int segments);
std::vector<Point> ellipseOutline(float cx, float cy, float rx, float ry, int segments);

// Segments for an arc of `radiusPx` output pixels: smooth but not wasteful.
int arcSegments(float radiusPx, int minSegs, int maxSegs);

// Clips a convex polygon of vertices to a convex outline (either winding);
// attributes are interpolated along cut edges. The result may be empty.
void clipToConvex(const std::vector<Vert>& poly, const std::vector<Point>& clip, std::vector<Vert>& out);
// The same for bare points (intersecting two mask outlines).
std::vector<Point> clipPointsToConvex(const std::vector<Point>& poly, const std::vector<Point>& clip);

}  // namespace engine::render
