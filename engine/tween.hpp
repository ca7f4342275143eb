// The tween library: display fields moved over time in seconds, with repeats,
// reflection, pause, play and rewind, and moves along cubic bezier paths.
//
//   auto h = tween::to(robot, {.y = 370, .time = 2, .delay = 0.1, .easing = Easing::InOutQuad,
//                              .repeat = tween::endless, .reflect = true});
//   tween::pause(h);   // stays where it stopped
//   tween::rewind(h);  // back to where it started
//
// Tweens advance in FrameStep::Animate on the game clock. A tween refers to its
// object weakly and ends quietly when the object is removed. A tween that has run
// all its legs stays at its end until it is rewound (rewind, then play, runs it
// again) or its object goes; its handle then still answers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/display.hpp"
#include "engine/easing.hpp"
#include "engine/handle.hpp"

namespace engine {

// Handles follow engine/handle.hpp: a tween is alive while it is known and its
// object is there, finished or not (a finished tween can be rewound).
struct TweenHandle {
    uint64_t id = 0;
    explicit operator bool() const;
    void cancel() const;  // ends it where it stands, without onComplete
    void pause() const;
    void play() const;
    void rewind() const;
    bool operator==(const TweenHandle&) const = default;
};

struct PathPoint {
    float x = 0, y = 0;
};

namespace tween {

constexpr int endless = 0;

struct Params {
    // Where the fields go; unset fields are left alone. The start values are
    // read when the delay has run out.
    std::optional<float> x{}, y{}, xScale{}, yScale{}, rotation{}, alpha{};
    double time = 0.5;   // seconds for one leg
    double delay = 0;    // seconds before the first leg
    Easing easing = Easing::Linear;
    // Legs to run: 1 runs once; 0 (tween::endless) or below runs for ever.
    int repeat = 1;
    // With reflect every second leg runs backwards, from the end to the start.
    bool reflect = false;
    // A bezier path in groups of four points (start, two controls, end), one
    // cubic segment per group, each taking an equal share of the leg. The
    // easing shapes the progress along the whole path (linear by default).
    // The path moves x and y (given x and y are ignored).
    std::vector<PathPoint> path{};
    // On a path the object turns to its direction of travel (rotation 0 is a
    // picture pointing up the screen, clockwise) unless rotation is tweened or
    // this is false.
    bool orientToPath = true;
    std::function<void()> onComplete{};  // after the last leg; never for endless tweens
};

TweenHandle to(const ObjPtr& obj, Params p);
void pause(TweenHandle h);   // stops where it stands
void play(TweenHandle h);    // goes on from where it stopped
void rewind(TweenHandle h);  // back to the start (the delay runs again); playing or paused as before
void cancel(TweenHandle h);  // ends it where it stands, without onComplete
void cancelAll();
bool isActive(TweenHandle h);   // known and its object still there
bool isPlaying(TweenHandle h);  // active, not paused and not finished
size_t count();

// A point of one cubic segment at parameter u (0..1), and its derivative.
PathPoint bezierPoint(const PathPoint* seg, double u);
PathPoint bezierSlope(const PathPoint* seg, double u);
// The position on a whole path at progress k (0..1, segments of equal share).
PathPoint pathPoint(const std::vector<PathPoint>& path, double k);

}  // namespace tween
}  // namespace engine
