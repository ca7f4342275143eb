#include "game/common/body_drag.hpp"

#include <unordered_map>

#include "engine/runtime.hpp"

namespace game::common::body_drag {

namespace physics = engine::physics;

namespace {

// The drags under way in this launch, by object: an object keeps its entry
// from its grab to its release.
struct Drag {
    std::weak_ptr<engine::DisplayObject> object;
    int touchId = 0;
    physics::Joint joint;
};
struct Drags {
    std::unordered_map<uint64_t, Drag> byObject;
};

Drags& drags() { return engine::runtime().facility<Drags>(); }

Drag* find(const engine::DisplayObject& object) {
    auto* d = engine::runtime().findFacility<Drags>();
    if (!d) return nullptr;
    auto it = d->byObject.find(object.id());
    return it == d->byObject.end() ? nullptr : &it->second;
}

// Objects removed in the middle of a drag leave their entry behind; a new grab clears them.
void forgetRemoved(Drags& d) {
    std::erase_if(d.byObject, [](const auto& e) {
        auto o = e.second.object.lock();
        return !o || o->isRemoved();
    });
}

// The finger in the space of the object's parent, where its body lies.
physics::Vec inParentSpace(const engine::DisplayObject& object, float x, float y) {
    auto parent = object.parentPtr();
    auto inverse = parent ? parent->worldTransform().inverse() : std::nullopt;
    if (!inverse) return {x, y};
    physics::Vec p;
    inverse->apply(x, y, p.x, p.y);
    return p;
}

void end(Drags& d, uint64_t objectId) {
    auto it = d.byObject.find(objectId);
    if (it == d.byObject.end()) return;
    engine::input::clearFocus(it->second.touchId);
    it->second.joint.remove();
    d.byObject.erase(it);
}

void grab(const Helper& helper, engine::TouchEvent& e, const Options* options) {
    auto& object = *e.target;
    auto& d = drags();
    forgetRemoved(d);
    end(d, object.id());  // a grab that somehow finds one under way starts afresh
    engine::input::setFocus(e.target, e.id);
    Drag& drag = d.byObject[object.id()];
    drag.object = e.target;
    drag.touchId = e.id;
    if (helper.grab) helper.grab();
    physics::bodyOf(object).setType(physics::BodyType::Dynamic);
    physics::Vec at = options && options->center ? physics::Vec{object.x, object.y} : inParentSpace(object, e.x, e.y);
    drag.joint = physics::newTouchJoint(e.target, at.x, at.y);
    if (!options) return;
    if (options->maxForce) drag.joint.setMaxForce(*options->maxForce);
    if (options->frequency) drag.joint.setFrequency(*options->frequency);
    if (options->dampingRatio) drag.joint.setDampingRatio(*options->dampingRatio);
}

}  // namespace

bool drag(const Helper& helper, engine::TouchEvent& e, const Options* options) {
    if (!e.target) return true;
    auto& object = *e.target;
    if (e.phase == engine::Phase::Began) {
        grab(helper, e, options);
        return true;
    }
    Drag* held = find(object);
    if (!held) return true;
    if (e.phase == engine::Phase::Moved) {
        if (helper.move) helper.move(object);
        physics::Vec to = inParentSpace(object, e.x, e.y);
        held->joint.setTarget(to.x, to.y);
    } else {
        end(drags(), object.id());
    }
    return true;
}

bool isFocus(const engine::DisplayObject& object) { return find(object) != nullptr; }

physics::Joint tempJoint(const engine::DisplayObject& object) {
    const Drag* d = find(object);
    return d ? d->joint : physics::Joint{};
}

void release(const engine::DisplayObject& object) {
    if (auto* d = engine::runtime().findFacility<Drags>()) end(*d, object.id());
}

}  // namespace game::common::body_drag
