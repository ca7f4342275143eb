// The window driver: a real window, real time, mouse and touch input.
#pragma once

#include <map>
#include <memory>

#include "engine/render/render.hpp"
#include "engine/runtime.hpp"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

// What the window driver makes of the platform's events: the mouse and the
// fingers become touches in content units (through the output's content
// mapping; the mouse's points are scaled to the output's pixels), the mouse is
// touch 1 and each finger down gets the next id from 2 on; going to the
// background cancels the touches down and suspends the launch, coming back
// resumes it. Apart from the window, so that tests can feed it events.
class WindowEvents {
public:
    explicit WindowEvents(Runtime& rt) : rt_(rt) {}
    // The window's size in points, its output's in pixels, whether it is minimised.
    struct Sizes {
        int windowW = 1, windowH = 1, outputW = 1, outputH = 1;
        bool minimized = false;
    };
    enum class Outcome { None, Closed, Resized };
    Outcome handle(const SDL_Event& e, const Sizes& sizes);

private:
    void touchAt(Phase phase, float outX, float outY, int id, const Sizes& sizes);
    void cancelTouches();
    Runtime& rt_;
    bool mouseDown_ = false;
    std::map<long long, int> fingers_;  // SDL finger id -> our touch id
    std::map<int, render::Point> down_; // touches down, for cancelling on suspend
    int nextTouchId_ = 2;               // 1 is the mouse
};

class Window {
public:
    // Opens the launch's window (landscape, resizable or full screen) with an
    // accelerated renderer, or the software one where there is none. Null,
    // after one console line, when no display can be had.
    static std::unique_ptr<Window> open(Runtime& rt);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the events that arrived; false once the player has closed the window.
    bool pumpEvents();
    // One frame of `dtMs` on the game's clock, drawn and shown.
    void frame(double dtMs);
    // Draws the current state and reads the pixels back (not shown).
    render::PixelImage capture();
    bool acceleratedRenderer() const { return accelerated_; }

    // Real milliseconds a frame may count at most: a long stall does not jump the game.
    static constexpr double maxFrameMs = 100;

private:
    explicit Window(Runtime& rt) : rt_(rt), events_(rt) {}
    void updateDevicePixels();
    Runtime& rt_;
    WindowEvents events_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool accelerated_ = false;
    bool closed_ = false;
    bool videoStarted_ = false;
};

// Runs the event loop in a window until the player closes it, or, with
// `runForMs` of 0 or more, until that much game time has passed after the first
// frame was shown (0: the first frame is shown, then the run ends). Returns the exit code.
int runWindow(Runtime& rt, double runForMs = -1);

}  // namespace engine
