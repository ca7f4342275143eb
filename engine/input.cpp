#include "engine/input.hpp"

#include <cmath>

#include "engine/runtime.hpp"

namespace engine {

namespace {
// Collects listening objects under (x, y) front to back. Returns true when
// something in this subtree was hit (so that a group's listener joins).
bool collect(const ObjPtr& obj, const Affine& parentM, float x, float y, std::vector<ObjPtr>& out) {
    if (obj->isRemoved() || !obj->isVisible || obj->alpha <= 0 || !obj->hitTestable) return false;
    Affine m = parentM * obj->localTransform();
    auto inv = m.inverse();
    if (!inv) return false;
    float lx, ly;
    inv->apply(x, y, lx, ly);
    if (obj->kind == Kind::Group) {
        auto& g = static_cast<Group&>(*obj);
        if (!g.maskContains(lx, ly)) return false;
        bool any = false;
        const auto& kids = g.children();  // nothing runs during the walk that could change them
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (collect(*it, m, x, y, out)) any = true;
        if (any && (g.touchListener || g.tapListener)) out.push_back(obj);
        return any;
    }
    if (!obj->hitTestLocal(lx, ly)) return false;
    if (obj->touchListener || obj->tapListener) out.push_back(obj);
    return true;
}
}  // namespace

std::vector<ObjPtr> Input::hitList(float x, float y) const {
    std::vector<ObjPtr> out;
    collect(stage(), Affine{}, x, y, out);
    return out;
}

void Input::reset() {
    active_.clear();
    primary_ = -1;
    ++resets_;
}

void Input::setFocus(const ObjPtr& obj, int touchId) {
    auto it = active_.find(touchId);
    if (it == active_.end()) {
        // Focus asked outside a touch (or for the "any" id 0): applies to the primary touch.
        if (touchId == 0 && primary_ >= 0) it = active_.find(primary_);
        if (it == active_.end()) return;
    }
    it->second.focus = obj;
    it->second.focused = static_cast<bool>(obj);
}

void Input::clearFocus(int touchId) { setFocus(nullptr, touchId); }

void Input::dispatchQueued(double now) {
    while (!queue_.empty()) {
        RawTouch t = queue_.front();
        queue_.pop_front();
        dispatchOne(t, now);
    }
}

void Input::dispatchOne(const RawTouch& t, double now) {
    if (t.phase == Phase::Began) {
        if (!multitouch_ && primary_ >= 0 && primary_ != t.id) return;  // only the first finger counts
        active_[t.id] = Active{t.x, t.y, now, {}, false, false};
        if (!multitouch_ || primary_ < 0) primary_ = t.id;
    }
    auto ait = active_.find(t.id);
    if (ait == active_.end()) return;  // a finger we ignore, or one from before a reset
    Active& a = ait->second;
    if (t.phase == Phase::Moved && std::hypot(t.x - a.xStart, t.y - a.yStart) > tapSlop) a.moved = true;

    TouchEvent ev;
    ev.phase = t.phase;
    ev.x = t.x;
    ev.y = t.y;
    ev.xStart = a.xStart;
    ev.yStart = a.yStart;
    ev.id = t.id;
    ev.time = now;

    bool ending = t.phase == Phase::Ended || t.phase == Phase::Cancelled;
    bool wasMoved = a.moved;
    uint64_t resetsBefore = resets_;

    if (a.focused) {
        auto f = a.focus.lock();
        if (f && !f->isRemoved() && f->touchListener) {
            ev.target = f;
            auto fn = f->touchListener;
            fn(ev);
        }
        // A focused object that went releases the touch: nothing else gets it.
    } else {
        for (auto& obj : hitList(t.x, t.y)) {
            if (obj->isRemoved() || !obj->touchListener) continue;
            ev.target = obj;
            auto fn = obj->touchListener;
            if (fn(ev) || resets_ != resetsBefore) break;
        }
    }

    // A handler changed the screen: this touch ended with the screen it began on.
    if (resets_ != resetsBefore) return;
    if (ending) {
        active_.erase(t.id);
        if (primary_ == t.id) primary_ = active_.empty() ? -1 : active_.begin()->first;
        if (t.phase == Phase::Ended && !wasMoved && std::hypot(t.x - ev.xStart, t.y - ev.yStart) <= tapSlop) {
            bool again = now - lastTapTime_ < 300 && std::hypot(t.x - lastTapX_, t.y - lastTapY_) < tapSlop;
            tapRun_ = again ? tapRun_ + 1 : 1;
            lastTapTime_ = now;
            lastTapX_ = t.x;
            lastTapY_ = t.y;
            TapEvent tap{t.x, t.y, tapRun_, nullptr};
            for (auto& obj : hitList(t.x, t.y)) {
                if (obj->isRemoved() || !obj->tapListener) continue;
                tap.target = obj;
                auto fn = obj->tapListener;
                if (fn(tap)) break;
            }
        }
    }
}

namespace input {
void setFocus(const ObjPtr& obj, int touchId) { runtime().input.setFocus(obj, touchId); }
void clearFocus(int touchId) { runtime().input.clearFocus(touchId); }
void setMultitouch(bool on) { runtime().input.setMultitouch(on); }
}  // namespace input

}  // namespace engine
