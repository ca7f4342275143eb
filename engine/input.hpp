// Touches and taps, dispatched front to back to the objects under the finger.
#pragma once

#include <deque>
#include <map>
#include <memory>

#include "engine/display.hpp"

namespace engine {

enum class Phase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    Phase phase = Phase::Began;
    float x = 0, y = 0;            // content coordinates
    float xStart = 0, yStart = 0;  // where the touch began
    int id = 0;
    double time = 0;
    ObjPtr target;  // the object whose listener receives the event
};

struct TapEvent {
    float x = 0, y = 0;
    int numTaps = 1;
    ObjPtr target;
};

// A raw event from a driver or a script, in content coordinates.
struct RawTouch {
    Phase phase;
    float x, y;
    int id;
};

class Input {
public:
    void push(RawTouch t) { queue_.push_back(t); }
    void dispatchQueued(double now);
    void setFocus(const ObjPtr& obj, int touchId);
    void clearFocus(int touchId);
    void setMultitouch(bool on) { multitouch_ = on; }
    bool multitouch() const { return multitouch_; }
    // Objects under a stage point that would take a touch, front first.
    std::vector<ObjPtr> hitList(float x, float y) const;
    // Ends the touches in progress: their later phases reach nothing, they make
    // no tap and keep no focus. The scene manager calls it at every scene
    // change, also from inside a touch's own handler.
    void reset();

    // How far a finger may move and still make a tap.
    static constexpr float tapSlop = 40;

private:
    void dispatchOne(const RawTouch& t, double now);
    struct Active {
        float xStart, yStart;
        double startTime;
        std::weak_ptr<DisplayObject> focus;
        bool focused = false;
        bool moved = false;
    };
    std::map<int, Active> active_;
    std::deque<RawTouch> queue_;
    bool multitouch_ = false;
    int primary_ = -1;
    uint64_t resets_ = 0;  // how many times reset() ran: a reset inside a handler ends that touch too
    double lastTapTime_ = -1e9;
    float lastTapX_ = 0, lastTapY_ = 0;
    int tapRun_ = 0;
};

namespace input {
void setFocus(const ObjPtr& obj, int touchId = 0);
void clearFocus(int touchId = 0);
void setMultitouch(bool on);
}  // namespace input

}  // namespace engine
