/*
 * Opens the SDL window, turns its events into the game's touches and drives the frame loop.
 * runWindow alternates pumpEvents and frame: the first passes each event to WindowEvents, which
 * pushes touches into the runtime's input, suspends or resumes it, and reports closing and
 * resizing back to the window. Mouse and fingers share one path through touchAt, which converts
 * output pixels to content coordinates and remembers which touches are down, so that they can be
 * cancelled when the window goes away.
 */
#include "engine/window.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/log.hpp"
#include "engine/render/render_internal.hpp"

namespace engine {

// Returns null when a step fails. The members record what has been made so far, and the destructor
// releases just that.
std::unique_ptr<Window> Window::open(Runtime& rt) {
    std::unique_ptr<Window> w(new Window(rt));
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // Without these two hints SDL may report one press both as a mouse and as a finger, and the
    // game would get two touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logLine(std::string("window: no display: ") + SDL_GetError());
        return nullptr;
    }
    w->videoStarted_ = true;
    // The game is landscape: a portrait size given on the command line is turned.
    int ww = std::max(rt.opts.windowWidth, rt.opts.windowHeight), wh = std::min(rt.opts.windowWidth, rt.opts.windowHeight);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Desktop fullscreen covers the screen at its present resolution instead of switching the
    // display mode.
    if (rt.opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(rt.opts.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, flags);
    if (!w->window_) {
        logLine(std::string("window: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Recorded before the fallback, so it stays false when drawing in software.
    w->accelerated_ = w->renderer_ != nullptr;
    if (!w->renderer_) {
        logLine(std::string("window: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_) {
        logLine(std::string("window: no renderer at all: ") + SDL_GetError());
        return nullptr;
    }
    w->updateDevicePixels();
    render::attachWindow(rt, w->renderer_);
    return w;
}

// Undoes open in reverse: the renderer belongs to the window, and both need the video subsystem.
Window::~Window() {
    render::detachWindow(rt_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::updateDevicePixels() {
    // The screen the game lays itself out for is the window, unless a pixel size was asked for.
    if (rt_.opts.pixelWidth > 0 && rt_.opts.pixelHeight > 0) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // A window without a usable size leaves the last known device size in place.
    if (w <= 0 || h <= 0) return;
    // An output of 1920 by 1080 is stored as pixelWidth 1080 and pixelHeight 1920.
    rt_.device.pixelWidth = h;  // portrait convention: width is the short side of a landscape screen
    rt_.device.pixelHeight = w;
}

void WindowEvents::touchAt(Phase phase, float outX, float outY, int id, const Sizes& sizes) {
    render::Point p = render::toContent(render::mappingFor(rt_.device, sizes.outputW, sizes.outputH), outX, outY);
    rt_.input.push({phase, p.x, p.y, id});
    // Holds the last point of each open touch, which cancelTouches needs for its Cancelled events.
    if (phase == Phase::Began || phase == Phase::Moved) down_[id] = p;
    else down_.erase(id);
}

// Sends one Cancelled for each touch still down. Forgetting the fingers and the mouse button makes
// their later moves and releases fall through in handle until a new press.
void WindowEvents::cancelTouches() {
    for (auto& [id, p] : down_) rt_.input.push({Phase::Cancelled, p.x, p.y, id});
    down_.clear();
    fingers_.clear();
    mouseDown_ = false;
}

WindowEvents::Outcome WindowEvents::handle(const SDL_Event& e, const Sizes& sz) {
    // Mouse positions are in window points; the output may have more pixels (high density screens).
    float kx = static_cast<float>(sz.outputW) / std::max(sz.windowW, 1);
    // The divisor is at least 1, so a window of no size does not divide by zero. With 400 points
    // and 800 output pixels ky is 2, and a mouse y of 100 becomes 200.
    float ky = static_cast<float>(sz.outputH) / std::max(sz.windowH, 1);
    switch (e.type) {
        case SDL_QUIT: return Outcome::Closed;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: return Outcome::Closed;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // The release may not arrive while the window is hidden, so open touches are
                    // closed before the game is suspended.
                    cancelTouches();
                    rt_.suspend();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    // These events can arrive while the window is still minimized, and the game
                    // then stays suspended.
                    if (!sz.minimized) rt_.resume();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: return Outcome::Resized;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            cancelTouches();
            rt_.suspend();
            break;
        case SDL_APP_DIDENTERFOREGROUND: rt_.resume(); break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes from touches are skipped, since the finger cases report
            // those. The mouse is touch 1.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            touchAt(Phase::Began, e.button.x * kx, e.button.y * ky, 1, sz);
            break;
        case SDL_MOUSEMOTION:
            // Movement without the button held is hovering, not a touch.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            touchAt(Phase::Moved, e.motion.x * kx, e.motion.y * ky, 1, sz);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            touchAt(Phase::Ended, e.button.x * kx, e.button.y * ky, 1, sz);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL's finger ids may be any 64-bit value, so each press gets the next number from
            // nextTouchId_; the same finger pressing again gets a new one.
            long long fid = static_cast<long long>(e.tfinger.fingerId);
            auto it = fingers_.find(fid);
            if (e.type == SDL_FINGERDOWN) {
                // A second down for a finger already known is dropped, so a touch begins once.
                if (it != fingers_.end()) break;
                it = fingers_.emplace(fid, nextTouchId_++).first;
            } else if (it == fingers_.end()) {
                // A move or release without a known press, such as after cancelTouches, is
                // ignored.
                break;
            }
            // Finger positions are fractions of the window.
            Phase ph = e.type == SDL_FINGERDOWN ? Phase::Began : e.type == SDL_FINGERUP ? Phase::Ended : Phase::Moved;
            // Fractions scale straight to output pixels, without kx and ky: 0.5 of a 1600 wide
            // output is 800.
            touchAt(ph, e.tfinger.x * sz.outputW, e.tfinger.y * sz.outputH, it->second, sz);
            // Erased last, because touchAt still reads the id through the iterator.
            if (ph == Phase::Ended) fingers_.erase(it);
            break;
        }
        default: break;
    }
    return Outcome::None;
}

bool Window::pumpEvents() {
    SDL_Event e;
    while (!closed_ && SDL_PollEvent(&e)) {
        // Sizes are read for each event, since an earlier one in the queue may have come with a
        // resize. Once closed, the events left in the queue are not handled.
        WindowEvents::Sizes sz;
        SDL_GetWindowSize(window_, &sz.windowW, &sz.windowH);
        SDL_GetRendererOutputSize(renderer_, &sz.outputW, &sz.outputH);
        sz.minimized = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
        switch (events_.handle(e, sz)) {
            case WindowEvents::Outcome::Closed: closed_ = true; break;
            case WindowEvents::Outcome::Resized: updateDevicePixels(); break;
            case WindowEvents::Outcome::None: break;
        }
    }
    return !closed_;
}

void Window::frame(double dtMs) { rt_.frame(dtMs); }

// Draws afresh before reading, because SDL does not promise what the back buffer holds after a
// present. Gives an empty image when the read fails.
render::PixelImage Window::capture() {
    render::drawWindow(rt_, false);
    render::PixelImage img;
    SDL_GetRendererOutputSize(renderer_, &img.width, &img.height);
    // Four bytes a pixel: 1600 by 900 takes 5,760,000. The cast comes first so that the product is
    // not computed in int.
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4) != 0)
        return {};
    return img;
}

// Returns 1 when no window could be opened and 0 otherwise. A negative runForMs sets no time
// limit.
int runWindow(Runtime& rt, double runForMs) {
    auto win = Window::open(rt);
    if (!win) return 1;
    const double perSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    auto nowMs = [perSecond] { return SDL_GetPerformanceCounter() * 1000.0 / perSecond; };
    double last = nowMs();
    // Stays negative until the first frame is done, so the run time leaves out opening the window
    // and that frame. With runForMs 0 the loop ends after one frame.
    double firstShown = -1;
    while (win->pumpEvents() && !rt.quitRequested) {
        if (firstShown >= 0 && runForMs >= 0 && rt.clock.now() - firstShown >= runForMs) break;
        // Waiting with a null event leaves it in the queue for the next pumpEvents, which may then
        // resume the game.
        if (rt.suspended()) {
            // In the background: sleep until something happens, and count none of it.
            SDL_WaitEventTimeout(nullptr, 100);
            last = nowMs();
            continue;
        }
        double start = nowMs();
        // After a long stall the game moves on by at most maxFrameMs, and the rest of the time is
        // dropped.
        win->frame(std::min(start - last, Window::maxFrameMs));
        if (firstShown < 0) firstShown = rt.clock.now();
        // The start, not the end, of this frame, so that its own work and waiting count towards
        // the next step.
        last = start;
        // Vsync paces most screens; a faster screen or none waits out the rest of the 60th.
        double spent = nowMs() - start;
        // With a frame of 16.67 ms and 10 spent, it sleeps 6, the fraction cut off. With less than
        // 1 ms left it does not sleep.
        if (spent < Clock::frameMs - 1) SDL_Delay(static_cast<Uint32>(Clock::frameMs - spent));
    }
    return 0;
}

}  // namespace engine
