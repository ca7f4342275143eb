// Skeletons on screen: a display object that poses a shared skeleton file with
// its own animation state and draws it as textured triangles (a quad per
// region, a mesh's own triangles), touched on those triangles.
//
//   engine::SkeletonOptions o;
//   o.smallSetBelow = spineRes;  // the "set@2" pictures on narrow displays
//   auto kid = engine::newSkeleton(group, "kid_machine", o);
//   kid->x = 1000; kid->y = 1020;
//   kid->setMixBothWays("stand", "launch", 0.5f);
//   kid->setAnimation("stand", true);
//   ... per frame: kid->updateMs(elapsedMs, 1000);
//
// The object's x and y place the skeleton's root point; its scale (negative
// mirrors), rotation and alpha apply to the whole skeleton.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/skeleton_data.hpp"
#include "engine/skeleton_state.hpp"

namespace engine {

struct SkeletonOptions {
    std::string folder;     // where the file and its pictures lie; default "data/" + name
    float scale = 1;        // multiplies every length of the file when it is read
    int smallSetBelow = 0;  // device pixel width below which pictures come from "set@2"; 0: never
};

class Skeleton : public CustomDrawable {
public:
    // `data` may be null (missing or malformed file): a placeholder panel is drawn
    // and animations set on it end after AnimationState::standInSeconds.
    Skeleton(std::string skeletonName, std::shared_ptr<const SkeletonData> data, std::string imageFolder);

    const std::string& skeletonName() const { return skeletonName_; }
    bool loaded() const { return data_ != nullptr; }
    const SkeletonData* data() const { return data_.get(); }
    const std::string& imageFolder() const { return imageFolder_; }

    AnimationState& state() { return state_; }
    std::shared_ptr<TrackEntry> setAnimation(const std::string& name, bool loop) { return state_.setAnimation(name, loop); }
    std::shared_ptr<TrackEntry> addAnimation(const std::string& name, bool loop, float delay = 0) {
        return state_.addAnimation(name, loop, delay);
    }
    void setMix(const std::string& from, const std::string& to, float seconds) { state_.setMix(from, to, seconds); }
    void setMixBothWays(const std::string& a, const std::string& b, float seconds) { state_.setMixBothWays(a, b, seconds); }

    // Advances the animation and poses the skeleton; events and completions are
    // delivered from inside. A removed skeleton no longer moves.
    void update(double seconds);
    // The screens' form: milliseconds of the frame divided by the skeleton's pace
    // (milliseconds per animation second; 1000 is the authored speed).
    void updateMs(double ms, double msPerSecond = 1000) { update(ms / (msPerSecond > 0 ? msPerSecond : 1000)); }
    void setToSetupPose();
    bool setSkin(const std::string& name);  // false when the file has no such skin

    const Pose& pose() const { return pose_; }
    const std::vector<BoneWorld>& world() const { return world_; }  // skeleton space, y up
    // A bone's origin in the object's local space (y down); false for an unknown bone.
    bool bonePosition(const std::string& bone, float& x, float& y) const;
    // The picture path of a region as the renderer gets it ("data/NAME/set@2/part.png").
    const std::string& texturePath(int region) const { return textures_[region]; }

    void buildMeshes(std::vector<Mesh>& out) const override;
    Bounds localBounds() const override;
    bool hitTestLocal(float lx, float ly) const override;

    // The placeholder of a skeleton that could not be read: a panel standing on the root point.
    static constexpr float placeholderWidth = 200, placeholderHeight = 240;

private:
    // What one shown picture puts on screen: its vertices in local space (y
    // down), their UVs and its triangles.
    struct Shape {
        const float* xy;
        const float* uvs;
        int vertexCount;
        const int* triangles;
        int indexCount;
        const std::string* texture;
        Color color;  // the attachment's own
    };
    AttachmentRef attachmentOf(int slot) const;
    void meshVertices(int slot, const MeshAttachment& m, std::vector<float>& xy) const;
    // Calls fn(slot, shape) for each shown picture, back to front.
    template <class Fn>
    void forEachShape(Fn&& fn) const;

    std::string skeletonName_;
    std::shared_ptr<const SkeletonData> data_;
    std::string imageFolder_;
    std::vector<std::string> textures_;      // per region
    std::vector<std::string> meshTextures_;  // per mesh
    mutable std::vector<float> xy_;          // a mesh's vertices while it is drawn or touched
    AnimationState state_;
    Pose pose_;
    std::vector<BoneWorld> world_;
    int skin_ = -1, defaultSkin_ = -1;
};

// Reads "FOLDER/NAME.json" (cached per launch) and puts the skeleton into
// `parent` (the stage when null) in its setup pose. Pictures come from the
// folder, or from its "set@2" sub-folder when the device is narrower than
// `smallSetBelow` pixels.
std::shared_ptr<Skeleton> newSkeleton(const GroupPtr& parent, const std::string& name, const SkeletonOptions& opts = {});

}  // namespace engine
