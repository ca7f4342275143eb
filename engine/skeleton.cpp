/*
 * Poses a skeleton and turns it into triangles for drawing, bounds and touch. update advances the
 * animation state, applies it to pose_ and then recomputes world_ from pose_, so the two must be
 * refreshed together and in that order. Drawing, bounds and hit test walk the same shapes through
 * forEachShape, which keeps what is seen and what is touched alike. When the data is null, a
 * placeholder panel takes the place of the shapes.
 */
#include "engine/skeleton.hpp"

#include <algorithm>

#include "engine/device.hpp"
#include "engine/display_internal.hpp"

namespace engine {

namespace {

const Color placeholderFill{200, 170, 120, 255};
const Color placeholderFrame{90, 70, 50, 255};

// A region's corners (bottom-left, top-left, top-right, bottom-right) as two triangles.
const float quadUvs[8] = {0, 1, 0, 0, 1, 0, 1, 1};
const int quadTriangles[6] = {0, 1, 2, 0, 2, 3};

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether (x, y) lies inside the triangle abc (either winding, edges included).
bool insideTriangle(const float* a, const float* b, const float* c, float x, float y) {
    // The cross product's sign tells on which side of the line p-q the point lies. For a(0,0),
    // b(4,0), c(0,4), the point (1,1) gives 4, 8 and 4: one sign, so inside. The point (5,1) gives
    // 4 and -8 for the first two sides: mixed, so outside.
    auto side = [&](const float* p, const float* q) { return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]); };
    float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

void addQuad(Mesh& m, const float* q, const Color& c) {
    // Indices count from the start of the mesh, so a second quad in the same mesh gets 4, 5, 6, 4,
    // 6, 7.
    int base = static_cast<int>(m.vertices.size());
    for (int i = 0; i < 4; ++i) m.vertices.push_back({q[2 * i], q[2 * i + 1], quadUvs[2 * i], quadUvs[2 * i + 1], c});
    for (int k : quadTriangles) m.indices.push_back(base + k);
}

void rectQuad(float* q, float x0, float y0, float x1, float y1) {
    // With y down, y1 is the bottom edge. The corners follow the order of quadUvs, which addQuad
    // pairs with them by position.
    const float v[8] = {x0, y1, x0, y0, x1, y0, x1, y1};
    std::copy(v, v + 8, q);
}

std::string picturePath(const std::string& folder, const std::string& path) {
    return folder + "/" + path + (endsWith(path, ".png") ? "" : ".png");
}

}  // namespace

Skeleton::Skeleton(std::string skeletonName, std::shared_ptr<const SkeletonData> data, std::string imageFolder)
    : skeletonName_(std::move(skeletonName)), data_(std::move(data)), imageFolder_(std::move(imageFolder)), state_(data_) {
    if (!data_) return;
    // Both path lists run parallel to the data's regions and meshes, so the index in an
    // AttachmentRef serves for the attachment and its picture alike.
    textures_.reserve(data_->regions.size());
    for (auto& r : data_->regions) textures_.push_back(picturePath(imageFolder_, r.path));
    meshTextures_.reserve(data_->meshes.size());
    for (auto& m : data_->meshes) meshTextures_.push_back(picturePath(imageFolder_, m.path));
    defaultSkin_ = data_->findSkin("default");
    // A file without a skin called "default" falls back on its first skin, and defaultSkin_ stays
    // -1 only when it has none.
    if (defaultSkin_ < 0 && !data_->skins.empty()) defaultSkin_ = 0;
    setToSetupPose();
}

void Skeleton::setToSetupPose() {
    if (!data_) return;
    pose_.setToSetup(*data_);
    computeWorld(*data_, pose_, world_, skin_);
}

// An unknown name leaves the current skin in place. The pose holds attachment name indices, not
// pictures, so the same pose shows the new skin's pictures at once.
bool Skeleton::setSkin(const std::string& name) {
    if (!data_) return false;
    int s = data_->findSkin(name);
    if (s < 0) return false;
    skin_ = s;
    computeWorld(*data_, pose_, world_, skin_);  // a skin may turn constraints on or off
    return true;
}

void Skeleton::update(double seconds) {
    if (isRemoved()) return;
    auto keep = weak_from_this().lock();  // a callback may drop the screen's last hold on us
    state_.update(static_cast<float>(seconds));
    // Asked again because a callback run by state_.update may have removed the skeleton. The state
    // is advanced even without data, so animations set on a placeholder still run their time.
    if (!data_ || isRemoved()) return;
    state_.apply(*data_, pose_);
    computeWorld(*data_, pose_, world_, skin_);
}

