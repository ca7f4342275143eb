// The display tree: groups and the objects the game draws.
//
//   auto sign = display::newImage(root, "images/trias/p16_fond_trias.jpg", 2048, 1536, 1024, 768);
//   sign->alpha = 0.5f;
//
// Objects are shared_ptr; a group owns its children. Positions are in content
// units (2048 x 1536, origin top left, y down). Every object is placed by its
// pivot ("reference point"), the centre unless the screen sets another one.
// What drawing needs beyond the tree (meshes, film pixels, text measuring,
// removal hooks, which layers outlive a scene) is in engine/display_internal.hpp,
// for the engine alone.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Color {
    // Components 0..255, alpha included (graphics compatibility level 1).
    float r = 255, g = 255, b = 255, a = 255;
};

enum class BlendMode { Normal, Add, Screen, Multiply };

enum class RefPoint {
    Center, TopLeft, TopCenter, TopRight, CenterLeft, CenterRight,
    BottomLeft, BottomCenter, BottomRight
};

enum class TextAlign { Left, Center, Right };

// A 2D affine transform: [a c tx; b d ty].
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotateDeg(float deg);
    Affine operator*(const Affine& o) const;
    void apply(float x, float y, float& ox, float& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    std::optional<Affine> inverse() const;
};

struct Bounds {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool empty = true;
    void add(float x, float y);
    void add(const Bounds& o);
    float width() const { return empty ? 0 : xMax - xMin; }
    float height() const { return empty ? 0 : yMax - yMin; }
};

struct DynamicTexture;  // film pixels (engine/display_internal.hpp)
struct Mesh;            // drawable triangles (engine/display_internal.hpp)
struct DisplayInternals;

class Group;
class DisplayObject;
using ObjPtr = std::shared_ptr<DisplayObject>;
using GroupPtr = std::shared_ptr<Group>;

struct TouchEvent;
struct TapEvent;
using TouchListener = std::function<bool(TouchEvent&)>;
using TapListener = std::function<bool(TapEvent&)>;

enum class Kind { Group, Image, Rect, Circle, Line, Text, Custom };

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    explicit DisplayObject(Kind k);
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    const Kind kind;
    std::string name;  // for tests and traces

    // Fields the screens and transitions move.
    float x = 0, y = 0;
    float xScale = 1, yScale = 1;  // negative mirrors
    float rotation = 0;            // degrees, clockwise
    float alpha = 1;               // 0..1, clamped where it is used
    bool isVisible = true;

    // Pivot in local coordinates (the reference point). For images, rects,
    // circles and texts the local geometry is centred on (0, 0).
    float xReference = 0, yReference = 0;
    // Sets a named reference point; the object keeps its place on screen.
    void setReferencePoint(RefPoint rp);
    // Sets the pivot to a local point; the object keeps its place on screen.
    void setPivot(float px, float py);

    // Fill and stroke (rects, circles, lines, texts use fill as text colour).
    Color fill{255, 255, 255, 255};
    Color stroke{0, 0, 0, 0};
    float strokeWidth = 0;
    std::optional<Color> tint;  // multiplies images and texts
    BlendMode blend = BlendMode::Normal;
    void setFillColor(float r, float g, float b, float a = 255) { fill = {r, g, b, a}; }
    void setStrokeColor(float r, float g, float b, float a = 255) { stroke = {r, g, b, a}; }
    void setTextColor(float r, float g, float b, float a = 255) { fill = {r, g, b, a}; }

    // Tree.
    Group* parent() const { return parent_; }
    GroupPtr parentPtr() const;
    void removeSelf();          // detach, drop listeners, cancel transitions and bodies (whole subtree)
    bool isRemoved() const { return removed_; }
    void toFront();
    void toBack();

    // Input.
    void onTouch(TouchListener fn) { touchListener = std::move(fn); }
    void onTap(TapListener fn) { tapListener = std::move(fn); }
    void clearListeners() { touchListener = nullptr; tapListener = nullptr; }
    TouchListener touchListener;
    TapListener tapListener;
    bool hitTestable = true;  // false: takes no touches even when visible

    // Geometry.
    Affine localTransform() const;
    Affine worldTransform() const;
    // Local bounds of the object's own geometry (not children).
    virtual Bounds localBounds() const { return {}; }
    // Bounds in the parent's space ("content bounds" are in stage space).
    Bounds contentBounds() const;
    // Whether a local point lies on the object's own geometry.
    virtual bool hitTestLocal(float lx, float ly) const;
    // Effective visibility: visible, alpha > 0 and not removed, all ancestors too.
    bool isShownInTree() const;
    float worldAlpha() const;

    // Lets facilities (transitions, physics, tweens) tie work to the object.
    uint64_t id() const { return id_; }
    // A layer of the launch (the scene view, a full-screen film) that a scene
    // change leaves on the stage; whatever else a screen put on the stage goes.
    bool isLaunchLayer() const { return launchLayer_; }

protected:
    virtual void onRemoved() {}
    friend class Group;
    friend struct DisplayInternals;
    Group* parent_ = nullptr;
    bool removed_ = false;
    bool launchLayer_ = false;
    uint64_t id_;
    void markRemoved();
};

