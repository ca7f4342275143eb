/*
 * Simulates particles and shows them through display images, with all types, emitters, names,
 * force fields and the random generator in a State that the runtime holds. update() visits the
 * emitters in id order; step() moves the living particles first, then emit() works out which
 * births fell within the elapsed time and birth() runs each newborn through the same advance().
 * Emitter handles carry an id and look the emitter up again on each call, so a handle that
 * outlives its emitter finds nothing. Time comes from the runtime's clock through lastNow, which
 * start(), step() and the resume hook must keep in agreement.
 */
#include "engine/particles.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "engine/animation.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace engine::particles {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double degToRad = pi / 180;
constexpr double radToDeg = 180 / pi;
constexpr double framesPerSecond = 60;
// A longer wait between two updates (the screen stopped calling for a while)
// counts as one frame, so nothing jumps when it calls again.
constexpr double longestStepMs = 100;

// Two copies of the settings: `live` is edited in place, `born` is a frozen snapshot shared by the
// particles made from it. The snapshot is retaken at the first birth after type() was called, so
// living particles keep the settings they began with. Call type() again before each later edit: a
// write through an older pointer doesn't set `changed`.
struct TypeEntry {
    ParticleType live;                          // what the screen reads and changes
    std::shared_ptr<const ParticleType> born;   // what new particles take
    bool changed = false;
    const std::shared_ptr<const ParticleType>& current() {
        if (changed || !born) {
            born = std::make_shared<const ParticleType>(live);
            changed = false;
        }
        return born;
    }
};

struct Attachment {
    std::string type;
    double rate = 0, durationMs = 0, delayMs = 0;
    bool active = false;
    // Below zero from start() until the next update when the start fell between two updates.
    double cycle = 0;     // ms into the current cycle
    int64_t emitted = 0;  // particles of the current cycle
};

struct EmitterData {
    std::string name;
    std::shared_ptr<Group> marker;  // holds position, rotation and alpha; draws nothing
    std::shared_ptr<Group> layer;   // the particles
    bool loops = false;
    std::vector<Attachment> attachments;
    std::vector<Particle> particles;
    // retire() fills this and birth() takes from it, for plain images; sprites are removed from
    // the layer instead.
    std::vector<std::shared_ptr<Image>> spareImages;  // hidden in the layer, ready for new particles
    double lastNow = 0;
    float lastX = 0, lastY = 0;  // where the emitter stood at the previous update
    // Losing either object ends the emitter for its handles at once, but the entry and its
    // particles stay in the map until update(), newEmitter(), remove() or cleanUp() drops them.
    bool gone() const { return marker->isRemoved() || layer->isRemoved(); }
};

struct ForceField {
    float x, y, radius, strength, dirX, dirY;
};

struct State {
    State() {
        animation::ready();
        auto& rt = runtime();
        // With no seed given it uses 1, so unseeded launches also repeat the same random sequence.
        rng.seed((rt.opts.seedGiven ? rt.opts.seed : 1) ^ 0x9e3779b97f4a7c15ull);
        rt.addSuspendHook([this](bool suspended) {
            frozen = suspended;
            if (!suspended && hasRuntime())
                for (auto& [id, e] : emitters) e.lastNow = runtime().clock.now();
        });
    }
    std::map<std::string, TypeEntry> types;
    std::map<uint64_t, EmitterData> emitters;  // by id: creation order
    std::map<std::string, uint64_t> names;
    std::map<std::string, ForceField> fields;
    std::mt19937_64 rng;
    bool frozen = false;

    // The top 53 bits fill a double's precision exactly, giving 0 up to just under 1, never 1
    // itself.
    double r01() { return static_cast<double>(rng() >> 11) * 0x1.0p-53; }
};

// Read-only calls go through here and get null when there is no runtime or no state yet; the calls
// that register something use state().
State* existing() { return hasRuntime() ? runtime().findFacility<State>() : nullptr; }
State& state() { return runtime().facility<State>(); }

// The pointer stays good while other emitters come and go, since map nodes don't move, but not
// past dropEmitter() for this id.
EmitterData* findEmitter(uint64_t id) {
    State* s = existing();
    if (!s) return nullptr;
    auto it = s->emitters.find(id);
    if (it == s->emitters.end() || it->second.gone()) return nullptr;
    return &it->second;
}

