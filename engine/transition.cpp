/*
 * Moves fields of display objects from one value to another, frame by frame. start records the
 * goals; update reads the start values once the delay is over, then sets each field from the eased
 * share of the time passed. Ended items stay in the vector as marked slots while an update is
 * running, since completions may start or cancel transitions as it walks by index. live_ counts
 * the unmarked ones.
 */
#include "engine/transition.hpp"

#include <algorithm>

#include "engine/runtime.hpp"

namespace engine {

TransitionHandle Transitions::start(const ObjPtr& obj, transition::Params tw, bool from, double now, uint64_t frame) {
    if (!obj || obj->isRemoved()) return {};
    uint64_t id = newHandleId();
    Item it;
    it.obj = obj;
    // Used for comparing in cancelObject and never dereferenced, as the object may be gone by
    // then.
    it.raw = obj.get();
    it.from = from;
    it.startAt = now + std::max(0.0, tw.delay);
    it.createdFrame = frame;
    it.id = id;
    for (const FieldGoal& g : givenFields(tw.x, tw.y, tw.xScale, tw.yScale, tw.rotation, tw.alpha))
        it.fields.push_back({g.field, 0, 0, g.value});
    it.tw = std::move(tw);
    items_.push_back(std::move(it));
    ++live_;
    return {id};
}

// The binary search needs items_ sorted by id: start appends growing ids and erase_if keeps the
// order. A marked slot counts as not found.
const Transitions::Item* Transitions::find(uint64_t id) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), id, [](const Item& i, uint64_t v) { return i.id < v; });
    return it != items_.end() && it->id == id && !it->ended ? &*it : nullptr;
}

Transitions::Item* Transitions::find(uint64_t id) {
    return const_cast<Item*>(static_cast<const Transitions*>(this)->find(id));
}

bool Transitions::isActive(TransitionHandle h) const {
    const Item* it = find(h.id);
    if (!it) return false;
    auto obj = it->obj.lock();
    return obj && !obj->isRemoved();
}

void Transitions::end(Item& it) {
    // An item can be ended more than once before its slot goes; this keeps live_ from dropping
    // twice.
    if (it.ended) return;
    it.ended = true;
    --live_;
    // What the completion holds goes at once; the slot itself goes with the next update.
    it.tw.onComplete = nullptr;
    it.obj.reset();
}

void Transitions::cancel(TransitionHandle h) {
    if (Item* it = find(h.id)) end(*it);
}

void Transitions::cancelObject(const DisplayObject* obj) {
    for (auto& it : items_)
        if (it.raw == obj) end(it);
}

void Transitions::cancelAll() {
    for (auto& it : items_) end(it);
    // Inside a completion the slots must stay, because update still indexes up to the count it
    // took.
    if (!updating_) items_.clear();
}

void Transitions::update(double now, uint64_t frame) {
    if (!updating_) std::erase_if(items_, [](const Item& i) { return i.ended; });
    ++updating_;
    // Transitions started during this update (by a completion) begin next frame.
    size_t count = items_.size();
    for (size_t i = 0; i < count; ++i) {
        if (items_[i].ended) continue;
        Item& it = items_[i];
        auto obj = it.obj.lock();
        if (!obj || obj->isRemoved()) {  // the object went: end quietly
            end(it);
            continue;
        }
        if (it.createdFrame >= frame) continue;  // starts on the frame after it was made
        if (now < it.startAt) continue;
        if (!it.started) {
            it.started = true;
            for (auto& f : it.fields) {
                float cur = fieldRef(*obj, f.which);
                // With delta, a field at 100 and a given 20 has the goal 120; with from as well,
                // it starts at 120 and returns to 100.
                float goal = it.tw.delta ? cur + f.given : f.given;
                if (it.from) {
                    f.from = goal;
                    f.to = cur;
                } else {
                    f.from = cur;
                    f.to = goal;
                }
            }
        }
        // With startAt 1000, time 500 and now 1250, t is 0.5. A time of 0 or less skips the
        // division and finishes at once.
        double t = it.tw.time <= 0 ? 1.0 : (now - it.startAt) / it.tw.time;
        bool finished = t >= 1.0;
        double k = finished ? 1.0 : ease(it.tw.transition, t);
        for (auto& f : it.fields) {
            setField(*obj, f.which, static_cast<float>(f.from + (f.to - f.from) * k));
        }
        if (finished) {
            // Taken out before end clears it. Ending first makes the handle inactive while the
            // completion runs.
            auto fn = std::move(it.tw.onComplete);
            end(it);
            // `it` may move from here on: the completion can start transitions.
            if (fn) fn();
        }
    }
    // A completion may call update again; the outermost call alone removes slots, so the indices
    // of the outer loop hold.
    if (--updating_ == 0) std::erase_if(items_, [](const Item& i) { return i.ended; });
}

TransitionHandle::operator bool() const { return transition::isActive(*this); }
void TransitionHandle::cancel() const { transition::cancel(*this); }

namespace transition {
TransitionHandle to(const ObjPtr& obj, Params tw) {
    auto& rt = runtime();
    return rt.transitions.start(obj, std::move(tw), false, rt.clock.now(), rt.clock.frame());
}
TransitionHandle from(const ObjPtr& obj, Params tw) {
    auto& rt = runtime();
    return rt.transitions.start(obj, std::move(tw), true, rt.clock.now(), rt.clock.frame());
}
void cancel(TransitionHandle h) {
    if (hasRuntime()) runtime().transitions.cancel(h);
}
void cancel(const ObjPtr& obj) {
    if (hasRuntime() && obj) runtime().transitions.cancelObject(obj.get());
}
void cancelAll() {
    if (hasRuntime()) runtime().transitions.cancelAll();
}
bool isActive(TransitionHandle h) { return hasRuntime() && runtime().transitions.isActive(h); }
}  // namespace transition

}  // namespace engine
