#include "engine/render/render.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <unordered_map>

#include "engine/display_internal.hpp"
#include "engine/frame_stats.hpp"
#include "engine/log.hpp"
#include "engine/probe.hpp"
#include "engine/render/render_internal.hpp"
#include "engine/render/renderer.hpp"
#include "engine/runtime.hpp"

namespace engine::render {

namespace fs = std::filesystem;

namespace {

// The offscreen target: the whole content space at one pixel a unit.
constexpr int offW = 2048, offH = 1536;

// "images/a/b.png" -> "images/a/b@2.png"
std::string at2Name(const std::string& file) {
    auto slash = file.find_last_of('/');
    auto dot = file.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + "@2";
    return file.substr(0, dot) + "@2" + file.substr(dot);
}

}  // namespace

// Per-launch drawing state: fonts, the window's renderer, the offscreen one.
struct RenderState {
    Runtime* rt = nullptr;
    RenderShared shared;
    std::unordered_map<std::string, bool> exists;  // "@2" files looked for

    std::unique_ptr<Renderer> window;
    SDL_Surface* offSurface = nullptr;
    SDL_Renderer* offSdl = nullptr;
    std::unique_ptr<Renderer> off;
    long headlessFrames = 0;
    size_t entriesDrawn = 0;  // scene entries seen by the draw step

    // Images whose pictures are being decoded ahead, by object, and how many
    // images want each file. In the window a texture can be made before the
    // draw that shows it (held here until that draw has bound it).
    struct Ahead {
        std::weak_ptr<const DisplayObject> obj;
        std::string file;
        std::shared_ptr<Texture> texture;
        bool ready = false;  // its texture is made (or its file has none)
    };
    std::unordered_map<uint64_t, Ahead> ahead;
    std::unordered_map<std::string, int> wanted;

    ~RenderState() {
        shared.decodes.reset();  // the workers stop first
        ahead.clear();           // textures made ahead go before their renderers
        window.reset();
        off.reset();
        if (offSdl) SDL_DestroyRenderer(offSdl);
        if (offSurface) SDL_FreeSurface(offSurface);
        setTextMeasurer(nullptr);
        shared.fonts.reset();
    }

    std::string resolve(const std::string& path) {
        std::string file = rt->assetPath(path);
        if (!rt->device.useAt2()) return file;
        std::string alt = at2Name(file);
        auto it = exists.find(alt);
        if (it == exists.end()) {
            std::error_code ec;
            it = exists.emplace(alt, fs::is_regular_file(alt, ec)).first;
        }
        return it->second ? alt : file;
    }

    // Pictures are drawn in this launch: the window's, or headless frames.
    bool draws() const { return window || (rt->opts.headless && rt->opts.drawHeadless); }

    // An image joined the tree: its picture starts decoding on a worker.
    void decodeAhead(const Image& im) {
        if (im.path.empty() || im.dynamicTexture || !draws() || ahead.count(im.id())) return;
        std::string file = resolve(im.path);
        if (shared.reported.count(file)) return;
        Renderer* r = window ? window.get() : off.get();
        if (r && r->hasPicture(file)) return;
        if (!shared.decodes) shared.decodes = std::make_unique<DecodePool>();
        ahead[im.id()] = {im.weak_from_this(), file, nullptr, false};
        ++wanted[file];
        shared.decodes->request(file);
    }

    void unwant(std::unordered_map<uint64_t, Ahead>::iterator it) {
        auto w = wanted.find(it->second.file);
        if (w != wanted.end() && --w->second <= 0) {
            if (shared.decodes) shared.decodes->cancel(w->first);
            wanted.erase(w);
        }
        ahead.erase(it);
    }

    // Before a draw: a picture decoded ahead for images that have gone, been
    // hidden or taken off the stage is dropped (its job too, when it has not
    // started); the ones a draw took are done with.
    void settleAhead() {
        for (auto it = ahead.begin(); it != ahead.end();) {
            auto next = std::next(it);
            auto o = it->second.obj.lock();
            bool taken = !it->second.ready && (!shared.decodes || !shared.decodes->requested(it->second.file));
            if (taken || !o || !onStageAndVisible(*o)) unwant(it);
            it = next;
        }
    }

    // The window keeps showing its last frame while the pictures just put on
    // screen are still decoding (a new screen appears a frame or two later,
    // whole, instead of stalling a frame): meanwhile the textures of the
    // pictures that are ready are made, a few a frame. True while it holds;
    // the window is never left more than `maxHoldMs` without a new frame.
    static constexpr double maxHoldMs = 250, uploadBudgetMs = 6;
    std::chrono::steady_clock::time_point lastWindowFrame{};
    bool holdForPictures() {
        settleAhead();
        if (!window || !shared.decodes) return false;
        using Clock = std::chrono::steady_clock;
        auto start = Clock::now();
        auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        bool waiting = false;
        for (auto& [id, a] : ahead) {
            if (a.ready) continue;
            if (auto t = window->cachedPicture(a.file)) {
                a.texture = std::move(t);
                a.ready = true;
            } else if (shared.decodes->ready(a.file) && ms(Clock::now() - start) < uploadBudgetMs) {
                if (auto d = shared.decodes->take(a.file)) a.texture = window->makePicture(a.file, std::move(*d));
                a.ready = true;
            } else {
                waiting = true;
            }
        }
        return waiting && ms(start - lastWindowFrame) <= maxHoldMs;
    }

