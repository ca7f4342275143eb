// Contacts counted per pair of bodies during the step, reported after it.
#include "engine/physics_collision.hpp"

#include <algorithm>

#include "engine/handle.hpp"
#include "engine/physics_world.hpp"

namespace engine::physics {

namespace detail {

namespace {
// The smaller serial goes in the high half, so both orders give one key: 7 and 3 become 3 in the
// high half and 7 in the low. Sorted keys therefore put the pair with the earliest body first.
uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}
}  // namespace

// Keeps a count of touching fixtures for the pair and calls no listener, because Box2D may be in
// the middle of a step. Two bodies touching by three fixture pairs count 3 and part only at 0.
void World::contactChanged(b2Contact* c, int delta) {
    auto* a = reinterpret_cast<BodyRec*>(c->GetFixtureA()->GetBody()->GetUserData().pointer);
    auto* b = reinterpret_cast<BodyRec*>(c->GetFixtureB()->GetBody()->GetUserData().pointer);
    // A body without a record, such as the ground, has a null pointer here.
    if (!a || !b || a == b) return;
    if (a->serial == destroying_ || b->serial == destroying_) return;
    Pair& p = pairs_[pairKey(a->serial, b->serial)];
    // An end can arrive for a pair with no entry, which then starts at 0; the floor keeps it from
    // going to -1 and swallowing the next touch.
    p.touching = std::max(0, p.touching + delta);
    // The flag puts a pair in changed_ once, however many of its contacts change.
    if (!p.dirty) {
        p.dirty = true;
        changed_.push_back(pairKey(a->serial, b->serial));
    }
}

// Keys of these pairs may stay in changed_; deliver skips those it cannot find.
void World::forgetPairs(uint32_t serial) {
    std::erase_if(pairs_, [serial](const auto& kv) {
        return static_cast<uint32_t>(kv.first >> 32) == serial || static_cast<uint32_t>(kv.first) == serial;
    });
}

void World::deliver() {
    struct Pending {
        CollisionPhase phase;
        ObjPtr a, b;
    };
    // Collected before any callback runs, because callbacks may change the tables. The strong
    // pointers keep both objects alive until their event is delivered.
    std::vector<Pending> events;
    // One step's events come by pair, the earlier-made bodies first, whatever order the step found them in.
    std::sort(changed_.begin(), changed_.end());
    for (uint64_t key : changed_) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;  // one of the bodies has gone
        Pair& p = it->second;
        p.dirty = false;
        bool now = p.touching > 0;
        // Only the net change counts: a pair reported as touching that goes from 1 to 0 and back
        // to 1 between deliveries gives no event.
        if (now != p.reported) {
            p.reported = now;
            auto ra = bySerial_.find(static_cast<uint32_t>(key >> 32));
            auto rb = bySerial_.find(static_cast<uint32_t>(key));
            ObjPtr a = ra == bySerial_.end() ? nullptr : ra->second->obj.lock();
            ObjPtr b = rb == bySerial_.end() ? nullptr : rb->second->obj.lock();
            if (a && b) events.push_back({now ? CollisionPhase::Began : CollisionPhase::Ended, a, b});
        }
        // Pairs that no longer touch are dropped, so the table does not grow with every pair that
        // ever met.
        if (!now && !p.reported) pairs_.erase(it);
    }
    changed_.clear();

    // From here World::run queues, so a listener cannot destroy a body under this loop.
    delivering_ = true;
    for (const auto& e : events) {
        CollisionEvent ev{e.phase, e.a, e.b, e.a, e.b};
        for (int side = 0; side < 2; ++side) {
            ev.target = side == 0 ? e.a : e.b;
            ev.other = side == 0 ? e.b : e.a;
            // Looked up afresh: an earlier callback may have removed the object or its listener.
            auto it = objectListeners.find(ev.target->id());
            if (it == objectListeners.end()) continue;
            // A copy, because the listener may replace or remove itself, which would destroy the
            // function while it runs.
            CollisionListener fn = it->second;
            fn(ev);
        }
        ev.target = e.a;
        ev.other = e.b;
        // Working from a list of ids lets listeners come and go during the calls: one added now
        // waits for the next event, one removed is skipped.
        std::vector<uint64_t> ids;
        for (const auto& l : worldListeners) ids.push_back(l.first);
        for (uint64_t id : ids) {
            auto it = std::find_if(worldListeners.begin(), worldListeners.end(), [id](const auto& l) { return l.first == id; });
            if (it == worldListeners.end()) continue;
            CollisionListener fn = it->second;
            fn(ev);
        }
    }
    // Cleared before flush, so the queued functions run with the world open to changes.
    delivering_ = false;
    flush();
}

}  // namespace detail

using detail::findWorld;
using detail::world;

void setCollisionListener(const DisplayObject& obj, CollisionListener fn) {
    if (obj.isRemoved()) return;
    auto& w = world();
    if (fn)
        w.objectListeners[obj.id()] = std::move(fn);
    else
        w.objectListeners.erase(obj.id());
}

CollisionHandle addCollisionListener(CollisionListener fn) {
    // Calling an empty std::function throws, so none is stored.
    if (!fn) return {};
    auto& w = world();
    uint64_t id = newHandleId();
    w.worldListeners.emplace_back(id, std::move(fn));
    return {id};
}

CollisionHandle::operator bool() const {
    auto* w = findWorld();
    return id != 0 && w && std::any_of(w->worldListeners.begin(), w->worldListeners.end(),
                                       [this](const auto& l) { return l.first == id; });
}

void CollisionHandle::remove() const {
    // Not queued: deliver finds listeners by id, so removal in the middle of a delivery takes
    // effect at once.
    if (auto* w = findWorld()) std::erase_if(w->worldListeners, [this](const auto& l) { return l.first == id; });
}

void removeCollisionListener(CollisionHandle& handle) {
    handle.remove();
    handle.id = 0;
}

}  // namespace engine::physics
