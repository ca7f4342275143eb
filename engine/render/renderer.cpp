/*
 * Walks the display tree once per frame, multiplying transforms and alphas on the way down, and
 * turns each leaf into triangles in output pixels. The leaf drawers pass these to emit, which
 * gathers neighbours with the same texture and blend mode into one batch; flush hands the batch to
 * SDL, so paint order stays tree order. Masks are a stack of convex outlines, cut on the CPU as
 * triangles arrive. Bindings per object and a text cache own the textures, and a periodic sweep
 * releases the unused ones. The output size has to be set before anything is culled or emitted.
 */
#include "engine/render/renderer.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/log.hpp"
#include "engine/render/picture_file.hpp"
#include "engine/runtime.hpp"

namespace engine::render {

// flush passes the vertex array to SDL by a plain cast, so size and field offsets must agree; a
// change to Vert that breaks this stops the build.
static_assert(sizeof(Vert) == sizeof(SDL_Vertex), "Vert must match SDL_Vertex");
static_assert(offsetof(Vert, r) == offsetof(SDL_Vertex, color), "Vert must match SDL_Vertex");
static_assert(offsetof(Vert, u) == offsetof(SDL_Vertex, tex_coord), "Vert must match SDL_Vertex");

namespace {

// Rounds to nearest and limits to a byte: 254.6 gives 255 and -3 gives 0. Without the clamp, 300
// would wrap round to 44.
uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// A colour (0..255) times an alpha (0..1), as vertex bytes.
void vertexColour(Vert& v, const Color& c, float alpha) {
    v.r = channel(c.r);
    v.g = channel(c.g);
    v.b = channel(c.b);
    // Opacity goes into the alpha byte alone, the colour stays unmultiplied: a fill alpha of 128
    // at opacity 0.5 gives 64.
    v.a = channel(c.a * alpha);
}

// Multiplies channel by channel on the 0..255 scale, so a white tint changes nothing and a tint of
// 128 turns 200 into about 100.
Color times(const Color& a, const std::optional<Color>& t) {
    if (!t) return a;
    return {a.r * t->r / 255, a.g * t->g / 255, a.b * t->b / 255, a.a * t->a / 255};
}

// Pixels per content unit along the object's axes.
float pixelScale(const Affine& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

// "ui/ok.png" gives "ok.png"; a path ending in a slash gives an empty name, for which
// drawPlaceholder writes no label.
std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

SDL_BlendMode screenBlend() {
    // src * a + dst * (1 - src): the "screen" of the artists' tools for opaque sources.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDOPERATION_ADD);
}

// Two triangles sharing the diagonal from corner 0 to corner 2. plainRectangle recognises a quad
// by this exact order.
const int quadIndices[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

// Climbs to the topmost parent: one hidden or removed ancestor is enough to fail, and so is a tree
// whose top is not the stage. Alpha is not looked at, so a fully faded object still counts as
// visible here.
bool onStageAndVisible(const DisplayObject& o) {
    for (const DisplayObject* p = &o; p; p = p->parent()) {
        if (p->isRemoved() || !p->isVisible) return false;
        if (!p->parent() && p != stage().get()) return false;
    }
    return true;
}

void RenderShared::report(const std::string& file, const std::string& why) {
    // The insert comes first in the condition, so the file is remembered even when nothing is
    // logged. picture relies on that to stop asking for a file that failed.
    if (reported.insert(file).second && tellMissingAssets()) logLine("picture: " + file + " " + why + "; drawing a placeholder");
}

Texture::~Texture() {
    if (tex) SDL_DestroyTexture(tex);
}

Renderer::Renderer(SDL_Renderer* r, RenderShared& shared) : r_(r), shared_(shared) {
    SDL_BlendMode custom = screenBlend();
    screenNative_ = SDL_SetRenderDrawBlendMode(r_, custom) == 0;
    screenMode_ = screenNative_ ? custom : SDL_BLENDMODE_ADD;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // This flag switches on the splitting of large textured triangles; if the query fails,
    // triangles are left whole.
    software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() {
    // SDL_DestroyRenderer frees a renderer's textures itself, so this destructor has to run before
    // that call, or the Texture destructors would destroy them a second time.
    bindings_.clear();
    texts_.clear();
}

// ---- batching ----

void Renderer::emit(SDL_Texture* tex, BlendMode blend, const Vert* v, int nv, const int* idx, int ni) {
    // A change of texture or blend mode closes the batch. Calls are not sorted, since overlapping
    // objects must keep their order: textures A, A, B, A cost three draw calls. The flush has to
    // come before the new values are stored, as it draws with the old ones.
    if (tex != batchTex_ || blend != batchBlend_) {
        flush();
        batchTex_ = tex;
        batchBlend_ = blend;
        // The size in texels is kept for tooLargeToTexture and push, which turn u and v distances
        // into texels with it.
        batchTexW_ = batchTexH_ = 0;
        if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &batchTexW_, &batchTexH_);
    }
    // Far past the output (a picture scaled a thousand times), the software
    // renderer's textured triangles overflow and read outside their texture:
    // such triangles are cut to the output first, which draws the same pixels.
    const float guard = 2.0f * static_cast<float>(std::max(outW_, outH_) + 1);
    // One vertex at or past the guard in either axis marks the whole call. For a 1920 x 1080
    // output the guard is 2 * 1921 = 3842 pixels.
    bool far = false;
    for (int i = 0; i < nv && !far; ++i)
        far = !(std::fabs(v[i].x) < guard && std::fabs(v[i].y) < guard);  // NaN too
    // With no mask and no distant vertex nothing needs cutting, so the shared vertices can go in
    // as they came.
    if (clips_.empty() && !far) {
        bool whole = plainRectangle(v, nv, idx, ni);
        if (!whole) {
            whole = true;
            for (int i = 0; i + 2 < ni && whole; i += 3) whole = !tooLargeToTexture(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
        }
        if (whole) {
            // The caller's indices count from its own first vertex, so they are shifted to where
            // the vertices land: with 10 already waiting, index 2 becomes 12.
            int base = static_cast<int>(verts_.size());
            verts_.insert(verts_.end(), v, v + nv);
            for (int i = 0; i < ni; ++i) indices_.push_back(base + idx[i]);
        } else {
            // One oversized triangle sends the whole call through push, which splits those that
            // need it and stores three vertices for each.
            for (int i = 0; i + 2 < ni; i += 3) push(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
        }
        return;
    }
    const float w = static_cast<float>(outW_), h = static_cast<float>(outH_);
    // The rectangle is a pixel larger than the output on each side, so the edges made by cutting
    // fall outside the picture.
    const std::vector<Point> output = {{-1, -1}, {w + 1, -1}, {w + 1, h + 1}, {-1, h + 1}};
    // Keep the part of each triangle that lies inside the output (when far)
    // and inside the mask.
    for (int i = 0; i + 2 < ni; i += 3) {
        scratchIn_.assign({v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]});
        bool finite = true;
        for (auto& p : scratchIn_) finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        // A corner that is NaN or infinite has no usable crossing point with an edge, so the
        // triangle is dropped.
        if (!finite) continue;
        if (far) {
            clipToConvex(scratchIn_, output, scratchOut_);
            // The result of the first cut becomes the input of the mask's cut. Without a mask it
            // stays in scratchOut_, where the code below expects the final polygon.
            if (!clips_.empty()) scratchIn_.swap(scratchOut_);
        }
        if (!clips_.empty()) clipToConvex(scratchIn_, clips_.back(), scratchOut_);
        if (scratchOut_.empty()) continue;
        // A triangle cut by convex outlines stays convex, so a fan from its first corner fills it:
        // five corners give (0,1,2), (0,2,3) and (0,3,4). Fewer than three corners give nothing.
        for (size_t k = 1; k + 1 < scratchOut_.size(); ++k) push(scratchOut_[0], scratchOut_[k], scratchOut_[k + 1]);
    }
}

// The software renderer reads outside a texture when one of its triangles is
// large, on the screen or in its picture (a full-screen background tilted by a
// degree, a banner stretched across the screen, a zoomed picture cut to the
// screen's edge): the process dies inside SDL. Small triangles are safe, and
// so is a whole picture standing straight (see plainRectangle).
bool Renderer::tooLargeToTexture(const Vert& a, const Vert& b, const Vert& c) const {
    // Judges against the current batch's texture, so emit has to switch the batch before asking.
    if (!software_ || !batchTex_) return false;
    constexpr float most = 256;  // pixels on the screen, and texels in the picture
    auto span = [](float p, float q, float r) { return std::max({p, q, r}) - std::min({p, q, r}); };
    // Extents are measured, not area, so a long thin triangle counts as large. A 512-texel-wide
    // picture whose u runs from 0 to 1 is over the limit even when drawn 50 pixels wide.
    return span(a.x, b.x, c.x) > most || span(a.y, b.y, c.y) > most ||
           span(a.u, b.u, c.u) * static_cast<float>(batchTexW_) > most ||
           span(a.v, b.v, c.v) * static_cast<float>(batchTexH_) > most;
}

// A picture standing straight, its corners top left, top right, bottom right,
// bottom left in that order: the software renderer copies it as a rectangle,
// whatever its size (any other order or a turn takes the triangles' way).
bool Renderer::plainRectangle(const Vert* v, int nv, const int* idx, int ni) {
    if (nv != 4 || ni != 6 || !std::equal(idx, idx + 6, quadIndices)) return false;
    // The strict comparisons at the end turn away mirrored and zero-sized quads; those go through
    // the size test like other triangles.
    return v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x && v[0].x < v[1].x &&
           v[0].y < v[3].y;
}

// One triangle into the batch; a large turned one goes in halved along its
// longest side, each half again if need be (the same pixels, as the texture
// runs straight across a triangle).
void Renderer::push(const Vert& a, const Vert& b, const Vert& c, int depth) {
    // A right triangle with legs of 512 pixels, over a picture of 512 x 512 texels, is halved
    // across its long side, then each half once more, giving four pieces of 256 x 256. The depth
    // limit ends the recursion for extreme sizes; whatever is left at depth 16 goes in as it is.
    if (depth < 16 && tooLargeToTexture(a, b, c)) {
        auto len = [this](const Vert& p, const Vert& q) {
            // A side counts by the longer of its length on the screen and in the picture, so a
            // small triangle showing a large picture is halved where it spans the most texels.
            float du = (p.u - q.u) * static_cast<float>(batchTexW_), dv = (p.v - q.v) * static_cast<float>(batchTexH_);
            return std::max(std::hypot(p.x - q.x, p.y - q.y), std::hypot(du, dv));
        };
        auto mid = [](const Vert& p, const Vert& q) {
            // Rounds halves up: 254 and 255 give 255. The sum is done in int, so it cannot
            // overflow a byte.
            auto avg = [](uint8_t m, uint8_t n) { return static_cast<uint8_t>((m + n + 1) / 2); };
            return Vert{(p.x + q.x) / 2, (p.y + q.y) / 2, avg(p.r, q.r), avg(p.g, q.g), avg(p.b, q.b), avg(p.a, q.a),
                        (p.u + q.u) / 2, (p.v + q.v) / 2};
        };
        float ab = len(a, b), bc = len(b, c), ca = len(c, a);
        if (ab >= bc && ab >= ca) {
            // The new corner takes the place of an old one in each half, so both halves keep the
            // original winding and meet in exactly the same point.
            Vert m = mid(a, b);
            push(a, m, c, depth + 1);
            push(m, b, c, depth + 1);
        } else if (bc >= ca) {
            Vert m = mid(b, c);
            push(a, b, m, depth + 1);
            push(a, m, c, depth + 1);
        } else {
            Vert m = mid(c, a);
            push(a, b, m, depth + 1);
            push(m, b, c, depth + 1);
        }
        return;
    }
    int base = static_cast<int>(verts_.size());
    verts_.push_back(a);
    verts_.push_back(b);
    verts_.push_back(c);
    indices_.push_back(base);
    indices_.push_back(base + 1);
    indices_.push_back(base + 2);
}

void Renderer::flush() {
    // An empty batch costs no draw call and is not counted in the stats.
    if (indices_.empty()) {
        verts_.clear();
        return;
    }
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    switch (batchBlend_) {
        case BlendMode::Normal: mode = SDL_BLENDMODE_BLEND; break;
        case BlendMode::Add: mode = SDL_BLENDMODE_ADD; break;
        case BlendMode::Multiply: mode = SDL_BLENDMODE_MUL; break;
        case BlendMode::Screen: mode = static_cast<SDL_BlendMode>(screenMode_); break;
    }
    // SDL_RenderGeometry takes the blend mode from the texture when there is one, and from the
    // renderer's draw state otherwise.
    if (batchTex_) SDL_SetTextureBlendMode(batchTex_, mode);
    else SDL_SetRenderDrawBlendMode(r_, mode);
    SDL_RenderGeometry(r_, batchTex_, reinterpret_cast<const SDL_Vertex*>(verts_.data()),
                       static_cast<int>(verts_.size()), indices_.data(), static_cast<int>(indices_.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(indices_.size() / 3);
    // Clearing keeps the vectors' memory, so later batches seldom allocate.
    verts_.clear();
    indices_.clear();
}

bool Renderer::visible(const Affine& m, const Bounds& b) const {
    if (b.empty) return false;
    Bounds px;
    float x, y;
    // All four corners are transformed because a turned box can reach further than two opposite
    // corners show. The test uses the upright box around them, so it may let through an object
    // that just misses the output, but does not drop one that touches it.
    m.apply(b.xMin, b.yMin, x, y); px.add(x, y);
    m.apply(b.xMax, b.yMin, x, y); px.add(x, y);
    m.apply(b.xMin, b.yMax, x, y); px.add(x, y);
    m.apply(b.xMax, b.yMax, x, y); px.add(x, y);
    if (px.xMax < 0 || px.yMax < 0 || px.xMin > outW_ || px.yMin > outH_) return false;
    // Looking at the top mask is enough: drawNode has already cut it to the masks around it.
    if (!clips_.empty()) {
        Bounds cb;
        for (auto& p : clips_.back()) cb.add(p.x, p.y);
        if (cb.empty || px.xMax < cb.xMin || px.yMax < cb.yMin || px.xMin > cb.xMax || px.yMin > cb.yMax) return false;
    }
    return true;
}

// ---- the walk ----

void Renderer::drawFrame(const DisplayObject& root, const Mapping& m, int outW, int outH) {
    // visible and emit read the output size, so it is set before the walk begins.
    outW_ = outW;
    outH_ = outH;
    stats = {};
    ++drawCount_;
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_RenderClear(r_);
    clips_.clear();
    drawNode(root, m.affine(), 1, BlendMode::Normal);
    flush();
    // The texture may be destroyed before the next frame and a new one may get the same address; a
    // leftover pointer would then match in emit and keep the old size.
    batchTex_ = nullptr;
    // Has to follow the flush: a waiting batch holds bare texture pointers, and the sweep may
    // destroy what they point to.
    if (drawCount_ % 60 == 0) sweep();
}

void Renderer::drawNode(const DisplayObject& o, const Affine& parent, float parentAlpha, BlendMode inherited) {
    if (o.isRemoved() || !o.isVisible) return;
    // Opacity multiplies down the tree: 0.5 inside 0.5 draws at 0.25. At zero the whole subtree is
    // skipped.
    float alpha = parentAlpha * std::clamp(o.alpha, 0.0f, 1.0f);
    if (alpha <= 0) return;
    Affine m = parent * o.localTransform();
    // The nearest blend mode other than Normal wins. A Normal child of an Add group is therefore
    // drawn with Add and cannot opt out.
    BlendMode blend = o.blend != BlendMode::Normal ? o.blend : inherited;
    switch (o.kind) {
        case Kind::Group: {
            const auto& g = static_cast<const Group&>(o);
            bool masked = g.mask.has_value();
            if (masked) {
                const auto& mk = *g.mask;
                float hw = mk.width * std::fabs(mk.maskScaleX) / 2, hh = mk.height * std::fabs(mk.maskScaleY) / 2;
                // A mask without area hides the whole group; it does not count as having no mask.
                if (hw <= 0 || hh <= 0) return;
                std::vector<Point> local =
                    mk.ellipse ? ellipseOutline(mk.maskX, mk.maskY, hw, hh, arcSegments(std::max(hw, hh) * pixelScale(m), 16, 128))
                               : std::vector<Point>{{mk.maskX - hw, mk.maskY - hh}, {mk.maskX + hw, mk.maskY - hh},
                                                    {mk.maskX + hw, mk.maskY + hh}, {mk.maskX - hw, mk.maskY + hh}};
                // Masks are kept in output pixels, the space emit cuts in, so nested groups with
                // different transforms can be compared.
                for (auto& p : local) m.apply(p.x, p.y, p.x, p.y);
                // Cutting to the enclosing mask leaves the top of the stack as the full
                // intersection. Fewer than three points means nothing can show, and the return
                // comes before the push so the stack stays balanced.
                if (!clips_.empty()) local = clipPointsToConvex(local, clips_.back());
                if (local.size() < 3) return;
                clips_.push_back(std::move(local));
            }
            for (const auto& c : g.children()) drawNode(*c, m, alpha, blend);
            // Pairs with the push above; without it the siblings that follow would be masked too.
            // No flush is needed, as emit has already cut the children's triangles.
            if (masked) clips_.pop_back();
            return;
        }
        case Kind::Image: drawImage(static_cast<const Image&>(o), m, alpha, blend); return;
        case Kind::Rect: drawRect(static_cast<const Rect&>(o), m, alpha, blend); return;
        case Kind::Circle: drawCircle(static_cast<const Circle&>(o), m, alpha, blend); return;
        case Kind::Line: drawLine(static_cast<const Line&>(o), m, alpha, blend); return;
        case Kind::Text: drawText(static_cast<const Text&>(o), m, alpha, blend); return;
        case Kind::Custom: drawMeshes(static_cast<const CustomDrawable&>(o), m, alpha, blend); return;
    }
}

void Renderer::drawQuad(Texture* tex, const Affine& m, float x0, float y0, float x1, float y1, float u0, float v0,
                        float u1, float v1, const Color& c, float alpha, BlendMode blend) {
    Vert v[4];
    // Corners run top left, top right, bottom right, bottom left, the order quadIndices and
    // plainRectangle expect.
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        m.apply(xs[i], ys[i], v[i].x, v[i].y);
        vertexColour(v[i], c, alpha);
        v[i].u = us[i];
        v[i].v = vs[i];
    }
    // All four corners share one colour, so the first speaks for them. An alpha that rounds to
    // zero, such as 255 * 0.001, draws nothing.
    if (v[0].a == 0) return;
    emit(tex ? tex->tex : nullptr, blend, v, 4, quadIndices, 6);
}

void Renderer::drawImage(const Image& im, const Affine& m, float alpha, BlendMode blend) {
    // Culling comes before the binding, so a picture outside the output or mask does not get
    // loaded by this draw.
    if (!visible(m, im.localBounds())) return;
    ++stats.objects;
    Texture* tex = nullptr;
    if (im.dynamicTexture) {
        tex = dynamicTexture(im, binding(im));
    } else {
        Binding& b = binding(im);
        // picture is asked only when the path differs from the one last bound. A failed load
        // leaves a null texture under the same path, so later frames go straight to the
        // placeholder.
        if (b.path != im.path) {
            b.path = im.path;
            b.tex = picture(im.path);
        }
        tex = b.tex.get();
        if (!tex) {
            drawPlaceholder(im, m, alpha, blend);
            return;
        }
    }
    if (!tex) return;  // a film view before its first frame
    // Objects are centred on their own origin: a width of 200 runs from -100 to 100. The u and v
    // range picks the part of the picture to show.
    drawQuad(tex, m, -im.width / 2, -im.height / 2, im.width / 2, im.height / 2, im.u0, im.v0, im.u1, im.v1,
             times(im.fill, im.tint), alpha, blend);
}

void Renderer::drawPlaceholder(const Image& im, const Affine& m, float alpha, BlendMode blend) {
    // A tinted panel with a frame and the file's name, the picture's size.
    Color panel = times({120, 96, 150, 230}, im.tint);
    Color frame = times({235, 225, 245, 255}, im.tint);
    float w = im.width, h = im.height;
    drawOutline(roundedRectOutline(w, h, 0, 0, 1), m, panel, alpha, blend);
    // The frame is a fortieth of the shorter side, at least 2 units, and lies inside the edge: a
    // 400 x 200 picture gets 5.
    float sw = std::max(2.0f, std::min(w, h) / 40);
    drawRing(roundedRectOutline(w, h, 0, 0, 1), roundedRectOutline(w, h, 0, -sw, 1), m, frame, alpha, blend);
    std::string name = baseName(im.path);
    if (name.empty() || w < 8 || h < 8) return;
    int cps = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes (binary 10xxxxxx) are passed over, so
    // a two-byte letter counts once.
    for (unsigned char ch : name)
        if ((ch & 0xC0) != 0x80) ++cps;
    // Takes a quarter of the height or an estimate from the width, whichever is smaller. For 200 x
    // 100 and ten letters: min(25, 195 * 1.6 / 10 = 31.2) = 25.
    float size = std::clamp(std::min(h * 0.25f, (w - 2 * sw) * 1.6f / std::max(cps, 1)), 4.0f, 64.0f);
    float ts = 1;
    Texture* t = textTexture(name, "DejaVu Sans", size, 0, 0, TextAlign::Left, pixelScale(m), ts);
    if (!t) return;
    float tw = t->w / ts, th = t->h / ts;
    // The size above rests on an estimated letter width, so the real width is checked here and the
    // name shrunk to fit, but not enlarged.
    float fit = std::min(1.0f, (w - 2 * sw) / std::max(tw, 1.0f));
    tw *= fit;
    th *= fit;
    drawQuad(t, m, -tw / 2, -th / 2, tw / 2, th / 2, 0, 0, 1, 1, frame, alpha, blend);
}

void Renderer::drawOutline(const std::vector<Point>& pts, const Affine& m, const Color& c, float alpha,
                           BlendMode blend) {
    if (pts.size() < 3) return;
    std::vector<Vert> v(pts.size() + 1);
    std::vector<int> idx;
    idx.reserve(pts.size() * 3);
    Point centre{0, 0};
    // The average of the points is the hub of a triangle fan. This fills convex outlines; one that
    // bends back past its centre would not fill properly.
    for (auto& p : pts) centre = {centre.x + p.x / pts.size(), centre.y + p.y / pts.size()};
    m.apply(centre.x, centre.y, v[0].x, v[0].y);
    for (size_t i = 0; i < pts.size(); ++i) m.apply(pts[i].x, pts[i].y, v[i + 1].x, v[i + 1].y);
    for (auto& x : v) {
        vertexColour(x, c, alpha);
        x.u = x.v = 0;
    }
    if (v[0].a == 0) return;
    int n = static_cast<int>(pts.size());
    for (int i = 0; i < n; ++i) {
        idx.push_back(0);
        idx.push_back(1 + i);
        // The modulo joins the last point to the first: with four points the last triangle is (0,
        // 4, 1).
        idx.push_back(1 + (i + 1) % n);
    }
    emit(nullptr, blend, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Renderer::drawRing(const std::vector<Point>& outer, const std::vector<Point>& inner, const Affine& m,
                        const Color& c, float alpha, BlendMode blend) {
    // The outlines are paired point by point, so both need the same number of points, made in the
    // same order.
    if (outer.size() != inner.size() || outer.size() < 3) return;
    int n = static_cast<int>(outer.size());
    std::vector<Vert> v(2 * n);
    for (int i = 0; i < n; ++i) {
        m.apply(outer[i].x, outer[i].y, v[2 * i].x, v[2 * i].y);
        m.apply(inner[i].x, inner[i].y, v[2 * i + 1].x, v[2 * i + 1].y);
    }
    for (auto& x : v) {
        vertexColour(x, c, alpha);
        x.u = x.v = 0;
    }
    if (v[0].a == 0) return;
    std::vector<int> idx;
    idx.reserve(6 * n);
    for (int i = 0; i < n; ++i) {
        // Outer points sit at even places and inner ones at odd. With four points, the last strip
        // has o0 = 6, i0 = 7, o1 = 0 and i1 = 1, which closes the ring.
        int o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * ((i + 1) % n), i1 = o1 + 1;
        idx.insert(idx.end(), {o0, o1, i1, o0, i1, i0});
    }
    emit(nullptr, blend, v.data(), 2 * n, idx.data(), static_cast<int>(idx.size()));
}

void Renderer::drawRect(const Rect& r, const Affine& m, float alpha, BlendMode blend) {
    Bounds b = r.localBounds();
    float hs = r.strokeWidth / 2;
    // The stroke straddles the edge, so half of it lies outside: 100 x 50 with a stroke of 4
    // reaches 52 and 27 from the centre.
    b.add(-r.width / 2 - hs, -r.height / 2 - hs);
    b.add(r.width / 2 + hs, r.height / 2 + hs);
    if (!visible(m, b)) return;
    ++stats.objects;
    // The corner's size in output pixels sets the detail. One count serves the fill and both
    // stroke outlines, as drawRing needs equal lengths.
    int segs = r.cornerRadius > 0 ? arcSegments(r.cornerRadius * pixelScale(m), 3, 32) / 2 + 1 : 1;
    drawOutline(roundedRectOutline(r.width, r.height, r.cornerRadius, 0, segs), m, r.fill, alpha, blend);
    if (r.strokeWidth > 0 && r.stroke.a > 0)
        drawRing(roundedRectOutline(r.width, r.height, r.cornerRadius, hs, segs),
                 roundedRectOutline(r.width, r.height, r.cornerRadius, -hs, segs), m, r.stroke, alpha, blend);
}

void Renderer::drawCircle(const Circle& c, const Affine& m, float alpha, BlendMode blend) {
    float hs = c.strokeWidth / 2;
    Bounds b;
    b.add(-c.radius - hs, -c.radius - hs);
    b.add(c.radius + hs, c.radius + hs);
    if (c.radius <= 0 || !visible(m, b)) return;
    ++stats.objects;
    int segs = arcSegments((c.radius + hs) * pixelScale(m), 12, 160);
    drawOutline(ellipseOutline(0, 0, c.radius, c.radius, segs), m, c.fill, alpha, blend);
    // A stroke wider than the diameter would give a negative inner radius (5 - 10 = -5); stopping
    // at 0 fills it to the centre.
    if (c.strokeWidth > 0 && c.stroke.a > 0)
        drawRing(ellipseOutline(0, 0, c.radius + hs, c.radius + hs, segs),
                 ellipseOutline(0, 0, std::max(c.radius - hs, 0.0f), std::max(c.radius - hs, 0.0f), segs), m,
                 c.stroke, alpha, blend);
}

void Renderer::drawLine(const Line& l, const Affine& m, float alpha, BlendMode blend) {
    if (l.points.size() < 2 || !visible(m, l.localBounds())) return;
    ++stats.objects;
    // At least one output pixel wide, so thin lines never vanish.
    float hw = std::max(l.strokeWidth, 1.0f / std::max(pixelScale(m), 1e-6f)) / 2;
    for (size_t i = 0; i + 1 < l.points.size(); ++i) {
        float x0 = l.points[i][0], y0 = l.points[i][1], x1 = l.points[i + 1][0], y1 = l.points[i + 1][1];
        float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
        // Repeated points have no direction, and the division below would be by zero.
        if (len <= 0) continue;
        float nx = -dy / len * hw, ny = dx / len * hw;
        // Each segment reaches half a width past its ends, so joints stay closed.
        float ex = dx / len * hw, ey = dy / len * hw;
        // From (0,0) to (10,0) at width 4, the half width is 2, so the corners are (-2,2), (12,2),
        // (12,-2) and (-2,-2).
        drawOutline({{x0 + nx - ex, y0 + ny - ey}, {x1 + nx + ex, y1 + ny + ey}, {x1 - nx + ex, y1 - ny + ey},
                     {x0 - nx - ex, y0 - ny - ey}},
                    m, l.stroke, alpha, blend);
    }
}

void Renderer::drawText(const Text& t, const Affine& m, float alpha, BlendMode blend) {
    if (t.text().empty() || t.size <= 0 || !visible(m, t.localBounds())) return;
    ++stats.objects;
    float ts = 1;
    Texture* tex = textTexture(t.text(), t.font, t.size, t.boxWidth, t.boxHeight, t.align, pixelScale(m), ts);
    if (!tex) return;
    float x0 = -t.width() / 2, y0 = -t.height() / 2;
    // The texture is in raster pixels; dividing by its scale gives content units, so 150 pixels at
    // scale 1.5 are drawn 100 wide.
    float w = tex->w / ts, h = tex->h / ts;
    if (t.boxWidth <= 0) {
        // A single-line text: its texture is the text itself, placed by the alignment inside its width.
        if (t.align == TextAlign::Center) x0 = -w / 2;
        else if (t.align == TextAlign::Right) x0 = t.width() / 2 - w;
    }
    if (t.embossed) {
        // The offset is a thirtieth of the text size but at least one output pixel, so the effect
        // still shows on small text: size 60 gives 2 units.
        float o = std::max(1.0f / std::max(pixelScale(m), 1e-6f), t.size / 30);
        drawQuad(tex, m, x0 - o, y0 - o, x0 - o + w, y0 - o + h, 0, 0, 1, 1, t.shadow, alpha, blend);
        drawQuad(tex, m, x0 + o, y0 + o, x0 + o + w, y0 + o + h, 0, 0, 1, 1, t.highlight, alpha, blend);
    }
    // The face goes last, over the shadow and highlight. All three use one white texture coloured
    // by the vertices, so a change of colour needs no new rasterising.
    drawQuad(tex, m, x0, y0, x0 + w, y0 + h, 0, 0, 1, 1, times(t.fill, t.tint), alpha, blend);
}

void Renderer::drawMeshes(const CustomDrawable& c, const Affine& m, float alpha, BlendMode blend) {
    std::vector<Mesh> meshes;
    c.buildMeshes(meshes);
    // Null just when there are no meshes, in which case neither loop below runs its body.
    Binding* b = meshes.empty() ? nullptr : &binding(c);
    // The parts not seen yet are decoded side by side before the first of them
    // is drawn; the loop below takes every one of them.
    if (b && shared_.decodes)
        for (const auto& mesh : meshes)
            if (!mesh.texture.empty() && !mesh.vertices.empty() && mesh.indices.size() >= 3 &&
                !b->meshTex.count(mesh.texture)) {
                // Resolved the same way as in picture, because the workers, the cache and the list
                // of failed files all go by the resolved name.
                std::string file = shared_.resolvePicture ? shared_.resolvePicture(mesh.texture) : mesh.texture;
                if (!hasPicture(file) && !shared_.reported.count(file)) shared_.decodes->request(file);
            }
    std::vector<Vert> v;
    for (const auto& mesh : meshes) {
        if (mesh.vertices.empty() || mesh.indices.size() < 3) continue;
        SDL_Texture* tex = nullptr;
        if (!mesh.texture.empty()) {
            auto it = b->meshTex.find(mesh.texture);
            // A failed load is stored as null too, so it is not tried again while the entry lasts;
            // the mesh is then drawn in its plain vertex colours.
            if (it == b->meshTex.end()) it = b->meshTex.emplace(mesh.texture, picture(mesh.texture)).first;
            tex = it->second ? it->second->tex : nullptr;
        }
        v.resize(mesh.vertices.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const MeshVertex& mv = mesh.vertices[i];
            m.apply(mv.x, mv.y, v[i].x, v[i].y);
            vertexColour(v[i], times(mv.color, c.tint), alpha);
            v[i].u = mv.u;
            v[i].v = mv.v;
        }
        // Indices outside the vertex list would read past it: such a mesh is skipped whole.
        int nv = static_cast<int>(v.size());
        bool sane = std::all_of(mesh.indices.begin(), mesh.indices.end(), [nv](int i) { return i >= 0 && i < nv; });
        if (!sane) continue;
        ++stats.objects;
        // A mesh's own blend mode goes before the one handed down from the object and its groups.
        BlendMode mb = mesh.blend != BlendMode::Normal ? mesh.blend : blend;
        // Drops an incomplete last triangle: 8 indices become 6.
        int ni = static_cast<int>(mesh.indices.size()) / 3 * 3;
        emit(tex, mb, v.data(), nv, mesh.indices.data(), ni);
    }
}

// ---- pictures ----

Renderer::Binding& Renderer::binding(const DisplayObject& o) {
    auto [it, fresh] = bindings_.try_emplace(o.id());
    // An expired entry belonged to an object that is gone, so it starts afresh. The reference is
    // weak and does not keep the object alive; an object not owned by a shared_ptr would get a new
    // binding at each call.
    if (fresh || it->second.obj.expired()) {
        it->second = Binding{};
        it->second.obj = o.weak_from_this();
    }
    return it->second;
}

bool Renderer::hasPicture(const std::string& file) const {
    auto it = byFile_.find(file);
    // byFile_ holds weak references, so an entry can outlast its texture; being listed is not
    // enough.
    return it != byFile_.end() && !it->second.expired();
}

std::shared_ptr<Texture> Renderer::cachedPicture(const std::string& file) const {
    auto it = byFile_.find(file);
    return it != byFile_.end() ? it->second.lock() : nullptr;
}

std::shared_ptr<Texture> Renderer::picture(const std::string& path) {
    std::string file = shared_.resolvePicture ? shared_.resolvePicture(path) : path;
    if (auto t = cachedPicture(file)) return t;
    // Known failures stop here, before any decoding, so a missing file does not cost a decode
    // every frame.
    if (shared_.reported.count(file)) return nullptr;
    // Decoded ahead by a worker (waiting for it if it is under way), or here and now.
    bool here = false;
    std::optional<Decoded> ahead = shared_.decodes ? shared_.decodes->take(file, &here) : std::nullopt;
    // Counted as event-loop work both when nothing was decoded ahead and when take reports,
    // through here, that it did the decoding itself.
    if (!ahead || here) ++shared_.decodedOnEventLoop;
    return makePicture(file, ahead ? std::move(*ahead) : decodeForTexture(file));
}

std::shared_ptr<Texture> Renderer::makePicture(const std::string& file, Decoded d) {
    SDL_Surface* s = d.surface();
    if (!s) {
        // Reporting also records the file, so picture returns null for it from now on.
        shared_.report(file, d.why());
        return nullptr;
    }
    // The texture is made here, on the event loop.
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, s);
    auto t = std::make_shared<Texture>();
    t->w = s->w;
    t->h = s->h;
    // Releases the decoded pixels now that the texture has its own copy. s must not be used past
    // this point, which is why the size is read first.
    d = Decoded();
    if (!tex) {
        shared_.report(file, std::string("cannot be shown (") + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    t->tex = tex;
    // Kept as a weak reference: objects showing the same file share one texture, and it goes when
    // the last binding lets go.
    byFile_[file] = t;
    return t;
}

Texture* Renderer::dynamicTexture(const Image& im, Binding& b) {
    const DynamicTexture& d = *im.dynamicTexture;
    // A missing or short pixel buffer leaves the previous texture on show, or null if there was
    // none. The cast comes before the multiplication so that large sizes do not overflow int.
    if (d.width <= 0 || d.height <= 0 || d.rgba.size() < static_cast<size_t>(d.width) * d.height * 4) return b.dyn.get();
    if (!b.dyn || b.dyn->w != d.width || b.dyn->h != d.height) {
        b.dyn = std::make_unique<Texture>();
        b.dyn->tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, d.width, d.height);
        b.dyn->w = d.width;
        b.dyn->h = d.height;
        // A marker that differs from ordinary versions, so the check below fills the new texture
        // even if the source's version has not moved.
        b.dynVersion = ~uint64_t(0);
        if (!b.dyn->tex) {
            b.dyn.reset();
            return nullptr;
        }
        SDL_SetTextureScaleMode(b.dyn->tex, SDL_ScaleModeLinear);
    }
    // Pixels are uploaded only when the version differs, so whoever changes them must also change
    // the version. A row is width * 4 bytes.
    if (b.dynVersion != d.version) {
        SDL_UpdateTexture(b.dyn->tex, nullptr, d.rgba.data(), d.width * 4);
        b.dynVersion = d.version;
    }
    return b.dyn.get();
}

// Drops the object's hold on its textures; a picture shared with other objects stays alive through
// their bindings.
void Renderer::forget(uint64_t objectId) { bindings_.erase(objectId); }

void Renderer::sweep() {
    for (auto it = bindings_.begin(); it != bindings_.end();) {
        auto o = it->second.obj.lock();
        if (!o || o->isRemoved()) {
            it = bindings_.erase(it);
            continue;
        }
        if (!onStageAndVisible(*o)) {
            // A hidden picture lets go of its texture (a stack of full-screen
            // pages keeps only the one on show); it is made again when shown.
            Binding& b = it->second;
            // Clearing the path makes drawImage see a difference at the next draw and ask for the
            // picture again.
            b.path.clear();
            b.tex.reset();
            b.meshTex.clear();
            b.dyn.reset();
        }
        ++it;
    }
    // Runs after the bindings, since letting go of those is what makes entries here expire.
    for (auto it = byFile_.begin(); it != byFile_.end();) {
        if (it->second.expired()) it = byFile_.erase(it);
        else ++it;
    }
    // Texts not drawn for a few seconds are let go (a score that changes every frame).
    for (auto it = texts_.begin(); it != texts_.end();) {
        // With a sweep every 60 frames, an unused text goes between 181 and 240 frames after its
        // last use.
        if (drawCount_ - it->second.lastUsed > 180) it = texts_.erase(it);
        else ++it;
    }
}

// Counts files, not objects, and leaves out text and dynamic textures.
int Renderer::liveTextures() const {
    int n = 0;
    for (auto& [file, w] : byFile_)
        if (!w.expired()) ++n;
    return n;
}

// ---- texts ----

Texture* Renderer::textTexture(const std::string& text, const std::string& font, float size, float boxW, float boxH,
                               TextAlign align, float scale, float& outScale) {
    // Rasterised near the output's pixel size, in quarter-octave steps so a
    // text that grows or shrinks does not make a new picture every frame.
    float q = std::exp2(std::round(std::log2(std::clamp(scale, 1.0f / 16, 4.0f)) * 4) / 4);
    // Size 20 at scale 1.5: log2 is 0.585, times 4 is 2.34, rounded to 2, so q is 2^0.5 = 1.414
    // and the font is opened at 28 pixels.
    int px = std::max(1, static_cast<int>(std::lround(size * q)));
    // Everything that shapes the raster is in the key, and the separator keeps neighbouring fields
    // from running together. The size stands beside px because lines are broken at the former.
    // Colour is absent, as it is applied when drawing.
    std::string key = font + '\x1f' + text + '\x1f' + std::to_string(px) + '\x1f' + std::to_string(size) + '\x1f' +
                      std::to_string(boxW) + '\x1f' + std::to_string(boxH) + '\x1f' +
                      std::to_string(static_cast<int>(align));
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = drawCount_;
        outScale = it->second.scale;
        return it->second.tex.get();
    }
    // The entry exists before the fonts are looked up, so a failure is remembered as a null
    // texture and not retried while the text keeps being drawn.
    TextEntry& e = texts_[key];
    e.lastUsed = drawCount_;
    e.scale = q;
    outScale = q;
    TTF_Font* measureFont = shared_.fonts->font(font, static_cast<int>(std::lround(size)));
    TTF_Font* rasterFont = shared_.fonts->font(font, px);
    if (!measureFont || !rasterFont) return nullptr;
    // Lines are broken at the text's own size (as it was measured), drawn at the output's.
    TextLayout lines = FontLibrary::layout(measureFont, text, boxW > 0 ? static_cast<int>(std::floor(boxW)) : 0);
    std::vector<SDL_Surface*> rendered;
    int widest = 0;
    SDL_Color white{255, 255, 255, 255};
    for (const auto& line : lines.lines) {
        SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(rasterFont, line.c_str(), white);
        // Empty lines keep a null slot, so a line's index still gives its height on the page.
        rendered.push_back(s);
        if (s) widest = std::max(widest, s->w);
    }
    int skip = TTF_FontLineSkip(rasterFont);
    int w = boxW > 0 ? static_cast<int>(std::ceil(boxW * q)) : widest;
    int h = std::max(1, skip * static_cast<int>(lines.lines.size()));
    // At least one pixel, as SDL cannot make a texture without size, and at most 8192 a side; what
    // lies beyond is cut off.
    w = std::clamp(w, 1, 8192);
    h = std::min(h, 8192);
    SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (all) {
        SDL_FillRect(all, nullptr, 0);
        for (size_t i = 0; i < rendered.size(); ++i) {
            SDL_Surface* s = rendered[i];
            if (!s) continue;
            int x = 0;
            // A line wider than the texture gets a negative x and is cut evenly on both sides: 110
            // in 100 starts at -5.
            if (align == TextAlign::Center) x = (w - s->w) / 2;
            else if (align == TextAlign::Right) x = w - s->w;
            SDL_Rect dst{x, static_cast<int>(i) * skip, s->w, s->h};
            // Copies the pixels with their alpha unchanged. Blending them onto the clear surface
            // would multiply colour by alpha and darken the letters' soft edges.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(s, nullptr, all, &dst);
        }
        e.tex = std::make_shared<Texture>();
        e.tex->tex = SDL_CreateTextureFromSurface(r_, all);
        e.tex->w = w;
        e.tex->h = h;
        if (e.tex->tex) SDL_SetTextureScaleMode(e.tex->tex, SDL_ScaleModeLinear);
        else e.tex.reset();
        SDL_FreeSurface(all);
    }
    // Runs whether or not the joined surface could be made, so the line surfaces are freed either
    // way.
    for (auto* s : rendered)
        if (s) SDL_FreeSurface(s);
    return e.tex.get();
}

// ---- the benchmark's yardstick ----

void Renderer::drawPlain(const std::vector<std::shared_ptr<Image>>& images, const Mapping& m, int outW, int outH) {
    outW_ = outW;
    outH_ = outH;
    stats = {};
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    for (const auto& im : images) {
        // Goes past emit and the batch, one SDL call per picture, and uses only the image's own
        // placement: parents, alpha and tint play no part. Pictures that failed to load are
        // skipped.
        Binding& b = binding(*im);
        if (b.path != im->path) {
            b.path = im->path;
            b.tex = picture(im->path);
        }
        if (!b.tex) continue;
        float w = im->width * std::fabs(im->xScale) * m.sx, h = im->height * std::fabs(im->yScale) * m.sy;
        // SDL wants the top left corner, so half the size is taken off the centre: x = 100 at
        // scale 0.5 with offset 10 is centred on 60, and a width of 40 starts at 40.
        SDL_FRect dst{im->x * m.sx + m.ox - w / 2, im->y * m.sy + m.oy - h / 2, w, h};
        SDL_RenderCopyExF(r_, b.tex->tex, nullptr, &dst, im->rotation, nullptr, SDL_FLIP_NONE);
        ++stats.drawCalls;
        stats.triangles += 2;
        ++stats.objects;
    }
}

}  // namespace engine::render
