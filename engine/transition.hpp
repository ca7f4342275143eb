// Transitions of display fields over time (milliseconds).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display.hpp"
#include "engine/easing.hpp"
#include "engine/fields.hpp"

namespace engine {

struct TransitionHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TransitionHandle&) const = default;
};

// The fields to move and how. Unset fields are left alone.
struct Tween {
    std::optional<float> x{}, y{}, xScale{}, yScale{}, rotation{}, alpha{};
    double time = 500;   // ms
    double delay = 0;    // ms
    Easing transition = Easing::Linear;
    bool delta = false;  // values are amounts added to where the field stands
    std::function<void()> onComplete{};
};

class Transitions {
public:
    // `from` true: the object jumps to the given values and moves back to where it stood.
    TransitionHandle start(const ObjPtr& obj, Tween tw, bool from, double now, uint64_t frame);
    void cancel(TransitionHandle h);
    void cancelObject(const DisplayObject* obj);
    void cancelAll();
    bool isActive(TransitionHandle h) const;
    void update(double now, uint64_t frame);
    size_t running() const { return live_; }

private:
    struct Track {
        Field which;
        float from, to, given;
    };
    struct Item {
        std::weak_ptr<DisplayObject> obj;
        const DisplayObject* raw;
        Tween tw;
        bool from;
        bool started = false;
        double startAt;
        uint64_t createdFrame;
        std::vector<Track> fields;
        uint64_t id = 0;
        bool ended = false;  // cancelled or completed; dropped after the frame's update
    };
    Item* find(uint64_t id);
    void end(Item& it);
    // In the order they were started (ids grow): a frame's update walks them
    // once, in a line, whatever their number.
    std::vector<Item> items_;
    size_t live_ = 0;
    int updating_ = 0;
    uint64_t nextId_ = 1;
};

namespace transition {
TransitionHandle to(const ObjPtr& obj, Tween tw);
TransitionHandle from(const ObjPtr& obj, Tween tw);
void cancel(TransitionHandle h);
void cancel(const ObjPtr& obj);  // every transition of one object
void cancelAll();
}  // namespace transition

}  // namespace engine