void dropEmitter(State& s, uint64_t id) {
    auto it = s.emitters.find(id);
    if (it == s.emitters.end()) return;
    it->second.layer->removeSelf();
    it->second.marker->removeSelf();
    auto n = s.names.find(it->second.name);
    // The name is freed only while it still points at this id, so a newer owner of the name would
    // keep it.
    if (n != s.names.end() && n->second == id) s.names.erase(n);
    s.emitters.erase(it);
}

float clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

// Turns a velocity clockwise on the screen by `deg`.
void turn(Particle& p, double deg) {
    // Screen y grows downwards, so this matrix turns clockwise: (0, -10), moving up, turned by 90
    // gives (10, 0), moving right. Both results are worked out before either is stored, as each
    // needs both old values.
    double c = std::cos(deg * degToRad), sn = std::sin(deg * degToRad);
    float vx = static_cast<float>(p.vx * c - p.vy * sn);
    float vy = static_cast<float>(p.vx * sn + p.vy * c);
    p.vx = vx;
    p.vy = vy;
}

// Heading of a velocity in degrees (0 up the screen, clockwise). A polynomial
// arctangent, good to a thousandth of a degree, is used: this runs for every
// particle that faces its motion, every frame.
float headingOf(float vx, float vy) {
    // The axes are swapped so that up is angle 0: velocity (1, 0) gives x = 0, y = 1 and a heading
    // of 90. Results run from -180 to 180, and a particle at rest gets 0.
    float x = -vy, y = vx;  // atan2(y, x)
    float ax = std::fabs(x), ay = std::fabs(y);
    if (ax == 0 && ay == 0) return 0;
    // Dividing the smaller by the larger keeps z within 0..1, where the polynomial holds; the
    // three tests after it unfold the angle into the right octant, half and sign.
    float z = ax > ay ? ay / ax : ax / ay;
    float z2 = z * z;
    float a = z * (0.99997726f +
                   z2 * (-0.33262347f + z2 * (0.19354346f + z2 * (-0.11643287f + z2 * (0.05265332f + z2 * -0.01172120f)))));
    if (ay > ax) a = 1.57079637f - a;
    if (x < 0) a = 3.14159274f - a;
    if (y < 0) a = -a;
    return a * static_cast<float>(radToDeg);
}

// What one update shares between the particles of an emitter.
struct StepContext {
    State& s;
    // Copied from the map once for each emitter's step, so the loop over particles walks a flat
    // array.
    std::vector<ForceField> fields;
    Affine world;        // layer to stage
    float worldScale;    // how much the layer enlarges
    float left, top, right, bottom;  // the visible screen, stage space
    // The last speed factor worked out, for the run of particles of one type.
    const ParticleType* factorType = nullptr;
    // The step length is part of the key because newborns advance by their own ages, not by the
    // full step.
    double factorMs = -1, factor = 1;
    const ParticleType* easeType = nullptr;  // likewise for the wander's easing share
    double easeMs = -1;
    float easeShare = 1;
};

bool touchParticle(uint64_t emitterId, const Image* image, TouchEvent& ev) {
    EmitterData* e = findEmitter(emitterId);
    if (!e) return false;
    // Looked up by picture at touch time, because retire() reorders the particles and the vector
    // may move them, so no index or reference could be kept in the listener.
    for (auto& p : e->particles) {
        if (p.image.get() != image) continue;
        // This copy keeps the handler itself alive while it runs. Neither `p` nor `e` may be read
        // after the call, since the handler may have removed the emitter.
        auto type = p.type;  // the handler may clean everything up
        return type->onTouch ? type->onTouch(p, ev) : false;
    }
    return false;
}

