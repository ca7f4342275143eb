// The render walk on one SDL_Renderer: transforms, culling, shapes, pictures,
// texts, masks and blend modes, drawn as batched triangles. Engine-internal.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display_internal.hpp"
#include "engine/render/decode.hpp"
#include "engine/render/fonts.hpp"
#include "engine/render/geometry.hpp"
#include "engine/render/render.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::render {

// What the renderers of one launch share: fonts, the files already reported
// missing, how a picture path becomes a file, and the pictures decoded ahead.
struct RenderShared {
    std::shared_ptr<FontLibrary> fonts;
    std::set<std::string> reported;
    std::function<std::string(const std::string&)> resolvePicture;
    // Pictures asked for as the screen is built; null: every picture is decoded as it is first drawn.
    std::unique_ptr<DecodePool> decodes;
    size_t decodedOnEventLoop = 0;  // pictures a draw had to decode itself
    // One console line per bad file for the whole launch.
    void report(const std::string& file, const std::string& why);
};

// On the stage and hidden neither itself nor through an ancestor (its alpha aside:
// a picture that fades in is still one to draw).
bool onStageAndVisible(const DisplayObject& o);

struct Texture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();
};

class Renderer {
public:
    Renderer(SDL_Renderer* r, RenderShared& shared);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return r_; }
    // Clears the output and draws the tree under `root` through `m`.
    void drawFrame(const DisplayObject& root, const Mapping& m, int outW, int outH);
    // The same images, one SDL_RenderCopyEx each (the benchmark's yardstick).
    void drawPlain(const std::vector<std::shared_ptr<Image>>& images, const Mapping& m, int outW, int outH);
    // An object is gone: its pictures are let go.
    void forget(uint64_t objectId);
    int liveTextures() const;
    // Whether the picture of this file is a texture here already.
    bool hasPicture(const std::string& file) const;
    std::shared_ptr<Texture> cachedPicture(const std::string& file) const;
    // The texture of a decoded picture (null when it has no pixels: one console line).
    std::shared_ptr<Texture> makePicture(const std::string& file, Decoded d);
    bool screenBlendNative() const { return screenNative_; }
    FrameStats stats;

private:
    struct Binding {
        std::weak_ptr<const DisplayObject> obj;
        std::string path;
        std::shared_ptr<Texture> tex;  // null: the picture is missing
        std::map<std::string, std::shared_ptr<Texture>> meshTex;
        std::unique_ptr<Texture> dyn;
        uint64_t dynVersion = ~uint64_t(0);
    };
    struct TextEntry {
        std::shared_ptr<Texture> tex;
        float scale = 1;  // pixels per content unit it was made for
        uint64_t lastUsed = 0;
    };

    void drawNode(const DisplayObject& o, const Affine& parent, float parentAlpha, BlendMode inherited);
    void drawImage(const Image& im, const Affine& m, float alpha, BlendMode blend);
    void drawRect(const Rect& r, const Affine& m, float alpha, BlendMode blend);
    void drawCircle(const Circle& c, const Affine& m, float alpha, BlendMode blend);
    void drawLine(const Line& l, const Affine& m, float alpha, BlendMode blend);
    void drawText(const Text& t, const Affine& m, float alpha, BlendMode blend);
    void drawMeshes(const CustomDrawable& c, const Affine& m, float alpha, BlendMode blend);
    void drawPlaceholder(const Image& im, const Affine& m, float alpha, BlendMode blend);
    void drawOutline(const std::vector<Point>& pts, const Affine& m, const Color& c, float alpha, BlendMode blend);
    void drawRing(const std::vector<Point>& outer, const std::vector<Point>& inner, const Affine& m, const Color& c,
                  float alpha, BlendMode blend);
    void drawQuad(Texture* tex, const Affine& m, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                  float v1, const Color& c, float alpha, BlendMode blend);

    void emit(SDL_Texture* tex, BlendMode blend, const Vert* v, int nv, const int* idx, int ni);
    void push(const Vert& a, const Vert& b, const Vert& c, int depth = 0);
    bool tooLargeToTexture(const Vert& a, const Vert& b, const Vert& c) const;
    static bool plainRectangle(const Vert* v, int nv, const int* idx, int ni);
    void flush();
    bool visible(const Affine& m, const Bounds& local) const;

    Binding& binding(const DisplayObject& o);
    std::shared_ptr<Texture> picture(const std::string& path);  // by requested path; null when missing
    Texture* dynamicTexture(const Image& im, Binding& b);
    Texture* textTexture(const std::string& text, const std::string& font, float size, float boxW, float boxH,
                         TextAlign align, float scale, float& outScale);
    void sweep();

    SDL_Renderer* r_;
    RenderShared& shared_;
    bool screenNative_ = false;
    bool software_ = false;  // SDL's software renderer: large turned triangles are cut up (see push)
    int screenMode_ = 0;  // SDL_BlendMode used for "screen"
    int outW_ = 0, outH_ = 0;
    uint64_t drawCount_ = 0;

    std::unordered_map<std::string, std::weak_ptr<Texture>> byFile_;
    std::unordered_map<uint64_t, Binding> bindings_;
    std::unordered_map<std::string, TextEntry> texts_;
    std::vector<std::vector<Point>> clips_;

    // The batch being built.
    SDL_Texture* batchTex_ = nullptr;
    int batchTexW_ = 0, batchTexH_ = 0;
    BlendMode batchBlend_ = BlendMode::Normal;
    std::vector<Vert> verts_;
    std::vector<int> indices_;
    std::vector<Vert> scratchIn_, scratchOut_;
};

}  // namespace engine::render
