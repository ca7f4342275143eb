/*
 * Keeps a Box2D world in step with the display objects and hands out weak handles on its bodies.
 * Each frame, moves made by the game are pushed into the bodies, the world steps if it is started
 * and not paused, the results are written back, and the collisions gathered are delivered. What
 * the game asks of bodies, joints and gravity goes through World::run, which holds it back while
 * Box2D is locked or callbacks run. A record whose body pointer is null marks a body that is gone
 * or not yet made, so that pointer must be cleared whenever Box2D frees the body.
 */
#include <algorithm>
#include <cmath>

#include "engine/display_internal.hpp"
#include "engine/log.hpp"
#include "engine/physics_world.hpp"
#include "engine/runtime.hpp"

namespace engine::physics {

namespace detail {

namespace {
// Passes of Box2D's solver per step: more make stacks and joints stiffer but cost time.
constexpr int velocityIterations = 8;
constexpr int positionIterations = 3;
const b2Vec2 defaultGravity(0.0f, 9.8f);

// Dynamic leaves the switch for the last return, so a value outside the enum also gives a dynamic
// body.
b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}
}  // namespace

World& world() { return runtime().facility<World>(); }

// May be null, so callers that only ask or undo something answer with a default when there is no
// world.
World* findWorld() { return hasRuntime() ? runtime().findFacility<World>() : nullptr; }

World::World() {
    makeWorld();
    // The facility lives as long as the launch; the hooks find it afresh each time.
    runtime().addStep(FrameStep::Physics, [] {
        if (auto* w = findWorld()) w->frame();
    });
    addRemovalHook([](DisplayObject& obj) {
        if (auto* w = findWorld()) w->objectRemoved(obj);
    });
}

World::~World() {
    // The listener is this object, so Box2D must let go of it before it is destroyed.
    b2_->SetContactListener(nullptr);
    // A record can outlive the world when something else shares it; the null pointer keeps it from
    // pointing at a freed body.
    for (auto& r : bodies_) r->body = nullptr;
    for (auto& j : joints_) j->joint = nullptr;
}

void World::makeWorld() {
    if (b2_) b2_->SetContactListener(nullptr);
    b2_ = std::make_unique<b2World>(defaultGravity);
    b2_->SetContactListener(this);
    b2BodyDef gd;
    // A default definition gives a static body at the origin. It has no fixtures, so it never
    // collides, and it is not in bodies_, so the syncs pass over it.
    ground_ = b2_->CreateBody(&gd);  // the fixed end of touch joints
}

// Runs `fn` at once when the world is idle, so the caller sees the result on return; otherwise
// queues it, because Box2D does not allow bodies or joints to be made or destroyed during a step.
// A queued function runs later, so it must check again that what it captured still exists.
void World::run(std::function<void()> fn) {
    if (delivering_ || b2_->IsLocked()) {
        pending_.push_back(std::move(fn));
        return;
    }
    fn();
}

void World::flush() {
    // Changes asked for from the callbacks, in order; those they ask for in turn come after.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // The function leaves its slot before it is called, so a push_back during the call, which
        // may reallocate the vector, cannot move it while it runs.
        auto fn = std::move(pending_[i]);
        fn();
    }
    pending_.clear();
}

void World::start(Sleeping sleeping) {
    // Turning sleep off also wakes the bodies that are asleep.
    b2_->SetAllowSleeping(sleeping == Sleeping::Allowed);
    started = true;
    paused = false;
}

// The records are detached before the lists let them go, since makeWorld frees every Box2D body
// and joint they point at. nextSerial_ is not reset, so a body made later does not share a serial
// with one from before the stop.
void World::stop() {
    for (auto& r : bodies_) r->body = nullptr;
    for (auto& j : joints_) j->joint = nullptr;
    bodies_.clear();
    byObject_.clear();
    bySerial_.clear();
    joints_.clear();
    pairs_.clear();
    changed_.clear();
    makeWorld();
    started = false;
    paused = false;
}

// The pointer is borrowed: it is good only until the record is destroyed, for instance by
// destroyBody.
BodyRec* World::recOf(uint64_t objId) const { return sharedRecOf(objId).get(); }

std::shared_ptr<BodyRec> World::sharedRecOf(uint64_t objId) const {
    auto it = byObject_.find(objId);
    return it == byObject_.end() ? nullptr : it->second;
}

// The handle holds the record weakly, so keeping a handle does not keep the body. A null record
// gives a handle that tests false.
Body World::handle(const std::shared_ptr<BodyRec>& rec) {
    Body b;
    b.rec_ = rec;
    return b;
}

