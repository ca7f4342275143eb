/*
 * Plays skeleton animations on one track and turns them into bone transforms. The state holds a
 * current entry, linked through mixingFrom to the entries it is fading from, and a queue of
 * entries to follow. An update moves those clocks, gathers the events passed on the way and
 * delivers them once the clocks have settled. Apply walks the same chain, samples each entry over
 * the setup pose and blends from the oldest entry to the newest. World transforms are a separate
 * step on the finished pose: bones are placed parent first, then each IK constraint turns its
 * bones and has them placed again.
 */
#include "engine/skeleton_state.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/log.hpp"

namespace engine {

namespace {

constexpr float degToRad = static_cast<float>(M_PI) / 180.0f;
// The limit counts entries along the mixingFrom chain with the current one included, so 3 leaves
// the current entry and two older ones.
constexpr size_t maxMixDepth = 3;  // cross-fades kept at once; older ones are dropped

// An angle difference brought into -180..180.
float shortAngle(float d) {
    // fmod keeps the sign and leaves less than a full turn either way, so one correction is
    // enough: 350 becomes -10 and -190 becomes 170.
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
    // The fraction stays 0 on the last key and for timelines without curves, so callers then
    // simply hold the key's value.
    fraction = 0;
    if (times.empty() || time < times.front()) return -1;
    // upper_bound finds the first key later than the time, and the one before it is the key in
    // force. With keys at 0, 0.5 and 1, a time of 0.5 gives 2 - 1 = 1, so a key counts from its
    // exact instant.
    int i = static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    if (i + 1 < static_cast<int>(times.size()) && curves) {
        float span = times[i + 1] - times[i];
        fraction = span > 0 ? (*curves)[i].apply((time - times[i]) / span) : 0;
    }
    return i;
}

}  // namespace

// Overwrites every field, because the same Pose objects are filled again and again and must not
// carry over keys from the last sampling.
void Pose::setToSetup(const SkeletonData& d) {
    bones.resize(d.bones.size());
    for (size_t i = 0; i < d.bones.size(); ++i) {
        const BoneData& b = d.bones[i];
        bones[i] = {b.rotation, b.x, b.y, b.scaleX, b.scaleY, b.shearX, b.shearY};
    }
    slots.resize(d.slots.size());
    drawOrder.resize(d.slots.size());
    deforms.resize(d.slots.size());
    for (size_t i = 0; i < d.slots.size(); ++i) {
        slots[i] = {d.slots[i].color, d.slots[i].setupAttachment, false};
        drawOrder[i] = static_cast<int>(i);
        deforms[i].mesh = -1;
        deforms[i].offsets.clear();  // keeps its room for the next frame
    }
    iks.resize(d.iks.size());
    for (size_t i = 0; i < d.iks.size(); ++i) iks[i] = {d.iks[i].mix, d.iks[i].bend, d.iks[i].compress, d.iks[i].stretch};
    orderKeyed = false;
}

// Touches only what has a key at or before the time, so the pose must already be sized and hold
// the setup values; a timeline that has not reached its first key leaves them showing.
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
            // Goes the short way round: from 170 to -170 the difference of -340 becomes 20, so
            // halfway is 180 and not 0.
            if (tl.type == BoneTimeline::Rotate) va += shortAngle(tl.a[i + 1] - va) * f;
            else va = lerp(va, tl.a[i + 1], f);
            vb = lerp(vb, tl.b[i + 1], f);
        }
        // Bone keys are relative to the setup pose: turns, offsets and shears are added and scales
        // multiplied, so a scale key of 1 means unchanged. The other timelines hold absolute
        // values.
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
        // Attachments cannot be blended, so the key's picture holds until the next key. The keyed
        // flag lets blendPoses tell a deliberate choice from the setup attachment.
        pose.slots[tl.slot].attachment = tl.names[i];
        pose.slots[tl.slot].keyed = true;
    }
    for (const DeformTimeline& tl : anim.deforms) {
        int i = keyAt(tl.times, &tl.curves, time, f);
        if (i < 0) continue;
        bool last = i + 1 >= static_cast<int>(tl.times.size());
        Pose::Deform& df = pose.deforms[tl.slot];
        df.mesh = tl.mesh;
        df.offsets.resize(tl.length);
        // The keys' offsets lie back to back, length floats each, so key i starts at i * length
        // and the next key follows directly after it.
        const float* x = tl.values.data() + static_cast<size_t>(i) * tl.length;
        if (last) {
            std::copy(x, x + tl.length, df.offsets.begin());
        } else {
            const float* y = x + tl.length;
            for (int k = 0; k < tl.length; ++k) df.offsets[k] = lerp(x[k], y[k], f);
        }
    }
    for (const IkTimeline& tl : anim.iks) {
        int i = keyAt(tl.times, &tl.curves, time, f);
        if (i < 0) continue;
        bool last = i + 1 >= static_cast<int>(tl.times.size());
        Pose::Ik& k = pose.iks[tl.constraint];
        k.mix = last ? tl.mixes[i] : lerp(tl.mixes[i], tl.mixes[i + 1], f);
        // Only the mix glides between keys; the bend side and the two switches hold the earlier
        // key's value until the next one is reached.
        k.bend = tl.bends[i];
        k.compress = tl.compress[i];
        k.stretch = tl.stretch[i];
    }
    int i = keyAt(anim.drawOrder.times, nullptr, time, f);
    if (i >= 0) {
        const auto& order = anim.drawOrder.orders[i];
        // Taken only when it has as many entries as the pose's own order, so the pose keeps one
        // entry per slot.
        if (order.size() == pose.drawOrder.size()) pose.drawOrder = order;
        pose.orderKeyed = true;
    }
}

