/*
 * Reads a skeleton's JSON export into a SkeletonData whose bones, slots, skins, attachments and
 * animations refer to one another by index. Reader goes through the sections in a fixed order,
 * since later ones look up names that earlier ones registered. Input it can't accept is thrown as
 * an exception, which parse turns into a null result and a message; parts that are merely not
 * supported are counted and reported beside a usable result. loadSkeletonData adds reading from
 * disk and a cache held by the runtime. Curve::apply gives the easing between two keys.
 */
#include "engine/skeleton_data.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/read_file.hpp"
#include "engine/runtime.hpp"

namespace engine {

using nlohmann::json;

// Turns the elapsed share of the time between two keys into the share of the way between their
// values. A Bezier result may leave 0..1, because its y control points are not clamped, so a value
// can overshoot its key.
float Curve::apply(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    if (kind == Linear) return t;
    // The earlier key's value holds until the very end of the span.
    if (kind == Stepped) return t >= 1 ? 1.0f : 0.0f;
    // Cubic bezier from (0, 0) to (1, 1): find the parameter whose x is t, then its y.
    // The x control points are kept inside 0..1 when read, so x grows with the parameter.
    auto bez = [](float p1, float p2, float u) {
        // With end points 0 and 1, the first Bernstein term drops out and the last needs no
        // factor.
        float v = 1 - u;
        return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
    };
    // Newton steps, kept inside a shrinking bracket (halving where the slope is flat).
    float lo = 0, hi = 1, u = t;
    for (int i = 0; i < 30; ++i) {
        float xu = bez(c1, c3, u) - t;
        if (std::fabs(xu) < 1e-7f) break;
        // Since x grows with the parameter, the sign of the error tells which end of the bracket
        // may move up to u.
        if (xu < 0) lo = u; else hi = u;
        float v = 1 - u;
        float slope = 3 * v * v * c1 + 6 * v * u * (c3 - c1) + 3 * u * u * (1 - c3);
        // The value -1 can never lie inside the bracket, so a nearly flat slope falls through to
        // halving in the next line. The same happens to a Newton step that leaves the bracket.
        float next = slope > 1e-6f ? u - xu / slope : -1;
        u = (next > lo && next < hi) ? next : 0.5f * (lo + hi);
    }
    return bez(c2, c4, u);
}

// The find methods that return an index use -1 for an unknown name, and callers must test for it
// before indexing.
int SkeletonData::findBone(const std::string& n) const {
    auto it = boneIndex.find(n);
    return it == boneIndex.end() ? -1 : it->second;
}
int SkeletonData::findSlot(const std::string& n) const {
    auto it = slotIndex.find(n);
    return it == slotIndex.end() ? -1 : it->second;
}
int SkeletonData::findSkin(const std::string& n) const {
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i].name == n) return static_cast<int>(i);
    return -1;
}
// The pointer leads into the animations list, so it holds only as long as the data lives and that
// list is not changed.
const AnimationData* SkeletonData::findAnimation(const std::string& n) const {
    for (auto& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

namespace {

// Thrown by the reading helpers from any depth and caught in parse, so the code between needs no
// error returns.
struct Malformed {
    std::string why;
};
// A well-formed file of a version this runtime does not read.
struct Refused {
    std::string why;
};

// A number of the file as a float: one that a float cannot hold is malformed
// (turned into a float it would be undefined, and nothing real is that big).
float asFloat(const json& v, const std::string& what) {
    // Read as a double first so that the range can be tested before narrowing: 1e39 fits a double
    // but not a float, and is refused here.
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) throw Malformed{what + " is out of range"};
    return static_cast<float>(d);
}

// An absent key and a null both give the default, while a value of the wrong type makes the whole
// file malformed. str follows the same rule.
float num(const json& o, const char* key, float def) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return def;
    if (!it->is_number()) throw Malformed{std::string("\"") + key + "\" is not a number"};
    return asFloat(*it, std::string("\"") + key + "\"");
}

std::string str(const json& o, const char* key, const std::string& def = "") {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return def;
    if (!it->is_string()) throw Malformed{std::string("\"") + key + "\" is not a text"};
    return it->get<std::string>();
}

// Milder than num and str: a value that is not true or false counts as absent instead of being
// refused.
bool flag(const json& o, const char* key, bool def) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_boolean()) return def;
    return it->get<bool>();
}

// Gives a reference in either case, to the value inside the document or to one shared null, so
// callers can chain lookups and test is_null. The document must outlive the reference.
const json& member(const json& o, const char* key) {
    static const json none;
    auto it = o.find(key);
    return it == o.end() ? none : *it;
}

void need(bool ok, const std::string& why) {
    if (!ok) throw Malformed{why};
}

// "RRGGBBAA" or "RRGGBB".
Color hexColor(const std::string& s) {
    // A text that is neither six nor eight characters long gives the default Color instead of an
    // error.
    Color c;
    if (s.size() != 8 && s.size() != 6) return c;
    // Reads two hex digits starting at i: "80" becomes 8 * 16 + 0 = 128. A character that is not a
    // hex digit counts as 0.
    auto part = [&](size_t i) {
        int v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char ch = s[k];
            int d = ch >= '0' && ch <= '9' ? ch - '0'
                  : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                  : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : 0;
            v = v * 16 + d;
        }
        return static_cast<float>(v);
    };
    c.r = part(0);
    c.g = part(2);
    c.b = part(4);
    c.a = s.size() == 8 ? part(6) : 255;
    return c;
}

// An unknown blend name is drawn as normal blending, without a report.
BlendMode blendOf(const std::string& s) {
    if (s == "additive") return BlendMode::Add;
    if (s == "multiply") return BlendMode::Multiply;
    if (s == "screen") return BlendMode::Screen;
    return BlendMode::Normal;
}

BoneInherit inheritOf(const json& b) {
    // The newer text form decides whenever it is present, and an unknown word in it means Normal.
    // The two flags are looked at only when the text is absent or empty.
    auto t = str(b, "transform");
    if (t == "onlyTranslation") return BoneInherit::OnlyTranslation;
    if (t == "noRotationOrReflection") return BoneInherit::NoRotationOrReflection;
    if (t == "noScale") return BoneInherit::NoScale;
    if (t == "noScaleOrReflection") return BoneInherit::NoScaleOrReflection;
    if (!t.empty()) return BoneInherit::Normal;
    // 2.x: two flags.
    bool rot = flag(b, "inheritRotation", true), scl = flag(b, "inheritScale", true);
    if (!rot && !scl) return BoneInherit::OnlyTranslation;
    if (!rot) return BoneInherit::NoRotationOrReflection;
    if (!scl) return BoneInherit::NoScale;
    return BoneInherit::Normal;
}

