// Skeleton files: the bones, slots, skins and animations of one skeleton, as
// read from its JSON export. The data is immutable once read and shared by
// every skeleton on screen that uses the file; each of them keeps its own pose.
//
// Skeleton space is the export's: y up, angles counter-clockwise in degrees.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display.hpp"

namespace engine {

// How a bone takes its parent's transform.
enum class BoneInherit { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

struct BoneData {
    std::string name;
    int parent = -1;  // index into SkeletonData::bones; parents come before children
    float length = 0;
    float x = 0, y = 0, rotation = 0;
    float scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    BoneInherit inherit = BoneInherit::Normal;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color;                // 0..255
    int setupAttachment = -1;   // index into attachmentNames, -1: none
    BlendMode blend = BlendMode::Normal;
    // Every attachment name this slot can show (setup, skins, timelines).
    std::vector<std::string> attachmentNames;
};

// A textured rectangle fixed to its slot's bone.
struct RegionAttachment {
    std::string name;
    std::string path;  // picture name without extension, relative to the skeleton's image folder
    float x = 0, y = 0, rotation = 0, width = 0, height = 0, scaleX = 1, scaleY = 1;
    Color color;
    // Corners in the bone's space: bottom-left, top-left, top-right, bottom-right (x, y pairs).
    float corners[8] = {};
};

struct SkinData {
    std::string name;
    // [slot][attachment name index] -> index into SkeletonData::regions, -1 when absent.
    std::vector<std::vector<int>> regions;
};

// Interpolation from one key to the next.
struct Curve {
    enum Kind { Linear, Stepped, Bezier } kind = Linear;
    float c1 = 0, c2 = 0, c3 = 1, c4 = 1;  // control points (c1, c2) and (c3, c4)
    // Eased fraction for a linear fraction t in 0..1.
    float apply(float t) const;
};

struct BoneTimeline {
    enum Type { Rotate, Translate, Scale, Shear } type = Rotate;
    int bone = 0;
    std::vector<float> times;
    std::vector<float> a, b;  // angle (a only), or x and y
    std::vector<Curve> curves;
};

struct ColorTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<Color> colors;
    std::vector<Curve> curves;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<int> names;  // attachment name index, -1: nothing shown
};

struct DrawOrderTimeline {
    std::vector<float> times;
    std::vector<std::vector<int>> orders;  // slot indices back to front; empty: the setup order
};

struct SkeletonEventKey {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct AnimationData {
    std::string name;
    float duration = 0;  // seconds
    std::vector<BoneTimeline> bones;
    std::vector<ColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;
    DrawOrderTimeline drawOrder;     // no times: not keyed
    std::vector<SkeletonEventKey> events;  // sorted by time
};

struct SkeletonData {
    std::string name;  // the file's name without folder or extension
    std::string version;
    float width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<RegionAttachment> regions;
    std::vector<SkinData> skins;  // "default" first when present
    std::vector<AnimationData> animations;
    // Bones and slots by name, filled by the reader.
    std::unordered_map<std::string, int> boneIndex, slotIndex;

    // Both in constant time, -1 when absent.
    int findBone(const std::string& n) const;
    int findSlot(const std::string& n) const;
    int findSkin(const std::string& n) const;
    const AnimationData* findAnimation(const std::string& n) const;
};

// What a skeleton file may hold: far above any export of the game (a few
// dozen bones, a few hundred KiB), far below what would take a screen minutes
// or gigabytes to build.
struct SkeletonLimits {
    static constexpr size_t fileSize = 16 * 1024 * 1024;
    static constexpr size_t bones = 2000, slots = 2000, skins = 256;
    static constexpr size_t drawOrderEntries = 4'000'000;  // draw-order keys times slots, over the file
};

// Reads a skeleton export (2.x and 3.x key names). `scale` multiplies every
// length (bone positions, translations, attachment offsets and sizes). On a
// malformed document, a number outside the range of a float, or more than the
// limits allow, returns null and says why in `error`.
std::shared_ptr<const SkeletonData> parseSkeletonJson(const std::string& text, float scale, std::string& error,
                                                      const std::string& name = "");

// The data of an asset-relative skeleton file, read once per file and scale in
// a launch. A missing, unreadable, too large or malformed file logs one
// console line (once) and gives null.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& path, float scale = 1);

}  // namespace engine