// The loops run over b's counts and index a with them, so both poses must be sized for the same
// skeleton.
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
    out.deforms.resize(b.deforms.size());
    for (size_t i = 0; i < b.deforms.size(); ++i) {
        const Pose::Deform &x = a.deforms[i], &y = b.deforms[i];
        Pose::Deform& o = out.deforms[i];
        // A mesh without deform keys has offsets of zero: the fade runs to or from its setup.
        if (x.mesh >= 0 && y.mesh >= 0 && x.mesh != y.mesh) {
            // Offsets of two different meshes do not correspond point by point, so the whole
            // deform switches halfway through the fade.
            o = alpha >= 0.5f ? y : x;
            continue;
        }
        o.mesh = y.mesh >= 0 ? y.mesh : x.mesh;
        if (o.mesh < 0) {
            o.offsets.clear();
            continue;
        }
        // The shorter list counts as zeros beyond its end. An offset of 8 fading to a slot without
        // deform keys is 6 at alpha 0.25.
        size_t n = std::max(x.offsets.size(), y.offsets.size());
        o.offsets.resize(n);
        for (size_t k = 0; k < n; ++k) {
            float from = k < x.offsets.size() ? x.offsets[k] : 0, to = k < y.offsets.size() ? y.offsets[k] : 0;
            o.offsets[k] = lerp(from, to, alpha);
        }
    }
    out.iks.resize(b.iks.size());
    for (size_t i = 0; i < b.iks.size(); ++i) {
        // A bend side or a switch has no value in between, so these change over at half the fade
        // while the mix moves smoothly.
        const Pose::Ik& on = alpha >= 0.5f ? b.iks[i] : a.iks[i];
        out.iks[i] = {lerp(a.iks[i].mix, b.iks[i].mix, alpha), on.bend, on.compress, on.stretch};
    }
    // An incoming animation that keys the draw order takes effect at once; otherwise the order
    // changes halfway.
    out.drawOrder = (b.orderKeyed || alpha >= 0.5f) ? b.drawOrder : a.drawOrder;
    out.orderKeyed = a.orderKeyed || b.orderKeyed;
}