// The curve from this key to the next: "stepped", "linear", [c1, c2, c3, c4],
// or c1 with "c2", "c3" and "c4" beside it.
Curve curveOf(const json& key) {
    // A key without a curve, or with one in a form not known here, keeps the default Curve.
    Curve c;
    auto it = key.find("curve");
    if (it == key.end()) return c;
    if (it->is_string()) {
        if (*it == "stepped") c.kind = Curve::Stepped;
        return c;
    }
    if (it->is_array()) {
        if (it->size() < 4) return c;
        // All four entries are checked before the kind changes, so a bad list never leaves a
        // half-filled Bezier.
        for (size_t i = 0; i < 4; ++i)
            if (!(*it)[i].is_number()) return c;
        c.kind = Curve::Bezier;
        c.c1 = asFloat((*it)[0], "a curve");
        c.c2 = asFloat((*it)[1], "a curve");
        c.c3 = asFloat((*it)[2], "a curve");
        c.c4 = asFloat((*it)[3], "a curve");
    } else if (it->is_number()) {
        // In this form the other three numbers may be missing; a lone 0.25 becomes the control
        // points (0.25, 0) and (1, 1).
        c.kind = Curve::Bezier;
        c.c1 = asFloat(*it, "a curve");
        c.c2 = num(key, "c2", 0);
        c.c3 = num(key, "c3", 1);
        c.c4 = num(key, "c4", 1);
    } else {
        return c;
    }
    // Only the x control points are clamped, because the search in Curve::apply needs x to grow
    // with the parameter. A c1 of 1.2 becomes 1; c2 and c4 keep their values so that curves may
    // overshoot.
    c.c1 = std::clamp(c.c1, 0.0f, 1.0f);
    c.c3 = std::clamp(c.c3, 0.0f, 1.0f);
    return c;
}

// Keys sorted by time (exports keep them in order; a hand-edited file may not).
std::vector<const json*> sortedKeys(const json& arr, const std::string& what) {
    need(arr.is_array(), what + " is not a list of keys");
    // The list points into the parsed document instead of copying the keys, so it is valid only
    // while that document is alive and unchanged.
    std::vector<const json*> keys;
    for (auto& k : arr) {
        need(k.is_object(), what + " has a key that is not an object");
        keys.push_back(&k);
    }
    // The sort is stable, so keys with equal times stay in file order. A key without a time counts
    // as time 0.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const json* x, const json* y) { return num(*x, "time", 0) < num(*y, "time", 0); });
    return keys;
}

// Works out the four corners in the bone's space once, so that drawing needs only the bone's
// transform. The order is scale, rotate, then move. For a 100 by 50 region turned by 90 degrees
// and moved by x = 10, the bottom-left corner (-50, -25) lands on (35, -50). Position and size
// must already carry the file scale.
void computeCorners(RegionAttachment& r) {
    float hw = r.width * 0.5f * r.scaleX, hh = r.height * 0.5f * r.scaleY;
    float rad = r.rotation * static_cast<float>(M_PI) / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    const float local[8] = {-hw, -hh, -hw, hh, hw, hh, hw, -hh};
    for (int i = 0; i < 4; ++i) {
        float px = local[2 * i], py = local[2 * i + 1];
        r.corners[2 * i] = px * cs - py * sn + r.x;
        r.corners[2 * i + 1] = px * sn + py * cs + r.y;
    }
}

// A whole number read from a float of the file (a vertex's bone index or
// weight count, a triangle's corner): refused unless it is one, in lo..hi.
int wholeIn(const json& v, int lo, int hi, const std::string& what) {
    need(v.is_number(), what + " is not a number");
    // Checked as a double before the cast, since casting a value outside int's range is undefined.
    // 3.0 passes as 3, while 3.5 is refused.
    double x = v.get<double>();
    need(std::isfinite(x) && x == std::floor(x) && x >= lo && x <= hi, what + " is out of range");
    return static_cast<int>(x);
}

// The factor mul is for lists of lengths, which take the file scale; UVs keep the default of 1.
std::vector<float> numbers(const json& arr, const std::string& what, float mul = 1) {
    need(arr.is_array(), what + " is not a list of numbers");
    std::vector<float> out;
    out.reserve(arr.size());
    for (auto& v : arr) {
        need(v.is_number(), what + " holds something that is not a number");
        out.push_back(asFloat(v, what) * mul);
    }
    return out;
}

// The version's first number ("3.8.99" -> 3), 0 when it has none.
int majorVersion(const std::string& v) {
    // At most six digits are read, which keeps the number far below int's limit. A version text
    // that starts with something else gives 0 and so passes the version test in read.
    int major = 0;
    size_t i = 0;
    while (i < v.size() && i < 6 && v[i] >= '0' && v[i] <= '9') major = major * 10 + (v[i++] - '0');
    return i == 0 ? 0 : major;
}

// The latest key time of a list of keys that is not read (a kind of timeline
// left out still makes the animation last until its last key).
float lastKeyTime(const json& keys) {
    // Starting at 0 means that times below zero and keys without a numeric time never shorten the
    // result. Something that is not a list gives 0.
    float t = 0;
    if (!keys.is_array()) return t;
    for (auto& k : keys) {
        if (!k.is_object()) continue;
        auto it = k.find("time");
        if (it != k.end() && it->is_number()) t = std::max(t, asFloat(*it, "\"time\""));
    }
    return t;
}

// Fills one SkeletonData from one document. It keeps a reference to the target, which must outlive
// it, and gathers links, name maps and left-out counts as it goes, so each document needs a Reader
// of its own.
class Reader {
public:
    Reader(SkeletonData& d, float scale) : d_(d), scale_(scale) {}

    void read(const json& root) {
        need(root.is_object(), "the document is not an object");
        const json& head = member(root, "skeleton");
        if (head.is_object()) {
            // The version comes before all other sections so that a refused export is recognised
            // before its keys can be misread.
            d_.version = str(head, "spine");
            d_.width = num(head, "width", 0) * scale_;
            d_.height = num(head, "height", 0) * scale_;
        }
        // Version 4 moved and renamed keys that 3.x readers take for others.
        if (majorVersion(d_.version) >= 4)
            throw Refused{"a version " + d_.version + " export, which is not read (2.x and 3.x exports are)"};
        // The order matters: slots and IK constraints look up bones, skins look up slots and
        // constraints, and animations look up all of these as well as the event defaults.
        readBones(member(root, "bones"));
        readSlots(member(root, "slots"));
        readIks(member(root, "ik"));
        countList(member(root, "transform"), "transform constraint");
        countList(member(root, "path"), "path constraint");
        readSkins(member(root, "skins"));
        readEvents(member(root, "events"));
        const json& anims = member(root, "animations");
        if (!anims.is_null()) {
            need(anims.is_object(), "\"animations\" is not an object");
            for (auto it = anims.begin(); it != anims.end(); ++it) readAnimation(it.key(), it.value());
        }
        // Every skin answers for every attachment name of every slot.
        for (auto& skin : d_.skins) {
            // Animations are read after the skins and may add attachment names to a slot. A row
            // that knew two names of a slot that ended with three gets an empty third entry, so a
            // name index stays within every row.
            skin.attachments.resize(d_.slots.size());
            for (size_t s = 0; s < d_.slots.size(); ++s) skin.attachments[s].resize(d_.slots[s].attachmentNames.size());
        }
    }

