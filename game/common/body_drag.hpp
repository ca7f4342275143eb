// A finger dragging a physics body with a touch joint: what the labyrinth's
// drag helpers (gameui, game_empil, game_bal) share. Each helper gives its
// grab sound and its move step; the drag itself is the same everywhere:
//
// - began, on the object itself: the touch's focus goes to the object, the
//   drag is on (`isFocus`), the grab sound plays, the body turns dynamic for
//   good and a touch joint (`tempJoint`) holds the body's point under the finger;
// - moved: the helper's move step, then the joint's target goes to the finger;
// - ended or cancelled: the focus and the joint go, and the body moves on by
//   itself with the speed it has.
//
// Events of a touch that holds no drag on the object (one that began
// elsewhere and slid onto it, a release with nothing held) change nothing.
// Every event is claimed, so nothing beneath the object gets the touch. The
// finger is read in the space of the object's parent, where its body acts
// (a pile drawn shifted by (-250, +50) is pulled where the finger is seen).
// The joint's pull grows with the body's mass (engine/physics_joint.hpp).
#pragma once

#include <optional>

#include "engine/display.hpp"
#include "engine/input.hpp"
#include "engine/physics_joint.hpp"

namespace game::common::body_drag {

// How a drag holds its body (no room gives one).
struct Options {
    bool center = false;  // the joint holds the body's centre instead of the point under the finger
    std::optional<float> maxForce, frequency, dampingRatio;
};

// What makes one helper module's drags its own.
struct Helper {
    void (*grab)() = nullptr;                             // its grab sound
    void (*move)(engine::DisplayObject& object) = nullptr;  // its move step, before the target is set
};

// The touch listener's body: handles one event for `helper`, returns true.
bool drag(const Helper& helper, engine::TouchEvent& event, const Options* options = nullptr);

// The drag on an object, from its grab to its release.
bool isFocus(const engine::DisplayObject& object);
engine::physics::Joint tempJoint(const engine::DisplayObject& object);

// Ends the drag on `object` as a release would (a room that takes the drag
// away while the finger still holds the body). Nothing when none is on.
void release(const engine::DisplayObject& object);

}  // namespace game::common::body_drag