namespace {

// Bone i's world transform from its local one and its parent's world.
void boneWorld(const SkeletonData& d, size_t i, const Pose::Bone& p, std::vector<BoneWorld>& out) {
    // Reads the parent's entry in out, so that must be up to date already. Callers walk the bones
    // by rising index, which needs each parent stored before its children.
    const BoneData& bd = d.bones[i];
    BoneWorld& w = out[i];
    // The pairs (la, lc) and (lb, ld) are the directions of the bone's x and y axes. Each axis has
    // its own angle, so shear can tilt one without the other. A rotation of 90 at scale 1 gives
    // (0, 1) and (-1, 0).
    float rx = (p.rotation + p.shearX) * degToRad, ry = (p.rotation + 90 + p.shearY) * degToRad;
    float la = std::cos(rx) * p.scaleX, lb = std::cos(ry) * p.scaleY;
    float lc = std::sin(rx) * p.scaleX, ld = std::sin(ry) * p.scaleY;
    if (bd.parent < 0) {
        w = {la, lb, lc, ld, p.x, p.y};
        return;
    }
    const BoneWorld& pw = out[bd.parent];
    float pa = pw.a, pb = pw.b, pc = pw.c, pd = pw.d;
    // The origin goes through the parent's full matrix in every inherit mode; the mode changes
    // only how the axes are built.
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
                // Rebuilds the parent's y axis at right angles to its x axis, with the length that
                // keeps the area; fabs drops a reflection. Taking prx off the bone's angles then
                // cancels the parent's turn. A parent turned 90 with scales 2 and 3 gives s = 6 /
                // 4 = 1.5, and an unturned child ends up unturned, with a = 3 and d = 2.
                s = std::fabs(pa * pd - pb * pc) / s;
                pb = pc * s;
                pd = pa * s;
                prx = std::atan2(pc, pa) / degToRad;
            } else {
                // The parent's x axis is too short to have a usable direction, so the angle is
                // taken from its y axis instead.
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
            // Sends the bone's own x direction through the parent's matrix and then brings it to
            // length 1, so the parent's turn survives but its scale does not. Under an unturned
            // parent scaled by 3, (3, 0) becomes (1, 0).
            float za = pa * cs + pb * sn, zc = pc * cs + pd * sn;
            float s = std::sqrt(za * za + zc * zc);
            // Below the threshold the length is not inverted, which avoids dividing by zero under
            // a parent scaled to nothing.
            if (s > 0.00001f) s = 1 / s;
            za *= s;
            zc *= s;
            s = std::sqrt(za * za + zc * zc);
            // A mirrored parent has a negative determinant. NoScale passes the mirroring on by
            // flipping the y axis built next; NoScaleOrReflection leaves it out.
            if (bd.inherit == BoneInherit::NoScale && pa * pd - pb * pc < 0) s = -s;
            float r = static_cast<float>(M_PI) / 2 + std::atan2(zc, za);
            float zb = std::cos(r) * s, zd = std::sin(r) * s;
            // The rotation is already contained in za and zc, so only shear and scale remain to be
            // applied here.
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

// A world point in the local space of bone `parent`'s children (the space a
// child's x, y and rotation are given in); false when that space is flat.
bool intoChildSpace(const std::vector<BoneWorld>& w, int parent, float wx, float wy, float& x, float& y) {
    if (parent < 0) {
        x = wx;
        y = wy;
        return true;
    }
    const BoneWorld& p = w[parent];
    // Inverts the parent's matrix; a determinant near zero means its axes have collapsed onto a
    // line and there is no inverse. Under a parent at (10, 0) with scale 2, the world point (14,
    // 6) becomes (2, 3).
    float det = p.a * p.d - p.b * p.c;
    if (std::fabs(det) < 1e-9f) return false;
    float dx = wx - p.worldX, dy = wy - p.worldY;
    x = (p.d * dx - p.b * dy) / det;
    y = (p.a * dy - p.c * dx) / det;
    return true;
}

// One bone turned so its x axis points at the target.
void aimOneBone(const SkeletonData& d, const IkConstraintData& c, const Pose::Ik& k, std::vector<Pose::Bone>& local,
                const std::vector<BoneWorld>& w) {
    // Only the local copy is changed; the world transforms are read as they stood before this
    // constraint, and computeWorld places the bones again afterwards.
    int i = c.bones[0];
    const BoneData& bd = d.bones[i];
    Pose::Bone& b = local[i];
    const BoneWorld& t = w[c.target];
    float tx, ty, base = 0;
    if (bd.inherit == BoneInherit::Normal || bd.parent < 0) {
        // In the parent's space, from the bone's own origin.
        if (!intoChildSpace(w, bd.parent, t.worldX, t.worldY, tx, ty)) return;
        tx -= b.x;
        ty -= b.y;
    } else {
        // The bone does not take the parent's turn (or only its turn): measured in the world.
        tx = t.worldX - w[i].worldX;
        ty = t.worldY - w[i].worldY;
        // In these two modes the rotation still counts from the parent's direction, so that angle
        // has to come off the world-space aim.
        if (bd.inherit == BoneInherit::NoScale || bd.inherit == BoneInherit::NoScaleOrReflection)
            base = std::atan2(w[bd.parent].c, w[bd.parent].a) / degToRad;
    }
    // A target exactly on the bone's origin gives no direction to aim in, so the bone keeps its
    // rotation.
    if (tx == 0 && ty == 0) return;
    // Solves for the rotation that puts the x axis on the target: shear is already part of that
    // axis's angle, and a negative scaleX makes it point backwards, hence the half turn. With the
    // aim at 90, a rotation of 30 and a mix of 0.5, the bone goes to 60.
    float aim = std::atan2(ty, tx) / degToRad - b.shearX - base + (b.scaleX < 0 ? 180 : 0);
    b.rotation += shortAngle(aim - b.rotation) * k.mix;
    float length = std::fabs(bd.length * b.scaleX), dist = std::hypot(tx, ty);
    if (length > 0.0001f && ((k.compress && dist < length) || (k.stretch && dist > length))) {
        // The mix also weights the length change: a bone of length 100 with its target at 150 is
        // scaled by 1.25 at mix 0.5 and by 1.5 at mix 1.
        float s = (dist / length - 1) * k.mix + 1;
        b.scaleX *= s;
        if (c.uniform) b.scaleY *= s;
    }
}

// A parent and its child turned so the child's tip reaches the target: the
// triangle hip, knee, target solved by the law of cosines, the knee on the
// side `bend` says (the child turning the positive way for 1).
void bendTwoBones(const SkeletonData& d, const IkConstraintData& c, const Pose::Ik& k, std::vector<Pose::Bone>& local,
                  const std::vector<BoneWorld>& w) {
    // The order matters: bones[0] is the parent and bones[1] its child, whose x and y give the
    // knee's position.
    int pi = c.bones[0], ci = c.bones[1];
    Pose::Bone &P = local[pi], &C = local[ci];
    const BoneWorld& t = w[c.target];
    float tx, ty;  // the target from the parent's origin, in the parent's parent space
    if (!intoChildSpace(w, d.bones[pi].parent, t.worldX, t.worldY, tx, ty)) return;
    tx -= P.x;
    ty -= P.y;
    float sx = P.scaleX, sy = P.scaleY;
    float ox = C.x * sx, oy = C.y * sy;  // hip to knee, in the parent's turned frame
    float l1 = std::hypot(ox, oy), l2 = std::fabs(d.bones[ci].length * C.scaleX * sx);
    // With either segment shorter than this there is no triangle to solve, and the cosine below
    // would divide by nearly zero.
    if (l1 < 0.0001f || l2 < 0.0001f) return;
    // The knee need not lie on the parent's x axis; phi is how far it sits off that axis and is
    // taken out of both angles later.
    float phi = std::atan2(oy, ox);
    float dist = std::hypot(tx, ty);
    // A parent scaled unevenly is not stretched (its child's reach would not follow).
    bool even = std::fabs(std::fabs(sx) - std::fabs(sy)) < 0.0001f;
    if (k.stretch && even && dist > l1 + l2) {
        // The angles below still use the unstretched l1 and l2. That changes nothing, because past
        // full reach the cosine is clamped to 1 and the leg is straight either way.
        float s = (dist / (l1 + l2) - 1) * k.mix + 1;
        P.scaleX *= s;
        if (c.uniform) P.scaleY *= s;
    }
    bool reflected = (sx < 0) != (sy < 0);
    // This is the outer angle at the knee, 0 for a straight leg. Segments of 50 and 50 with the
    // target at 50 give -0.5, a bend of 120 degrees. The clamp covers targets too far or too near
    // to reach, where acos would return NaN.
    float cosKnee = std::clamp((dist * dist - l1 * l1 - l2 * l2) / (2 * l1 * l2), -1.0f, 1.0f);
    // A parent mirrored on one axis turns its child the opposite way, so the sign is flipped to
    // keep the knee on the chosen side.
    float knee = std::acos(cosKnee) * static_cast<float>(k.bend) * (reflected ? -1.0f : 1.0f);
    // The direction to the target, less the angle by which the bent knee swings the tip away from
    // the first segment. In the example above that is 60 degrees, so the hip turns to -60 and the
    // tip lands on the target.
    float hip = std::atan2(ty, tx) - std::atan2(l2 * std::sin(knee), l1 + l2 * std::cos(knee));
    float r1 = (hip - phi) / degToRad - P.shearX;
    // The child's x axis leaves the knee at phi + knee in the parent's scaled frame.
    float g = (knee + phi) / degToRad, r2;
    // The child's rotation is applied before the parent's scale, so the signs of that scale are
    // undone here: a negative x mirrors the angle to 180 - g, a negative y to -g, and both
    // together make a half turn.
    if (sx >= 0 && sy >= 0) r2 = g;
    else if (sx < 0 && sy >= 0) r2 = 180 - g;
    else if (sx >= 0) r2 = -g;
    else r2 = g - 180;
    r2 += (C.scaleX < 0 ? 180 : 0) - C.shearX;
    P.rotation += shortAngle(r1 - P.rotation) * k.mix;
    C.rotation += shortAngle(r2 - C.rotation) * k.mix;
}

// A constraint tied to skins runs only while the given skin lists it; with no skin, or an index
// out of range, it stays off.
bool ikActive(const SkeletonData& d, int i, int skin) {
    if (!d.iks[i].skinRequired) return true;
    if (skin < 0 || skin >= static_cast<int>(d.skins.size())) return false;
    const auto& on = d.skins[skin].iks;
    return std::find(on.begin(), on.end(), i) != on.end();
}

}  // namespace

// Leaves the pose untouched: the constraints work on a copy of its bones, and their result shows
// only in out.
void computeWorld(const SkeletonData& d, const Pose& pose, std::vector<BoneWorld>& out, int skin) {
    out.resize(d.bones.size());
    for (size_t i = 0; i < d.bones.size(); ++i) boneWorld(d, i, pose.bones[i], out);
    if (d.iks.empty()) return;
    // The constraints turn the pose's bones; each one's bones and everything
    // under them are placed again before the next constraint looks.
    thread_local std::vector<Pose::Bone> local;
    // Both scratch vectors keep their room between calls on the same thread and are refilled
    // below, so no values carry over.
    thread_local std::vector<char> moved;
    local.assign(pose.bones.begin(), pose.bones.end());
    moved.assign(d.bones.size(), 0);
    for (size_t c = 0; c < d.iks.size(); ++c) {
        const IkConstraintData& ik = d.iks[c];
        // A pose holding fewer constraints than the skeleton falls back on the skeleton's own
        // settings for the rest.
        const Pose::Ik& k = c < pose.iks.size() ? pose.iks[c] : Pose::Ik{ik.mix, ik.bend, ik.compress, ik.stretch};
        if (k.mix <= 0 || !ikActive(d, static_cast<int>(c), skin)) continue;
        if (ik.bones.size() == 1) aimOneBone(d, ik, k, local, out);
        else bendTwoBones(d, ik, k, local, out);
        // The sweep starts at the constraint's first listed bone, so that must have the lowest
        // index of those it turns.
        size_t first = static_cast<size_t>(ik.bones[0]);
        std::fill(moved.begin() + static_cast<long>(first), moved.end(), 0);
        for (int b : ik.bones) moved[b] = 1;
        // One pass is enough because parents come first: if 4 was turned, 6 under 4 is marked on
        // reaching it, and then 7 under 6.
        for (size_t i = first; i < d.bones.size(); ++i) {
            int parent = d.bones[i].parent;
            if (!moved[i] && !(parent >= 0 && moved[parent])) continue;
            moved[i] = 1;
            boneWorld(d, i, local[i], out);
        }
    }
}

// An entry still waiting has a negative trackTime and shows its first instant. A loop of 1 second
// at 2.5 gives 0.5 and at exactly 2 wraps to 0, while a one-shot holds its end.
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

// A stored pair wins even when it is 0, so a single pair can be set to cut despite a longer
// default.
float AnimationState::mix(const std::string& from, const std::string& to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? defaultMix_ : it->second;
}

// The result is never null. A missing animation gets an entry without data that lasts
// standInSeconds, so its completion still arrives and code waiting for it goes on.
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
            // insert reports whether the name is new, so each missing animation is logged once per
            // state, however often it is asked for.
            if (told_.insert(name).second)
                logLine("skeleton " + data_->name + ": no animation \"" + name + "\"");
        }
    }
    return e;
}