bool Skeleton::bonePosition(const std::string& bone, float& x, float& y) const {
    // Missing data and an unknown bone both end as -1 and take the same way out.
    int b = data_ ? data_->findBone(bone) : -1;
    if (b < 0) return false;
    x = world_[b].worldX;
    y = -world_[b].worldY;
    return true;
}

AttachmentRef Skeleton::attachmentOf(int slot) const {
    int name = pose_.slots[slot].attachment;
    if (name < 0) return {};
    // The chosen skin is asked first and the default skin fills its gaps. Either index may be -1
    // and is then passed over; when neither has the name, the empty reference makes forEachShape
    // show nothing for the slot.
    for (int s : {skin_, defaultSkin_}) {
        if (s < 0) continue;
        const auto& row = data_->skins[s].attachments[slot];
        if (name < static_cast<int>(row.size()) && row[name].kind != AttachmentRef::None) return row[name];
    }
    return {};
}

void Skeleton::meshVertices(int slot, const MeshAttachment& m, std::vector<float>& xy) const {
    xy.resize(static_cast<size_t>(m.vertexCount) * 2);
    const Pose::Deform& df = pose_.deforms[slot];
    // Offsets apply only when they were keyed for the mesh this one takes its deform from and
    // their count fits. Otherwise the mesh is drawn as set up, which keeps the reads below in
    // range.
    const float* off = df.mesh >= 0 && df.mesh == m.deformSource &&
                               df.offsets.size() == static_cast<size_t>(m.deformLength())
                           ? df.offsets.data()
                           : nullptr;
    if (!m.weighted()) {
        const BoneWorld& w = world_[data_->slots[slot].bone];
        for (int v = 0; v < m.vertexCount; ++v) {
            float x = m.vertices[2 * v], y = m.vertices[2 * v + 1];
            if (off) {
                x += off[2 * v];
                y += off[2 * v + 1];
            }
            xy[2 * v] = w.a * x + w.b * y + w.worldX;
            xy[2 * v + 1] = -(w.c * x + w.d * y + w.worldY);  // skeleton y is up, ours is down
        }
        return;
    }
    // Each vertex is the weighted sum of its bind position carried by each of its bones.
    const int* bones = m.bones.data();
    const float* bind = m.vertices.data();
    const BoneWorld* world = world_.data();
    for (int v = 0; v < m.vertexCount; ++v) {
        int n = *bones++;
        float wx = 0, wy = 0;
        for (int k = 0; k < n; ++k, bind += 3) {
            const BoneWorld& w = world[*bones++];
            float x = bind[0], y = bind[1];
            if (off) {
                x += off[0];
                y += off[1];
                off += 2;
            }
            wx += (w.a * x + w.b * y + w.worldX) * bind[2];
            wy += (w.c * x + w.d * y + w.worldY) * bind[2];
        }
        xy[2 * v] = wx;
        xy[2 * v + 1] = -wy;
    }
}

template <class Fn>
void Skeleton::forEachShape(Fn&& fn) const {
    // The shape handed to fn points into q or xy_, both overwritten by later shapes. So fn must
    // copy what it needs before it returns and must not start another walk.
    float q[8];
    for (int slot : pose_.drawOrder) {
        // A fully transparent slot is neither drawn, counted in the bounds nor touchable.
        if (pose_.slots[slot].color.a <= 0) continue;
        AttachmentRef ref = attachmentOf(slot);
        if (ref.kind == AttachmentRef::Region) {
            const BoneWorld& w = world_[data_->slots[slot].bone];
            const RegionAttachment& r = data_->regions[ref.index];
            for (int i = 0; i < 4; ++i) {
                float cx = r.corners[2 * i], cy = r.corners[2 * i + 1];
                q[2 * i] = w.a * cx + w.b * cy + w.worldX;
                q[2 * i + 1] = -(w.c * cx + w.d * cy + w.worldY);  // skeleton y is up, ours is down
            }
            fn(slot, Shape{q, quadUvs, 4, quadTriangles, 6, &textures_[ref.index], r.color});
        } else if (ref.kind == AttachmentRef::Mesh) {
            const MeshAttachment& m = data_->meshes[ref.index];
            meshVertices(slot, m, xy_);
            fn(slot, Shape{xy_.data(), m.uvs.data(), m.vertexCount, m.triangles.data(),
                           static_cast<int>(m.triangles.size()), &meshTextures_[ref.index], m.color});
        }
    }
}

