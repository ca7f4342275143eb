// Fixtures from the screens' outlines: polygons from the shape tables, circles and rectangles.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.hpp"
#include "engine/physics_world.hpp"

namespace engine::physics::detail {

namespace {

// Also the least width and height of a rectangle in addFixtures. Corners exactly 0.5 apart stay
// separate.
constexpr double weldUnits = 0.5;     // corners closer than this are one corner
constexpr double minAreaUnits = 1.0;  // less area than this (square units) is no polygon

struct Pt {
    double x, y;
};

// Twice the signed area of the triangle o, a, b. The sign tells which way the path turns at a, and
// 0 means the three are in line: (0,0), (1,0), (0,1) gives 1.
double cross(const Pt& o, const Pt& a, const Pt& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull, with collinear corners dropped (monotone chain).
std::vector<Pt> convexHull(std::vector<Pt> pts) {
    // Both sweeps below rely on this order: by x, then by y. Fewer than three points go back as
    // they are, and polygonPieces refuses them by their count.
    std::sort(pts.begin(), pts.end(), [](const Pt& a, const Pt& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    std::vector<Pt> h(2 * pts.size());
    size_t k = 0;
    // One side of the hull, left to right. A corner that turns the wrong way or lies in line
    // (cross of 0 or less) is popped before the next point goes on.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The other side, right to left, starting at the last point but one. The bound t keeps this
    // sweep from popping corners of the first side.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The second sweep ends on the point the first began with, so that repeat is cut off. Points
    // all in line leave two corners here.
    h.resize(k - 1);
    return h;
}

// Shoelace sum: the modulo joins the last corner to the first, and the absolute value makes the
// winding irrelevant.
double area(const std::vector<Pt>& poly) {
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Pt& p = poly[i];
        const Pt& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) / 2;
}

std::string nameOf(const DisplayObject& obj) { return obj.name.empty() ? "an object" : "\"" + obj.name + "\""; }

// Convex pieces of at most eight corners for one polygon of a table, in content
// units; none when the polygon is degenerate (one console line says so).
std::vector<std::vector<Pt>> polygonPieces(const std::vector<float>& shape, const DisplayObject& obj) {
    std::vector<Pt> pts;
    // An odd count of numbers is treated like a NaN or infinite one: the hull stays empty and the
    // polygon is refused below.
    bool finite = shape.size() % 2 == 0;
    for (size_t i = 0; finite && i + 1 < shape.size(); i += 2) {
        if (!std::isfinite(shape[i]) || !std::isfinite(shape[i + 1])) finite = false;
        Pt p{shape[i], shape[i + 1]};
        // Compared with every corner kept so far, not just the previous one, so an outline that
        // ends on its starting point loses that repeat.
        bool repeated = std::any_of(pts.begin(), pts.end(), [&p](const Pt& q) {
            return std::hypot(p.x - q.x, p.y - q.y) < weldUnits;
        });
        if (!repeated) pts.push_back(p);
    }
    // The hull replaces the outline, so the order of the corners does not matter and a dent in the
    // outline is filled.
    std::vector<Pt> hull = finite ? convexHull(pts) : std::vector<Pt>{};
    if (hull.size() < 3 || area(hull) < minAreaUnits) {
        logLine("physics: a polygon of " + nameOf(obj) + " (" + std::to_string(shape.size() / 2) +
                " points) has repeated points or no area; skipped");
        return {};
    }
    std::vector<std::vector<Pt>> pieces;
    if (hull.size() <= b2_maxPolygonVertices) {
        pieces.push_back(std::move(hull));
        return pieces;
    }
    // A fan from the first corner: a convex polygon splits into convex pieces.
    const size_t step = b2_maxPolygonVertices - 2;
    // Each piece is hull[0] plus up to seven corners from k on, and the next piece starts at the
    // last corner of this one, so they share an edge. Ten corners give 0,1..7 and then 0,7,8,9.
    for (size_t k = 1; k + 1 < hull.size(); k += step) {
        std::vector<Pt> piece{hull[0]};
        for (size_t i = k; i <= std::min(k + step, hull.size() - 1); ++i) piece.push_back(hull[i]);
        if (area(piece) >= minAreaUnits) pieces.push_back(std::move(piece));
    }
    return pieces;
}

// A bad value costs the fixture that one property, not its existence. NaN fails the isfinite test
// and becomes 0 too.
float material(float value, const char* what, const DisplayObject& obj) {
    if (std::isfinite(value) && value >= 0) return value;
    logLine(std::string("physics: the ") + what + " of " + nameOf(obj) + " must be a number of 0 or more; 0 taken");
    return 0;
}

}  // namespace

// For each entry the first that applies is built: the polygon, the circle, the given rectangle,
// the object's own rectangle. A refused shape is logged and skipped without falling through to the
// next kind. Content units become metres here.
void addFixtures(b2Body& body, const DisplayObject& obj, const std::vector<Fixture>& fixtures) {
    static const std::vector<Fixture> ownRectangle{Fixture{}};
    for (const Fixture& f : fixtures.empty() ? ownRectangle : fixtures) {
        b2FixtureDef def;
        def.density = material(f.density, "density", obj);
        def.friction = material(f.friction, "friction", obj);
        def.restitution = material(f.bounce, "bounce", obj);
        def.isSensor = f.isSensor;
        def.filter.categoryBits = f.filter.categoryBits;
        def.filter.maskBits = f.filter.maskBits;
        def.filter.groupIndex = f.filter.groupIndex;

        if (!f.shape.empty()) {
            // Each piece becomes a fixture of its own with the same material, sensor flag and
            // filter. CreateFixture clones the shape, so the local one may go out of scope.
            for (const auto& piece : polygonPieces(f.shape, obj)) {
                b2Vec2 v[b2_maxPolygonVertices];
                for (size_t i = 0; i < piece.size(); ++i)
                    v[i].Set(static_cast<float>(piece[i].x / unitsPerMetre), static_cast<float>(piece[i].y / unitsPerMetre));
                b2PolygonShape poly;
                poly.Set(v, static_cast<int32>(piece.size()));
                def.shape = &poly;
                body.CreateFixture(&def);
            }
            continue;
        }
        if (f.radius != 0) {
            // Written as a negated comparison so that NaN is refused along with negative radii.
            if (!(f.radius > 0) || !std::isfinite(f.radius)) {
                logLine("physics: a circle of " + nameOf(obj) + " needs a radius above 0; skipped");
                continue;
            }
            b2CircleShape circle;
            circle.m_radius = f.radius / unitsPerMetre;
            def.shape = &circle;
            body.CreateFixture(&def);
            continue;
        }
        Rectangle r;
        if (f.rect) {
            r = *f.rect;
        } else {
            // The object's own rectangle, as it is drawn, around its reference point.
            Bounds b = obj.localBounds();
            // Sizes take the scale without its sign, the centre takes it with its sign, so a
            // flipped object's box moves to the other side. Bounds 0 to 100, reference 0 and scale
            // -0.5 give width 50 and centre -25.
            float sx = std::fabs(obj.xScale), sy = std::fabs(obj.yScale);
            r.width = b.width() * sx;
            r.height = b.height() * sy;
            r.x = ((b.xMin + b.xMax) / 2 - obj.xReference) * obj.xScale;
            r.y = ((b.yMin + b.yMax) / 2 - obj.yReference) * obj.yScale;
        }
        bool ok = std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.angle);
        // The negated comparisons catch NaN sizes, and the product catches infinite sizes and
        // finite ones whose area overflows a float.
        if (!ok || !(r.width >= weldUnits) || !(r.height >= weldUnits) || !std::isfinite(r.width * r.height)) {
            logLine("physics: a rectangle of " + nameOf(obj) + " has no size; skipped");
            continue;
        }
        b2PolygonShape box;
        // SetAsBox wants half sizes, a centre relative to the body and an angle in radians: 90
        // degrees becomes about 1.571.
        box.SetAsBox(r.width / 2 / unitsPerMetre, r.height / 2 / unitsPerMetre,
                     b2Vec2(r.x / unitsPerMetre, r.y / unitsPerMetre), r.angle / degPerRad);
        def.shape = &box;
        body.CreateFixture(&def);
    }
}

}  // namespace engine::physics::detail