namespace {
void trimMixes(TrackEntry* e) {
    for (size_t depth = 0; e; ++depth, e = e->mixingFrom.get()) {
        // Letting go of mixingFrom releases the chain's hold on everything older too, and the loop
        // then ends. A finished fade therefore also ends the fades beneath it.
        if (e->mixingFrom && (e->mixTime >= e->mixDuration || depth + 1 >= maxMixDepth)) e->mixingFrom.reset();
    }
}
}  // namespace

std::shared_ptr<TrackEntry> AnimationState::setAnimation(const std::string& name, bool loop) {
    auto e = makeEntry(name, loop);
    queue_.clear();
    if (current_) {
        e->mixDuration = mix(current_->animation, name);
        // The old entry brings its own unfinished fade along, so interrupting a fade does not make
        // the pose jump. Without a mix time it is simply let go.
        if (e->mixDuration > 0) e->mixingFrom = current_;
    }
    current_ = e;
    trimMixes(current_.get());
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::addAnimation(const std::string& name, bool loop, float delay) {
    auto e = makeEntry(name, loop);
    // The delay is measured on the clock of the entry directly before this one, not on the track
    // as a whole.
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
            // Finds the end being counted back from. A 1 second loop that has played 2.3 ends its
            // cycle at 3; with a mix of 0.2 and a delay of 0 the next entry starts at 2.8, so the
            // fade finishes as the cycle does.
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

// Moves one entry on by dt and collects what it passes. `at` is how far into the update this
// stretch begins, so items from different entries can be sorted on one scale.
void AnimationState::advance(const std::shared_ptr<TrackEntry>& e, float at, float dt) {
    float t0 = e->trackTime, t1 = t0 + dt;
    e->trackTime = t1;
    if (t1 < 0) return;  // still waiting for its delay
    float dur = e->duration;
    auto complete = [&](float t) {
        ++e->completions;
        // t - t0 also counts any waiting time: from -0.2, something at 0.1 falls 0.3 into the
        // stretch.
        pending_.push_back({at + std::max(0.0f, t - t0), e, true, {}});
    };
    // Must be read before complete() raises the counter, or the zero-length case below would never
    // see its first window.
    bool firstWindow = e->completions == 0 && t0 <= 0;
    if (e->loop && dur > 0) {
        // Counts the cycle ends after t0 up to and including t1: going from 0.8 to 2.3 with a
        // duration of 1 gives the ends at 1 and 2. An end exactly at t0 belonged to the window
        // before. At most 1000 are reported per call.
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
                // The window includes its start but not its end, so a key at 0.5 where one update
                // stops and the next begins fires once, in the later one.
                if (t >= t0 && t < t1) fire(k, t);
            }
    } else if (t0 < dur) {
        // A one-shot's window takes its end in, so a key on the last instant is not lost.
        for (auto& k : keys)
            if (k.time >= t0 && (k.time < t1 || (t1 >= dur && k.time <= dur))) fire(k, k.time);
    }
}

void AnimationState::update(float seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!current_ || !(seconds > 0)) return;
    pending_.clear();
    for (TrackEntry* e = current_.get(); e; e = e->mixingFrom.get()) {
        // mixTime belongs to the entry being faded in, so the oldest entry in the chain, which
        // fades from nothing, has none to advance.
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
        // Splits the update at the moment of the change. If the current entry went from 2 to 3 and
        // the next is due at 2.4, the leftover is 0.6 and the new entry starts 0.4 into the
        // update. One long update can pass through several queued entries this way.
        float leftover = current_->trackTime - next->delay;
        float startAt = std::max(0.0f, seconds - leftover);
        if (next->mixDuration > 0) {
            next->mixingFrom = current_;
        } else {
            // Cut without a fade: the old entry raises nothing after the cut.
            auto old = current_;
            // The old entry was already advanced over the whole update, so what it raised past the
            // cut is removed; the small tolerance keeps items that fall on the cut itself.
            std::erase_if(pending_, [&](const Pending& p) { return p.entry == old && p.at > startAt + 1e-6f; });
        }
        next->trackTime = 0;
        advance(next, startAt, leftover);
        // The fade began when the entry did, so it has already run for the leftover time.
        next->mixTime = leftover;
        current_ = next;
    }
    trimMixes(current_.get());

    // Moved into a local list before any listener runs, since a listener may set, queue or clear
    // animations, or even update again, and that would disturb pending_.
    auto due = std::move(pending_);
    pending_.clear();
    // The sort is stable, so items at the same moment keep the order they were collected in: for
    // one entry, its completion comes before its events.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.at < b.at; });
    for (auto& p : due) {
        if (p.complete) {
            // Calls a copy of the function, so a listener can replace or clear itself while it is
            // running.
            if (auto fn = p.entry->onComplete) fn(*p.entry);
            if (auto fn = onComplete) fn(*p.entry);
        } else {
            if (auto fn = p.entry->onEvent) fn(*p.entry, p.event);
            if (auto fn = onEvent) fn(*p.entry, p.event);
        }
    }
}

