// Particle effects: named particle types and emitters.
//
//   particles::ParticleType rain;
//   rain.image = "images/trias/p16_goutte.png"; rain.width = 12; rain.height = 142;
//   rain.shape = particles::Shape::Line; rain.radius = 1500; rain.lifeMs = 1500; ...
//   particles::newType("Rain", rain);
//   auto e1 = particles::newEmitter("E1", weather, 1250, 50, 0, /*loops*/ true);
//   e1.attach("Rain", 5, 99999);   // 5 a second for 99999 ms, no delay
//   e1.start();
//   ... and in the screen's frame slot: particles::update();
//
// Units: positions in the emitter group's space, speeds in units a second,
// alpha, scale and colour changes per second, times in ms, angles in degrees,
// directions clockwise from straight up (90 is to the right).
//
// An emitter is a hidden marker object (moved, turned and faded like any
// display object, by transitions too) and a layer group that holds its
// particles; both go into the group the screen gives, the layer just below the
// marker, so the particles keep that place in the drawing order. Particles are
// plain Images (Sprites for image-sheet types) in that layer, drawn at their own
// alpha times the emitter's. Each particle's picture is named by its type
// (tests and play scripts find the particles of a type by that name).
//
// Names: a type or emitter name in use cannot be registered again until
// cleanUp(); a second registration logs one line and returns the existing one,
// unchanged. An emitter whose marker was removed (its screen went) is dropped
// and its name is free again.
//
// Nothing moves unless update() is called; screens call it once a frame from
// their frame slot. While the app is suspended update() does nothing, and the
// first update after resuming counts no time for the pause. All randomness
// comes from one generator seeded from the launch's seed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/handle.hpp"
#include "engine/input.hpp"
#include "engine/sprite.hpp"

namespace engine::particles {

// Where particles are born, around the emitter.
enum class Shape {
    Point,  // at the emitter
    Line,   // on a line across the emitter's direction, `radius` to each side
    Disc,   // in a random direction at a random distance of 0 to `radius`
    Ring,   // in a random direction at exactly `radius`
};

enum class Wander {
    None,
    Jump,  // every wanderEveryMs the heading turns at once by up to wanderAngle / 2 either way
    Ease,  // every wanderEveryMs a new heading within wanderAngle / 2 either way, approached gradually
};

struct Particle;

// "Variation" values add a random part from 0 up to the variation (negative
// variations take away); each is drawn afresh for each particle.
struct ParticleType {
    // Picture: a file drawn at width x height, or an image-sheet animation.
    std::string image;
    float width = 0, height = 0;
    SheetPtr sheet{};           // when set, each particle is a sprite playing `sequence`
    SpriteSequence sequence{};  // frames of the sheet (numbered from 1), time, loops
    BlendMode blend = BlendMode::Normal;
    Color color{255, 255, 255, 255};      // start colour (components 0..255; its alpha is not used)
    Color colorChange{0, 0, 0, 0};        // added to r, g, b each second (clamped to 0..255)

    // Birth.
    Shape shape = Shape::Point;
    float radius = 0;
    double lifeMs = 1000;

    // Motion.
    float speed = 0, speedVariation = 0;
    float speedChange = 1;  // the velocity is multiplied by this each second (0.5 halves it; 1 or 0: unchanged)
    float spread = 0;       // whole width of the directions, centred on the emitter's direction
    float weight = 0;       // a pull down the screen of `weight` units a frame, each frame (negative rises)
    Wander wander = Wander::None;
    double wanderEveryMs = 500;
    float wanderAngle = 0;  // whole width of the new headings, centred on the current one
    float wanderEase = 0.125f;  // Ease: the share of the heading difference made up each frame
    bool faceMotion = false;     // rotation follows the direction of travel (0: moving up), plus `spin`
    bool removeOffScreen = true;  // removed once it has been on screen and is wholly off it