// Moves a particle on by ms; false once it has gone.
bool advance(StepContext& c, Particle& p, double ms) {
    // The order matters: velocity changes first, then position, then looks, then the screen test
    // on the new position. On false the caller must retire() the particle, whose picture may be
    // only partly updated.
    p.age += ms;
    if (p.age > p.life + 1e-6) return false;  // lives through its last moment, so rate x life stay on screen
    const ParticleType& t = *p.type;
    double sec = ms / 1000;
    float secF = static_cast<float>(sec);

    // Raising to the elapsed seconds makes the slowing independent of the frame rate: 0.5 over 100
    // ms multiplies the velocity by 0.5^0.1, about 0.933, and ten such steps halve it.
    if (t.speedChange > 0 && t.speedChange != 1) {
        if (c.factorType != &t || c.factorMs != ms) {
            c.factorType = &t;
            c.factorMs = ms;
            c.factor = std::pow(static_cast<double>(t.speedChange), sec);
        }
        p.vx *= static_cast<float>(c.factor);
        p.vy *= static_cast<float>(c.factor);
    }
    // Converts units a frame per frame into units a second: a weight of 0.1 over 1/60 s adds 0.1 x
    // 3600 / 60 = 6 units a second, which is 0.1 units a frame.
    if (t.weight != 0) p.vy += t.weight * static_cast<float>(framesPerSecond * framesPerSecond) * secF;
    for (const ForceField& f : c.fields) {
        float dx = p.x - f.x, dy = p.y - f.y;
        float d2 = dx * dx + dy * dy;
        // Also skips a field of radius 0, which keeps the division below from dividing by zero.
        if (d2 >= f.radius * f.radius) continue;
        // With strength 4, radius 100 and a distance of 25, the push is 4 x 0.75 x 60 = 180 units
        // a second per second, or 3 in a 1/60 s step.
        float k = f.strength * (1 - std::sqrt(d2) / f.radius) * static_cast<float>(framesPerSecond) * secF;
        p.vx += k * f.dirX;
        p.vy += k * f.dirY;
    }
    if (t.wander != Wander::None && t.wanderEveryMs > 0) {
        // One step may cover several wander moments, and each takes its own random draw. The test
        // for wanderEveryMs > 0 above is what lets this loop end.
        while (p.age >= p.nextWander) {
            p.nextWander += t.wanderEveryMs;
            double change = (c.s.r01() - 0.5) * t.wanderAngle;
            if (t.wander == Wander::Jump) {
                turn(p, change);
            } else {
                // Ease only sets a target here, measured from the current heading; if two moments
                // fall in one step, the later target replaces the earlier.
                double h = (headingOf(p.vx, p.vy) + change) * degToRad;
                p.wanderX = static_cast<float>(std::sin(h));
                p.wanderY = static_cast<float>(-std::cos(h));
            }
        }
        // A target of (0, 0) means that no wander moment has come yet, so the particle keeps its
        // course.
        if (t.wander == Wander::Ease && (p.wanderX != 0 || p.wanderY != 0)) {
            if (c.easeType != &t || c.easeMs != ms) {
                c.easeType = &t;
                c.easeMs = ms;
                // Compounds the share per frame over the real step: an ease of 0.125 gives 0.125
                // for one frame and 1 - 0.875^2 = 0.234 for two.
                c.easeShare = static_cast<float>(
                    1 - std::pow(1 - std::clamp(static_cast<double>(t.wanderEase), 0.0, 1.0), ms / Clock::frameMs));
            }
            // Towards the new heading by a share of the way, at the same speed.
            float speed = std::sqrt(p.vx * p.vx + p.vy * p.vy);
            if (speed > 0) {
                float dx = p.vx / speed, dy = p.vy / speed;
                dx += (p.wanderX - dx) * c.easeShare;
                dy += (p.wanderY - dy) * c.easeShare;
                float len = std::sqrt(dx * dx + dy * dy);
                // A target straight behind can cancel the current direction to nothing; the
                // velocity is then left alone rather than divided by almost zero.
                if (len > 1e-6f) {
                    p.vx = dx / len * speed;
                    p.vy = dy / len * speed;
                }
            }
        }
    }
    p.x += p.vx * secF;
    p.y += p.vy * secF;

    float a = p.alphaAt(p.age);
    // An alpha of 0 ends the particle only once its fade-out has begun, so one that starts at 0
    // and fades in survives. The scale test below works the same way.
    if (a <= 0 && t.fadeOut != 0 && p.age >= t.fadeOutDelayMs) return false;  // faded out
    float sc = p.scaleAt(p.age);
    if (sc <= 0 && t.scaleOut != 0 && p.age >= t.scaleOutDelayMs) return false;  // shrunk away

    Image& img = *p.image;
    img.x = p.x;
    img.y = p.y;
    img.alpha = std::max(0.0f, a);
    img.xScale = img.yScale = sc;
    if (t.faceMotion) {
        // At rest there is no heading to face, so the picture keeps its last rotation.
        if (p.vx != 0 || p.vy != 0)
            img.rotation = headingOf(p.vx, p.vy) + static_cast<float>(t.spin * p.age / 1000);
    } else {
        img.rotation = static_cast<float>(p.rotation0 + t.spin * p.age / 1000);
    }
    if (t.colorChange.r != 0 || t.colorChange.g != 0 || t.colorChange.b != 0) {
        // The colour is worked out from the birth colour and the age, not added up step by step,
        // so clamping loses nothing: 200 changing by -50 a second is 100 after 2 s.
        double k = p.age / 1000;
        img.tint = Color{std::clamp(p.color0.r + static_cast<float>(t.colorChange.r * k), 0.0f, 255.0f),
                         std::clamp(p.color0.g + static_cast<float>(t.colorChange.g * k), 0.0f, 255.0f),
                         std::clamp(p.color0.b + static_cast<float>(t.colorChange.b * k), 0.0f, 255.0f), 255};
    }
    if (p.sprite) p.sprite->advance(ms);

    float cx, cy;
    c.world.apply(p.x, p.y, cx, cy);
    // A circle around the picture covers it at any rotation: a 30 x 40 picture has a half diagonal
    // of 25, so at scale 2 in an unscaled layer the radius is 50.
    float r = p.halfDiagonal * std::fabs(sc) * c.worldScale;
    bool on = cx + r > c.left && cx - r < c.right && cy + r > c.top && cy - r < c.bottom;
    // Only a particle that has been seen can be removed for being off the screen, so those born
    // outside the edge have time to drift in.
    if (on)
        p.wasOnScreen = true;
    else if (p.wasOnScreen && t.removeOffScreen)
        return false;
    return true;
}