    // "2 clipping attachments, 1 path constraint, ..."; empty when nothing was left out.
    std::string leftOut() const {
        std::string out;
        for (auto& l : leftOut_) {
            if (!out.empty()) out += ", ";
            out += std::to_string(l.count) + " " + (l.count > 1 ? l.many : l.one);
        }
        return out;
    }

private:
    // `n` more of a kind of part the runtime does not draw or apply, named in
    // the singular ("clipping attachment"); the plural is the singular and an
    // "s" unless given.
    void leave(const std::string& one, int n = 1, const std::string& many = "") {
        // Kinds are told apart by their singular text, so calls meant to be counted together must
        // pass exactly the same words.
        for (auto& l : leftOut_)
            if (l.one == one) {
                l.count += n;
                return;
            }
        leftOut_.push_back({one, many.empty() ? one + "s" : many, n});
    }

    // The index of an attachment name in its slot's list, added when new.
    int nameIndex(int slot, const std::string& n) {
        // The map and the slot's attachmentNames grow together, and a new name's index is the
        // list's length before it is added. Names are only appended, so indices already stored in
        // skins and timelines stay right.
        auto& names = attachmentIndex_[static_cast<size_t>(slot)];
        auto [it, fresh] = names.try_emplace(n, static_cast<int>(d_.slots[slot].attachmentNames.size()));
        if (fresh) d_.slots[slot].attachmentNames.push_back(n);
        return it->second;
    }

    // Called before the elements are read, so an oversized list is refused before memory is spent
    // on it.
    void limit(size_t count, size_t most, const char* what) {
        if (count > most) throw Malformed{"more than " + std::to_string(most) + " " + what};
    }

    // A list counts once per element; something present that is not a list counts as one. An
    // absent or empty list reports nothing.
    void countList(const json& list, const std::string& kind) {
        if (list.is_array() && !list.empty()) leave(kind, static_cast<int>(list.size()));
        else if (!list.is_null() && !list.is_array()) leave(kind);
    }

    void readBones(const json& bones) {
        need(bones.is_array() && !bones.empty(), "no bones");
        limit(bones.size(), SkeletonLimits::bones, "bones");
        for (auto& b : bones) {
            need(b.is_object(), "a bone is not an object");
            BoneData bd;
            bd.name = str(b, "name");
            need(!bd.name.empty(), "a bone has no name");
            // The index is the list's length before the bone is added, which is the place it gets
            // at the end of the loop. emplace reports false for a name already present.
            need(d_.boneIndex.emplace(bd.name, static_cast<int>(d_.bones.size())).second,
                 "bone \"" + bd.name + "\" is named twice");
            std::string parent = str(b, "parent");
            if (!parent.empty()) {
                // Only names registered so far can be found, so a parent that comes later in the
                // file counts as unknown and makes the file malformed.
                bd.parent = d_.findBone(parent);
                need(bd.parent >= 0, "bone \"" + bd.name + "\" has an unknown parent \"" + parent + "\"");
            }
            // Lengths and positions take the file scale; angles, scale factors and shears have no
            // length in them and stay as they are.
            bd.length = num(b, "length", 0) * scale_;
            bd.x = num(b, "x", 0) * scale_;
            bd.y = num(b, "y", 0) * scale_;
            bd.rotation = num(b, "rotation", 0);
            bd.scaleX = num(b, "scaleX", 1);
            bd.scaleY = num(b, "scaleY", 1);
            bd.shearX = num(b, "shearX", 0);
            bd.shearY = num(b, "shearY", 0);
            bd.inherit = inheritOf(b);
            d_.bones.push_back(std::move(bd));
        }
    }

    void readSlots(const json& slots) {
        if (slots.is_null()) return;
        need(slots.is_array(), "\"slots\" is not a list");
        limit(slots.size(), SkeletonLimits::slots, "slots");
        // The place of a slot in this list is also its place in the setup draw order, which
        // drawOrderOf starts from.
        for (auto& s : slots) {
            need(s.is_object(), "a slot is not an object");
            SlotData sd;
            sd.name = str(s, "name");
            need(!sd.name.empty(), "a slot has no name");
            std::string bone = str(s, "bone");
            sd.bone = d_.findBone(bone);
            need(sd.bone >= 0, "slot \"" + sd.name + "\" has an unknown bone \"" + bone + "\"");
            sd.color = hexColor(str(s, "color", "ffffffff"));
            std::string att = str(s, "attachment");
            // The older "additive" flag wins over a "blend" text when both are present.
            sd.blend = flag(s, "additive", false) ? BlendMode::Add : blendOf(str(s, "blend", "normal"));
            // A second slot of the same name is never found by name.
            d_.slotIndex.emplace(sd.name, static_cast<int>(d_.slots.size()));
            // The slot and its name map must both be in place before nameIndex runs, because it
            // indexes both with the new slot's number.
            d_.slots.push_back(std::move(sd));
            attachmentIndex_.emplace_back();
            if (!att.empty()) d_.slots.back().setupAttachment = nameIndex(static_cast<int>(d_.slots.size()) - 1, att);
        }
    }

    // The index is lasting only once readIks has sorted the list; the skins and animations that
    // ask for it are read after that.
    int findIk(const std::string& n) const {
        for (size_t i = 0; i < d_.iks.size(); ++i)
            if (d_.iks[i].name == n) return static_cast<int>(i);
        return -1;
    }