    // A frame was drawn: the textures made ahead are bound by now.
    void drawnAhead() {
        for (auto it = ahead.begin(); it != ahead.end();) {
            auto next = std::next(it);
            if (it->second.ready) unwant(it);
            it = next;
        }
    }

    Renderer* offscreen() {
        if (off) return off.get();
        offSurface = SDL_CreateRGBSurfaceWithFormat(0, offW, offH, 32, SDL_PIXELFORMAT_RGBA32);
        if (!offSurface) {
            logLine(std::string("render: no offscreen surface: ") + SDL_GetError());
            return nullptr;
        }
        offSdl = SDL_CreateSoftwareRenderer(offSurface);
        if (!offSdl) {
            logLine(std::string("render: no software renderer: ") + SDL_GetError());
            return nullptr;
        }
        off = std::make_unique<Renderer>(offSdl, shared);
        return off.get();
    }
};

namespace {

RenderState* state() { return hasRuntime() ? runtime().findFacility<RenderState>() : nullptr; }

PixelImage readRegion(SDL_Surface* s, int w, int h) {
    PixelImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * w * 4], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(w) * 4);
    return img;
}

Renderer* drawOff(int w, int h, const Mapping& m) {
    RenderState* st = state();
    Renderer* r = st ? st->offscreen() : nullptr;
    if (!r) return nullptr;
    st->settleAhead();
    w = std::clamp(w, 1, offW);
    h = std::clamp(h, 1, offH);
    SDL_Rect vp{0, 0, w, h};
    SDL_RenderSetViewport(st->offSdl, &vp);
    r->drawFrame(*stage(), m, w, h);
    SDL_RenderFlush(st->offSdl);
    return r;
}

}  // namespace

Mapping mappingFor(const Device& d, int outW, int outH) {
    // The device's own metrics, for a screen of the output's size.
    Device screen;
    screen.config = d.config;
    screen.pixelWidth = outH;
    screen.pixelHeight = outW;
    Mapping m;
    m.sx = static_cast<float>(screen.scaleX());
    m.sy = static_cast<float>(screen.scaleY());
    m.ox = static_cast<float>(-screen.screenOriginX() * screen.scaleX());
    m.oy = static_cast<float>(-screen.screenOriginY() * screen.scaleY());
    return m;
}

Point toContent(const Mapping& m, float px, float py) { return {(px - m.ox) / m.sx, (py - m.oy) / m.sy}; }

void attach(Runtime& rt) {
    RenderState& st = rt.facility<RenderState>();
    st.rt = &rt;
    st.shared.fonts = std::make_shared<FontLibrary>(rt.opts.assetsDir);
    st.shared.resolvePicture = [&st](const std::string& p) { return st.resolve(p); };
    // PNG and JPEG loaders; left loaded for the process (IMG_Quit is not counted per user).
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    keepPixelsOutOfTheHeap();
    setTextMeasurer(std::make_shared<TtfMeasurer>(st.shared.fonts));

    // A removed image lets go of its picture at once, and of its decoding.
    addRemovalHook([](DisplayObject& o) {
        if (RenderState* s = state()) {
            if (s->window) s->window->forget(o.id());
            if (s->off) s->off->forget(o.id());
            if (auto it = s->ahead.find(o.id()); it != s->ahead.end()) s->unwant(it);
        }
    });
    // An image put in a group (or a group of them) starts decoding at once, so
    // that a screen's pictures decode side by side while it is being built.
    // A picture put in hidden stays undecoded until it is shown.
    addInsertionHook([](DisplayObject& o) {
        RenderState* s = state();
        if (!s || !s->draws()) return;
        for (const DisplayObject* p = &o; p; p = p->parent())
            if (!p->isVisible) return;
        std::function<void(const DisplayObject&)> visit = [&](const DisplayObject& x) {
            if (!x.isVisible) return;
            if (x.kind == Kind::Image) s->decodeAhead(static_cast<const Image&>(x));
            else if (x.kind == Kind::Group)
                for (const auto& c : static_cast<const Group&>(x).children()) visit(*c);
        };
        visit(o);
    });
    rt.facility<Probes>().screenshot = [](const std::string& path) {
        PixelImage img = snapshot(offW, offH);
        if (img.rgba.empty()) return false;
        std::error_code ec;
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        return writePng(img, path);
    };
    rt.addStep(FrameStep::Draw, [&rt] {
        RenderState* s = rt.findFacility<RenderState>();
        if (!s) return;
        // A screen just entered is drawn at once, whatever the headless pace.
        size_t entries = rt.scenes.history().size();
        bool entered = entries != s->entriesDrawn;
        s->entriesDrawn = entries;
        if (s->window) {
            if (s->holdForPictures()) return;
            drawWindow(rt, true);
            rt.frameDrawn();
            if (rt.opts.frameStats) frameStats().firstFrameShown();
        } else if (rt.opts.headless && rt.opts.drawHeadless &&
                   (s->headlessFrames++ % std::max(1, rt.opts.drawHeadlessEvery) == 0 || entered)) {
            drawOffscreen(offW, offH);
            rt.frameDrawn();
        }
    });
}

