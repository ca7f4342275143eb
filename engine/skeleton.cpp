#include "engine/skeleton.hpp"

#include <algorithm>

#include "engine/device.hpp"
#include "engine/display_internal.hpp"

namespace engine {

namespace {

const Color placeholderFill{200, 170, 120, 255};
const Color placeholderFrame{90, 70, 50, 255};

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether (x, y) lies inside the convex quad (four corners, either winding).
bool insideQuad(const float* q, float x, float y) {
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        float cross = (q[2 * j] - q[2 * i]) * (y - q[2 * i + 1]) - (q[2 * j + 1] - q[2 * i + 1]) * (x - q[2 * i]);
        if (cross > 0) pos = true;
        if (cross < 0) neg = true;
        if (pos && neg) return false;
    }
    return true;
}

void addQuad(Mesh& m, const float* q, const Color& c) {
    static const float uv[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    int base = static_cast<int>(m.vertices.size());
    for (int i = 0; i < 4; ++i) m.vertices.push_back({q[2 * i], q[2 * i + 1], uv[2 * i], uv[2 * i + 1], c});
    for (int k : {0, 1, 2, 0, 2, 3}) m.indices.push_back(base + k);
}

void rectQuad(float* q, float x0, float y0, float x1, float y1) {
    const float v[8] = {x0, y1, x0, y0, x1, y0, x1, y1};
    std::copy(v, v + 8, q);
}

}  // namespace

Skeleton::Skeleton(std::string skeletonName, std::shared_ptr<const SkeletonData> data, std::string imageFolder)
    : skeletonName_(std::move(skeletonName)), data_(std::move(data)), imageFolder_(std::move(imageFolder)), state_(data_) {
    if (!data_) return;
    textures_.reserve(data_->regions.size());
    for (auto& r : data_->regions)
        textures_.push_back(imageFolder_ + "/" + r.path + (endsWith(r.path, ".png") ? "" : ".png"));
    defaultSkin_ = data_->findSkin("default");
    if (defaultSkin_ < 0 && !data_->skins.empty()) defaultSkin_ = 0;
    setToSetupPose();
}

void Skeleton::setToSetupPose() {
    if (!data_) return;
    pose_.setToSetup(*data_);
    computeWorld(*data_, pose_, world_);
}

bool Skeleton::setSkin(const std::string& name) {
    if (!data_) return false;
    int s = data_->findSkin(name);
    if (s < 0) return false;
    skin_ = s;
    return true;
}

void Skeleton::update(double seconds) {
    if (isRemoved()) return;
    auto keep = weak_from_this().lock();  // a callback may drop the screen's last hold on us
    state_.update(static_cast<float>(seconds));
    if (!data_ || isRemoved()) return;
    state_.apply(*data_, pose_);
    computeWorld(*data_, pose_, world_);
}

bool Skeleton::bonePosition(const std::string& bone, float& x, float& y) const {
    int b = data_ ? data_->findBone(bone) : -1;
    if (b < 0) return false;
    x = world_[b].worldX;
    y = -world_[b].worldY;
    return true;
}

int Skeleton::regionOf(int slot) const {
    int name = pose_.slots[slot].attachment;
    if (name < 0) return -1;
    for (int s : {skin_, defaultSkin_}) {
        if (s < 0) continue;
        const auto& row = data_->skins[s].regions[slot];
        if (name < static_cast<int>(row.size()) && row[name] >= 0) return row[name];
    }
    return -1;
}

template <class Fn>
void Skeleton::forEachQuad(Fn&& fn) const {
    float q[8];
    for (int slot : pose_.drawOrder) {
        if (pose_.slots[slot].color.a <= 0) continue;
        int r = regionOf(slot);
        if (r < 0) continue;
        const BoneWorld& w = world_[data_->slots[slot].bone];
        const float* c = data_->regions[r].corners;
        for (int i = 0; i < 4; ++i) {
            float cx = c[2 * i], cy = c[2 * i + 1];
            q[2 * i] = w.a * cx + w.b * cy + w.worldX;
            q[2 * i + 1] = -(w.c * cx + w.d * cy + w.worldY);  // skeleton y is up, ours is down
        }
        fn(slot, r, q);
    }
}

void Skeleton::buildMeshes(std::vector<Mesh>& out) const {
    if (!data_) {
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
    size_t first = out.size();
    forEachQuad([&](int slot, int r, const float* q) {
        const Color& sc = pose_.slots[slot].color;
        const Color& rc = data_->regions[r].color;
        Color c{sc.r * rc.r / 255, sc.g * rc.g / 255, sc.b * rc.b / 255, sc.a * rc.a / 255};
        BlendMode blend = data_->slots[slot].blend;
        // Consecutive pictures of one texture and blend share a mesh.
        if (out.size() == first || out.back().texture != textures_[r] || out.back().blend != blend) {
            Mesh& m = out.emplace_back();
            m.texture = textures_[r];
            m.blend = blend;
            m.vertices.reserve(4);
            m.indices.reserve(6);
        }
        addQuad(out.back(), q, c);
    });
}

Bounds Skeleton::localBounds() const {
    Bounds b;
    if (!data_) {
        b.add(-placeholderWidth / 2, -placeholderHeight);
        b.add(placeholderWidth / 2, 0);
        return b;
    }
    forEachQuad([&](int, int, const float* q) {
        for (int i = 0; i < 4; ++i) b.add(q[2 * i], q[2 * i + 1]);
    });
    return b;
}

bool Skeleton::hitTestLocal(float lx, float ly) const {
    if (!data_) return DisplayObject::hitTestLocal(lx, ly);
    bool hit = false;
    forEachQuad([&](int, int, const float* q) { hit = hit || insideQuad(q, lx, ly); });
    return hit;
}

std::shared_ptr<Skeleton> newSkeleton(const GroupPtr& parent, const std::string& name, const SkeletonOptions& opts) {
    std::string folder = opts.folder.empty() ? "data/" + name : opts.folder;
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    auto data = loadSkeletonData(folder + "/" + name + ".json", opts.scale);
    bool small = opts.smallSetBelow > 0 && device().pixelWidth < opts.smallSetBelow;
    auto sk = std::make_shared<Skeleton>(name, std::move(data), small ? folder + "/set@2" : folder);
    sk->name = name;
    display::add(parent, sk);
    return sk;
}

}  // namespace engine