// Removes by moving the last particle into slot i, so the order isn't kept and a caller looping
// over the particles must look at slot i again.
void retire(EmitterData& e, size_t i) {
    Particle& p = e.particles[i];
    if (p.sprite) {
        p.image->removeSelf();
    } else {
        // The picture stays in the layer, hidden, so its next user needs no insert and takes over
        // its place in the drawing order. Its listener goes now because it belongs to the finished
        // particle.
        p.image->isVisible = false;
        p.image->touchListener = nullptr;
        e.spareImages.push_back(std::move(p.image));
    }
    // The test avoids moving the last particle onto itself.
    if (i + 1 != e.particles.size()) e.particles[i] = std::move(e.particles.back());
    e.particles.pop_back();
}

// A new particle, `ageMs` old at the end of this update; `along` (0..1) is how
// far through the update it was born, for an emitter on the move.
void birth(StepContext& c, EmitterData& e, uint64_t emitterId, const std::string& typeName, TypeEntry& entry,
           double ageMs, double along) {
    State& s = c.s;
    const auto& type = entry.current();
    const ParticleType& t = *type;
    Particle p;
    p.type = type;
    p.life = t.lifeMs;

    // Spreads births along the path the emitter took: moving from x = 100 to 130, a particle born
    // halfway (along = 0.5) starts at 115. The rotation isn't interpolated; the current one is
    // used.
    float ex = static_cast<float>(e.lastX + (e.marker->x - e.lastX) * along);
    float ey = static_cast<float>(e.lastY + (e.marker->y - e.lastY) * along);
    double rot = e.marker->rotation;
    double fx = std::sin(rot * degToRad), fy = -std::cos(rot * degToRad);  // forward
    switch (t.shape) {
        case Shape::Point: break;
        case Shape::Line: {
            double d = (s.r01() * 2 - 1) * t.radius;  // across: the forward direction turned a quarter clockwise
            // For an emitter facing up, forward is (0, -1) and (-fy, fx) is (1, 0), so the line
            // lies level.
            ex += static_cast<float>(-fy * d);
            ey += static_cast<float>(fx * d);
            break;
        }
        case Shape::Disc:
        case Shape::Ring: {
            double ang = s.r01() * 2 * pi;
            // The distance is even from 0 to the radius, so about half the particles land within
            // half the radius and the centre is denser.
            double d = t.shape == Shape::Disc ? s.r01() * t.radius : t.radius;
            ex += static_cast<float>(std::cos(ang) * d);
            ey += static_cast<float>(std::sin(ang) * d);
            break;
        }
    }
    p.x = ex;
    p.y = ey;
    // A spread of 40 around a rotation of 90 gives directions from 70 to 110. This draw and the
    // four after it happen even when the spread or variation is 0; adding, skipping or reordering
    // draws changes what a given seed produces for everything born later.
    double dir = (rot + (s.r01() - 0.5) * t.spread) * degToRad;
    double speed = t.speed + s.r01() * t.speedVariation;
    p.vx = static_cast<float>(std::sin(dir) * speed);
    p.vy = static_cast<float>(-std::cos(dir) * speed);
    p.alpha0 = static_cast<float>(t.alpha + s.r01() * t.alphaVariation);
    p.scale0 = static_cast<float>(t.scale + s.r01() * t.scaleVariation);
    p.rotation0 = static_cast<float>(t.rotation + s.r01() * t.rotationVariation + (t.rotateWithEmitter ? rot : 0));
    p.color0 = t.color;
    p.nextWander = t.wanderEveryMs;

    if (t.sheet) {
        auto sp = std::make_shared<Sprite>(t.sheet, std::vector<SpriteSequence>{t.sequence});
        sp->play();
        // A plain pointer beside p.image, which owns the sprite; the two must stay together when
        // the particle moves.
        p.sprite = sp.get();
        p.image = sp;
        e.layer->insert(sp);
    } else if (!e.spareImages.empty()) {
        p.image = std::move(e.spareImages.back());
        e.spareImages.pop_back();
        // A reused picture still carries its last particle's settings, so whatever a type can set
        // on a picture must be written again here or in the shared part below.
        p.image->path = t.image;
        p.image->width = t.width;
        p.image->height = t.height;
        p.image->isVisible = true;
    } else {
        p.image = std::make_shared<Image>(t.image, t.width, t.height);
        e.layer->insert(p.image);
    }
    Image& img = *p.image;
    if (img.name != typeName) img.name = typeName;
    p.halfDiagonal = 0.5f * std::hypot(img.width, img.height);
    img.blend = t.blend;
    // Plain white that never changes needs no tint, but it must be reset, as a reused picture may
    // still hold one.
    bool white = t.color.r == 255 && t.color.g == 255 && t.color.b == 255;
    if (white && t.colorChange.r == 0 && t.colorChange.g == 0 && t.colorChange.b == 0)
        img.tint.reset();
    else
        img.tint = Color{t.color.r, t.color.g, t.color.b, 255};
    // The listener holds the emitter's id and the picture's address, which touchParticle() only
    // compares, so it can fire after the emitter has gone and simply find nothing.
    if (t.onTouch)
        img.onTouch([emitterId, raw = &img](TouchEvent& ev) { return touchParticle(emitterId, raw, ev); });
    else
        img.touchListener = nullptr;
    e.particles.push_back(std::move(p));
    // Newborns catch up with the part of the update they have lived.
    size_t i = e.particles.size() - 1;
    // Goes by index since `p` has been moved from. A newborn whose life is shorter than its
    // catch-up time is retired at once.
    if (!advance(c, e.particles[i], ageMs)) retire(e, i);
}

