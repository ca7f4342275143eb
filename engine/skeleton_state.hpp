// A skeleton's pose and the animation state that drives it on one track.
//
// The state is advanced only by the time its owner gives it (`update`), and
// every event and completion it raises is delivered from inside that call, on
// the event loop.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/skeleton_data.hpp"

namespace engine {

// The local transform of each bone, the colour and attachment of each slot and
// the draw order, in skeleton space.
struct Pose {
    struct Bone {
        float rotation = 0, x = 0, y = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    };
    struct Slot {
        Color color;
        int attachment = -1;  // index into the slot's attachmentNames
        bool keyed = false;   // set by an attachment key of the animation applied
    };
    // Offsets a deform key puts on a slot's mesh (or on the meshes linked to it).
    struct Deform {
        int mesh = -1;  // the mesh keyed, -1: none
        std::vector<float> offsets;
    };
    struct Ik {
        float mix = 1;
        int bend = 1;
        bool compress = false, stretch = false;
    };
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<Deform> deforms;  // per slot
    std::vector<Ik> iks;          // per IK constraint
    std::vector<int> drawOrder;   // slot indices, back to front
    bool orderKeyed = false;

    void setToSetup(const SkeletonData& d);
};

// Writes the animation at `time` (seconds, inside its length) over the pose.
void applyAnimation(const SkeletonData& d, const AnimationData& anim, float time, Pose& pose);
// out = a blended toward b by alpha (0: a, 1: b); rotations take the short way.
void blendPoses(const Pose& a, const Pose& b, float alpha, Pose& out);

// A bone's world transform in skeleton space: x' = a*x + b*y + worldX, y' = c*x + d*y + worldY.
struct BoneWorld {
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};
// Every bone's world transform from the pose, the IK constraints applied in
// their order (those only a skin turns on while `skin` is that skin).
void computeWorld(const SkeletonData& d, const Pose& pose, std::vector<BoneWorld>& out, int skin = -1);

struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float time = 0;         // in the animation
    std::string animation;  // the animation that raised it
};

// One animation played on the track: set, or queued behind another.
struct TrackEntry {
    std::string animation;
    const AnimationData* data = nullptr;  // null: a stand-in of fixed length (missing skeleton or animation)
    bool loop = false;
    float duration = 0;  // seconds
    float delay = 0;     // queued: start once the entry before has played this long
    float trackTime = 0; // seconds played (negative while a first entry waits for its delay)
    float mixDuration = 0, mixTime = 0;
    std::shared_ptr<TrackEntry> mixingFrom;
    int completions = 0;

    // Called from the state's update: at each end of the animation (every
    // cycle of a loop, once for a one-shot), and for each event key passed.
    std::function<void(TrackEntry&)> onComplete;
    std::function<void(TrackEntry&, const SkeletonEvent&)> onEvent;

    // The time in the animation: wrapped for loops, held at the end for one-shots.
    float animationTime() const;
    bool isComplete() const { return !loop && trackTime >= duration; }
};

class AnimationState {
public:
    // Length of the stand-in entries played when a skeleton or animation is missing.
    static constexpr float standInSeconds = 1.0f;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr);

    // Mix (cross-fade) times in seconds, per ordered pair of animation names.
    void setMix(const std::string& from, const std::string& to, float seconds);
    void setMixBothWays(const std::string& a, const std::string& b, float seconds);
    void setDefaultMix(float seconds) { defaultMix_ = seconds; }
    float mix(const std::string& from, const std::string& to) const;

    // Plays `name` at once, replacing the current animation (mixed from it) and
    // dropping whatever was queued.
    std::shared_ptr<TrackEntry> setAnimation(const std::string& name, bool loop);
    // Queues `name` after the last queued (or current) entry. A positive delay
    // starts it once that entry has played for `delay` seconds; a delay of 0 or
    // less counts back from that entry's end (its current cycle for a loop),
    // less the mix time between the two. A start already passed is taken at once.
    std::shared_ptr<TrackEntry> addAnimation(const std::string& name, bool loop, float delay);
    void clearTrack();

    // Advances by `seconds` and delivers the events and completions due, in time order.
    void update(float seconds);
    // Writes the current pose (setup pose, animations, cross-fades) into `pose`.
    void apply(const SkeletonData& d, Pose& pose);

    const std::shared_ptr<TrackEntry>& current() const { return current_; }
    const std::deque<std::shared_ptr<TrackEntry>>& queued() const { return queue_; }

    // Listeners for every entry, called after the entry's own.
    std::function<void(TrackEntry&)> onComplete;
    std::function<void(TrackEntry&, const SkeletonEvent&)> onEvent;

private:
    struct Pending {
        float at;  // seconds into the update
        std::shared_ptr<TrackEntry> entry;
        bool complete;
        SkeletonEvent event;
    };
    std::shared_ptr<TrackEntry> makeEntry(const std::string& name, bool loop);
    void advance(const std::shared_ptr<TrackEntry>& e, float from, float seconds);
    void poseOf(const SkeletonData& d, const TrackEntry& e, Pose& out, size_t depth);

    std::shared_ptr<const SkeletonData> data_;
    std::map<std::pair<std::string, std::string>, float> mixes_;
    float defaultMix_ = 0;
    std::shared_ptr<TrackEntry> current_;
    std::deque<std::shared_ptr<TrackEntry>> queue_;
    std::vector<Pending> pending_;
    std::vector<Pose> scratch_;
    std::set<std::string> told_;  // missing animations already logged  // two poses per level of cross-fade
};

}  // namespace engine