// ---- the window's renderer ----

void attachWindow(Runtime& rt, SDL_Renderer* r) {
    RenderState& st = rt.facility<RenderState>();
    st.window = std::make_unique<Renderer>(r, st.shared);
}

void detachWindow(Runtime& rt) {
    auto* st = rt.findFacility<RenderState>();
    if (!st) return;
    st->drawnAhead();  // textures made ahead go before the renderer they belong to
    st->window.reset();
}

void drawWindow(Runtime& rt, bool present) {
    RenderState* st = rt.findFacility<RenderState>();
    if (!st || !st->window) return;
    st->settleAhead();
    SDL_Renderer* r = st->window->sdl();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    st->window->drawFrame(*stage(), mappingFor(rt.device, w, h), w, h);
    st->drawnAhead();
    st->lastWindowFrame = std::chrono::steady_clock::now();
    if (present) SDL_RenderPresent(r);
}

bool windowScreenBlendNative(Runtime& rt) {
    RenderState* st = rt.findFacility<RenderState>();
    return st && st->window && st->window->screenBlendNative();
}

void drawWindowPlain(Runtime& rt, const std::vector<std::shared_ptr<Image>>& images) {
    RenderState* st = rt.findFacility<RenderState>();
    if (!st || !st->window) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(st->window->sdl(), &w, &h);
    st->window->drawPlain(images, mappingFor(rt.device, w, h), w, h);
}

FrameStats windowStats(Runtime& rt) {
    RenderState* st = rt.findFacility<RenderState>();
    return st && st->window ? st->window->stats : FrameStats{};
}

void finishWindow(Runtime& rt) {
    RenderState* st = rt.findFacility<RenderState>();
    if (!st || !st->window) return;
    uint8_t px[4];
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(st->window->sdl(), &one, SDL_PIXELFORMAT_RGBA32, px, 4);
}

// ---- offscreen ----

PixelImage snapshot(int w, int h, float x, float y, float cw, float ch) {
    if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0) return {};
    Mapping m;
    m.sx = w / cw;
    m.sy = h / ch;
    m.ox = -x * m.sx;
    m.oy = -y * m.sy;
    if (!drawOff(w, h, m)) return {};
    RenderState* st = state();
    return readRegion(st->offSurface, std::min(w, offW), std::min(h, offH));
}

void drawOffscreen(int w, int h) {
    Mapping m;
    m.sx = static_cast<float>(w) / offW;
    m.sy = static_cast<float>(h) / offH;
    drawOff(w, h, m);
}

void drawOffscreenPlain(const std::vector<std::shared_ptr<Image>>& images, int w, int h) {
    RenderState* st = state();
    Renderer* r = st ? st->offscreen() : nullptr;
    if (!r) return;
    Mapping m;
    m.sx = static_cast<float>(w) / offW;
    m.sy = static_cast<float>(h) / offH;
    r->drawPlain(images, m, w, h);
    SDL_RenderFlush(st->offSdl);
}

FrameStats offscreenStats() {
    RenderState* st = state();
    return st && st->off ? st->off->stats : FrameStats{};
}

int offscreenTextures() {
    RenderState* st = state();
    return st && st->off ? st->off->liveTextures() : 0;
}

DecodeStats decodeStats() {
    DecodeStats out;
    RenderState* st = state();
    if (!st) return out;
    out.onEventLoop = st->shared.decodedOnEventLoop;
    if (const auto& pool = st->shared.decodes) {
        out.outstanding = pool->outstanding();
        out.running = pool->running();
        out.byWorkers = pool->decodedByWorkers();
    }
    return out;
}

void waitForDecodes() {
    RenderState* st = state();
    if (!st || !st->shared.decodes) return;
    while (!st->shared.decodes->idle()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool writePng(const PixelImage& img, const std::string& path) {
    if (img.width <= 0 || img.height <= 0) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height,
                                                        32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) logLine("render: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

std::optional<PixelImage> readPng(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return std::nullopt;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return std::nullopt;
    PixelImage img = readRegion(c, c->w, c->h);
    SDL_FreeSurface(c);
    return img;
}

}  // namespace engine::render