    void readIks(const json& iks) {
        if (iks.is_null()) return;
        need(iks.is_array(), "\"ik\" is not a list");
        limit(iks.size(), SkeletonLimits::bones, "IK constraints");
        int index = 0;
        for (auto& c : iks) {
            need(c.is_object(), "an IK constraint is not an object");
            IkConstraintData ik;
            ik.name = str(c, "name");
            // Clamped before the cast, because turning a float beyond int's range into an int is
            // undefined. A constraint without an order takes its position in the file.
            ik.order = static_cast<int>(std::clamp(num(c, "order", static_cast<float>(index)), -1e6f, 1e6f));
            // Advanced before any of the exits below, so constraints that are left out still take
            // up a position.
            ++index;
            const json& bones = member(c, "bones");
            need(bones.is_array(), "IK constraint \"" + ik.name + "\" has no list of bones");
            bool known = true;
            // All the names are gone through, and one unknown name marks the whole constraint. It
            // is then left out while the rest of the file stays usable.
            for (auto& b : bones) {
                int i = b.is_string() ? d_.findBone(b.get<std::string>()) : -1;
                known = known && i >= 0;
                ik.bones.push_back(i);
            }
            ik.target = d_.findBone(str(c, "target"));
            if (!known || ik.target < 0) {
                leave("IK constraint naming an unknown bone", 1, "IK constraints naming an unknown bone");
                continue;
            }
            // Two bones must be given as parent and then child: the second one's parent has to be
            // the first, with no bone between them.
            if (ik.bones.empty() || ik.bones.size() > 2 ||
                (ik.bones.size() == 2 && d_.bones[ik.bones[1]].parent != ik.bones[0])) {
                leave("IK constraint that is not one bone or a parent and its child", 1,
                      "IK constraints that are not one bone or a parent and its child");
                continue;
            }
            ik.mix = num(c, "mix", 1);
            // The bend direction is kept as a sign, 1 or -1.
            ik.bend = flag(c, "bendPositive", true) ? 1 : -1;
            ik.compress = flag(c, "compress", false);
            ik.stretch = flag(c, "stretch", false);
            ik.uniform = flag(c, "uniform", false);
            ik.skinRequired = flag(c, "skin", false);
            // Only the softness is left out here; the constraint itself is still kept and applied
            // without it.
            if (num(c, "softness", 0) != 0) leave("IK softness value");
            d_.iks.push_back(std::move(ik));
        }
        // Constraints with equal order stay in file order. This sort fixes the indices that findIk
        // hands to skins and timelines.
        std::stable_sort(d_.iks.begin(), d_.iks.end(),
                         [](const IkConstraintData& a, const IkConstraintData& b) { return a.order < b.order; });
    }

    void readSkins(const json& skins) {
        if (skins.is_null()) return;
        limit(skins.size(), SkeletonLimits::skins, "skins");
        if (skins.is_object()) {  // 2.x to 3.7: { skin: { slot: { attachment: {...} } } }
            // The object form has no place for constraints per skin, so a null goes along and
            // readSkin skips that part.
            for (auto it = skins.begin(); it != skins.end(); ++it) readSkin(it.key(), it.value(), json());
        } else {  // 3.8 on: [ { "name": skin, "attachments": { slot: { attachment: {...} } } } ]
            need(skins.is_array(), "\"skins\" is neither an object nor a list");
            for (auto& s : skins) {
                need(s.is_object(), "a skin is not an object");
                // An entry without a name is taken for the default skin.
                readSkin(str(s, "name", "default"), member(s, "attachments"), s);
            }
        }
        // The links hold skin indices in reading order, so they must be resolved before the
        // partition below moves the skins about.
        linkMeshes();
        // The default skin first: attachments not in the chosen skin come from it.
        std::stable_partition(d_.skins.begin(), d_.skins.end(), [](const SkinData& s) { return s.name == "default"; });
    }

    void readSkin(const std::string& name, const json& slots, const json& skinObject) {
        SkinData skin;
        skin.name = name;
        skin.attachments.resize(d_.slots.size());
        if (skinObject.is_object()) {
            const json& iks = member(skinObject, "ik");
            // Names of constraints that are unknown or were left out are passed over silently, as
            // the constraint itself has already been counted.
            if (iks.is_array())
                for (auto& n : iks)
                    if (int i = n.is_string() ? findIk(n.get<std::string>()) : -1; i >= 0) skin.iks.push_back(i);
            countList(member(skinObject, "transform"), "transform constraint");
            countList(member(skinObject, "path"), "path constraint");
        }
        // The skin is added only at the end of this method, so its future index is taken now for
        // the links to linked meshes. No other skin may be added in between.
        int skinIndex = static_cast<int>(d_.skins.size());
        if (!slots.is_null()) {
            need(slots.is_object(), "skin \"" + name + "\" is not an object");
            for (auto it = slots.begin(); it != slots.end(); ++it) {
                int slot = d_.findSlot(it.key());
                // An unknown slot here makes the whole file malformed, unlike an unknown slot in
                // an animation, which is only left out.
                need(slot >= 0, "skin \"" + name + "\" names an unknown slot \"" + it.key() + "\"");
                need(it->is_object(), "skin \"" + name + "\": slot \"" + it.key() + "\" is not an object");
                for (auto a = it->begin(); a != it->end(); ++a) {
                    need(a->is_object(), "attachment \"" + a.key() + "\" is not an object");
                    AttachmentRef ref = readAttachment(skinIndex, slot, a.key(), *a);
                    // An unsupported attachment takes no entry in the row. A slot that names it
                    // therefore finds nothing in this skin.
                    if (ref.kind == AttachmentRef::None) continue;
                    int idx = nameIndex(slot, a.key());
                    auto& row = skin.attachments[slot];
                    // Name indices are shared by all skins, so this skin's first attachment may
                    // well have index 5; the row then grows to six entries, with the others empty.
                    if (static_cast<int>(row.size()) <= idx) row.resize(idx + 1);
                    row[idx] = ref;
                }
            }
        }
        d_.skins.push_back(std::move(skin));
    }