void AnimationState::poseOf(const SkeletonData& d, const TrackEntry& e, Pose& out, size_t depth) {
    // The end of the chain, or the depth limit, is sampled straight into the output with no
    // blending.
    if (!e.mixingFrom || depth + 1 >= maxMixDepth) {
        out.setToSetup(d);
        if (e.data) applyAnimation(d, *e.data, e.animationTime(), out);
        return;
    }
    // Each depth has its own two poses, 0 and 1, then 2 and 3, so the deeper call cannot overwrite
    // one still needed here.
    Pose& from = scratch_[2 * depth];
    Pose& own = scratch_[2 * depth + 1];
    poseOf(d, *e.mixingFrom, from, depth + 1);
    own.setToSetup(d);
    if (e.data) applyAnimation(d, *e.data, e.animationTime(), own);
    // With a mix of 0.4 seconds and 0.1 gone, alpha is 0.25; without a mix time the entry's own
    // pose counts in full.
    blendPoses(from, own, e.mixDuration > 0 ? e.mixTime / e.mixDuration : 1, out);
}

void AnimationState::apply(const SkeletonData& d, Pose& pose) {
    // Sized before the recursion starts because poseOf holds references into this vector, which
    // growing it midway would leave dangling.
    if (scratch_.size() < 2 * maxMixDepth) scratch_.resize(2 * maxMixDepth);
    if (!current_) {
        pose.setToSetup(d);
        return;
    }
    // The entries' timelines index bones, slots and constraints directly, so d must be the
    // skeleton their animations were made for.
    poseOf(d, *current_, pose, 0);
}

}  // namespace engine
