/*
 * Runs tweens held in a map inside the runtime. On each advanceTweens call a playing tween adds
 * the clock's progress to its own elapsed time, apply turns that into a leg and a position within
 * it, and pose writes the fields or the point on the path. Because time is accumulated per tween,
 * pausing just stops the adding and rewinding sets it to 0. A finished tween stays in the map, so
 * that it can be rewound, until it is cancelled or its object goes.
 */
#include "engine/tween.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/animation.hpp"
#include "engine/fields.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace engine {

namespace {

constexpr double radToDeg = 57.29577951308232;

// The goal is known when the tween is made; from stays 0 until apply reads the object after the
// delay.
struct Track {
    Field field;
    float from = 0, to = 0;
};

struct Item {
    std::weak_ptr<DisplayObject> obj;
    tween::Params p;
    size_t segments = 0;   // bezier segments
    double elapsed = 0;    // ms since the start, delay included
    // The clock reading up to which elapsed has been counted.
    double lastNow = 0;
    bool playing = true;
    bool started = false;  // start values read
    bool finished = false;
    std::vector<Track> tracks;
};

struct TweenState {
    TweenState() { animation::ready(); }
    std::map<uint64_t, Item> items;
};

TweenState* state() { return hasRuntime() ? runtime().findFacility<TweenState>() : nullptr; }

// The pointer holds until that tween is erased, since adding to a std::map does not move its
// entries.
Item* find(TweenHandle h) {
    auto* s = state();
    if (!s) return nullptr;
    auto it = s->items.find(h.id);
    return it == s->items.end() ? nullptr : &it->second;
}

bool orients(const Item& it) { return it.segments > 0 && it.p.orientToPath && !it.p.rotation; }

// Heading of a direction: 0 up the screen, clockwise, in degrees.
float headingOf(double dx, double dy) { return static_cast<float>(std::atan2(dx, -dy) * radToDeg); }

// Puts the object where the tween is at eased progress k; `backwards` turns it
// to face the way it travels on a reflected leg.
void pose(Item& it, DisplayObject& o, double k, bool backwards) {
    for (const Track& t : it.tracks) setField(o, t.field, static_cast<float>(t.from + (t.to - t.from) * k));
    if (it.segments == 0) return;
    PathPoint pt = tween::pathPoint(it.p.path, k);
    o.x = pt.x;
    o.y = pt.y;
    if (!orients(it)) return;
    // The position may overshoot the path, but the heading is taken inside it. With 2 segments, k
    // 0.75 gives segment 1 at u 0.5; k 1 would give segment 2, so min keeps it at segment 1 with u
    // 1.
    double kk = std::clamp(k, 0.0, 1.0);
    size_t seg = std::min(static_cast<size_t>(kk * it.segments), it.segments - 1);
    double u = kk * it.segments - seg;
    const PathPoint* s = &it.p.path[seg * 4];
    PathPoint d = tween::bezierSlope(s, u);
    if (std::hypot(d.x, d.y) < 1e-4) {  // a control point on its end: look a little ahead and behind
        // The chord is cut at the segment's ends: at u 0 it runs from 0 to 0.01.
        PathPoint a = tween::bezierPoint(s, std::max(0.0, u - 0.01)), b = tween::bezierPoint(s, std::min(1.0, u + 0.01));
        d = {b.x - a.x, b.y - a.y};
    }
    if (std::hypot(d.x, d.y) < 1e-4) return;  // standing still: keep the heading
    if (backwards) d = {-d.x, -d.y};
    o.rotation = headingOf(d.x, d.y);
}

// Applies the tween at its elapsed time; returns true when it has just run its last leg.
bool apply(Item& it, DisplayObject& o) {
    double delayMs = std::max(0.0, it.p.delay * 1000);
    if (it.elapsed < delayMs) return false;
    // Read once: a rewound tween keeps its first start values, even if the object has been moved
    // since.
    if (!it.started) {
        it.started = true;
        for (auto& t : it.tracks) t.from = fieldRef(o, t.field);
    }
    double legMs = it.p.time * 1000;
    double t = it.elapsed - delayMs;
    bool endless = it.p.repeat <= 0;
    double legs = endless ? 0 : it.p.repeat;
    double leg, local;
    bool last = false;
    if (legMs <= 0) {  // no length: straight to the end of the last leg
        if (endless) return false;
        // With repeat 2 and reflect, the last leg is number 1, which runs backwards, so the object
        // ends where it started.
        leg = legs - 1;
        local = 1;
        last = true;
    } else {
        // With legs of 500 ms, t 1250 is leg 2 at local 0.5.
        leg = std::floor(t / legMs);
        local = t / legMs - leg;
        // Two legs of 500 ms at t 1000 give leg 2, local 0, which is the start of a third leg;
        // this turns it into the end of leg 1.
        if (!endless && leg >= legs) {
            leg = legs - 1;
            local = 1;
            last = true;
        }
    }
    bool backwards = it.p.reflect && std::fmod(leg, 2.0) >= 1.0;
    // Reversed before easing, so a reflected leg retraces the same curve: local 0.25 is posed as
    // ease of 0.75.
    double u = backwards ? 1 - local : local;
    pose(it, o, ease(it.p.easing, u), backwards);
    return last;
}

}  // namespace

