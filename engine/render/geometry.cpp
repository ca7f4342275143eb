/*
 * Builds outlines as lists of points and cuts convex polygons down to a convex outline, keeping no
 * state between calls. An outline is closed implicitly: its last point joins the first, which is
 * not repeated. Both public clipping functions run one template, which needs only x, y and a
 * matching lerp, so vertices and bare points are cut by the same rules.
 */
#include "engine/render/geometry.hpp"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {
constexpr float pi = 3.14159265358979f;

float cross(const Point& a, const Point& b, float x, float y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

// Sums twice the signed area; only its sign is used. The square (0,0), (1,0), (1,1), (0,1) sums to
// 2 and gives 1, and the reverse order gives -1.
float windingSign(const std::vector<Point>& clip) {
    double area = 0;
    for (size_t i = 0; i < clip.size(); ++i) {
        const Point& p = clip[i];
        const Point& q = clip[(i + 1) % clip.size()];
        area += double(p.x) * q.y - double(q.x) * p.y;
    }
    return area >= 0 ? 1.0f : -1.0f;
}

Vert lerp(const Vert& a, const Vert& b, float t) {
    auto mix8 = [t](uint8_t p, uint8_t q) {
        return static_cast<uint8_t>(std::lround(p + (float(q) - float(p)) * t));
    };
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, mix8(a.r, b.r), mix8(a.g, b.g), mix8(a.b, b.b),
            mix8(a.a, b.a), a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}
Point lerp(const Point& a, const Point& b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Sutherland-Hodgman against each edge of the convex outline.
template <class V>
void clipGeneric(const std::vector<V>& poly, const std::vector<Point>& clip, std::vector<V>& out) {
    out = poly;
    if (clip.size() < 3) {
        out.clear();
        return;
    }
    float sign = windingSign(clip);
    std::vector<V> in;
    // Each edge cuts what the previous one left, so the loop can stop once nothing remains.
    for (size_t e = 0; e < clip.size() && !out.empty(); ++e) {
        const Point& a = clip[e];
        const Point& b = clip[(e + 1) % clip.size()];
        in.swap(out);
        out.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            const V& p = in[i];
            const V& q = in[(i + 1) % in.size()];
            // The sign makes inside non-negative for either winding; a point on the edge counts as
            // inside.
            float dp = sign * cross(a, b, p.x, p.y), dq = sign * cross(a, b, q.x, q.y);
            if (dp >= 0) out.push_back(p);
            // The two sides differ here, so the divisor is never zero: dp = 3 and dq = -1 cut at t
            // = 0.75.
            if ((dp >= 0) != (dq >= 0)) out.push_back(lerp(p, q, dp / (dp - dq)));
        }
    }
    if (out.size() < 3) out.clear();
}
}  // namespace

int arcSegments(float radiusPx, int minSegs, int maxSegs) {
    // Grows with the square root: radius 16 gives 10 segments, radius 100 gives 25.
    int n = static_cast<int>(std::ceil(std::sqrt(std::max(radiusPx, 0.0f)) * 2.5f));
    return std::clamp(n, minSegs, maxSegs);
}

std::vector<Point> roundedRectOutline(float w, float h, float r, float grow, int segments) {
    float hw = w / 2, hh = h / 2;
    r = std::clamp(r, 0.0f, std::min(hw, hh));
    float rg = std::max(r + grow, 0.0f);
    std::vector<Point> pts;
    // Tests r, not rg, so that grow never changes the number of points.
    if (r <= 0) {
        float gw = std::max(hw + grow, 0.0f), gh = std::max(hh + grow, 0.0f);
        return {{-gw, -gh}, {gw, -gh}, {gw, gh}, {-gw, gh}};
    }
    segments = std::max(segments, 1);
    // Corner centres, clockwise on screen from the top left.
    const Point centres[4] = {{-hw + r, -hh + r}, {hw - r, -hh + r}, {hw - r, hh - r}, {-hw + r, hh - r}};
    pts.reserve(4 * (segments + 1));
    for (int c = 0; c < 4; ++c) {
        float start = pi + c * pi / 2;
        // Both ends of the quarter turn are included, giving segments + 1 points a corner.
        for (int i = 0; i <= segments; ++i) {
            float t = start + (pi / 2) * i / segments;
            pts.push_back({centres[c].x + rg * std::cos(t), centres[c].y + rg * std::sin(t)});
        }
    }
    return pts;
}

std::vector<Point> ellipseOutline(float cx, float cy, float rx, float ry, int segments) {
    std::vector<Point> pts;
    segments = std::max(segments, 3);
    pts.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        // Stops one step short of the full turn, which would repeat the first point.
        float t = 2 * pi * i / segments;
        pts.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return pts;
}

void clipToConvex(const std::vector<Vert>& poly, const std::vector<Point>& clip, std::vector<Vert>& out) {
    clipGeneric(poly, clip, out);
}

std::vector<Point> clipPointsToConvex(const std::vector<Point>& poly, const std::vector<Point>& clip) {
    std::vector<Point> out;
    clipGeneric(poly, clip, out);
    return out;
}

}  // namespace engine::render
