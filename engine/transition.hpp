// Transitions of display fields over time (milliseconds).
//
//   auto h = transition::to(sign, {.alpha = 0, .time = 500, .transition = Easing::OutQuad});
//   transition::from(panel, {.y = 2000, .time = 800, .onComplete = [] { ... }});
//
// A transition reads its start values when its delay has run out, starts on
// the frame after it was made (a zero-length one completes then), and ends
// quietly, without onComplete, when it is cancelled or its object goes.
// Handles follow engine/handle.hpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display.hpp"
#include "engine/easing.hpp"
#include "engine/fields.hpp"
#include "engine/handle.hpp"

namespace engine {

struct TransitionHandle {
    uint64_t id = 0;
    explicit operator bool() const;  // under way (or waiting out its delay)
    void cancel() const;             // stops where it stands, without onComplete
    bool operator==(const TransitionHandle&) const = default;
};

namespace transition {
// The fields to move and how. Unset fields are left alone.
struct Params {
    std::optional<float> x{}, y{}, xScale{}, yScale{}, rotation{}, alpha{};
    double time = 500;   // ms
    double delay = 0;    // ms
    Easing transition = Easing::Linear;
    bool delta = false;  // values are amounts added to where the field stands
    std::function<void()> onComplete{};
};
}  // namespace transition

class Transitions {
public:
    // `from` true: the object jumps to the given values and moves back to where it stood.
    TransitionHandle start(const ObjPtr& obj, transition::Params tw, bool from, double now, uint64_t frame);
    void cancel(TransitionHandle h);
    void cancelObject(const DisplayObject* obj);
    void cancelAll();
    bool isActive(TransitionHandle h) const;  // known, and its object still there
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
        transition::Params tw;
        bool from;
        bool started = false;
        double startAt;
        uint64_t createdFrame;
        std::vector<Track> fields;
        uint64_t id = 0;
        bool ended = false;  // cancelled or completed; dropped at the next update
    };
    Item* find(uint64_t id);
    const Item* find(uint64_t id) const;
    void end(Item& it);
    // In the order they were started (ids grow): a frame's update walks them
    // once, in a line, whatever their number.
    std::vector<Item> items_;
    size_t live_ = 0;
    int updating_ = 0;
};

namespace transition {
TransitionHandle to(const ObjPtr& obj, Params tw);
TransitionHandle from(const ObjPtr& obj, Params tw);
void cancel(TransitionHandle h);
void cancel(const ObjPtr& obj);  // every transition of one object
void cancelAll();
bool isActive(TransitionHandle h);
}  // namespace transition

}  // namespace engine
