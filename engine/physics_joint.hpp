// Joints between bodies: pivots with rotation limits, and touch joints that
// pull a body towards the finger.
#pragma once

#include <memory>

#include "engine/physics.hpp"

namespace engine::physics {

namespace detail {
struct JointRec;
}

// The spring of a touch joint when the screen sets none.
constexpr float touchFrequency = 5;       // hertz
constexpr float touchDampingRatio = 0.7f;
// Default pull of a touch joint: this many newtons per kilogram of the body,
// and never less than the launch's floor.
constexpr float touchForcePerKilogram = 1000;
// The least default pull of a touch joint in this launch, whatever the body's
// mass (0 until the game sets one): a body grabbed while it weighs nothing yet
// (static, then made dynamic) still follows the finger.
void setTouchForceFloor(float newtons);
float touchForceFloor();

// A handle on a joint (engine/handle.hpp). Once the joint is gone (removed, one of its bodies
// removed, the world stopped) the handle does nothing.
class Joint {
public:
    Joint() = default;
    explicit operator bool() const;
    void remove() const;

    // Pivot joints. Limits are in degrees, clockwise, of the second body
    // against the first, from the angle they had when joined; setting them
    // switches them on.
    void setRotationLimits(float lowerDegrees, float upperDegrees);
    void setLimitEnabled(bool on);
    bool isLimitEnabled() const;
    float angle() const;  // degrees

    // Touch joints: the point the body is pulled to, in the bodies' space.
    void setTarget(float x, float y);
    Vec target() const;
    void setMaxForce(float newtons);
    void setFrequency(float hertz);
    void setDampingRatio(float ratio);
    float maxForce() const;

private:
    friend Joint newPivotJoint(const ObjPtr&, const ObjPtr&, float, float);
    friend Joint newTouchJoint(const ObjPtr&, float, float);
    std::weak_ptr<detail::JointRec> rec_;
};

// Joins two bodies at a point (in the bodies' space); they do not collide with each other.
Joint newPivotJoint(const ObjPtr& a, const ObjPtr& b, float anchorX, float anchorY);
// Holds the body's point under (x, y) and pulls it towards the target.
Joint newTouchJoint(const ObjPtr& obj, float x, float y);
int jointCount();

}  // namespace engine::physics