void emit(StepContext& c, EmitterData& e, uint64_t emitterId, double ms) {
    for (auto& a : e.attachments) {
        if (!a.active) continue;
        auto typeIt = c.s.types.find(a.type);
        double cycleMs = a.delayMs + a.durationMs;
        // Nothing can be emitted with these settings, so the attachment switches itself off;
        // registering the type or correcting the timing afterwards takes another start().
        if (typeIt == c.s.types.end() || a.rate <= 0 || cycleMs <= 0 || a.durationMs <= 0) {
            a.active = false;
            continue;
        }
        double gap = 1000 / a.rate;
        // Births in one cycle: 5 a second for 1000 ms gives 5, and 3 a second for 500 ms gives
        // 1.5, rounded up to 2. The small subtraction stops a rounding error just above a whole
        // number from adding one more.
        int64_t total = static_cast<int64_t>(std::ceil(a.rate * a.durationMs / 1000 - 1e-9));
        double left = ms;
        // Each pass handles one cycle, as a looping emitter with short cycles can finish several
        // within one update.
        while (a.active) {
            // If the last update was at 1000, start() at 1006 and this update at 1016, then cycle
            // is -6, left is 16 and end is 10. A particle due at 0 is thus 10 ms old and born 6/16
            // of the way through the update.
            double end = a.cycle + left;  // the end of this update, in this cycle's time
            double upTo = std::min(end, cycleMs);
            double into = upTo - a.delayMs;
            // A particle is born as soon as the time passes its moment: 0, gap, 2 gap ...
            int64_t due = into <= 0 ? 0 : std::min(total, static_cast<int64_t>(std::floor(into / gap - 1e-9)) + 1);
            for (; a.emitted < due; ++a.emitted) {
                double bornAt = a.delayMs + a.emitted * gap;
                double age = end - bornAt;
                birth(c, e, emitterId, typeIt->first, typeIt->second, age, ms > 0 ? std::clamp(1 - age / ms, 0.0, 1.0) : 1.0);
            }
            // Time beyond the cycle's end carries over: at 990 of a 1000 ms cycle, a 16 ms step
            // leaves 6 ms for the next one, so looping doesn't drift.
            left = end - upTo;
            a.cycle = upTo;
            if (upTo < cycleMs - 1e-9) break;
            if (!e.loops) {
                a.active = false;
                break;
            }
            a.cycle = 0;
            a.emitted = 0;
            if (left <= 0) break;
        }
    }
}