    // Alpha over life: rises `fadeIn` a second from birth; from `fadeOutDelayMs`
    // on it falls `fadeOut` a second instead (the sign is ignored) and the particle
    // goes once it reaches 0. With no fade-out the fade-in goes on all its life.
    float alpha = 1, alphaVariation = 0, fadeIn = 0, fadeOut = 0;
    double fadeOutDelayMs = 0;
    // Scale over life, likewise: grows `scaleIn` a second, from `scaleOutDelayMs`
    // shrinks `scaleOut` a second (sign ignored) and goes when it reaches 0.
    float scale = 1, scaleVariation = 0, scaleIn = 0, scaleOut = 0;
    double scaleOutDelayMs = 0;
    // A growth that slows or quickens with age: from `scaleInUntilMs` on (0:
    // never) it grows `scaleInAfter` a second instead of `scaleIn` (the mists
    // swell fast while they rise off the water, then hardly at all).
    double scaleInUntilMs = 0;
    float scaleInAfter = 0;
    // Rotation at birth (unless faceMotion) and turning speed in degrees a second.
    float rotation = 0, rotationVariation = 0, spin = 0;
    bool rotateWithEmitter = false;  // add the emitter's rotation at birth

    // Touchable particles: the handler gets the particle under the finger; it
    // may change its velocity. Returning true stops the touch there.
    std::function<bool(Particle&, TouchEvent&)> onTouch{};
};

// One live particle. Positions and velocities are in the emitter group's space.
struct Particle {
    std::shared_ptr<Image> image;  // a Sprite for image-sheet types
    float x = 0, y = 0;
    float vx = 0, vy = 0;  // units a second
    double age = 0;        // ms
    double life = 0;       // ms
    // Drawn at birth.
    float alpha0 = 1, scale0 = 1, rotation0 = 0;
    Color color0{};
    float wanderX = 0, wanderY = 0;  // the heading it wanders towards, as a direction
    double nextWander = 0;
    float halfDiagonal = 0;  // of its picture, for the screen-edge test
    bool wasOnScreen = false;
    std::shared_ptr<const ParticleType> type;  // the settings it was born with
    Sprite* sprite = nullptr;

    float alphaAt(double ageMs) const;  // its own alpha (not yet times the emitter's)
    float scaleAt(double ageMs) const;
};

// A small handle to an emitter (engine/handle.hpp): alive until it is removed,
// cleaned up or its marker goes; every call on an emitter that has gone does nothing.
class Emitter {
public:
    Emitter() = default;
    explicit Emitter(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    bool alive() const;
    explicit operator bool() const { return alive(); }

    // A particle type emits `ratePerSecond` for `durationMs` after `delayMs` each
    // cycle. A looping emitter starts its cycles again (delay, then emission);
    // otherwise it stops after one. Attaching a type again changes its timing.
    void attach(const std::string& type, double ratePerSecond, double durationMs, double delayMs = 0);
    void start();  // starts every cycle afresh
    void stop();   // no more particles; the ones there live on
    bool emitting() const;

    void setPosition(float x, float y);
    void setRotation(float degrees);
    void setAlpha(float a);  // scales its particles' alpha
    void setLooping(bool loops);
    float x() const;
    float y() const;
    float rotation() const;
    // The marker that holds position, rotation and alpha (for transitions),
    // and the layer holding the particles.
    ObjPtr marker() const;
    GroupPtr layer() const;

    size_t liveCount() const;
    void forEachParticle(const std::function<void(Particle&)>& fn) const;
    void remove() const;  // the emitter and its particles go; the name is free

private:
    uint64_t id_ = 0;
};

// Registers a particle type; see the header comment for a name in use.
void newType(const std::string& name, const ParticleType& settings);
// The type's settings to change while it runs (particles born from then on take
// the new settings), or null when there is no such type.
ParticleType* type(const std::string& name);

// An emitter in `group` (the stage when null), placed at (x, y) and turned.
Emitter newEmitter(const std::string& name, const GroupPtr& group, float x, float y, float rotation = 0,
                   bool loops = false, float alpha = 1);
Emitter emitter(const std::string& name);  // empty when there is none

// A force field bends the motion of every particle within `radius` of its
// centre towards `direction`, by `strength` units a second a frame at the
// centre, falling off linearly to nothing at the radius. Not drawn.
void newField(const std::string& name, float x, float y, float radius, float strength, float direction);
void removeField(const std::string& name);

// Once a frame, from the screen's frame slot.
void update();
// Every emitter, particle, type and field goes (display objects removed); all names free.
void cleanUp();
size_t count();  // live particles of every emitter

}  // namespace engine::particles
