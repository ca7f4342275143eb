// Rigid-body physics for the screens: one world stepped by the frame loop, and
// bodies that live on display objects.
//
// Units, the same everywhere:
// - positions in content units, 30 units a metre; a body's position is its
//   display object's x and y in the object's own parent group, so bodies in
//   groups that are drawn shifted still act in one shared space;
// - angles in degrees, clockwise on screen (the object's `rotation`);
// - velocities in content units a second, spins in degrees a second;
// - gravity in metres a second squared, y down; impulses in newton-seconds;
//   densities in kilograms a square metre, masses in kilograms.
//
// The world takes one fixed step of 1/60 s each frame, after the frame
// listeners. Before the step, an object whose x, y or rotation the game has
// changed moves its body there; after it, every object follows its body.
//
// Changes asked for from a collision callback (adding or removing a body,
// changing its type, sensor flag, activity, velocity, creating or removing a
// joint, stopping the world) are applied once every callback of that step has
// run, in the order they were asked for; they are never dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display.hpp"

namespace engine::physics {

constexpr float unitsPerMetre = 30;
constexpr double stepSeconds = 1.0 / 60.0;

struct Vec {
    float x = 0, y = 0;
};

// ---- The world ----

// Whether resting bodies may fall asleep ("never sleep" and "sleep off" are both Never).
enum class Sleeping { Allowed, Never };

// Starts the world, or, when it runs already, keeps it with its bodies, applies
// the sleep flag and resumes it if it was paused.
void start(Sleeping sleeping = Sleeping::Allowed);
void pause();   // bodies stay where they are; no step, no collisions
void resume();
// Removes every body and joint and detaches them from their objects, which
// stay where they are and may be given bodies again after a new start.
// Gravity goes back to (0, 9.8). Collision listeners stay.
void stop();
bool isStarted();
bool isPaused();
void setGravity(float gx, float gy);  // metres a second squared, y down
Vec gravity();

// ---- Bodies ----

enum class BodyType { Static, Dynamic, Kinematic };

struct Filter {
    uint16_t categoryBits = 1;
    uint16_t maskBits = 0xFFFF;
    int16_t groupIndex = 0;  // same positive group: always collide; same negative: never
};

// A rectangle fixture: its size and its centre from the object's position.
struct Rectangle {
    float width = 0, height = 0;
    float x = 0, y = 0;
    float angle = 0;  // degrees, clockwise
};

// One fixture of a body. Its outline is, in this order of preference: `shape`
// (a convex polygon x1, y1, x2, y2, ... in content units from the object's
// position, either winding; more than eight corners are split into pieces),
// `radius` (a circle on the object's position), `rect`, or else the object's
// own rectangle (its size on screen). A polygon with repeated points or next
// to no area is skipped with one console line.
//
//   Fixture::polygon({-94, -1, -75, -138, ...}).material(1, 0, 0)
//   Fixture::circle(80).material(10, 0.3f, 0).asSensor()
//   Fixture{}.material(1.6f, 0.5f, 0.2f)          (the object's own rectangle)
struct Fixture {
    float density = 1;
    float friction = 0.3f;
    float bounce = 0;
    Filter filter;
    bool isSensor = false;
    std::vector<float> shape;
    float radius = 0;
    std::optional<Rectangle> rect;

    static Fixture polygon(std::vector<float> points) {
        Fixture f;
        f.shape = std::move(points);
        return f;
    }
    static Fixture circle(float r) {
        Fixture f;
        f.radius = r;
        return f;
    }
    static Fixture rectangle(float width, float height, float x = 0, float y = 0, float angle = 0) {
        Fixture f;
        f.rect = Rectangle{width, height, x, y, angle};
        return f;
    }
    Fixture material(float d, float f, float b = 0) const {
        Fixture c = *this;
        c.density = d;
        c.friction = f;
        c.bounce = b;
        return c;
    }
    Fixture collisionFilter(uint16_t categoryBits, uint16_t maskBits, int16_t groupIndex = 0) const {
        Fixture c = *this;
        c.filter = Filter{categoryBits, maskBits, groupIndex};
        return c;
    }
    Fixture asSensor(bool on = true) const {
        Fixture c = *this;
        c.isSensor = on;
        return c;
    }
};

namespace detail {
struct BodyRec;
class World;
}  // namespace detail

// A handle on an object's body (engine/handle.hpp). Once the body is gone (removed, its object
// removed, the world stopped) the handle does nothing and reads defaults.
class Body {
public:
    Body() = default;
    explicit operator bool() const;  // the body exists in the world now
    ObjPtr object() const;

    BodyType type() const;
    void setType(BodyType type);
    bool isSensor() const;
    void setSensor(bool on);  // every fixture of the body
    bool isFixedRotation() const;
    void setFixedRotation(bool on);
    bool isActive() const;
    void setActive(bool on);  // off: neither moves nor collides
    bool isSleepingAllowed() const;
    void setSleepingAllowed(bool on);
    bool isAwake() const;

    Vec linearVelocity() const;  // content units a second
    void setLinearVelocity(float vx, float vy);
    float angularVelocity() const;  // degrees a second, clockwise
    void setAngularVelocity(float degreesPerSecond);
    void applyLinearImpulse(float ix, float iy);  // newton-seconds, at the centre of mass

    float mass() const;  // kilograms
    int fixtureCount() const;
    void remove() const;

private:
    friend class detail::World;
    std::weak_ptr<detail::BodyRec> rec_;
};

// Gives the object a body at its position and rotation, with one fixture per
// entry (no entry: one fixture of the object's own rectangle). An object that
// has a body already gets the new one in its place.
Body addBody(const ObjPtr& obj, BodyType type = BodyType::Dynamic, const std::vector<Fixture>& fixtures = {});
Body addBody(const ObjPtr& obj, const std::vector<Fixture>& fixtures);  // dynamic
Body bodyOf(const DisplayObject& obj);
void removeBody(const DisplayObject& obj);
int bodyCount();

}  // namespace engine::physics