void step(State& s, uint64_t id, EmitterData& e, double now) {
    double ms = now - e.lastNow;
    if (ms <= 0) return;
    // The rest of a long wait is dropped, not caught up later, because lastNow still moves to the
    // present.
    if (ms > longestStepMs) ms = Clock::frameMs;
    e.lastNow = now;
    // Transitions act on the marker, which draws nothing, so its alpha has to be copied to the
    // layer that holds the pictures.
    e.layer->alpha = e.marker->alpha;

    const Device& d = runtime().device;
    StepContext c{s, {}, e.layer->worldTransform(), 1, 0, 0, 0, 0};
    for (const auto& [name, f] : s.fields) c.fields.push_back(f);
    // The square root of the area scale: a layer doubled both ways has a determinant of 4 and
    // gives 2. Uneven scaling gives the geometric mean of the two.
    c.worldScale = std::sqrt(std::fabs(c.world.a * c.world.d - c.world.b * c.world.c));
    c.left = static_cast<float>(d.screenOriginX());
    c.top = static_cast<float>(d.screenOriginY());
    c.right = c.left + static_cast<float>(d.viewableContentWidth());
    c.bottom = c.top + static_cast<float>(d.viewableContentHeight());

    for (size_t i = 0; i < e.particles.size();) {
        if (advance(c, e.particles[i], ms))
            ++i;
        else
            retire(e, i);
    }
    // Emission comes after the living have moved, or newborns would be advanced twice. The
    // previous position is stored last because birth() still interpolates from it.
    emit(c, e, id, ms);
    e.lastX = e.marker->x;
    e.lastY = e.marker->y;
}

}  // namespace

// ---- particles ----

float Particle::alphaAt(double ageMs) const {
    const ParticleType& t = *type;
    double out = std::fabs(t.fadeOut);
    // The alpha reached at the delay is clamped before the fall is taken off: 0.2 rising 1 a
    // second for 2000 ms counts as 1, and with a fade-out of 0.5 it is 0.5 at 3000 ms. The result
    // may drop below 0, which advance() reads as gone.
    if (out > 0 && ageMs >= t.fadeOutDelayMs) {
        double atDelay = clamp01(alpha0 + t.fadeIn * t.fadeOutDelayMs / 1000);
        return static_cast<float>(std::min(1.0, atDelay - out * (ageMs - t.fadeOutDelayMs) / 1000));
    }
    return clamp01(alpha0 + t.fadeIn * ageMs / 1000);
}

namespace {

// How much a particle of type `t` has grown by `ageMs`: `scaleIn` a second,
// then `scaleInAfter` a second from `scaleInUntilMs` on.
double grownBy(const ParticleType& t, double ageMs) {
    // With scaleIn 0.4 until 1000 ms and scaleInAfter 0.1, the growth at 3000 ms is 0.4 + 0.2 =
    // 0.6. Both branches agree at the switch, so the size doesn't jump.
    if (t.scaleInUntilMs <= 0 || ageMs <= t.scaleInUntilMs) return t.scaleIn * ageMs / 1000;
    return (t.scaleIn * t.scaleInUntilMs + t.scaleInAfter * (ageMs - t.scaleInUntilMs)) / 1000;
}

}  // namespace

float Particle::scaleAt(double ageMs) const {
    const ParticleType& t = *type;
    double out = std::fabs(t.scaleOut);
    // While shrinking the value isn't held at 0, since advance() ends the particle when it gets
    // there; before that it is.
    if (out > 0 && ageMs >= t.scaleOutDelayMs)
        return static_cast<float>(scale0 + grownBy(t, t.scaleOutDelayMs) - out * (ageMs - t.scaleOutDelayMs) / 1000);
    return static_cast<float>(std::max(0.0, scale0 + grownBy(t, ageMs)));
}