void World::addBody(const std::shared_ptr<BodyRec>& rec, DisplayObject& obj, BodyType type,
                    const std::vector<Fixture>& fixtures) {
    // Tested again here because the object may have been removed while the request waited in the
    // queue.
    if (obj.isRemoved()) return;
    // There is one record per object id, so the old body goes first, with its joints and pairs.
    // Handles on the old body go dead; they do not pass to the new one.
    if (auto* old = recOf(obj.id())) destroyBody(*old);
    b2BodyDef def;
    def.type = toB2(type);
    // With 30 units a metre, an object at (150, 60) gets a body at (5, 2).
    def.position.Set(obj.x / unitsPerMetre, obj.y / unitsPerMetre);
    def.angle = obj.rotation / degPerRad;
    rec->body = b2_->CreateBody(&def);
    // Lets contactChanged get from a Box2D body back to its record. The raw pointer holds because
    // bodies_ shares ownership of the record until the body has been destroyed.
    rec->body->GetUserData().pointer = reinterpret_cast<uintptr_t>(rec.get());
    rec->objId = obj.id();
    // Serials grow, so the smaller one of two is the body made earlier; deliver relies on this for
    // its order.
    rec->serial = nextSerial_++;
    // Starting from the present values keeps the next syncIn from taking the object as moved by
    // the game.
    rec->lastX = obj.x;
    rec->lastY = obj.y;
    rec->lastRotation = obj.rotation;
    addFixtures(*rec->body, obj, fixtures);
    // bodies_ and byObject_ share ownership and bySerial_ holds a plain pointer; destroyBody must
    // take the record out of all three.
    bodies_.push_back(rec);
    byObject_[rec->objId] = rec;
    bySerial_[rec->serial] = rec.get();
}

void World::destroyBody(BodyRec& rec) {
    if (!rec.body) return;
    // Box2D destroys a body's joints along with it, so their records are detached first. The
    // joints themselves live until DestroyBody, which keeps je->next valid through the loop.
    for (b2JointEdge* je = rec.body->GetJointList(); je; je = je->next) {
        auto* jr = reinterpret_cast<JointRec*>(je->joint->GetUserData().pointer);
        if (!jr) continue;
        jr->joint = nullptr;
        std::erase_if(joints_, [jr](const auto& p) { return p.get() == jr; });
    }
    // DestroyBody reports the end of each touching contact. While destroying_ holds this serial,
    // contactChanged ignores those reports, so no Ended event comes from a removal.
    destroying_ = rec.serial;
    b2_->DestroyBody(rec.body);
    destroying_ = 0;
    rec.body = nullptr;
    forgetPairs(rec.serial);
    bySerial_.erase(rec.serial);
    std::erase_if(bodies_, [&rec](const auto& p) { return p.get() == &rec; });
    // The id is copied because erasing by rec.objId would use a key inside the record being freed.
    uint64_t id = rec.objId;
    byObject_.erase(id);  // last: frees rec
}

void World::objectRemoved(DisplayObject& obj) {
    // Dropped at once, not queued: deliver looks listeners up for each event, so the removed
    // object's listener is not called for events still to come.
    objectListeners.erase(obj.id());
    if (!recOf(obj.id())) return;
    uint64_t id = obj.id();
    // Only the id is captured, since the object may no longer exist when a queued removal runs.
    run([this, id] {
        if (auto* r = recOf(id)) destroyBody(*r);
    });
}

void World::syncIn() {
    // Collected first and destroyed after the loop, because destroyBody erases from bodies_ and
    // would invalidate the iteration.
    std::vector<BodyRec*> gone;
    for (auto& r : bodies_) {
        auto o = r->obj.lock();
        if (!o || o->isRemoved()) {
            gone.push_back(r.get());
            continue;
        }
        // An exact comparison works because the last values are copies of the object's own fields;
        // an object nobody touched compares equal, and even the smallest move is noticed.
        if (o->x == r->lastX && o->y == r->lastY && o->rotation == r->lastRotation) continue;
        r->body->SetTransform(b2Vec2(o->x / unitsPerMetre, o->y / unitsPerMetre), o->rotation / degPerRad);
        // SetTransform does not wake a sleeping body; without this, one moved into mid-air would
        // hang there.
        r->body->SetAwake(true);
        r->lastX = o->x;
        r->lastY = o->y;
        r->lastRotation = o->rotation;
    }
    for (auto* r : gone) destroyBody(*r);
    // Done each frame, so a change of mass reaches the spring before the next step.
    for (auto& j : joints_)
        if (j->touch) tuneTouchJoint(*j);
}

