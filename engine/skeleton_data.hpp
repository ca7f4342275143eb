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

// A picture drawn as triangles: on its slot's bone, or with each vertex
// weighted between several bones (the bind positions then lie in each bone's
// space). Each picture is its own file, so the UVs run 0..1 across it, v down.
struct MeshAttachment {
    std::string name;
    std::string path;  // as for regions
    Color color;
    float width = 0, height = 0;
    int vertexCount = 0;
    std::vector<float> uvs;      // u, v per vertex
    std::vector<int> triangles;  // three vertex indices per triangle
    // Unweighted: x, y per vertex. Weighted: per vertex, its weights' count in
    // `bones` followed by that many bone indices; `vertices` holds x, y, weight
    // for each of those bones in turn.
    std::vector<int> bones;
    std::vector<float> vertices;
    // The mesh whose deform keys move this one: itself, or a linked mesh's
    // parent (when it takes the parent's deforms).
    int deformSource = -1;

    bool weighted() const { return !bones.empty(); }
    // How many values a deform key holds: x, y per vertex, or per weight.
    int deformLength() const { return weighted() ? static_cast<int>(vertices.size() / 3 * 2) : vertexCount * 2; }
};

// What a skin shows for a slot and an attachment name.
struct AttachmentRef {
    enum Kind : uint8_t { None, Region, Mesh } kind = None;
    int index = -1;  // into SkeletonData::regions or SkeletonData::meshes
};

struct SkinData {
    std::string name;
    // [slot][attachment name index]; every slot answers for every name of its own.
    std::vector<std::vector<AttachmentRef>> attachments;
    std::vector<int> iks;  // the skin-only IK constraints this skin turns on
};

// Turns one bone to point at a target bone, or two (a parent and its child)
// so the child's tip reaches it, bending the way `bend` says.
struct IkConstraintData {
    std::string name;
    int order = 0;
    std::vector<int> bones;  // one, or a parent and its direct child
    int target = 0;
    float mix = 1;           // 0: the animated pose alone, 1: the constraint's
    int bend = 1;            // 1: the child turns the positive way, -1: the other
    bool compress = false, stretch = false, uniform = false;
    bool skinRequired = false;  // only while the skin shown names it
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

// Offsets added to a mesh's vertices (or, weighted, to each bind position).
struct DeformTimeline {
    int slot = 0;
    int mesh = 0;    // the mesh keyed; linked meshes that take its deforms follow
    int length = 0;  // values per key
    std::vector<float> times;
    std::vector<float> values;  // times.size() * length
    std::vector<Curve> curves;
};

struct IkTimeline {
    int constraint = 0;
    std::vector<float> times;
    std::vector<float> mixes;
    std::vector<int> bends;
    std::vector<char> compress, stretch;
    std::vector<Curve> curves;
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
    std::vector<DeformTimeline> deforms;
    std::vector<IkTimeline> iks;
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
    std::vector<MeshAttachment> meshes;
    std::vector<SkinData> skins;  // "default" first when present
    std::vector<IkConstraintData> iks;  // in the order they are applied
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

// Reads a skeleton export (2.x and 3.x key names; a file of version 4 or later
// is refused). `scale` multiplies every length (bone positions, translations,
// attachment offsets, sizes and vertices). On a malformed or refused document
// (a number outside the range of a float, more than the limits allow) returns
// null and says why in `error`; on a document read with parts left out
// (kinds of attachment, constraint or timeline this runtime does not draw or
// apply) returns the data and names them, by kind and count, in `error`.
std::shared_ptr<const SkeletonData> parseSkeletonJson(const std::string& text, float scale, std::string& error,
                                                      const std::string& name = "");

// The data of an asset-relative skeleton file, read once per file and scale in
// a launch. A missing, unreadable, too large or malformed file logs one
// console line (once) and gives null.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& path, float scale = 1);

}  // namespace engine
