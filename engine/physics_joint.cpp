/*
 * Makes pivot joints between two bodies and touch joints that pull one body towards a point, on
 * Box2D's revolute and mouse joints. A handle comes back at once, while the joint is made through
 * World::run and may have to wait, so later settings take the same queue and arrive after it. The
 * record's touch flag is the only guide to which Box2D type a joint has, so it is tested before a
 * cast.
 */
#include "engine/physics_joint.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log.hpp"
#include "engine/physics_world.hpp"
#include "engine/runtime.hpp"

namespace engine::physics {

namespace {
// Held by the runtime apart from the world, so stopping the world does not reset it.
struct TouchSettings {
    float floor = 0;
};
}  // namespace

void setTouchForceFloor(float newtons) {
    // Existing touch joints without a force of their own pick this up at their next tuning, which
    // syncIn does each frame.
    if (std::isfinite(newtons) && newtons >= 0) runtime().facility<TouchSettings>().floor = newtons;
}

float touchForceFloor() {
    auto* s = hasRuntime() ? runtime().findFacility<TouchSettings>() : nullptr;
    return s ? s->floor : 0;
}

namespace detail {

void World::addJoint(const std::shared_ptr<JointRec>& rec, b2JointDef& def) {
    rec->joint = b2_->CreateJoint(&def);
    // destroyBody uses this pointer to find the record when the joint goes along with a body.
    rec->joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(rec.get());
    joints_.push_back(rec);
    if (rec->touch) tuneTouchJoint(*rec);
}

void World::destroyJoint(JointRec& rec) {
    // Already null when a body's removal or a stop took the joint first, so a second destroy does
    // nothing.
    if (!rec.joint) return;
    b2_->DestroyJoint(rec.joint);
    rec.joint = nullptr;
    std::erase_if(joints_, [&rec](const auto& p) { return p.get() == &rec; });  // last: may free rec
}

// The spring follows the body's mass, which a change of type or of fixtures alters.
void World::tuneTouchJoint(JointRec& rec) {
    // The cast is unchecked, so callers must pass only touch joints that exist.
    auto* j = static_cast<b2MouseJoint*>(rec.joint);
    b2Body* body = j->GetBodyB();
    float stiffness = 0, damping = 0;
    // The ground has no mass, so the body's mass alone sets the spring. At 2 kg, 5 Hz and a ratio
    // of 0.7, stiffness is 2 × (2π × 5)², about 1974, and damping 2 × 2 × 0.7 × 2π × 5, about 88.
    b2LinearStiffness(stiffness, damping, rec.frequency, rec.dampingRatio, ground_, body);
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
    // A force set on the joint wins even when it is below the floor. Otherwise the larger counts:
    // with a floor of 50, a body whose mass gives 30 gets 50, and one whose mass gives 80 gets 80.
    j->SetMaxForce(rec.maxForce ? *rec.maxForce : std::max(touchForceFloor(), touchForcePerKilogram * body->GetMass()));
}

}  // namespace detail

using detail::findWorld;
using detail::JointRec;
using detail::world;

namespace {

// Applies a change now or after the callbacks under way, and looks the joint up again at that
// time, since an earlier request may have destroyed it.
template <class F>
void changeJoint(const std::weak_ptr<JointRec>& weak, F f) {
    auto* w = findWorld();
    if (!w || weak.expired()) return;
    w->run([weak, f] {
        if (auto r = weak.lock(); r && r->joint) f(*r);
    });
}

// Null for a touch joint as well as for a missing one, so pivot readings on the wrong kind fall
// back to defaults.
b2RevoluteJoint* pivot(const std::weak_ptr<JointRec>& weak) {
    auto r = weak.lock();
    return r && r->joint && !r->touch ? static_cast<b2RevoluteJoint*>(r->joint) : nullptr;
}

b2MouseJoint* touch(const std::weak_ptr<JointRec>& weak) {
    auto r = weak.lock();
    return r && r->joint && r->touch ? static_cast<b2MouseJoint*>(r->joint) : nullptr;
}

// Changes a setting of a touch joint's spring and applies it.
template <class F>
void retune(const std::weak_ptr<JointRec>& weak, F set) {
    // The setting is stored in the record first, so the tuning of later frames keeps it.
    changeJoint(weak, [set](JointRec& r) {
        if (!r.touch) return;
        set(r);
        if (auto* w = findWorld()) w->tuneTouchJoint(r);
    });
}

b2Body* bodyOfObject(detail::World& w, const ObjPtr& obj) {
    auto* r = obj ? w.recOf(obj->id()) : nullptr;
    return r ? r->body : nullptr;
}

}  // namespace

Joint newPivotJoint(const ObjPtr& a, const ObjPtr& b, float anchorX, float anchorY) {
    auto& w = world();
    auto rec = std::make_shared<JointRec>();
    // Bodies are looked up when the request runs, so ones asked for earlier in the same callback
    // exist by then. The weak pointers do not keep the objects alive in the queue.
    w.run([&w, rec, wa = std::weak_ptr<DisplayObject>(a), wb = std::weak_ptr<DisplayObject>(b), anchorX, anchorY] {
        b2Body* ba = bodyOfObject(w, wa.lock());
        b2Body* bb = bodyOfObject(w, wb.lock());
        // Box2D does not accept a joint from a body to itself. On failure the record is dropped
        // and the returned handle tests false.
        if (!ba || !bb || ba == bb || !std::isfinite(anchorX) || !std::isfinite(anchorY)) {
            logLine("physics: a pivot joint needs two different objects with bodies and a point; none made");
            return;
        }
        b2RevoluteJointDef def;
        // Takes the anchor in world coordinates and records the bodies' present angles as the zero
        // for angle() and the limits.
        def.Initialize(ba, bb, b2Vec2(anchorX / unitsPerMetre, anchorY / unitsPerMetre));
        w.addJoint(rec, def);
    });
    Joint j;
    j.rec_ = rec;
    return j;
}

Joint newTouchJoint(const ObjPtr& obj, float x, float y) {
    auto& w = world();
    auto rec = std::make_shared<JointRec>();
    // Must be set before addJoint, which tunes the spring only for touch joints.
    rec->touch = true;
    w.run([&w, rec, weak = std::weak_ptr<DisplayObject>(obj), x, y] {
        b2Body* body = bodyOfObject(w, weak.lock());
        if (!body || !std::isfinite(x) || !std::isfinite(y)) {
            logLine("physics: a touch joint needs an object with a body and a point; none made");
            return;
        }
        b2MouseJointDef def;
        def.bodyA = w.ground();
        def.bodyB = body;
        // The first target also fixes the point of the body that is held: wherever the target goes
        // later, that point is pulled after it.
        def.target.Set(x / unitsPerMetre, y / unitsPerMetre);
        w.addJoint(rec, def);
    });
    Joint j;
    j.rec_ = rec;
    return j;
}

int jointCount() {
    auto* w = findWorld();
    return w ? w->jointCount() : 0;
}

Joint::operator bool() const {
    auto r = rec_.lock();
    return r && r->joint;
}

void Joint::remove() const {
    auto* w = findWorld();
    if (!w || rec_.expired()) return;
    w->run([w, weak = rec_] {
        if (auto r = weak.lock()) w->destroyJoint(*r);
    });
}

void Joint::setRotationLimits(float lowerDegrees, float upperDegrees) {
    if (!std::isfinite(lowerDegrees) || !std::isfinite(upperDegrees)) return;
    // Box2D needs the lower limit first: 30 and -45 become -45 and 30.
    if (lowerDegrees > upperDegrees) std::swap(lowerDegrees, upperDegrees);
    changeJoint(rec_, [lowerDegrees, upperDegrees](JointRec& r) {
        if (r.touch) return;
        auto* j = static_cast<b2RevoluteJoint*>(r.joint);
        j->SetLimits(lowerDegrees / detail::degPerRad, upperDegrees / detail::degPerRad);
        j->EnableLimit(true);
    });
}

void Joint::setLimitEnabled(bool on) {
    changeJoint(rec_, [on](JointRec& r) {
        // Leaves the stored limits alone, so switching off and on again brings back the same
        // range.
        if (!r.touch) static_cast<b2RevoluteJoint*>(r.joint)->EnableLimit(on);
    });
}

bool Joint::isLimitEnabled() const {
    auto* j = pivot(rec_);
    return j && j->IsLimitEnabled();
}

float Joint::angle() const {
    auto* j = pivot(rec_);
    return j ? j->GetJointAngle() * detail::degPerRad : 0.0f;
}

void Joint::setTarget(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    changeJoint(rec_, [x, y](JointRec& r) {
        // A new target also wakes the body; asleep, it would not follow.
        if (r.touch) static_cast<b2MouseJoint*>(r.joint)->SetTarget(b2Vec2(x / unitsPerMetre, y / unitsPerMetre));
    });
}

Vec Joint::target() const {
    auto* j = touch(rec_);
    if (!j) return {};
    b2Vec2 t = j->GetTarget();
    return {t.x * unitsPerMetre, t.y * unitsPerMetre};
}

void Joint::setMaxForce(float newtons) {
    // Zero is a real setting, a joint that does not pull, and is not the same as having no force
    // set.
    if (std::isfinite(newtons) && newtons >= 0) retune(rec_, [newtons](JointRec& r) { r.maxForce = newtons; });
}

void Joint::setFrequency(float hertz) {
    // Zero is refused because it would leave a spring with no stiffness; a damping ratio of zero
    // is allowed and lets the body swing.
    if (std::isfinite(hertz) && hertz > 0) retune(rec_, [hertz](JointRec& r) { r.frequency = hertz; });
}

void Joint::setDampingRatio(float ratio) {
    if (std::isfinite(ratio) && ratio >= 0) retune(rec_, [ratio](JointRec& r) { r.dampingRatio = ratio; });
}

float Joint::maxForce() const {
    auto* j = touch(rec_);
    // The force in use, as last tuned, even when it came from the floor or the mass and not from
    // setMaxForce.
    return j ? j->GetMaxForce() : 0.0f;
}

}  // namespace engine::physics