class Group : public DisplayObject {
public:
    Group() : DisplayObject(Kind::Group) {}
    void insert(const ObjPtr& child);             // at the top
    void insert(int index, const ObjPtr& child);  // 1-based like the screens' tables; clamped
    void remove(const ObjPtr& child);             // detaches without marking removed
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<ObjPtr>& children() const { return children_; }
    ObjPtr child(int index) const;  // 1-based, nullptr outside
    int indexOf(const DisplayObject* child) const;  // 1-based, 0 when absent
    void moveToFront(DisplayObject* child);
    void moveToBack(DisplayObject* child);
    Bounds localBounds() const override;
    bool hitTestLocal(float, float) const override { return false; }

    // Mask: a picture of the given size placed at (maskX, maskY) in the group's
    // space; only what lies inside it is drawn and touched. `maskEllipse`
    // makes the inside the ellipse inscribed in the rectangle (round masks).
    struct MaskSpec {
        std::string path;
        float width = 0, height = 0;
        float maskX = 0, maskY = 0;
        float maskScaleX = 1, maskScaleY = 1;
        bool ellipse = false;
    };
    std::optional<MaskSpec> mask;
    void setMask(MaskSpec m) { mask = std::move(m); }
    bool maskContains(float lx, float ly) const;

protected:
    void onRemoved() override;
    std::vector<ObjPtr> children_;
};

class Image : public DisplayObject {
public:
    Image(std::string p, float w, float h) : DisplayObject(Kind::Image), path(std::move(p)), width(w), height(h) {}
    std::string path;
    float width, height;
    // Source rectangle in the picture, 0..1 (sprite frames); full picture by default.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Pixels of a film frame instead of a file (video views).
    std::shared_ptr<DynamicTexture> dynamicTexture;
    Bounds localBounds() const override;
};

class Rect : public DisplayObject {
public:
    Rect(float w, float h, float radius = 0) : DisplayObject(Kind::Rect), width(w), height(h), cornerRadius(radius) {}
    float width, height, cornerRadius;
    Bounds localBounds() const override;
};

class Circle : public DisplayObject {
public:
    explicit Circle(float r) : DisplayObject(Kind::Circle), radius(r) {}
    float radius;
    Bounds localBounds() const override;
    bool hitTestLocal(float lx, float ly) const override;
};

class Line : public DisplayObject {
public:
    Line() : DisplayObject(Kind::Line) {}
    std::vector<std::array<float, 2>> points;  // local coordinates
    void append(float px, float py) { points.push_back({px, py}); }
    Bounds localBounds() const override;
};

class Text : public DisplayObject {
public:
    Text() : DisplayObject(Kind::Text) {}
    const std::string& text() const { return text_; }
    void setText(const std::string& t);  // the reference point stays where it is
    std::string font;
    float size = 24;
    float boxWidth = 0, boxHeight = 0;  // 0: single line, sized to the text
    TextAlign align = TextAlign::Left;
    bool embossed = false;
    Color highlight{255, 255, 255, 255};
    Color shadow{0, 0, 0, 255};
    float width() const { return width_; }
    float height() const { return height_; }
    // The height its lines take in its font, whatever its box's height.
    float linesHeight() const;
    Bounds localBounds() const override;
    void remeasure();

private:
    std::string text_;
    float width_ = 0, height_ = 0;
};

// Objects whose triangles a facility builds (skeletons); the meshes are the engine's.
class CustomDrawable : public DisplayObject {
public:
    CustomDrawable() : DisplayObject(Kind::Custom) {}
    virtual void buildMeshes(std::vector<Mesh>& out) const = 0;
};

// The stage: the root of everything drawn.
GroupPtr stage();
void setStage(GroupPtr s);

// Builders in the shape the screens use. Each inserts into `parent` (the stage
// when parent is null) and returns the object.
namespace display {
constexpr float contentWidth = 2048;
constexpr float contentHeight = 1536;

GroupPtr newGroup(const GroupPtr& parent = nullptr);
// An image of the given size, centred on (x, y).
std::shared_ptr<Image> newImage(const GroupPtr& parent, const std::string& path, float w, float h, float x = 0, float y = 0);
// A rectangle from its top-left corner; its pivot is its centre.
std::shared_ptr<Rect> newRect(const GroupPtr& parent, float left, float top, float w, float h);
std::shared_ptr<Rect> newRoundedRect(const GroupPtr& parent, float left, float top, float w, float h, float radius);
std::shared_ptr<Circle> newCircle(const GroupPtr& parent, float x, float y, float r);
std::shared_ptr<Line> newLine(const GroupPtr& parent, float x1, float y1, float x2, float y2);
// A text from its top-left corner; with boxWidth > 0 it wraps inside that box.
std::shared_ptr<Text> newText(const GroupPtr& parent, const std::string& text, float left, float top,
                              const std::string& font, float size, float boxWidth = 0, float boxHeight = 0,
                              TextAlign align = TextAlign::Left);
std::shared_ptr<Text> newEmbossedText(const GroupPtr& parent, const std::string& text, float left, float top,
                                      const std::string& font, float size, float boxWidth = 0, float boxHeight = 0,
                                      TextAlign align = TextAlign::Left);
// A hit zone: a rectangle whose fill has alpha 1 of 255.
std::shared_ptr<Rect> newHitZone(const GroupPtr& parent, float left, float top, float w, float h);
void add(const GroupPtr& parent, const ObjPtr& obj);
}  // namespace display

// Walks the tree in draw order (back to front), calling fn on every object.
void walk(const ObjPtr& root, const std::function<void(DisplayObject&)>& fn);

}  // namespace engine