void World::syncOut() {
    for (auto& r : bodies_) {
        // The step does not move static bodies, and going to metres and back could shift their
        // objects by rounding.
        if (r->body->GetType() == b2_staticBody) continue;
        auto o = r->obj.lock();
        if (!o) continue;
        const b2Vec2& p = r->body->GetPosition();
        o->x = p.x * unitsPerMetre;
        o->y = p.y * unitsPerMetre;
        o->rotation = r->body->GetAngle() * degPerRad;
        // Remembered so that the next syncIn does not mistake the step's own result for a move by
        // the game.
        r->lastX = o->x;
        r->lastY = o->y;
        r->lastRotation = o->rotation;
    }
}

// Delivery comes after syncOut, so listeners see objects where the step left them. syncIn and
// deliver also run while paused, so moves made by the game and contacts ended by switching a body
// off are still handled.
void World::frame() {
    syncIn();
    if (started && !paused) {
        b2_->Step(static_cast<float>(stepSeconds), velocityIterations, positionIterations);
        syncOut();
    }
    deliver();
}

}  // namespace detail

using detail::findWorld;
using detail::world;

// ---- World ----

void start(Sleeping sleeping) {
    auto& w = world();
    w.run([&w, sleeping] { w.start(sleeping); });
}

void pause() {
    // A plain flag, set at once even from a callback; frame reads it before the next step.
    if (auto* w = findWorld()) w->paused = true;
}

void resume() {
    if (auto* w = findWorld()) w->paused = false;
}

void stop() {
    auto* w = findWorld();
    if (w) w->run([w] { w->stop(); });
}

bool isStarted() {
    auto* w = findWorld();
    return w && w->started;
}

bool isPaused() {
    auto* w = findWorld();
    return w && w->paused;
}

void setGravity(float gx, float gy) {
    // An infinite or NaN gravity would spread through the velocities into the positions of the
    // bodies.
    if (!std::isfinite(gx) || !std::isfinite(gy)) {
        logLine("physics: gravity must be a number; left as it was");
        return;
    }
    auto& w = world();
    w.run([&w, gx, gy] { w.b2().SetGravity(b2Vec2(gx, gy)); });
}

Vec gravity() {
    auto* w = findWorld();
    // Must match defaultGravity, which a new world starts with.
    if (!w) return {0, 9.8f};
    b2Vec2 g = w->b2().GetGravity();
    return {g.x, g.y};
}

// ---- Bodies ----

Body addBody(const ObjPtr& obj, BodyType type, const std::vector<Fixture>& fixtures) {
    if (!obj || obj->isRemoved()) {
        logLine("physics: no body for an object that is gone");
        return {};
    }
    auto& w = world();
    // The record is made now so that a handle can be returned even if the body has to wait. Until
    // then the handle tests false; if the object dies first, the queued function drops the last
    // reference and the handle expires.
    auto rec = std::make_shared<detail::BodyRec>();
    rec->obj = obj;
    rec->objId = obj->id();
    w.run([&w, rec, weak = std::weak_ptr<DisplayObject>(obj), type, fixtures] {
        if (auto o = weak.lock()) w.addBody(rec, *o, type, fixtures);
    });
    return detail::World::handle(rec);
}

Body addBody(const ObjPtr& obj, const std::vector<Fixture>& fixtures) {
    return addBody(obj, BodyType::Dynamic, fixtures);
}

Body bodyOf(const DisplayObject& obj) {
    auto* w = findWorld();
    return w ? detail::World::handle(w->sharedRecOf(obj.id())) : Body{};
}

void removeBody(const DisplayObject& obj) { bodyOf(obj).remove(); }

int bodyCount() {
    auto* w = findWorld();
    return w ? w->bodyCount() : 0;
}

namespace {
using detail::BodyRec;

// Reads the body of a handle, or gives `fallback` when it is gone.
template <class R, class F>
R read(const std::weak_ptr<BodyRec>& weak, R fallback, F f) {
    auto r = weak.lock();
    // Both are tested because a record can exist before its body is made and after it is
    // destroyed.
    return r && r->body ? f(*r->body) : fallback;
}

// Changes the body of a handle, now or after the collision callbacks under way.
template <class F>
void change(const std::weak_ptr<BodyRec>& weak, F f) {
    auto* w = findWorld();
    if (!w || weak.expired()) return;
    w->run([weak, f] {
        // Checked again when it runs, since an earlier change in the queue may have removed the
        // body.
        if (auto r = weak.lock(); r && r->body) f(*r->body);
    });
}

bool finite(float a, float b = 0) {
    if (std::isfinite(a) && std::isfinite(b)) return true;
    logLine("physics: a body was given a value that is not a number; ignored");
    return false;
}
}  // namespace

