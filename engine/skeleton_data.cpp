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

float Curve::apply(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    if (kind == Linear) return t;
    if (kind == Stepped) return t >= 1 ? 1.0f : 0.0f;
    // Cubic bezier from (0, 0) to (1, 1): find the parameter whose x is t, then its y.
    // The x control points are kept inside 0..1 when read, so x grows with the parameter.
    auto bez = [](float p1, float p2, float u) {
        float v = 1 - u;
        return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
    };
    // Newton steps, kept inside a shrinking bracket (halving where the slope is flat).
    float lo = 0, hi = 1, u = t;
    for (int i = 0; i < 30; ++i) {
        float xu = bez(c1, c3, u) - t;
        if (std::fabs(xu) < 1e-7f) break;
        if (xu < 0) lo = u; else hi = u;
        float v = 1 - u;
        float slope = 3 * v * v * c1 + 6 * v * u * (c3 - c1) + 3 * u * u * (1 - c3);
        float next = slope > 1e-6f ? u - xu / slope : -1;
        u = (next > lo && next < hi) ? next : 0.5f * (lo + hi);
    }
    return bez(c2, c4, u);
}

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
const AnimationData* SkeletonData::findAnimation(const std::string& n) const {
    for (auto& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

namespace {

struct Malformed {
    std::string why;
};

// A number of the file as a float: one that a float cannot hold is malformed
// (turned into a float it would be undefined, and nothing real is that big).
float asFloat(const json& v, const char* key) {
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw Malformed{std::string("\"") + key + "\" is out of range"};
    return static_cast<float>(d);
}

float num(const json& o, const char* key, float def) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return def;
    if (!it->is_number()) throw Malformed{std::string("\"") + key + "\" is not a number"};
    return asFloat(*it, key);
}

// A whole number from a float of the file, held to the range of an int.
int wholeNumber(float v) {
    double d = v;
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

std::string str(const json& o, const char* key, const std::string& def = "") {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return def;
    if (!it->is_string()) throw Malformed{std::string("\"") + key + "\" is not a text"};
    return it->get<std::string>();
}

bool flag(const json& o, const char* key, bool def) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_boolean()) return def;
    return it->get<bool>();
}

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
    Color c;
    if (s.size() != 8 && s.size() != 6) return c;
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

BlendMode blendOf(const std::string& s) {
    if (s == "additive") return BlendMode::Add;
    if (s == "multiply") return BlendMode::Multiply;
    if (s == "screen") return BlendMode::Screen;
    return BlendMode::Normal;
}

BoneInherit inheritOf(const json& b) {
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
    Curve c;
    auto it = key.find("curve");
    if (it == key.end()) return c;
    if (it->is_string()) {
        if (*it == "stepped") c.kind = Curve::Stepped;
        return c;
    }
    if (it->is_array()) {
        if (it->size() < 4) return c;
        for (size_t i = 0; i < 4; ++i)
            if (!(*it)[i].is_number()) return c;
        c.kind = Curve::Bezier;
        c.c1 = asFloat((*it)[0], "curve");
        c.c2 = asFloat((*it)[1], "curve");
        c.c3 = asFloat((*it)[2], "curve");
        c.c4 = asFloat((*it)[3], "curve");
    } else if (it->is_number()) {
        c.kind = Curve::Bezier;
        c.c1 = asFloat(*it, "curve");
        c.c2 = num(key, "c2", 0);
        c.c3 = num(key, "c3", 1);
        c.c4 = num(key, "c4", 1);
    } else {
        return c;
    }
    c.c1 = std::clamp(c.c1, 0.0f, 1.0f);
    c.c3 = std::clamp(c.c3, 0.0f, 1.0f);
    return c;
}

// Keys sorted by time (exports keep them in order; a hand-edited file may not).
std::vector<const json*> sortedKeys(const json& arr, const std::string& what) {
    need(arr.is_array(), what + " is not a list of keys");
    std::vector<const json*> keys;
    for (auto& k : arr) {
        need(k.is_object(), what + " has a key that is not an object");
        keys.push_back(&k);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const json* x, const json* y) { return num(*x, "time", 0) < num(*y, "time", 0); });
    return keys;
}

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

class Reader {
public:
    Reader(SkeletonData& d, float scale) : d_(d), scale_(scale) {}

