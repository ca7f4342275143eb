// Collision events of the physics world, delivered after each step.
//
// Events are per pair of bodies: "began" when the two first touch (for a
// sensor: first overlap), "ended" when their last touching fixtures part. A
// body that is removed, or a world that is stopped, reports nothing more.
// For each event the first object's listener runs, then the second's, then the
// world's listeners in the order they were added.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/display.hpp"

namespace engine::physics {

enum class CollisionPhase { Began, Ended };

struct CollisionEvent {
    CollisionPhase phase = CollisionPhase::Began;
    ObjPtr target;  // the object whose listener runs (object1 for the world's listeners)
    ObjPtr other;   // the object it touched
    ObjPtr object1, object2;  // the pair, the earlier-made body first
};

using CollisionListener = std::function<void(const CollisionEvent&)>;

// One listener per object; a new one replaces it, an empty one removes it.
// It stays through a stop of the world and goes when the object is removed.
void setCollisionListener(const DisplayObject& obj, CollisionListener fn);

// Handles follow engine/handle.hpp.
struct CollisionHandle {
    uint64_t id = 0;
    explicit operator bool() const;  // added and not removed
    void remove() const;
    bool operator==(const CollisionHandle&) const = default;
};
// The world's listeners: every event of every body.
CollisionHandle addCollisionListener(CollisionListener fn);
void removeCollisionListener(CollisionHandle& handle);  // the same as handle.remove(), and clears the handle

}  // namespace engine::physics