Body::operator bool() const {
    auto r = rec_.lock();
    return r && r->body;
}

ObjPtr Body::object() const {
    auto r = rec_.lock();
    return r && r->body ? r->obj.lock() : nullptr;
}

BodyType Body::type() const {
    return read(rec_, BodyType::Dynamic, [](b2Body& b) {
        switch (b.GetType()) {
            case b2_staticBody: return BodyType::Static;
            case b2_kinematicBody: return BodyType::Kinematic;
            case b2_dynamicBody: break;
        }
        return BodyType::Dynamic;
    });
}

void Body::setType(BodyType t) {
    change(rec_, [t](b2Body& b) { b.SetType(detail::toB2(t)); });
}

bool Body::isSensor() const {
    // Answers for the head of the fixture list, the fixture created last; a body with mixed
    // fixtures is judged by that one alone.
    return read(rec_, false, [](b2Body& b) { return b.GetFixtureList() && b.GetFixtureList()->IsSensor(); });
}

void Body::setSensor(bool on) {
    change(rec_, [on](b2Body& b) {
        for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) f->SetSensor(on);
        // A resting body must wake to fall through what held it up.
        b.SetAwake(true);
    });
}

bool Body::isFixedRotation() const {
    return read(rec_, false, [](b2Body& b) { return b.IsFixedRotation(); });
}

void Body::setFixedRotation(bool on) {
    change(rec_, [on](b2Body& b) { b.SetFixedRotation(on); });
}

bool Body::isActive() const {
    return read(rec_, false, [](b2Body& b) { return b.IsEnabled(); });
}

void Body::setActive(bool on) {
    // Switching off destroys the body's contacts, and unlike a removal this is counted, so
    // touching pairs get an Ended event at the next delivery.
    change(rec_, [on](b2Body& b) { b.SetEnabled(on); });
}

bool Body::isSleepingAllowed() const {
    return read(rec_, true, [](b2Body& b) { return b.IsSleepingAllowed(); });
}

void Body::setSleepingAllowed(bool on) {
    change(rec_, [on](b2Body& b) { b.SetSleepingAllowed(on); });
}

bool Body::isAwake() const {
    return read(rec_, false, [](b2Body& b) { return b.IsAwake(); });
}

Vec Body::linearVelocity() const {
    return read(rec_, Vec{}, [](b2Body& b) {
        b2Vec2 v = b.GetLinearVelocity();
        return Vec{v.x * unitsPerMetre, v.y * unitsPerMetre};
    });
}

void Body::setLinearVelocity(float vx, float vy) {
    if (!finite(vx, vy)) return;
    change(rec_, [vx, vy](b2Body& b) { b.SetLinearVelocity(b2Vec2(vx / unitsPerMetre, vy / unitsPerMetre)); });
}

float Body::angularVelocity() const {
    return read(rec_, 0.0f, [](b2Body& b) { return b.GetAngularVelocity() * detail::degPerRad; });
}

void Body::setAngularVelocity(float degreesPerSecond) {
    if (!finite(degreesPerSecond)) return;
    change(rec_, [degreesPerSecond](b2Body& b) { b.SetAngularVelocity(degreesPerSecond / detail::degPerRad); });
}

void Body::applyLinearImpulse(float ix, float iy) {
    if (!finite(ix, iy)) return;
    // Not divided by unitsPerMetre, as impulses are in newton-seconds: 3 on a body of 2 kg adds
    // 1.5 metres, or 45 units, a second. The `true` wakes a sleeping body.
    change(rec_, [ix, iy](b2Body& b) { b.ApplyLinearImpulseToCenter(b2Vec2(ix, iy), true); });
}

float Body::mass() const {
    // Box2D gives static and kinematic bodies a mass of 0, the same answer as a dead handle.
    return read(rec_, 0.0f, [](b2Body& b) { return b.GetMass(); });
}

int Body::fixtureCount() const {
    return read(rec_, 0, [](b2Body& b) {
        int n = 0;
        for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) ++n;
        return n;
    });
}

void Body::remove() const {
    auto* w = findWorld();
    if (!w || rec_.expired()) return;
    w->run([w, weak = rec_] {
        // Goes by the record, not the object: a handle on a replaced body finds a null body in
        // destroyBody and leaves the new one alone.
        if (auto r = weak.lock()) w->destroyBody(*r);
    });
}

}  // namespace engine::physics