    void read(const json& root) {
        need(root.is_object(), "the document is not an object");
        const json& head = member(root, "skeleton");
        if (head.is_object()) {
            d_.version = str(head, "spine");
            d_.width = num(head, "width", 0) * scale_;
            d_.height = num(head, "height", 0) * scale_;
        }
        readBones(member(root, "bones"));
        readSlots(member(root, "slots"));
        readSkins(member(root, "skins"));
        readEvents(member(root, "events"));
        const json& anims = member(root, "animations");
        if (!anims.is_null()) {
            need(anims.is_object(), "\"animations\" is not an object");
            for (auto it = anims.begin(); it != anims.end(); ++it) readAnimation(it.key(), it.value());
        }
        // Every skin answers for every attachment name of every slot.
        for (auto& skin : d_.skins) {
            skin.regions.resize(d_.slots.size());
            for (size_t s = 0; s < d_.slots.size(); ++s) skin.regions[s].resize(d_.slots[s].attachmentNames.size(), -1);
        }
    }

    int skipped = 0;

private:
    // The index of an attachment name in its slot's list, added when new.
    int nameIndex(int slot, const std::string& n) {
        auto& names = attachmentIndex_[static_cast<size_t>(slot)];
        auto [it, fresh] = names.try_emplace(n, static_cast<int>(d_.slots[slot].attachmentNames.size()));
        if (fresh) d_.slots[slot].attachmentNames.push_back(n);
        return it->second;
    }

    void limit(size_t count, size_t most, const char* what) {
        if (count > most) throw Malformed{"more than " + std::to_string(most) + " " + what};
    }

    void readBones(const json& bones) {
        need(bones.is_array() && !bones.empty(), "no bones");
        limit(bones.size(), SkeletonLimits::bones, "bones");
        for (auto& b : bones) {
            need(b.is_object(), "a bone is not an object");
            BoneData bd;
            bd.name = str(b, "name");
            need(!bd.name.empty(), "a bone has no name");
            need(d_.boneIndex.emplace(bd.name, static_cast<int>(d_.bones.size())).second,
                 "bone \"" + bd.name + "\" is named twice");
            std::string parent = str(b, "parent");
            if (!parent.empty()) {
                bd.parent = d_.findBone(parent);
                need(bd.parent >= 0, "bone \"" + bd.name + "\" has an unknown parent \"" + parent + "\"");
            }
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
            sd.blend = flag(s, "additive", false) ? BlendMode::Add : blendOf(str(s, "blend", "normal"));
            // A second slot of the same name is never found by name, as before.
            d_.slotIndex.emplace(sd.name, static_cast<int>(d_.slots.size()));
            d_.slots.push_back(std::move(sd));
            attachmentIndex_.emplace_back();
            if (!att.empty()) d_.slots.back().setupAttachment = nameIndex(static_cast<int>(d_.slots.size()) - 1, att);
        }
    }

    void readSkins(const json& skins) {
        if (skins.is_null()) return;
        if (skins.is_object()) {  // 2.x to 3.7: { skin: { slot: { attachment: {...} } } }
            limit(skins.size(), SkeletonLimits::skins, "skins");
            for (auto it = skins.begin(); it != skins.end(); ++it) readSkin(it.key(), it.value());
        } else {  // 3.8 on: [ { "name": skin, "attachments": { slot: { attachment: {...} } } } ]
            need(skins.is_array(), "\"skins\" is neither an object nor a list");
            limit(skins.size(), SkeletonLimits::skins, "skins");
            for (auto& s : skins) {
                need(s.is_object(), "a skin is not an object");
                readSkin(str(s, "name", "default"), member(s, "attachments"));
            }
        }
        // The default skin first: attachments not in the chosen skin come from it.
        std::stable_partition(d_.skins.begin(), d_.skins.end(), [](const SkinData& s) { return s.name == "default"; });
    }