    // Stores the attachment in the flat list of its kind and returns the kind with the index
    // there. Unsupported kinds are counted and give an empty reference.
    AttachmentRef readAttachment(int skin, int slot, const std::string& key, const json& a) {
        std::string type = str(a, "type", "region");
        if (type == "region") {
            RegionAttachment r;
            r.name = str(a, "name", key);
            // The picture path falls back on the name, and the name on the key under which the
            // skin lists the attachment.
            r.path = str(a, "path", r.name);
            r.x = num(a, "x", 0) * scale_;
            r.y = num(a, "y", 0) * scale_;
            r.rotation = num(a, "rotation", 0);
            r.width = num(a, "width", 32) * scale_;
            r.height = num(a, "height", 32) * scale_;
            r.scaleX = num(a, "scaleX", 1);
            r.scaleY = num(a, "scaleY", 1);
            r.color = hexColor(str(a, "color", "ffffffff"));
            // Must follow the fields above, since the corners are worked out from position, size,
            // scale and rotation.
            computeCorners(r);
            d_.regions.push_back(std::move(r));
            return {AttachmentRef::Region, static_cast<int>(d_.regions.size() - 1)};
        }
        // 2.x named its weighted meshes apart.
        if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh") return readMesh(key, a);
        // A linked mesh is stored with its own name, picture and colour but without geometry. Its
        // parent may lie in a skin not read yet, so the rest is noted in links_ and filled in by
        // linkMeshes.
        if (type == "linkedmesh" || type == "weightedlinkedmesh") {
            MeshAttachment m = meshHead(key, a);
            // 3.x says "deform", 2.x "ffd": whether it takes its parent's deform keys.
            bool inherit = flag(a, "deform", flag(a, "ffd", true));
            d_.meshes.push_back(std::move(m));
            int index = static_cast<int>(d_.meshes.size() - 1);
            links_.push_back({index, skin, slot, str(a, "skin", "default"), str(a, "parent"), inherit});
            return {AttachmentRef::Mesh, index};
        }
        if (type == "boundingbox") leave("bounding box attachment");
        else if (type == "path") leave("path attachment");
        else if (type == "point") leave("point attachment");
        else if (type == "clipping") leave("clipping attachment");
        else leave("attachment of an unknown type", 1, "attachments of unknown types");
        return {};
    }

    MeshAttachment meshHead(const std::string& key, const json& a) {
        MeshAttachment m;
        m.name = str(a, "name", key);
        m.path = str(a, "path", m.name);
        m.color = hexColor(str(a, "color", "ffffffff"));
        m.width = num(a, "width", 32) * scale_;
        m.height = num(a, "height", 32) * scale_;
        return m;
    }

    AttachmentRef readMesh(const std::string& key, const json& a) {
        MeshAttachment m = meshHead(key, a);
        std::string what = "mesh \"" + m.name + "\"";
        m.uvs = numbers(member(a, "uvs"), what + ": \"uvs\"");
        need(m.uvs.size() % 2 == 0 && !m.uvs.empty(), what + " has an odd count of UVs");
        m.vertexCount = static_cast<int>(m.uvs.size() / 2);
        const json& tris = member(a, "triangles");
        need(tris.is_array() && tris.size() % 3 == 0, what + " has no whole triangles");
        // Each corner must name an existing vertex, so drawing can use these indices without
        // checking them again.
        for (auto& t : tris) m.triangles.push_back(wholeIn(t, 0, m.vertexCount - 1, what + ": a triangle's corner"));
        const json& verts = member(a, "vertices");
        need(verts.is_array(), what + " has no vertices");
        // Equal counts mean plain x and y pairs. The weighted form can't be mistaken for it, since
        // it needs at least five numbers per vertex against two UVs: four vertices give 8 UVs and
        // 8 plain coordinates, but at least 20 weighted numbers.
        if (verts.size() == m.uvs.size()) {
            m.vertices = numbers(verts, what + ": \"vertices\"", scale_);
        } else {
            // Weighted: per vertex, the bones' count, then bone, x, y, weight for each.
            int boneCount = static_cast<int>(d_.bones.size());
            // Position in one flat list whose records differ in length. A vertex with two bones
            // takes 1 + 2 * 4 = 9 entries.
            size_t at = 0;
            for (int v = 0; v < m.vertexCount; ++v) {
                need(at < verts.size(), what + " has fewer weighted vertices than UVs");
                int n = wholeIn(verts[at++], 1, boneCount, what + ": a vertex's bone count");
                // Makes sure the whole record is there, so the loop below can read its entries
                // without further range checks.
                need(at + 4 * static_cast<size_t>(n) <= verts.size(), what + ": a vertex's weights are cut short");
                m.bones.push_back(n);
                for (int k = 0; k < n; ++k, at += 4) {
                    // bones receives counts and indices, vertices receives x, y and weight per
                    // bone. Skeleton::meshVertices walks the two in step and relies on this
                    // layout.
                    m.bones.push_back(wholeIn(verts[at], 0, boneCount - 1, what + ": a weight's bone"));
                    for (int j = 1; j <= 3; ++j) need(verts[at + j].is_number(), what + ": a weight is not a number");
                    m.vertices.push_back(asFloat(verts[at + 1], "a vertex") * scale_);
                    m.vertices.push_back(asFloat(verts[at + 2], "a vertex") * scale_);
                    // The weight is a share and not a length, so it must not take the file scale.
                    m.vertices.push_back(asFloat(verts[at + 3], "a vertex"));
                }
            }
            need(at == verts.size(), what + " has more weighted vertices than UVs");
        }
        // Taken before the mesh is added, so it equals the mesh's own index: an ordinary mesh
        // follows its own deform keys.
        m.deformSource = static_cast<int>(d_.meshes.size());
        d_.meshes.push_back(std::move(m));
        return {AttachmentRef::Mesh, static_cast<int>(d_.meshes.size() - 1)};
    }

    // Linked meshes take their parent's vertices, UVs and triangles once every skin is read.
    void linkMeshes() {
        // Links are resolved in the order they were read. A parent that is itself a linked mesh
        // can serve only when it was filled earlier in this loop; until then its vertex count is
        // still zero.
        for (const Link& l : links_) {
            int parent = -1;
            for (auto& skin : d_.skins) {
                if (skin.name != l.parentSkin) continue;
                const SlotData& slot = d_.slots[l.slot];
                for (size_t n = 0; n < slot.attachmentNames.size(); ++n)
                    if (slot.attachmentNames[n] == l.parent && n < skin.attachments[l.slot].size() &&
                        skin.attachments[l.slot][n].kind == AttachmentRef::Mesh)
                        parent = skin.attachments[l.slot][n].index;
                break;
            }
            // These references into the list stay valid because nothing is added to it during this
            // loop.
            MeshAttachment& m = d_.meshes[l.mesh];
            if (parent < 0 || d_.meshes[parent].vertexCount == 0) {
                leave("linked mesh whose parent is missing", 1, "linked meshes whose parent is missing");
                // Drawn as nothing: the skin's entry is cleared.
                for (auto& row : d_.skins[l.skin].attachments[l.slot])
                    if (row.kind == AttachmentRef::Mesh && row.index == l.mesh) row = {};
                continue;
            }
            const MeshAttachment& p = d_.meshes[parent];
            // Only the geometry is copied. Picture, colour, width and height remain those read by
            // meshHead.
            m.vertexCount = p.vertexCount;
            m.uvs = p.uvs;
            m.triangles = p.triangles;
            m.bones = p.bones;
            m.vertices = p.vertices;
            // Taking the parent's source instead of the parent itself makes a chain of links lead
            // straight to the mesh whose keys count. Without inheriting, the mesh answers only to
            // keys of its own.
            m.deformSource = l.inherit ? p.deformSource : l.mesh;
        }
    }

