#include "engine/skeleton_state.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/log.hpp"

namespace engine {

namespace {

constexpr float degToRad = static_cast<float>(M_PI) / 180.0f;
constexpr size_t maxMixDepth = 3;  // cross-fades kept at once; older ones are dropped

// An angle difference brought into -180..180.
float shortAngle(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

Color lerp(const Color& a, const Color& b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// The key at or before `time` and the eased fraction towards the next one;
// -1 before the first key.
int keyAt(const std::vector<float>& times, const std::vector<Curve>* curves, float time, float& fraction) {
    fraction = 0;
    if (times.empty() || time < times.front()) return -1;
    int i = static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    if (i + 1 < static_cast<int>(times.size()) && curves) {
        float span = times[i + 1] - times[i];
        fraction = span > 0 ? (*curves)[i].apply((time - times[i]) / span) : 0;
    }
    return i;
}

}  // namespace

void Pose::setToSetup(const SkeletonData& d) {
    bones.resize(d.bones.size());
    for (size_t i = 0; i < d.bones.size(); ++i) {
        const BoneData& b = d.bones[i];
        bones[i] = {b.rotation, b.x, b.y, b.scaleX, b.scaleY, b.shearX, b.shearY};
    }
    slots.resize(d.slots.size());
    drawOrder.resize(d.slots.size());
    for (size_t i = 0; i < d.slots.size(); ++i) {
        slots[i] = {d.slots[i].color, d.slots[i].setupAttachment, false};
        drawOrder[i] = static_cast<int>(i);
    }
    orderKeyed = false;
}

void applyAnimation(const SkeletonData& d, const AnimationData& anim, float time, Pose& pose) {
    float f;
    for (const BoneTimeline& tl : anim.bones) {
        int i = keyAt(tl.times, &tl.curves, time, f);
        if (i < 0) continue;
        bool last = i + 1 >= static_cast<int>(tl.times.size());
        const BoneData& setup = d.bones[tl.bone];
        Pose::Bone& b = pose.bones[tl.bone];
        float va = tl.a[i], vb = tl.b[i];
        if (!last) {
            if (tl.type == BoneTimeline::Rotate) va += shortAngle(tl.a[i + 1] - va) * f;
            else va = lerp(va, tl.a[i + 1], f);
            vb = lerp(vb, tl.b[i + 1], f);
        }
        switch (tl.type) {
            case BoneTimeline::Rotate: b.rotation = setup.rotation + va; break;
            case BoneTimeline::Translate: b.x = setup.x + va; b.y = setup.y + vb; break;
            case BoneTimeline::Scale: b.scaleX = setup.scaleX * va; b.scaleY = setup.scaleY * vb; break;
            case BoneTimeline::Shear: b.shearX = setup.shearX + va; b.shearY = setup.shearY + vb; break;
        }
    }
    for (const ColorTimeline& tl : anim.colors) {
        int i = keyAt(tl.times, &tl.curves, time, f);
        if (i < 0) continue;
        bool last = i + 1 >= static_cast<int>(tl.times.size());
        pose.slots[tl.slot].color = last ? tl.colors[i] : lerp(tl.colors[i], tl.colors[i + 1], f);
    }
    for (const AttachmentTimeline& tl : anim.attachments) {
        int i = keyAt(tl.times, nullptr, time, f);
        if (i < 0) continue;
        pose.slots[tl.slot].attachment = tl.names[i];
        pose.slots[tl.slot].keyed = true;
    }
    int i = keyAt(anim.drawOrder.times, nullptr, time, f);
    if (i >= 0) {
        const auto& order = anim.drawOrder.orders[i];
        if (order.size() == pose.drawOrder.size()) pose.drawOrder = order;
        pose.orderKeyed = true;
    }
}

void blendPoses(const Pose& a, const Pose& b, float alpha, Pose& out) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    out.bones.resize(b.bones.size());
    for (size_t i = 0; i < b.bones.size(); ++i) {
        const Pose::Bone &x = a.bones[i], &y = b.bones[i];
        out.bones[i] = {x.rotation + shortAngle(y.rotation - x.rotation) * alpha,
                        lerp(x.x, y.x, alpha), lerp(x.y, y.y, alpha),
                        lerp(x.scaleX, y.scaleX, alpha), lerp(x.scaleY, y.scaleY, alpha),
                        lerp(x.shearX, y.shearX, alpha), lerp(x.shearY, y.shearY, alpha)};
    }
    out.slots.resize(b.slots.size());
    for (size_t i = 0; i < b.slots.size(); ++i) {
        const Pose::Slot &x = a.slots[i], &y = b.slots[i];
        // Pictures switch at once: the incoming animation's keys win, the
        // outgoing one's stay until the fade is over.
        int att = (y.keyed || alpha >= 1) ? y.attachment : x.attachment;
        out.slots[i] = {lerp(x.color, y.color, alpha), att, x.keyed || y.keyed};
    }
    out.drawOrder = (b.orderKeyed || alpha >= 0.5f) ? b.drawOrder : a.drawOrder;
    out.orderKeyed = a.orderKeyed || b.orderKeyed;
}

void computeWorld(const SkeletonData& d, const Pose& pose, std::vector<BoneWorld>& out) {
    out.resize(d.bones.size());
    for (size_t i = 0; i < d.bones.size(); ++i) {
        const BoneData& bd = d.bones[i];
        const Pose::Bone& p = pose.bones[i];
        BoneWorld& w = out[i];
        float rx = (p.rotation + p.shearX) * degToRad, ry = (p.rotation + 90 + p.shearY) * degToRad;
        float la = std::cos(rx) * p.scaleX, lb = std::cos(ry) * p.scaleY;
        float lc = std::sin(rx) * p.scaleX, ld = std::sin(ry) * p.scaleY;
        if (bd.parent < 0) {
            w = {la, lb, lc, ld, p.x, p.y};
            continue;
        }
        const BoneWorld& pw = out[bd.parent];
        float pa = pw.a, pb = pw.b, pc = pw.c, pd = pw.d;
        w.worldX = pa * p.x + pb * p.y + pw.worldX;
        w.worldY = pc * p.x + pd * p.y + pw.worldY;
        switch (bd.inherit) {
            case BoneInherit::Normal:
                w.a = pa * la + pb * lc;
                w.b = pa * lb + pb * ld;
                w.c = pc * la + pd * lc;
                w.d = pc * lb + pd * ld;
                break;
            case BoneInherit::OnlyTranslation:
                w.a = la; w.b = lb; w.c = lc; w.d = ld;
                break;
            case BoneInherit::NoRotationOrReflection: {
                // Keeps the parent's scale (and shear) but not its turn.
                float s = pa * pa + pc * pc, prx;
                if (s > 0.0001f) {
                    s = std::fabs(pa * pd - pb * pc) / s;
                    pb = pc * s;
                    pd = pa * s;
                    prx = std::atan2(pc, pa) / degToRad;
                } else {
                    pa = 0;
                    pc = 0;
                    prx = 90 - std::atan2(pd, pb) / degToRad;
                }
                float r1 = (p.rotation + p.shearX - prx) * degToRad, r2 = (p.rotation + p.shearY - prx + 90) * degToRad;
                la = std::cos(r1) * p.scaleX;
                lb = std::cos(r2) * p.scaleY;
                lc = std::sin(r1) * p.scaleX;
                ld = std::sin(r2) * p.scaleY;
                w.a = pa * la - pb * lc;
                w.b = pa * lb - pb * ld;
                w.c = pc * la + pd * lc;
                w.d = pc * lb + pd * ld;
                break;
            }
            case BoneInherit::NoScale:
            case BoneInherit::NoScaleOrReflection: {
                // Keeps the parent's turn but not its scale.
                float cs = std::cos(p.rotation * degToRad), sn = std::sin(p.rotation * degToRad);
                float za = pa * cs + pb * sn, zc = pc * cs + pd * sn;
                float s = std::sqrt(za * za + zc * zc);
                if (s > 0.00001f) s = 1 / s;
                za *= s;
                zc *= s;
                s = std::sqrt(za * za + zc * zc);
                if (bd.inherit == BoneInherit::NoScale && pa * pd - pb * pc < 0) s = -s;
                float r = static_cast<float>(M_PI) / 2 + std::atan2(zc, za);
                float zb = std::cos(r) * s, zd = std::sin(r) * s;
                la = std::cos(p.shearX * degToRad) * p.scaleX;
                lb = std::cos((90 + p.shearY) * degToRad) * p.scaleY;
                lc = std::sin(p.shearX * degToRad) * p.scaleX;
                ld = std::sin((90 + p.shearY) * degToRad) * p.scaleY;
                w.a = za * la + zb * lc;
                w.b = za * lb + zb * ld;
                w.c = zc * la + zd * lc;
                w.d = zc * lb + zd * ld;
                break;
            }
        }
    }
}

float TrackEntry::animationTime() const {
    if (trackTime <= 0 || duration <= 0) return 0;
    if (loop) return std::fmod(trackTime, duration);
    return std::min(trackTime, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

void AnimationState::setMix(const std::string& from, const std::string& to, float seconds) {
    mixes_[{from, to}] = std::max(0.0f, seconds);
}

void AnimationState::setMixBothWays(const std::string& a, const std::string& b, float seconds) {
    setMix(a, b, seconds);
    setMix(b, a, seconds);
}

float AnimationState::mix(const std::string& from, const std::string& to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? defaultMix_ : it->second;
}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(const std::string& name, bool loop) {
    auto e = std::make_shared<TrackEntry>();
    e->animation = name;
    e->loop = loop;
    e->duration = standInSeconds;
    if (data_) {
        e->data = data_->findAnimation(name);
        if (e->data) {
            e->duration = e->data->duration;
        } else {
            if (told_.insert(name).second)
                logLine("skeleton " + data_->name + ": no animation \"" + name + "\"");
        }
    }
    return e;
}

namespace {
void trimMixes(TrackEntry* e) {
    for (size_t depth = 0; e; ++depth, e = e->mixingFrom.get()) {
        if (e->mixingFrom && (e->mixTime >= e->mixDuration || depth + 1 >= maxMixDepth)) e->mixingFrom.reset();
    }
}
}  // namespace

std::shared_ptr<TrackEntry> AnimationState::setAnimation(const std::string& name, bool loop) {
    auto e = makeEntry(name, loop);
    queue_.clear();
    if (current_) {
        e->mixDuration = mix(current_->animation, name);
        if (e->mixDuration > 0) e->mixingFrom = current_;
    }
    current_ = e;
    trimMixes(current_.get());
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::addAnimation(const std::string& name, bool loop, float delay) {
    auto e = makeEntry(name, loop);
    TrackEntry* last = queue_.empty() ? current_.get() : queue_.back().get();
    if (!last) {
        // Nothing plays: it becomes the current entry and waits for its delay.
        e->trackTime = -std::max(0.0f, delay);
        current_ = e;
        return e;
    }
    e->mixDuration = mix(last->animation, name);
    float played = std::max(0.0f, last->trackTime);
    if (delay <= 0) {
        float dur = last->duration;
        if (dur > 0) {
            delay += last->loop ? dur * (1 + std::floor(played / dur)) : std::max(dur, played);
            delay -= e->mixDuration;
        } else {
            delay = played;
        }
    }
    // A start that has already passed is taken at once, from the animation's beginning.
    e->delay = std::max(delay, played);
    queue_.push_back(e);
    return e;
}

void AnimationState::clearTrack() {
    current_.reset();
    queue_.clear();
}

void AnimationState::advance(const std::shared_ptr<TrackEntry>& e, float at, float dt) {
    float t0 = e->trackTime, t1 = t0 + dt;
    e->trackTime = t1;
    if (t1 < 0) return;  // still waiting for its delay
    float dur = e->duration;
    auto complete = [&](float t) {
        ++e->completions;
        pending_.push_back({at + std::max(0.0f, t - t0), e, true, {}});
    };
    bool firstWindow = e->completions == 0 && t0 <= 0;
    if (e->loop && dur > 0) {
        double k0 = std::floor(std::max(0.0f, t0) / dur) + 1, k1 = std::floor(t1 / dur);
        for (double k = k0; k <= k1 && k < k0 + 1000; ++k) complete(static_cast<float>(k * dur));
    } else if (e->completions == 0 && t1 >= dur) {
        complete(dur);
    }
    if (!e->data || e->data->events.empty()) return;
    auto fire = [&](const SkeletonEventKey& key, float t) {
        SkeletonEvent ev{key.name, key.intValue, key.floatValue, key.stringValue, key.time, e->animation};
        pending_.push_back({at + std::max(0.0f, t - t0), e, false, std::move(ev)});
    };
    const auto& keys = e->data->events;
    if (dur <= 0) {
        if (firstWindow)
            for (auto& k : keys) fire(k, 0);
    } else if (e->loop) {
        double c0 = std::floor(std::max(0.0f, t0) / dur), c1 = std::floor(t1 / dur);
        for (double c = c0; c <= c1 && c < c0 + 1000; ++c)
            for (auto& k : keys) {
                float t = static_cast<float>(c * dur + k.time);
                if (t >= t0 && t < t1) fire(k, t);
            }
    } else if (t0 < dur) {
        // A one-shot's window takes its end in, so a key on the last instant is not lost.
        for (auto& k : keys)
            if (k.time >= t0 && (k.time < t1 || (t1 >= dur && k.time <= dur))) fire(k, k.time);
    }
}

void AnimationState::update(float seconds) {
    if (!current_ || !(seconds > 0)) return;
    pending_.clear();
    for (TrackEntry* e = current_.get(); e; e = e->mixingFrom.get()) {
        if (e->mixingFrom) e->mixTime += seconds;
    }
    {
        // Every entry of the cross-fade plays on; the current first.
        std::vector<std::shared_ptr<TrackEntry>> chain;
        for (auto e = current_; e; e = e->mixingFrom) chain.push_back(e);
        for (auto& e : chain) advance(e, 0, seconds);
    }
    // Queued entries whose time has come take over, keeping the time left over.
    while (!queue_.empty() && current_->trackTime >= queue_.front()->delay) {
        auto next = queue_.front();
        queue_.pop_front();
        float leftover = current_->trackTime - next->delay;
        float startAt = std::max(0.0f, seconds - leftover);
        if (next->mixDuration > 0) {
            next->mixingFrom = current_;
        } else {
            // Cut without a fade: the old entry raises nothing after the cut.
            auto old = current_;
            std::erase_if(pending_, [&](const Pending& p) { return p.entry == old && p.at > startAt + 1e-6f; });
        }
        next->trackTime = 0;
        advance(next, startAt, leftover);
        next->mixTime = leftover;
        current_ = next;
    }
    trimMixes(current_.get());

    auto due = std::move(pending_);
    pending_.clear();
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.at < b.at; });
    for (auto& p : due) {
        if (p.complete) {
            if (auto fn = p.entry->onComplete) fn(*p.entry);
            if (auto fn = onComplete) fn(*p.entry);
        } else {
            if (auto fn = p.entry->onEvent) fn(*p.entry, p.event);
            if (auto fn = onEvent) fn(*p.entry, p.event);
        }
    }
}

void AnimationState::poseOf(const SkeletonData& d, const TrackEntry& e, Pose& out, size_t depth) {
    if (!e.mixingFrom || depth + 1 >= maxMixDepth) {
        out.setToSetup(d);
        if (e.data) applyAnimation(d, *e.data, e.animationTime(), out);
        return;
    }
    Pose& from = scratch_[2 * depth];
    Pose& own = scratch_[2 * depth + 1];
    poseOf(d, *e.mixingFrom, from, depth + 1);
    own.setToSetup(d);
    if (e.data) applyAnimation(d, *e.data, e.animationTime(), own);
    blendPoses(from, own, e.mixDuration > 0 ? e.mixTime / e.mixDuration : 1, out);
}

void AnimationState::apply(const SkeletonData& d, Pose& pose) {
    if (scratch_.size() < 2 * maxMixDepth) scratch_.resize(2 * maxMixDepth);
    if (!current_) {
        pose.setToSetup(d);
        return;
    }
    poseOf(d, *current_, pose, 0);
}

}  // namespace engine