    void readSkin(const std::string& name, const json& slots) {
        SkinData skin;
        skin.name = name;
        skin.regions.resize(d_.slots.size());
        if (!slots.is_null()) {
            need(slots.is_object(), "skin \"" + name + "\" is not an object");
            for (auto it = slots.begin(); it != slots.end(); ++it) {
                int slot = d_.findSlot(it.key());
                need(slot >= 0, "skin \"" + name + "\" names an unknown slot \"" + it.key() + "\"");
                need(it->is_object(), "skin \"" + name + "\": slot \"" + it.key() + "\" is not an object");
                for (auto a = it->begin(); a != it->end(); ++a) {
                    need(a->is_object(), "attachment \"" + a.key() + "\" is not an object");
                    std::string type = str(*a, "type", "region");
                    if (type != "region") continue;  // meshes, paths, boxes: not drawn
                    RegionAttachment r;
                    r.name = str(*a, "name", a.key());
                    r.path = str(*a, "path", r.name);
                    r.x = num(*a, "x", 0) * scale_;
                    r.y = num(*a, "y", 0) * scale_;
                    r.rotation = num(*a, "rotation", 0);
                    r.width = num(*a, "width", 32) * scale_;
                    r.height = num(*a, "height", 32) * scale_;
                    r.scaleX = num(*a, "scaleX", 1);
                    r.scaleY = num(*a, "scaleY", 1);
                    r.color = hexColor(str(*a, "color", "ffffffff"));
                    computeCorners(r);
                    int idx = nameIndex(slot, a.key());
                    auto& row = skin.regions[slot];
                    if (static_cast<int>(row.size()) <= idx) row.resize(idx + 1, -1);
                    row[idx] = static_cast<int>(d_.regions.size());
                    d_.regions.push_back(std::move(r));
                }
            }
        }
        d_.skins.push_back(std::move(skin));
    }

    void readEvents(const json& events) {
        if (events.is_null()) return;
        need(events.is_object(), "\"events\" is not an object");
        for (auto it = events.begin(); it != events.end(); ++it) {
            need(it->is_object(), "event \"" + it.key() + "\" is not an object");
            SkeletonEventKey e;
            e.name = it.key();
            e.intValue = wholeNumber(num(*it, "int", 0));
            e.floatValue = num(*it, "float", 0);
            e.stringValue = str(*it, "string");
            eventDefaults_[e.name] = e;
        }
    }

    void readAnimation(const std::string& name, const json& a) {
        need(a.is_object(), "animation \"" + name + "\" is not an object");
        AnimationData an;
        an.name = name;
        eachTarget(member(a, "bones"), [&](const std::string& n) { return d_.findBone(n); },
                   [&](int bone, const std::string& kind, const json& keys) { readBoneTimeline(an, bone, kind, keys); });
        eachTarget(member(a, "slots"), [&](const std::string& n) { return d_.findSlot(n); },
                   [&](int slot, const std::string& kind, const json& keys) { readSlotTimeline(an, slot, kind, keys); });

        const json* order = a.contains("drawOrder") ? &a["drawOrder"] : a.contains("draworder") ? &a["draworder"] : nullptr;
        if (order) {
            for (const json* k : sortedKeys(*order, "the draw order of \"" + name + "\"")) {
                drawOrderEntries_ += d_.slots.size();
                limit(drawOrderEntries_, SkeletonLimits::drawOrderEntries, "draw-order entries");
                an.drawOrder.times.push_back(num(*k, "time", 0));
                an.drawOrder.orders.push_back(drawOrderOf(member(*k, "offsets")));
            }
        }

        const json& events = member(a, "events");
        if (!events.is_null()) {
            for (const json* k : sortedKeys(events, "the events of \"" + name + "\"")) {
                auto def = eventDefaults_.find(str(*k, "name"));
                if (def == eventDefaults_.end()) {
                    ++skipped;
                    continue;
                }
                SkeletonEventKey e = def->second;
                e.time = num(*k, "time", 0);
                e.intValue = wholeNumber(num(*k, "int", static_cast<float>(e.intValue)));
                e.floatValue = num(*k, "float", e.floatValue);
                e.stringValue = str(*k, "string", e.stringValue);
                an.events.push_back(std::move(e));
            }
        }

        // The animation lasts until its last key.
        auto last = [&](const std::vector<float>& times) {
            if (!times.empty()) an.duration = std::max(an.duration, times.back());
        };
        for (auto& tl : an.bones) last(tl.times);
        for (auto& tl : an.colors) last(tl.times);
        for (auto& tl : an.attachments) last(tl.times);
        last(an.drawOrder.times);
        if (!an.events.empty()) an.duration = std::max(an.duration, an.events.back().time);
        d_.animations.push_back(std::move(an));
    }