// ---- emitters ----

bool Emitter::alive() const { return findEmitter(id_) != nullptr; }

void Emitter::attach(const std::string& type, double rate, double durationMs, double delayMs) {
    EmitterData* e = findEmitter(id_);
    if (!e) return;
    // An unknown type is logged but still attached, so it works if the type is registered before
    // the emitter next emits.
    if (!existing()->types.count(type)) logLine("particles: emitter \"" + e->name + "\" given unknown type \"" + type + "\"");
    for (auto& a : e->attachments) {
        if (a.type != type) continue;
        // The cycle position and the count already emitted stay as they are, so new timing applies
        // in mid-cycle without a restart.
        a.rate = rate;
        a.durationMs = durationMs;
        a.delayMs = delayMs;
        return;
    }
    // Added to a running emitter, the attachment starts its own cycle straight away; otherwise it
    // waits for start().
    bool running = std::any_of(e->attachments.begin(), e->attachments.end(), [](const Attachment& a) { return a.active; });
    e->attachments.push_back({type, rate, durationMs, delayMs, running, 0, 0});
}

void Emitter::start() {
    EmitterData* e = findEmitter(id_);
    if (!e) return;
    double now = runtime().clock.now();
    // After a long gap the next step counts as one frame, while the cycle would begin at minus the
    // whole gap and hold back births for many updates. Moving lastNow up prevents that.
    if (now - e->lastNow > longestStepMs) e->lastNow = now;
    for (auto& a : e->attachments) {
        a.active = true;
        // The cycle begins now, part way into the time the next update covers.
        a.cycle = -(now - e->lastNow);
        a.emitted = 0;
    }
}

void Emitter::stop() {
    if (EmitterData* e = findEmitter(id_))
        for (auto& a : e->attachments) a.active = false;
}

bool Emitter::emitting() const {
    EmitterData* e = findEmitter(id_);
    return e && std::any_of(e->attachments.begin(), e->attachments.end(), [](const Attachment& a) { return a.active; });
}

void Emitter::setPosition(float x, float y) {
    if (EmitterData* e = findEmitter(id_)) {
        e->marker->x = x;
        e->marker->y = y;
    }
}
void Emitter::setRotation(float deg) {
    if (EmitterData* e = findEmitter(id_)) e->marker->rotation = deg;
}
void Emitter::setAlpha(float a) {
    if (EmitterData* e = findEmitter(id_)) {
        e->marker->alpha = std::clamp(a, 0.0f, 1.0f);
        // Set here as well as in step(), so the change shows before the next update.
        e->layer->alpha = e->marker->alpha;
    }
}
void Emitter::setLooping(bool loops) {
    if (EmitterData* e = findEmitter(id_)) e->loops = loops;
}
float Emitter::x() const {
    EmitterData* e = findEmitter(id_);
    return e ? e->marker->x : 0;
}
float Emitter::y() const {
    EmitterData* e = findEmitter(id_);
    return e ? e->marker->y : 0;
}
float Emitter::rotation() const {
    EmitterData* e = findEmitter(id_);
    return e ? e->marker->rotation : 0;
}
ObjPtr Emitter::marker() const {
    EmitterData* e = findEmitter(id_);
    return e ? e->marker : nullptr;
}
GroupPtr Emitter::layer() const {
    EmitterData* e = findEmitter(id_);
    return e ? e->layer : nullptr;
}
size_t Emitter::liveCount() const {
    EmitterData* e = findEmitter(id_);
    return e ? e->particles.size() : 0;
}
// `fn` runs while the particle list is being walked, so it must not remove the emitter or call
// update() or cleanUp().
void Emitter::forEachParticle(const std::function<void(Particle&)>& fn) const {
    if (EmitterData* e = findEmitter(id_))
        for (auto& p : e->particles) fn(p);
}
void Emitter::remove() const {
    // Skips findEmitter() on purpose: an emitter whose marker has already gone must still be
    // cleaned out and its name freed.
    if (State* s = existing()) dropEmitter(*s, id_);
}

// ---- registry ----

void newType(const std::string& name, const ParticleType& settings) {
    State& s = state();
    if (s.types.count(name)) {
        logLine("particles: type \"" + name + "\" is already registered; the first one stays");
        return;
    }
    s.types[name].live = settings;
}

