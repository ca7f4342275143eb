#include "engine/transition.hpp"

#include <algorithm>

#include "engine/runtime.hpp"

namespace engine {

TransitionHandle Transitions::start(const ObjPtr& obj, transition::Params tw, bool from, double now, uint64_t frame) {
    if (!obj || obj->isRemoved()) return {};
    uint64_t id = newHandleId();
    Item it;
    it.obj = obj;
    it.raw = obj.get();
    it.from = from;
    it.startAt = now + std::max(0.0, tw.delay);
    it.createdFrame = frame;
    for (const FieldGoal& g : givenFields(tw.x, tw.y, tw.xScale, tw.yScale, tw.rotation, tw.alpha))
        it.fields.push_back({g.field, 0, 0, g.value});
    it.tw = std::move(tw);
    items_.emplace(id, std::move(it));
    return {id};
}

void Transitions::cancel(TransitionHandle h) { items_.erase(h.id); }

bool Transitions::isActive(TransitionHandle h) const {
    auto it = items_.find(h.id);
    if (it == items_.end()) return false;
    auto obj = it->second.obj.lock();
    return obj && !obj->isRemoved();
}

void Transitions::cancelObject(const DisplayObject* obj) {
    for (auto it = items_.begin(); it != items_.end();)
        it = it->second.raw == obj ? items_.erase(it) : std::next(it);
}

void Transitions::cancelAll() { items_.clear(); }

void Transitions::update(double now, uint64_t frame) {
    std::vector<uint64_t> ids;
    ids.reserve(items_.size());
    for (auto& [id, it] : items_) ids.push_back(id);
    for (uint64_t id : ids) {
        auto found = items_.find(id);
        if (found == items_.end()) continue;
        Item& it = found->second;
        auto obj = it.obj.lock();
        if (!obj || obj->isRemoved()) {  // the object went: end quietly
            items_.erase(found);
            continue;
        }
        if (it.createdFrame >= frame) continue;  // starts on the frame after it was made
        if (now < it.startAt) continue;
        if (!it.started) {
            it.started = true;
            for (auto& f : it.fields) {
                float cur = fieldRef(*obj, f.which);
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
        double t = it.tw.time <= 0 ? 1.0 : (now - it.startAt) / it.tw.time;
        bool finished = t >= 1.0;
        double k = finished ? 1.0 : ease(it.tw.transition, t);
        for (auto& f : it.fields) {
            setField(*obj, f.which, static_cast<float>(f.from + (f.to - f.from) * k));
        }
        if (finished) {
            auto fn = std::move(it.tw.onComplete);
            items_.erase(id);
            if (fn) fn();
        }
    }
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