void Skeleton::buildMeshes(std::vector<Mesh>& out) const {
    if (!data_) {
        // The panel stands on the root point: y runs from -240 to 0, with four edge strips 6 units
        // thick laid over the fill.
        const float w = placeholderWidth, h = placeholderHeight, f = 6;
        Mesh m;
        float q[8];
        rectQuad(q, -w / 2, -h, w / 2, 0);
        addQuad(m, q, placeholderFill);
        const float edges[4][4] = {{-w / 2, -h, w / 2, -h + f}, {-w / 2, -f, w / 2, 0},
                                   {-w / 2, -h, -w / 2 + f, 0}, {w / 2 - f, -h, w / 2, 0}};
        for (auto& e : edges) {
            rectQuad(q, e[0], e[1], e[2], e[3]);
            addQuad(m, q, placeholderFrame);
        }
        out.push_back(std::move(m));
        return;
    }
    // Meshes already in the list belong to other objects; remembering the start keeps this
    // skeleton from appending to them.
    size_t first = out.size();
    forEachShape([&](int slot, const Shape& s) {
        const Color& sc = pose_.slots[slot].color;
        // Colour parts run from 0 to 255, so a product is divided by 255 again: 200 tinted by 128
        // gives about 100.
        Color c{sc.r * s.color.r / 255, sc.g * s.color.g / 255, sc.b * s.color.b / 255, sc.a * s.color.a / 255};
        BlendMode blend = data_->slots[slot].blend;
        // Consecutive pictures of one texture and blend share a mesh.
        if (out.size() == first || out.back().texture != *s.texture || out.back().blend != blend) {
            Mesh& m = out.emplace_back();
            m.texture = *s.texture;
            m.blend = blend;
            m.vertices.reserve(s.vertexCount);
            m.indices.reserve(s.indexCount);
        }
        Mesh& m = out.back();
        // A shape's triangles count from its own first vertex, so they are shifted past the
        // vertices merged earlier.
        int base = static_cast<int>(m.vertices.size());
        for (int i = 0; i < s.vertexCount; ++i)
            m.vertices.push_back({s.xy[2 * i], s.xy[2 * i + 1], s.uvs[2 * i], s.uvs[2 * i + 1], c});
        for (int i = 0; i < s.indexCount; ++i) m.indices.push_back(base + s.triangles[i]);
    });
}

Bounds Skeleton::localBounds() const {
    Bounds b;
    if (!data_) {
        b.add(-placeholderWidth / 2, -placeholderHeight);
        b.add(placeholderWidth / 2, 0);
        return b;
    }
    forEachShape([&](int, const Shape& s) {
        for (int i = 0; i < s.vertexCount; ++i) b.add(s.xy[2 * i], s.xy[2 * i + 1]);
    });
    return b;
}

bool Skeleton::hitTestLocal(float lx, float ly) const {
    if (!data_) return DisplayObject::hitTestLocal(lx, ly);
    bool hit = false;
    forEachShape([&](int, const Shape& s) {
        // Once a triangle is hit the remaining shapes are still visited, but their loops end at
        // once.
        for (int i = 0; i + 2 < s.indexCount && !hit; i += 3)
            hit = insideTriangle(s.xy + 2 * s.triangles[i], s.xy + 2 * s.triangles[i + 1], s.xy + 2 * s.triangles[i + 2],
                                 lx, ly);
    });
    return hit;
}

std::shared_ptr<Skeleton> newSkeleton(const GroupPtr& parent, const std::string& name, const SkeletonOptions& opts) {
    std::string folder = opts.folder.empty() ? "data/" + name : opts.folder;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    // Null data is passed on as it is; the Skeleton then shows its placeholder.
    auto data = loadSkeletonData(folder + "/" + name + ".json", opts.scale);
    // The comparison is strict: with a limit of 1024, a device 1024 pixels wide keeps the full
    // pictures. Only the picture folder changes; the JSON file is the same for both sets.
    bool small = opts.smallSetBelow > 0 && device().pixelWidth < opts.smallSetBelow;
    auto sk = std::make_shared<Skeleton>(name, std::move(data), small ? folder + "/set@2" : folder);
    sk->name = name;
    display::add(parent, sk);
    return sk;
}

}  // namespace engine