namespace detail {
void advanceTweens() {
    auto* s = state();
    if (!s || s->items.empty()) return;
    double now = runtime().clock.now();
    // A completion may start or cancel tweens, so the walk goes over a list of ids and looks each
    // one up again. A tween started meanwhile is not in the list and waits for the next call.
    std::vector<uint64_t> ids;
    ids.reserve(s->items.size());
    for (auto& [id, it] : s->items) ids.push_back(id);
    for (uint64_t id : ids) {
        auto found = s->items.find(id);
        if (found == s->items.end()) continue;
        Item& it = found->second;
        auto obj = it.obj.lock();
        if (!obj || obj->isRemoved()) {  // its object went: end quietly
            s->items.erase(found);
            continue;
        }
        if (!it.playing || it.finished) {
            // Kept current so that time spent paused or finished is not added later.
            it.lastNow = now;
            continue;
        }
        it.elapsed += now - it.lastNow;
        it.lastNow = now;
        if (apply(it, *obj)) {
            // Set before the callback, so that a rewind made there clears it and stays in force.
            // Nothing touches the item after the call, as it may be erased.
            it.finished = true;
            if (it.p.onComplete) {
                auto fn = it.p.onComplete;  // the callback may rewind, cancel or replace this tween
                fn();
            }
        }
    }
}
}  // namespace detail

TweenHandle::operator bool() const { return tween::isActive(*this); }
void TweenHandle::cancel() const { tween::cancel(*this); }
void TweenHandle::pause() const { tween::pause(*this); }
void TweenHandle::play() const { tween::play(*this); }
void TweenHandle::rewind() const { tween::rewind(*this); }

namespace tween {

TweenHandle to(const ObjPtr& obj, Params p) {
    if (!obj || obj->isRemoved()) return {};
    auto& rt = runtime();
    auto& s = rt.facility<TweenState>();
    Item it;
    it.obj = obj;
    if (!p.path.empty()) {
        if (p.path.size() % 4 != 0)
            logLine("tween: a bezier path of " + std::to_string(p.path.size()) +
                    " points; the points after the last group of four are ignored");
        it.segments = p.path.size() / 4;
        // Three points make no segment; with the path cleared, the given x and y are tweened as
        // usual.
        if (it.segments == 0) p.path.clear();
    }
    // On a path x and y get no tracks, because pose sets both from the curve.
    for (const FieldGoal& g : givenFields(it.segments ? std::nullopt : p.x, it.segments ? std::nullopt : p.y,
                                          p.xScale, p.yScale, p.rotation, p.alpha))
        it.tracks.push_back({g.field, 0, g.value});
    it.p = std::move(p);
    it.lastNow = rt.clock.now();
    uint64_t id = newHandleId();
    s.items.emplace(id, std::move(it));
    return {id};
}

void pause(TweenHandle h) {
    // The time since the last advance is left uncounted, so the object stays exactly where it was
    // last posed.
    if (Item* it = find(h)) it->playing = false;
}

void play(TweenHandle h) {
    Item* it = find(h);
    if (!it || it->playing) return;
    it->playing = true;
    it->lastNow = runtime().clock.now();
}

void rewind(TweenHandle h) {
    Item* it = find(h);
    if (!it) return;
    it->elapsed = 0;
    it->finished = false;
    it->lastNow = runtime().clock.now();
    auto obj = it->obj.lock();
    // Before the delay has run out the tracks' from values are still 0, and posing would throw the
    // fields there.
    if (obj && it->started) pose(*it, *obj, 0, false);
}

void cancel(TweenHandle h) {
    if (auto* s = state()) s->items.erase(h.id);
}

void cancelAll() {
    if (auto* s = state()) s->items.clear();
}

bool isActive(TweenHandle h) {
    Item* it = find(h);
    if (!it) return false;
    auto obj = it->obj.lock();
    return obj && !obj->isRemoved();
}

bool isPlaying(TweenHandle h) {
    Item* it = find(h);
    return it && isActive(h) && it->playing && !it->finished;
}

size_t count() {
    auto* s = state();
    return s ? s->items.size() : 0;
}

// Needs four points at p. The weights add up to 1; at u 0.5 they are 0.125, 0.375, 0.375 and
// 0.125. Outside 0..1 the curve runs on past its ends.
PathPoint bezierPoint(const PathPoint* p, double u) {
    double v = 1 - u;
    double a = v * v * v, b = 3 * v * v * u, c = 3 * v * u * u, d = u * u * u;
    return {static_cast<float>(a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x),
            static_cast<float>(a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y)};
}

// Weighs the three steps between neighbouring points. At u 0 just the first counts, so the slope
// is 0 when the first control lies on the start.
PathPoint bezierSlope(const PathPoint* p, double u) {
    double v = 1 - u;
    double a = 3 * v * v, b = 6 * v * u, c = 3 * u * u;
    return {static_cast<float>(a * (p[1].x - p[0].x) + b * (p[2].x - p[1].x) + c * (p[3].x - p[2].x)),
            static_cast<float>(a * (p[1].y - p[0].y) + b * (p[2].y - p[1].y) + c * (p[3].y - p[2].y))};
}

PathPoint pathPoint(const std::vector<PathPoint>& path, double k) {
    size_t segments = path.size() / 4;
    if (segments == 0) return path.empty() ? PathPoint{} : path.front();
    // Easings that overshoot run the end segments on past their ends.
    double scaled = k * segments;
    // With 2 segments, k 1.1 gives scaled 2.2, so segment 1 at u 1.2; k -0.1 gives segment 0 at u
    // -0.2. Zero and below are tested first, since casting a negative double to size_t can be
    // undefined.
    size_t seg = scaled <= 0 ? 0 : std::min(static_cast<size_t>(scaled), segments - 1);
    return bezierPoint(&path[seg * 4], scaled - seg);
}

}  // namespace tween
}  // namespace engine