    void readEvents(const json& events) {
        if (events.is_null()) return;
        need(events.is_object(), "\"events\" is not an object");
        for (auto it = events.begin(); it != events.end(); ++it) {
            need(it->is_object(), "event \"" + it.key() + "\" is not an object");
            SkeletonEventKey e;
            e.name = it.key();
            // The bounds lie just inside int's range of about 2.147e9, so the cast is always
            // defined.
            e.intValue = static_cast<int>(std::clamp(num(*it, "int", 0), -2e9f, 2e9f));
            e.floatValue = num(*it, "float", 0);
            e.stringValue = str(*it, "string");
            // Kept by name as a template: each event key in an animation starts as a copy of this
            // and replaces only what it states itself.
            eventDefaults_[e.name] = e;
        }
    }

    void readAnimation(const std::string& name, const json& a) {
        need(a.is_object(), "animation \"" + name + "\" is not an object");
        AnimationData an;
        an.name = name;
        float last = 0;  // the last key of every timeline, read or left out
        // An unknown bone or slot does not fail the file. eachTarget raises last for its keys, so
        // the animation keeps its length.
        eachTarget(member(a, "bones"), "bone", [&](const std::string& n) { return d_.findBone(n); },
                   [&](int bone, const std::string& kind, const json& keys) { readBoneTimeline(an, bone, kind, keys); },
                   last);
        eachTarget(member(a, "slots"), "slot", [&](const std::string& n) { return d_.findSlot(n); },
                   [&](int slot, const std::string& kind, const json& keys) { readSlotTimeline(an, slot, kind, keys); },
                   last);
        readIkTimelines(an, member(a, "ik"), last);
        leaveConstraintTimelines(member(a, "transform"), "transform constraint timeline", false, last);
        leaveConstraintTimelines(member(a, "path"), "path constraint timeline", true, last);
        // Either name may hold the deform keys; "ffd" is looked at only when "deform" is absent.
        readDeforms(an, a.contains("deform") ? a["deform"] : member(a, "ffd"), last);

        const json* order = a.contains("drawOrder") ? &a["drawOrder"] : a.contains("draworder") ? &a["draworder"] : nullptr;
        if (order) {
            for (const json* k : sortedKeys(*order, "the draw order of \"" + name + "\"")) {
                // Each key expands to one entry per slot, so 100 keys in a file of 50 slots come
                // to 5000. The sum runs over all animations of the file and is tested before the
                // key is expanded.
                drawOrderEntries_ += d_.slots.size();
                limit(drawOrderEntries_, SkeletonLimits::drawOrderEntries, "draw-order entries");
                an.drawOrder.times.push_back(num(*k, "time", 0));
                an.drawOrder.orders.push_back(drawOrderOf(member(*k, "offsets")));
            }
        }

        const json& events = member(a, "events");
        if (!events.is_null()) {
            for (const json* k : sortedKeys(events, "the events of \"" + name + "\"")) {
                // Counted before the lookup, so a key whose event was never declared still makes
                // the animation last until its time.
                last = std::max(last, num(*k, "time", 0));
                auto def = eventDefaults_.find(str(*k, "name"));
                if (def == eventDefaults_.end()) {
                    leave("event key of an undeclared event", 1, "event keys of undeclared events");
                    continue;
                }
                SkeletonEventKey e = def->second;
                e.time = num(*k, "time", 0);
                e.intValue = static_cast<int>(std::clamp(num(*k, "int", static_cast<float>(e.intValue)), -2e9f, 2e9f));
                e.floatValue = num(*k, "float", e.floatValue);
                e.stringValue = str(*k, "string", e.stringValue);
                an.events.push_back(std::move(e));
            }
        }

        // The animation lasts until its last key.
        auto lastOf = [&](const std::vector<float>& times) {
            // Keys were sorted when read, so the last time in a list is its largest.
            if (!times.empty()) last = std::max(last, times.back());
        };
        for (auto& tl : an.bones) lastOf(tl.times);
        for (auto& tl : an.colors) lastOf(tl.times);
        for (auto& tl : an.attachments) lastOf(tl.times);
        for (auto& tl : an.deforms) lastOf(tl.times);
        for (auto& tl : an.iks) lastOf(tl.times);
        lastOf(an.drawOrder.times);
        // The latest key of any kind decides: with rotation keys up to 1.2 seconds and an event at
        // 1.5, the animation lasts 1.5.
        an.duration = last;
        d_.animations.push_back(std::move(an));
    }

    // Builds parallel lists with one entry per key in times, a, b and curves. Timelines without
    // keys are not stored, so a stored one has at least one key.
    void readBoneTimeline(AnimationData& an, int bone, const std::string& kind, const json& keys) {
        BoneTimeline tl;
        tl.bone = bone;
        // Defaults for a missing x or y: no change means 1 for a scale and 0 for the rest. Only
        // translations are lengths and take the file scale.
        float def = 0, mul = 1;
        if (kind == "rotate") {
            tl.type = BoneTimeline::Rotate;
        } else if (kind == "translate") {
            tl.type = BoneTimeline::Translate;
            mul = scale_;
        } else if (kind == "scale") {
            tl.type = BoneTimeline::Scale;
            def = 1;
        } else if (kind == "shear") {
            tl.type = BoneTimeline::Shear;
        } else {
            leave("\"" + kind + "\" bone timeline");
            return;
        }
        for (const json* k : sortedKeys(keys, "timeline \"" + kind + "\" of \"" + an.name + "\"")) {
            tl.times.push_back(num(*k, "time", 0));
            if (tl.type == BoneTimeline::Rotate) {
                // "angle" wins over "value" when a key has both. With neither, the angle is 0.
                tl.a.push_back(k->contains("angle") ? num(*k, "angle", 0) : num(*k, "value", 0));
                tl.b.push_back(0);
            } else {
                tl.a.push_back(num(*k, "x", def) * mul);
                tl.b.push_back(num(*k, "y", def) * mul);
            }
            tl.curves.push_back(curveOf(*k));
        }
        if (!tl.times.empty()) an.bones.push_back(std::move(tl));
    }