// The pointer stays valid until cleanUp(), as types are not erased one by one.
ParticleType* type(const std::string& name) {
    State* s = existing();
    if (!s) return nullptr;
    auto it = s->types.find(name);
    if (it == s->types.end()) return nullptr;
    it->second.changed = true;  // the caller may change it: new particles take a fresh copy
    return &it->second.live;
}

Emitter newEmitter(const std::string& name, const GroupPtr& group, float x, float y, float rotation, bool loops,
                   float alpha) {
    State& s = state();
    if (auto n = s.names.find(name); n != s.names.end()) {
        auto it = s.emitters.find(n->second);
        if (it != s.emitters.end() && !it->second.gone()) {
            logLine("particles: emitter \"" + name + "\" is already registered; the first one stays");
            return Emitter(n->second);
        }
        dropEmitter(s, n->second);  // its screen went without a clean-up
    }
    uint64_t id = newHandleId();
    EmitterData e;
    e.name = name;
    e.layer = std::make_shared<Group>();
    e.layer->name = name + " particles";
    e.marker = std::make_shared<Group>();
    e.marker->name = name;
    e.marker->isVisible = false;
    e.marker->hitTestable = false;
    // The previous position starts at the same point, so the first births don't trail in from (0,
    // 0).
    e.marker->x = e.lastX = x;
    e.marker->y = e.lastY = y;
    e.marker->rotation = rotation;
    e.marker->alpha = e.layer->alpha = std::clamp(alpha, 0.0f, 1.0f);
    e.loops = loops;
    e.lastNow = runtime().clock.now();
    display::add(group, e.layer);
    display::add(group, e.marker);
    s.emitters.emplace(id, std::move(e));
    s.names[name] = id;
    return Emitter(id);
}

Emitter emitter(const std::string& name) {
    State* s = existing();
    if (!s) return {};
    auto n = s->names.find(name);
    // The handle may be to an emitter whose objects have gone but which hasn't been dropped yet;
    // alive() tells.
    return n == s->names.end() ? Emitter() : Emitter(n->second);
}

void newField(const std::string& name, float x, float y, float radius, float strength, float direction) {
    State& s = state();
    if (s.fields.count(name)) {
        logLine("particles: force field \"" + name + "\" is already registered; the first one stays");
        return;
    }
    // Stored as a unit vector, so 90 degrees becomes (1, 0), a push to the right.
    double r = direction * degToRad;
    s.fields[name] = {x, y, std::max(0.0f, radius), strength, static_cast<float>(std::sin(r)),
                      static_cast<float>(-std::cos(r))};
}

void removeField(const std::string& name) {
    if (State* s = existing()) s->fields.erase(name);
}

void update() {
    State* s = existing();
    if (!s || s->frozen) return;
    double now = runtime().clock.now();
    // The ids are gathered first because dropEmitter() erases from the map during the walk.
    std::vector<uint64_t> ids;
    ids.reserve(s->emitters.size());
    for (auto& [id, e] : s->emitters) ids.push_back(id);
    for (uint64_t id : ids) {
        auto it = s->emitters.find(id);
        if (it == s->emitters.end()) continue;
        if (it->second.gone()) {  // its screen went: the name is free again
            dropEmitter(*s, id);
            continue;
        }
        step(*s, id, it->second, now);
    }
}

void cleanUp() {
    State* s = existing();
    if (!s) return;
    std::vector<uint64_t> ids;
    for (auto& [id, e] : s->emitters) ids.push_back(id);
    // Dropping the emitters takes their display objects out of the groups. The random generator
    // isn't reseeded, so its sequence runs on from where it was.
    for (uint64_t id : ids) dropEmitter(*s, id);
    s->types.clear();
    s->names.clear();
    s->fields.clear();
}

size_t count() {
    State* s = existing();
    if (!s) return 0;
    size_t n = 0;
    // Unlike liveCount(), this still includes emitters whose marker has gone until they are
    // dropped.
    for (auto& [id, e] : s->emitters) n += e.particles.size();
    return n;
}

}  // namespace engine::particles

namespace engine::detail {
// Copies the markers' alpha without moving any particle, so a fade on a marker can reach the layer
// even when update() isn't called or does nothing.
void syncEmitterLayers() {
    auto* s = hasRuntime() ? runtime().findFacility<particles::State>() : nullptr;
    if (!s) return;
    for (auto& [id, e] : s->emitters) e.layer->alpha = e.marker->alpha;
}
}  // namespace engine::detail
