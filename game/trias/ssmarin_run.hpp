// One run of the submarine dive, counted in frames (60 a second), with no
// display: the heading cursor, its moves, the steering band, the alarms and
// the end of the run. The dive screen owns one, feeds it the buttons and the
// drift ticks, and draws what it says.
//
//   Run run(randomSource);
//   each frame:    run.steerFrame();  auto a = run.alarmFrame();
//   every 3000 ms: run.driftTick();
#pragma once

#include <functional>
#include <vector>

namespace game::trias::ssmarin_run {

// The gauge, in content units.
inline constexpr float cursorStart = 1014;
inline constexpr float bandLeft = 785, bandRight = 1245;  // on either edge counts as outside
inline constexpr float clampHigh = 1600, clampLow = 400;  // beyond: set back to 1599 or 401
inline constexpr float steerStep = 15;                   // a frame, toward the held button
inline constexpr int steerDelayFrames = 6, steerFrames = 6;  // 100 ms late, lasting 100 ms
inline constexpr int driftEveryFrames = 180;                 // 3000 ms
inline constexpr int driftFrames = 90;                       // 1500 ms, out-quadratic
inline constexpr int driftSpreadInside = 800, driftSpreadOutside = 10;
inline constexpr int alarm1 = 5, alarm2 = 200, alarm3 = 300, lossAt = 500;  // frames outside
inline constexpr int winAt = 5000;                                           // frames since the build
inline constexpr float shipStartY = 300, shipClimb = 0.024f;                 // radar ship, a frame

bool outsideBand(float x);

// What the alarm work did this frame.
enum class Alarm {
    None,
    Lamp1,     // 5 frames outside
    Lamp2,     // 200 frames outside: the warning voice too
    Lamp3,     // 300 frames outside
    Lost,      // 500 frames outside
    LampsOff,  // back inside with lamps lit: fade them out (once per excursion)
};

class Run {
public:
    // `random(lo, hi)`: a whole number with both bounds included.
    explicit Run(std::function<int(int, int)> random);

    // The buttons, as the player holds them.
    void press(bool left);
    void release(bool left);
    bool leftHeld() const { return left_; }
    bool rightHeld() const { return right_; }

    // The frame work: the cursor's moves advance a frame, a held button
    // starts a steering move, the clamp, the radar ship and the frame count
    // (the win at frame 5000).
    void steerFrame();
    // The alarm work, after the frame work: frames outside and at most one
    // alarm step. Does nothing once the run is over.
    Alarm alarmFrame();
    // The drift tick: a new drift amount and, unless exactly one button is
    // held, a drift move by it (with both held, the cursor's moves stop first).
    void driftTick();
    // A whole frame as the screen runs it: the drift tick every 180 frames
    // (before the frame work, as a timer falls due before the frame
    // listeners run), the frame work, the alarm work.
    Alarm frame();

    float cursorX() const { return x_; }
    float shipY() const { return shipStartY - shipClimb * static_cast<float>(climbed_); }
    int frameCount() const { return frames_; }
    int framesOutside() const { return outside_; }
    int alarmLevel() const { return level_; }
    int driftAmount() const { return drift_; }
    int movesRunning() const { return static_cast<int>(moves_.size()); }
    bool won() const { return won_; }
    bool lost() const { return lost_; }
    bool over() const { return won_ || lost_; }

private:
    struct Move {
        float delta;
        int delay, duration;
        bool outQuad;
        int age = 0;
        float applied = 0;
    };
    void advanceMoves();
    void stopMoves() { moves_.clear(); }

    std::function<int(int, int)> random_;
    float x_ = cursorStart;
    int climbed_ = 0;  // frames the radar ship has climbed
    bool left_ = false, right_ = false;
    bool won_ = false, lost_ = false;
    int frames_ = 0;
    // Before the first tick the current pushes nowhere, so a cursor steered
    // out at once is not flung at the gauge's end by the first tick.
    int drift_ = 0;
    int outside_ = 0;
    int level_ = 0;
    std::vector<Move> moves_;
};

}  // namespace game::trias::ssmarin_run
