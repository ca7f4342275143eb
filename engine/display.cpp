/*
 * Holds the display tree: groups own their children through shared pointers, and a child points
 * back with a plain parent_ that insert() and remove() keep in step. Positions, bounds and
 * visibility are not cached but worked out on demand by walking that tree, with local transforms
 * multiplied from the object up to its root. Text is the exception: it stores its measured size
 * until the next remeasure(). Taking an object off for good goes through removeSelf(), which
 * unhooks it and then marks its whole subtree removed. The builders at the end turn left and top
 * edges into centre positions and insert into the stage when no parent is given.
 */
#include "engine/display.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/display_internal.hpp"
#include "engine/text_layout.hpp"

namespace engine {

namespace {
std::atomic<uint64_t> nextId{1};
// A function-local static is built on first use, so hooks can be added whatever the order of
// static initialisation.
std::vector<std::function<void(DisplayObject&)>>& removalHooks() {
    static std::vector<std::function<void(DisplayObject&)>> hooks;
    return hooks;
}
std::vector<std::function<void(DisplayObject&)>>& insertionHooks() {
    static std::vector<std::function<void(DisplayObject&)>> hooks;
    return hooks;
}
GroupPtr& stageRef() {
    static GroupPtr s;
    return s;
}

// Estimate used when no font renderer is present (pure logic tests): 0.5 em
// a code point, 1.2 em a line, broken into lines as the real fonts are.
class EstimateMeasurer : public TextMeasurer {
public:
    TextMetrics measure(const std::string& t, const std::string&, float size, float boxWidth) override {
        const float charW = size * 0.5f;
        auto widthOf = [charW](std::string_view line) {
            int cps = 0;
            // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once.
            for (unsigned char ch : line)
                if ((ch & 0xC0) != 0x80) ++cps;
            return cps * charW;
        };
        auto lines = text::breakLines(t, boxWidth, widthOf);
        float widest = 0;
        for (const auto& l : lines) widest = std::max(widest, widthOf(l));
        // At size 20 a line of four code points is 40 wide and each line adds 24 to the height. A
        // box width, when given, is reported in place of the widest line.
        return {boxWidth > 0 ? boxWidth : widest, static_cast<float>(lines.size()) * size * 1.2f};
    }
};
std::shared_ptr<TextMeasurer>& measurerRef() {
    static std::shared_ptr<TextMeasurer> m = std::make_shared<EstimateMeasurer>();
    return m;
}

// Fractions of the box from its top left corner, with y growing downwards.
void refFractions(RefPoint rp, float& fx, float& fy) {
    fx = fy = 0.5f;
    switch (rp) {
        case RefPoint::Center: fx = 0.5f; fy = 0.5f; break;
        case RefPoint::TopLeft: fx = 0; fy = 0; break;
        case RefPoint::TopCenter: fx = 0.5f; fy = 0; break;
        case RefPoint::TopRight: fx = 1; fy = 0; break;
        case RefPoint::CenterLeft: fx = 0; fy = 0.5f; break;
        case RefPoint::CenterRight: fx = 1; fy = 0.5f; break;
        case RefPoint::BottomLeft: fx = 0; fy = 1; break;
        case RefPoint::BottomCenter: fx = 0.5f; fy = 1; break;
        case RefPoint::BottomRight: fx = 1; fy = 1; break;
    }
}
}  // namespace

void setTextMeasurer(std::shared_ptr<TextMeasurer> m) {
    // Null brings the estimate back. Texts already measured keep their size until their next
    // remeasure().
    measurerRef() = m ? std::move(m) : std::make_shared<EstimateMeasurer>();
}
TextMeasurer& textMeasurer() { return *measurerRef(); }

// A positive angle turns x towards y: 90 degrees takes (1, 0) to (0, 1), which is clockwise on a
// screen whose y points down.
Affine Affine::rotateDeg(float deg) {
    float r = deg * static_cast<float>(M_PI) / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
}

// The product applies `o` first and then this transform, so a parent's transform belongs on the
// left.
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

std::optional<Affine> Affine::inverse() const {
    float det = a * d - b * c;
    // A scale of 0 on either axis flattens the plane, and there is no way back from it.
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return Affine{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

void Bounds::add(float x, float y) {
    // The first point sets all four edges, so the initial edge values never widen the box.
    if (empty) {
        xMin = xMax = x;
        yMin = yMax = y;
        empty = false;
        return;
    }
    xMin = std::min(xMin, x);
    xMax = std::max(xMax, x);
    yMin = std::min(yMin, y);
    yMax = std::max(yMax, y);
}

void Bounds::add(const Bounds& o) {
    // The edges of an empty box mean nothing and must not be merged in.
    if (o.empty) return;
    add(o.xMin, o.yMin);
    add(o.xMax, o.yMax);
}

DisplayObject::DisplayObject(Kind k) : kind(k), id_(nextId++) {}
DisplayObject::~DisplayObject() = default;

void addRemovalHook(std::function<void(DisplayObject&)> fn) { removalHooks().push_back(std::move(fn)); }
void clearRemovalHooks() { removalHooks().clear(); }
void addInsertionHook(std::function<void(DisplayObject&)> fn) { insertionHooks().push_back(std::move(fn)); }
void clearInsertionHooks() { insertionHooks().clear(); }

GroupPtr DisplayObject::parentPtr() const {
    if (!parent_) return nullptr;
    // Needs the parent to be owned by a shared_ptr, as the groups made by newGroup() and stage()
    // are.
    return std::static_pointer_cast<Group>(parent_->shared_from_this());
}

Affine DisplayObject::localTransform() const {
    // Read from right to left: the pivot moves to the origin, then come scale and rotation, and
    // last the move to x, y. The pivot therefore lands exactly on x, y, and scaling and turning
    // happen around it.
    return Affine::translate(x, y) * Affine::rotateDeg(rotation) * Affine::scale(xScale, yScale) *
           Affine::translate(-xReference, -yReference);
}

Affine DisplayObject::worldTransform() const {
    Affine m = localTransform();
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
    return m;
}

void DisplayObject::setPivot(float px, float py) {
    // Keep the object's place: the new pivot must land where it lies now.
    Affine m = localTransform();
    float nx, ny;
    // With x 100, xScale 2, no rotation and the pivot moving from 0 to 10, the new x is 120. Local
    // 0 then lies at 120 - 20 = 100, where it was before.
    m.apply(px, py, nx, ny);
    xReference = px;
    yReference = py;
    x = nx;
    y = ny;
}

void DisplayObject::setReferencePoint(RefPoint rp) {
    float fx, fy;
    refFractions(rp, fx, fy);
    Bounds b = localBounds();
    if (b.empty) {
        setPivot(0, 0);
        return;
    }
    // Leaf boxes such as an image's are centred on the local origin, so TopLeft on a 100 x 40
    // image gives the pivot (-50, -20).
    setPivot(b.xMin + fx * b.width(), b.yMin + fy * b.height());
}

// The box around a local box's four corners once transformed.
static void addTransformed(Bounds& out, const Affine& m, const Bounds& lb) {
    if (lb.empty) return;
    float px, py;
    // All four corners are needed, since after a rotation any of them can be the outermost.
    m.apply(lb.xMin, lb.yMin, px, py); out.add(px, py);
    m.apply(lb.xMax, lb.yMin, px, py); out.add(px, py);
    m.apply(lb.xMin, lb.yMax, px, py); out.add(px, py);
    m.apply(lb.xMax, lb.yMax, px, py); out.add(px, py);
}

Bounds DisplayObject::contentBounds() const {
    Bounds out;
    addTransformed(out, worldTransform(), localBounds());
    return out;
}

bool DisplayObject::hitTestLocal(float lx, float ly) const {
    Bounds b = localBounds();
    if (b.empty) return false;
    // Edges count as inside.
    return lx >= b.xMin && lx <= b.xMax && ly >= b.yMin && ly <= b.yMax;
}

bool DisplayObject::isShownInTree() const {
    for (const DisplayObject* o = this; o; o = o->parent_) {
        if (o->removed_ || !o->isVisible || o->alpha <= 0) return false;
        // Compares with stageRef() rather than stage(), so that asking does not create a stage.
        if (!o->parent_ && o != stageRef().get()) return false;  // detached from the stage
    }
    return true;
}

float DisplayObject::worldAlpha() const {
    float a = 1;
    // Each level is clamped by itself: an alpha of 2 above one of 0.5 gives 0.5, not 1.
    for (const DisplayObject* o = this; o; o = o->parent_) a *= std::clamp(o->alpha, 0.0f, 1.0f);
    return a;
}

void DisplayObject::markRemoved() {
    if (removed_) return;
    // Set before the hooks run, so a hook that removes the same object again returns at once.
    removed_ = true;
    touchListener = nullptr;
    tapListener = nullptr;
    for (auto& h : removalHooks()) h(*this);
    onRemoved();
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    ObjPtr keep = shared_from_this();  // stay alive while we unhook
    // The parent lets go first, so removal hooks see this object without a parent while its
    // descendants still have theirs.
    if (parent_) parent_->remove(keep);
    markRemoved();
}

void DisplayObject::toFront() {
    if (parent_) parent_->moveToFront(this);
}
void DisplayObject::toBack() {
    if (parent_) parent_->moveToBack(this);
}

// ---- Group ----

void Group::insert(const ObjPtr& child) { insert(numChildren() + 1, child); }

void Group::insert(int index, const ObjPtr& child) {
    if (!child || child.get() == this || child->removed_) return;
    // Also covers a move within the same group, so `index` counts positions after the child has
    // been taken out. With A, B, C, insert(3, A) gives B, C, A.
    if (child->parent_) child->parent_->remove(child);
    // Clamped only after the removal above: re-adding one of three children at the end asks for 4,
    // but the last place is now 3.
    index = std::clamp(index, 1, numChildren() + 1);
    children_.insert(children_.begin() + (index - 1), child);
    child->parent_ = this;
    for (auto& h : insertionHooks()) h(*child);
}

// Only detaches: no removal hook runs and the child is not marked removed, so it can be inserted
// again.
void Group::remove(const ObjPtr& child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    (*it)->parent_ = nullptr;
    children_.erase(it);
}

ObjPtr Group::child(int index) const {
    if (index < 1 || index > numChildren()) return nullptr;
    return children_[index - 1];
}

// Positions start at 1, which leaves 0 for "not a child of this group".
int Group::indexOf(const DisplayObject* c) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == c) return static_cast<int>(i) + 1;
    return 0;
}

void Group::moveToFront(DisplayObject* c) {
    int i = indexOf(c);
    if (!i) return;
    // Holds the child while it is out of the list, since the list may own the last reference. The
    // end of the list is the front; parent_ stays and no hooks run.
    ObjPtr p = children_[i - 1];
    children_.erase(children_.begin() + (i - 1));
    children_.push_back(p);
}

void Group::moveToBack(DisplayObject* c) {
    int i = indexOf(c);
    if (!i) return;
    ObjPtr p = children_[i - 1];
    children_.erase(children_.begin() + (i - 1));
    children_.insert(children_.begin(), p);
}

Bounds Group::localBounds() const {
    Bounds out;
    // Hidden children count too, and the mask does not narrow the box. For a turned child its
    // transformed box is used, which can be larger than what it covers.
    for (auto& ch : children_) addTransformed(out, ch->localTransform(), ch->localBounds());
    return out;
}

bool Group::maskContains(float lx, float ly) const {
    if (!mask) return true;
    // Half sizes around the mask's centre; fabs lets a mirrored mask (negative scale) keep its
    // area. A width of 200 at scale 0.5 reaches 50 to each side.
    float hw = mask->width * std::fabs(mask->maskScaleX) / 2, hh = mask->height * std::fabs(mask->maskScaleY) / 2;
    // A mask without area lets nothing through, and the ellipse test below must not divide by
    // zero.
    if (hw <= 0 || hh <= 0) return false;
    float dx = lx - mask->maskX, dy = ly - mask->maskY;
    if (mask->ellipse) return (dx * dx) / (hw * hw) + (dy * dy) / (hh * hh) <= 1.0f;
    return std::fabs(dx) <= hw && std::fabs(dy) <= hh;
}

void Group::onRemoved() {
    // The whole subtree goes: children are marked removed too, but stay
    // attached to this (inert) group so that holders see a consistent tree.
    auto kids = children_;
    // Walks a copy, because a hook may change children_. A child that is a group passes the mark
    // on through its own onRemoved().
    for (auto& ch : kids) ch->markRemoved();
}

// ---- Leaf kinds ----

static Bounds centred(float w, float h) {
    Bounds b;
    b.add(-w / 2, -h / 2);
    b.add(w / 2, h / 2);
    return b;
}

Bounds Image::localBounds() const { return centred(width, height); }
Bounds Rect::localBounds() const { return centred(width, height); }
Bounds Circle::localBounds() const { return centred(radius * 2, radius * 2); }
// Compares squares, which spares the root; the corners of the bounding box are outside.
bool Circle::hitTestLocal(float lx, float ly) const { return lx * lx + ly * ly <= radius * radius; }

Bounds Line::localBounds() const {
    Bounds b;
    // At least one unit thick, so a level or upright line still has a box with some area. From (0,
    // 0) to (100, 0) with stroke 4 the box spans -2 to 102 and -2 to 2.
    float hw = std::max(strokeWidth, 1.0f) / 2;
    for (auto& p : points) {
        b.add(p[0] - hw, p[1] - hw);
        b.add(p[0] + hw, p[1] + hw);
    }
    return b;
}

Bounds Text::localBounds() const { return centred(width_, height_); }

void Text::remeasure() {
    TextMetrics m = textMeasurer().measure(text_, font, size, boxWidth);
    float oldW = width_, oldH = height_;
    width_ = boxWidth > 0 ? boxWidth : m.width;
    height_ = boxHeight > 0 ? boxHeight : m.height;
    // A named reference point follows the new size: keep it as the same fraction.
    if (oldW > 0 && oldH > 0) {
        // A left pivot of -50 at width 100 becomes -80 at width 160, so the left edge stays at x
        // and the text grows to the right. A zero old size is left out because it would be a
        // divisor.
        xReference = xReference / oldW * width_;
        yReference = yReference / oldH * height_;
    }
}

// The height of the lines themselves, even when boxHeight fixes the height of the object.
float Text::linesHeight() const { return textMeasurer().measure(text_, font, size, boxWidth).height; }

void Text::setText(const std::string& t) {
    text_ = t;
    remeasure();
}

// ---- Stage and builders ----

GroupPtr stage() {
    if (!stageRef()) stageRef() = std::make_shared<Group>();
    return stageRef();
}
// After a null, the next stage() call makes a new empty group.
void setStage(GroupPtr s) { stageRef() = std::move(s); }

namespace display {

void add(const GroupPtr& parent, const ObjPtr& obj) { (parent ? parent : stage())->insert(obj); }

GroupPtr newGroup(const GroupPtr& parent) {
    auto g = std::make_shared<Group>();
    add(parent, g);
    return g;
}

std::shared_ptr<Image> newImage(const GroupPtr& parent, const std::string& path, float w, float h, float x, float y) {
    auto im = std::make_shared<Image>(path, w, h);
    im->x = x;
    im->y = y;
    add(parent, im);
    return im;
}

std::shared_ptr<Rect> newRect(const GroupPtr& parent, float left, float top, float w, float h) {
    auto r = std::make_shared<Rect>(w, h);
    // x and y place the centre: left 10 and width 100 give x 60.
    r->x = left + w / 2;
    r->y = top + h / 2;
    add(parent, r);
    return r;
}

std::shared_ptr<Rect> newRoundedRect(const GroupPtr& parent, float left, float top, float w, float h, float radius) {
    auto r = newRect(parent, left, top, w, h);
    // Set after newRect() has inserted the shape, so insertion hooks run before the radius is in
    // place.
    r->cornerRadius = radius;
    return r;
}

std::shared_ptr<Circle> newCircle(const GroupPtr& parent, float x, float y, float radius) {
    auto c = std::make_shared<Circle>(radius);
    c->x = x;
    c->y = y;
    add(parent, c);
    return c;
}

std::shared_ptr<Line> newLine(const GroupPtr& parent, float x1, float y1, float x2, float y2) {
    auto l = std::make_shared<Line>();
    // The end points go in as given, and x and y are not set here, unlike in the other shapes.
    l->append(x1, y1);
    l->append(x2, y2);
    l->strokeWidth = 1;
    l->stroke = {255, 255, 255, 255};
    add(parent, l);
    return l;
}

std::shared_ptr<Text> newText(const GroupPtr& parent, const std::string& text, float left, float top,
                              const std::string& font, float size, float boxWidth, float boxHeight, TextAlign align) {
    auto t = std::make_shared<Text>();
    t->font = font;
    t->size = size;
    t->boxWidth = boxWidth;
    t->boxHeight = boxHeight;
    t->align = align;
    // Measures the text, so font, size and box must be set before it, and width() and height() are
    // only usable after it.
    t->setText(text);
    t->x = left + t->width() / 2;
    t->y = top + t->height() / 2;
    add(parent, t);
    return t;
}

std::shared_ptr<Text> newEmbossedText(const GroupPtr& parent, const std::string& text, float left, float top,
                                      const std::string& font, float size, float boxWidth, float boxHeight,
                                      TextAlign align) {
    auto t = newText(parent, text, left, top, font, size, boxWidth, boxHeight, align);
    t->embossed = true;
    return t;
}

std::shared_ptr<Rect> newHitZone(const GroupPtr& parent, float left, float top, float w, float h) {
    auto r = newRect(parent, left, top, w, h);
    // Alpha 1 of 255 is all but invisible, while the object's own alpha and isVisible stay
    // untouched, so isShownInTree() does not rule the zone out.
    r->fill = {255, 255, 255, 1};
    return r;
}

}  // namespace display

void walk(const ObjPtr& root, const std::function<void(DisplayObject&)>& fn) {
    if (!root) return;
    fn(*root);
    if (root->kind == Kind::Group) {
        // The copy keeps the children alive and the loop valid when `fn` inserts or removes
        // objects; a child removed meanwhile is still visited. Parents come before their children.
        auto kids = static_cast<Group&>(*root).children();
        for (auto& c : kids) walk(c, fn);
    }
}

}  // namespace engine