    void readBoneTimeline(AnimationData& an, int bone, const std::string& kind, const json& keys) {
        BoneTimeline tl;
        tl.bone = bone;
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
            ++skipped;
            return;
        }
        for (const json* k : sortedKeys(keys, "timeline \"" + kind + "\" of \"" + an.name + "\"")) {
            tl.times.push_back(num(*k, "time", 0));
            if (tl.type == BoneTimeline::Rotate) {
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
                tl.names.push_back(n.empty() ? -1 : nameIndex(slot, n));
            }
            if (!tl.times.empty()) an.attachments.push_back(std::move(tl));
        } else if (kind == "color" || kind == "twoColor") {
            ColorTimeline tl;
            tl.slot = slot;
            for (const json* k : sortedKeys(keys, what)) {
                tl.times.push_back(num(*k, "time", 0));
                tl.colors.push_back(hexColor(str(*k, kind == "color" ? "color" : "light", "ffffffff")));
                tl.curves.push_back(curveOf(*k));
            }
            if (!tl.times.empty()) an.colors.push_back(std::move(tl));
        } else {
            ++skipped;
        }
    }

    // Calls fn(index, timeline kind, keys) for each timeline of each bone or slot
    // that `find` knows; the others are counted as left out.
    template <class Find, class Fn>
    void eachTarget(const json& group, Find find, Fn fn) {
        if (!group.is_object()) return;
        for (auto it = group.begin(); it != group.end(); ++it) {
            int index = find(it.key());
            if (index < 0 || !it->is_object()) {
                ++skipped;
                continue;
            }
            for (auto t = it->begin(); t != it->end(); ++t) fn(index, t.key(), t.value());
        }
    }

    // Offsets move named slots from their setup place; the others keep their order.
    std::vector<int> drawOrderOf(const json& offsets) {
        if (!offsets.is_array() || offsets.empty()) return {};
        int n = static_cast<int>(d_.slots.size());
        std::vector<int> order(n, -1), unchanged;
        int original = 0;
        for (auto& o : offsets) {
            int slot = o.is_object() ? d_.findSlot(str(o, "slot")) : -1;
            long long to = static_cast<long long>(slot) + (o.is_object() ? wholeNumber(num(o, "offset", 0)) : 0);
            if (slot < original || to < 0 || to >= n || order[to] != -1) {
                ++skipped;
                return {};
            }
            while (original != slot) unchanged.push_back(original++);
            order[to] = original++;
        }
        while (original < n) unchanged.push_back(original++);
        for (int i = n - 1; i >= 0; --i)
            if (order[i] == -1) {
                if (unchanged.empty()) return {};
                order[i] = unchanged.back();
                unchanged.pop_back();
            }
        return order;
    }

    SkeletonData& d_;
    float scale_;
    std::map<std::string, SkeletonEventKey> eventDefaults_;
    std::vector<std::unordered_map<std::string, int>> attachmentIndex_;  // per slot
    size_t drawOrderEntries_ = 0;
};

std::string stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

struct SkeletonDataCache {
    std::map<std::pair<std::string, float>, std::shared_ptr<const SkeletonData>> files;
};

std::shared_ptr<const SkeletonData> readSkeletonFile(const std::string& path, float scale) {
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
    auto data = parseSkeletonJson(in.text, scale, error, stem(path));
    if (!data) logLine("skeleton: " + path + " is malformed (" + error + ")");
    else if (!error.empty()) logLine("skeleton: " + path + ": " + error);
    return data;
}

}  // namespace

std::shared_ptr<const SkeletonData> parseSkeletonJson(const std::string& text, float scale, std::string& error,
                                                      const std::string& name) {
    error.clear();
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    auto d = std::make_shared<SkeletonData>();
    d->name = name;
    Reader reader(*d, scale);
    try {
        reader.read(root);
    } catch (const Malformed& m) {
        error = m.why;
        return nullptr;
    } catch (const json::exception& e) {
        error = e.what();
        return nullptr;
    }
    if (reader.skipped > 0)
        error = std::to_string(reader.skipped) + " animation parts name unknown bones, slots or events and were left out";
    return d;
}

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& path, float scale) {
    if (!hasRuntime()) return readSkeletonFile(path, scale);
    auto& cache = runtime().facility<SkeletonDataCache>().files;
    auto key = std::make_pair(path, scale);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;  // a bad file stays null without a second line
    auto data = readSkeletonFile(path, scale);
    cache.emplace(key, data);
    return data;
}

}  // namespace engine