    void readSlotTimeline(AnimationData& an, int slot, const std::string& kind, const json& keys) {
        std::string what = "timeline \"" + kind + "\" of \"" + an.name + "\"";
        if (kind == "attachment") {
            AttachmentTimeline tl;
            tl.slot = slot;
            for (const json* k : sortedKeys(keys, what)) {
                tl.times.push_back(num(*k, "time", 0));
                std::string n = str(*k, "name");
                // A key without a name hides the slot, which -1 stands for. A name that no skin
                // has used yet is added to the slot's list here, and read later widens the skins'
                // rows to match.
                tl.names.push_back(n.empty() ? -1 : nameIndex(slot, n));
            }
            if (!tl.times.empty()) an.attachments.push_back(std::move(tl));
        } else if (kind == "color" || kind == "twoColor") {
            ColorTimeline tl;
            tl.slot = slot;
            for (const json* k : sortedKeys(keys, what)) {
                tl.times.push_back(num(*k, "time", 0));
                // Of a two-colour key only the "light" colour is used; a missing colour means
                // opaque white.
                tl.colors.push_back(hexColor(str(*k, kind == "color" ? "color" : "light", "ffffffff")));
                tl.curves.push_back(curveOf(*k));
            }
            if (!tl.times.empty()) an.colors.push_back(std::move(tl));
        } else {
            leave("\"" + kind + "\" slot timeline");
        }
    }

    // Whether an animation's group of timelines is there to be read; one that
    // is not an object is left out as a whole.
    bool present(const json& group, const std::string& kind) {
        // An absent group is normal and is not reported.
        if (group.is_null()) return false;
        if (group.is_object()) return true;
        leave(kind + " that is not an object", 1, kind + "s that are not objects");
        return false;
    }

    void readIkTimelines(AnimationData& an, const json& group, float& last) {
        if (!present(group, "IK timeline")) return;
        for (auto it = group.begin(); it != group.end(); ++it) {
            int c = findIk(it.key());
            if (c < 0) {
                // The keys can't be applied without their constraint, but they still count for the
                // animation's length.
                last = std::max(last, lastKeyTime(*it));
                leave("timeline of an unknown IK constraint", 1, "timelines of unknown IK constraints");
                continue;
            }
            IkTimeline tl;
            tl.constraint = c;
            for (const json* k : sortedKeys(*it, "IK timeline \"" + it.key() + "\" of \"" + an.name + "\"")) {
                // All the lists get one entry per key, so one index serves for a key's time, mix,
                // bend, flags and curve.
                tl.times.push_back(num(*k, "time", 0));
                tl.mixes.push_back(num(*k, "mix", 1));
                tl.bends.push_back(flag(*k, "bendPositive", true) ? 1 : -1);
                tl.compress.push_back(flag(*k, "compress", false));
                tl.stretch.push_back(flag(*k, "stretch", false));
                tl.curves.push_back(curveOf(*k));
                if (num(*k, "softness", 0) != 0) leave("IK softness value");
            }
            if (!tl.times.empty()) an.iks.push_back(std::move(tl));
        }
    }

    // Transform constraints' keys lie under their name; path constraints' under
    // their name and then "position", "spacing" or "mix".
    void leaveConstraintTimelines(const json& group, const std::string& kind, bool nested, float& last) {
        if (!present(group, kind)) return;
        for (auto it = group.begin(); it != group.end(); ++it) {
            if (!nested) {
                last = std::max(last, lastKeyTime(*it));
                leave(kind);
                continue;
            }
            // There are no timelines below to go through, so the entry is counted once as a whole.
            if (!it->is_object()) {
                leave(kind);
                continue;
            }
            for (auto t = it->begin(); t != it->end(); ++t) {
                last = std::max(last, lastKeyTime(*t));
                leave(kind);
            }
        }
    }

    // { skin: { slot: { attachment: [keys] } } }
    void readDeforms(AnimationData& an, const json& group, float& last) {
        if (!present(group, "deform timeline")) return;
        for (auto sk = group.begin(); sk != group.end(); ++sk) {
            // An unknown skin or slot does not end the walk. The timelines below it are still
            // visited, so their last key times count and each one is reported.
            int skin = d_.findSkin(sk.key());
            if (!present(*sk, "deform timeline")) continue;
            for (auto sl = sk->begin(); sl != sk->end(); ++sl) {
                int slot = d_.findSlot(sl.key());
                if (!present(*sl, "deform timeline")) continue;
                for (auto at = sl->begin(); at != sl->end(); ++at) {
                    int mesh = skin >= 0 && slot >= 0 ? meshIn(skin, slot, at.key()) : -1;
                    if (mesh < 0) {
                        last = std::max(last, lastKeyTime(*at));
                        leave("deform timeline of an attachment that is not a mesh", 1,
                              "deform timelines of attachments that are not meshes");
                        continue;
                    }
                    readDeform(an, slot, mesh, *at);
                }
            }
        }
    }

    // Goes by the name within the slot and accepts only a mesh; a region of that name gives -1.
    // The index must come from a known skin and slot.
    int meshIn(int skin, int slot, const std::string& name) const {
        const SlotData& s = d_.slots[slot];
        const auto& row = d_.skins[skin].attachments[slot];
        for (size_t n = 0; n < s.attachmentNames.size() && n < row.size(); ++n)
            if (s.attachmentNames[n] == name && row[n].kind == AttachmentRef::Mesh) return row[n].index;
        return -1;
    }

    void readDeform(AnimationData& an, int slot, int mesh, const json& keys) {
        const MeshAttachment& m = d_.meshes[mesh];
        DeformTimeline tl;
        tl.slot = slot;
        tl.mesh = mesh;
        tl.length = m.deformLength();
        std::string what = "deform timeline of \"" + m.name + "\" in \"" + an.name + "\"";
        for (const json* k : sortedKeys(keys, what)) {
            tl.times.push_back(num(*k, "time", 0));
            tl.curves.push_back(curveOf(*k));
            // Rows of equal length lie end to end: with a length of 8, key 2 starts at 16.
            size_t row = tl.values.size();
            tl.values.resize(row + tl.length, 0.0f);  // no offsets: the mesh as set up
            const json& v = member(*k, "vertices");
            if (v.is_null()) continue;
            // A key may list only the stretch that moves. With a length of 8, an offset of 2 and
            // three values, entries 2 to 4 of its row are filled and the others stay zero.
            int offset = k->contains("offset") ? wholeIn((*k)["offset"], 0, tl.length, what + ": an offset") : 0;
            std::vector<float> values = numbers(v, what, scale_);
            // The offset is already known to be at most the length, so the difference can't be
            // negative, and this test keeps the copy below within the key's row.
            need(values.size() <= static_cast<size_t>(tl.length - offset), what + " has more values than its mesh");
            std::copy(values.begin(), values.end(), tl.values.begin() + static_cast<long>(row + offset));
        }
        if (!tl.times.empty()) an.deforms.push_back(std::move(tl));
    }

    // Calls fn(index, timeline kind, keys) for each timeline of each bone or slot
    // that `find` knows; the others are left out (their keys still count for the length).
    template <class Find, class Fn>
    void eachTarget(const json& group, const std::string& what, Find find, Fn fn, float& last) {
        if (!group.is_object()) return;
        for (auto it = group.begin(); it != group.end(); ++it) {
            int index = find(it.key());
            // The keys of an unknown target are searched for their latest time before the target
            // is left out as a single entry.
            if (index < 0 || !it->is_object()) {
                if (it->is_object())
                    for (auto t = it->begin(); t != it->end(); ++t) last = std::max(last, lastKeyTime(t.value()));
                leave("timeline of an unknown " + what, 1, "timelines of unknown " + what + "s");
                continue;
            }
            for (auto t = it->begin(); t != it->end(); ++t) fn(index, t.key(), t.value());
        }
    }

    // Offsets move named slots from their setup place; the others keep their order.
    std::vector<int> drawOrderOf(const json& offsets) {
        // The result lists slot indices by draw position. With four slots and slot 3 moved by -2,
        // slot 3 takes position 1 and slots 0, 1 and 2 are set aside in order; filling the free
        // places from the back gives 0, 3, 1, 2. An empty result means the key names no moves or
        // does not fit.
        if (!offsets.is_array() || offsets.empty()) return {};
        int n = static_cast<int>(d_.slots.size());
        std::vector<int> order(n, -1), unchanged;
        int original = 0;
        for (auto& o : offsets) {
            int slot = o.is_object() ? d_.findSlot(str(o, "slot")) : -1;
            int to = slot + static_cast<int>(o.is_object() ? std::clamp(num(o, "offset", 0), -1e6f, 1e6f) : 0);
            // The first test catches unknown slots, slots named twice and slots listed out of
            // order, because original has already moved past them. The others catch targets
            // outside the list or already taken.
            if (slot < original || to < 0 || to >= n || order[to] != -1) {
                leave("draw order key that does not fit the slots", 1, "draw order keys that do not fit the slots");
                return {};
            }
            while (original != slot) unchanged.push_back(original++);
            order[to] = original++;
        }
        while (original < n) unchanged.push_back(original++);
        // Taking from the end of unchanged while going backwards keeps the remaining slots in
        // their setup order.
        for (int i = n - 1; i >= 0; --i)
            if (order[i] == -1) {
                if (unchanged.empty()) return {};
                order[i] = unchanged.back();
                unchanged.pop_back();
            }
        return order;
    }

    // Remembers indices instead of pointers, because the lists of meshes and skins keep growing
    // while links are collected.
    struct Link {
        int mesh, skin, slot;
        std::string parentSkin, parent;
        bool inherit;
    };

    SkeletonData& d_;
    float scale_;
    std::map<std::string, SkeletonEventKey> eventDefaults_;
    struct LeftOut {
        std::string one, many;
        int count;
    };
    std::vector<LeftOut> leftOut_;
    std::vector<Link> links_;
    // Grows by one map with each slot in readSlots, so a slot's index is valid in both lists.
    std::vector<std::unordered_map<std::string, int>> attachmentIndex_;  // per slot
    size_t drawOrderEntries_ = 0;
};

// "data/kid/kid.json" gives "kid". The dot is searched only after the folder is cut off, so a dot
// in a folder name does no harm.
std::string stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// The scale is part of the key because lengths are multiplied while reading, so the same file at
// two scales needs two entries. An entry may be null for a file that could not be read.
struct SkeletonDataCache {
    std::map<std::pair<std::string, float>, std::shared_ptr<const SkeletonData>> files;
};

std::shared_ptr<const SkeletonData> parse(const std::string& text, float scale, std::string& error,
                                          const std::string& name, bool& refused) {
    // The message has two meanings: with a null result it tells why reading failed, with a usable
    // one it lists what was left out. Callers must judge success by the pointer, not by an empty
    // message.
    error.clear();
    refused = false;
    // The last argument turns exceptions off, so bad syntax comes back as a discarded value to be
    // tested.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    // Filled through the reader's reference. If reading throws, the half-filled object is dropped
    // and the caller only sees null.
    auto d = std::make_shared<SkeletonData>();
    d->name = name;
    Reader reader(*d, scale);
    try {
        reader.read(root);
    } catch (const Malformed& m) {
        error = m.why;
        return nullptr;
    } catch (const Refused& r) {
        error = r.why;
        refused = true;
        return nullptr;
    } catch (const json::exception& e) {
        // Catches errors the JSON library itself raises while values are being taken out, so they
        // end like any other malformed file.
        error = e.what();
        return nullptr;
    }
    std::string left = reader.leftOut();
    if (!left.empty()) error = "left out, not drawn or applied: " + left;
    return d;
}

std::shared_ptr<const SkeletonData> readSkeletonFile(const std::string& path, float scale) {
    // Without a runtime the path is used as given; with one it is first resolved as an asset path.
    // The limit bounds how large a file is accepted.
    FileText in = readWholeFile(hasRuntime() ? runtime().assetPath(path) : path, SkeletonLimits::fileSize);
    if (in.status == FileText::Status::Missing) {
        if (tellMissingAssets()) logLine("skeleton: missing file " + path);
        return nullptr;
    }
    if (!in.ok()) {
        logLine("skeleton: " + path + " " + in.why);
        return nullptr;
    }
    std::string error;
    bool refused = false;
    auto data = parse(in.text, scale, error, stem(path), refused);
    // A refused file also has null data, so this case must be tested before the malformed one.
    if (refused) logLine("skeleton: " + path + " is " + error + "; a placeholder stands in for it");
    else if (!data) logLine("skeleton: " + path + " is malformed (" + error + ")");
    else if (!error.empty()) logLine("skeleton: " + path + ": " + error);
    return data;
}

}  // namespace

std::shared_ptr<const SkeletonData> parseSkeletonJson(const std::string& text, float scale, std::string& error,
                                                      const std::string& name) {
    // The distinction is dropped here: callers see null in both cases and can tell them apart only
    // by the message.
    bool refused = false;
    return parse(text, scale, error, name, refused);
}

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& path, float scale) {
    // The cache belongs to the runtime, so without one each call reads and parses the file anew.
    if (!hasRuntime()) return readSkeletonFile(path, scale);
    auto& cache = runtime().facility<SkeletonDataCache>().files;
    auto key = std::make_pair(path, scale);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;  // a bad file stays null without a second line
    auto data = readSkeletonFile(path, scale);
    // Null results are stored too, so a file that failed is not read again as long as this cache
    // lasts. Successful data is shared by all skeletons that ask for the same path and scale.
    cache.emplace(key, data);
    return data;
}

}  // namespace engine
