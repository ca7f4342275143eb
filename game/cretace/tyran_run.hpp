// One tyrannosaur race, with no display: the race's constants by level and
// display width, the run clock counted in frames (60 a second), the rock
// waves on their own millisecond schedule, the child's life in whole tenths,
// the stars, the scrolling strips and the big trees, the tyrannosaur's walk,
// the half-time voice and the one end of the run. The race screen owns one,
// calls `frame` once a frame with the time since it was built, spawns the
// rocks it hands back, tells it the hits and the pterosaurs touched, and
// draws what it says.
//
//   Run run(tuning(dispose_all::level, pixelWidth), randomSource);
//   each frame:  auto f = run.frame(nowMs);  for (auto& r : f.rocks) spawn(r);  if (f.end != End::None) ...
//   a rock hit:  run.hit();          a pterosaur touched:  if (run.addStar()) ...
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace game::cretace::tyran_run {

// ---- The constants of a race, chosen when it is built ----

struct Tuning {
    float startSpeed;   // scroll speed of the farthest strip, units a frame
    float speedStep;    // what waves 2 to 4 add to it
    int spacingMs;      // between two rocks of the first wave
    int runLength;      // frames
    float fallBack;     // the tyrannosaur's step back once it gives up, units a frame
    float jumpImpulse;  // upwards, on the jump anchor
    bool smallPictures; // the skeletons take their "set@2" pictures
    bool dust;          // dust clouds behind the tyrannosaur
    bool insects;       // the insect swarm over the scene
};

// The level chosen in a briefing (an unset one, or one outside 1 to 3,
// plays level 1) on a display `pixelWidth` pixels wide; below `spineRes`
// pixels the race has its narrow tuning, no dust and no insects, and from
// `spineRes` on insects only when wider.
Tuning tuning(std::optional<int> level, int pixelWidth, int spineRes);

// ---- The rock waves ----

struct Wave {
    int rocks;
    float raise;       // added to the scroll speed at its start...
    bool raiseByStep;  // ...or the level's speed step
    int spacingDown;   // taken off the rock spacing at its start
    int jitterLo, jitterHi;  // drawn once a wave, both ends included
};
inline constexpr Wave waves[] = {
    {2, 0, false, 0, -500, 500},   {3, 0, true, 0, -500, 500},    {8, 0, true, 200, -300, 200},
    {8, 0, true, 200, -300, 300},  {10, 0.2f, false, 200, -200, 200}, {10, 0.2f, false, 200, -300, 300},
};
inline constexpr int waveCount = 6;     // after the sixth, the sixth again
inline constexpr int waveRestMs = 1500; // a wave lasts spacing x (rocks + 1) + this
// The spacing goes no lower: at 60 frames a second the longest race gets
// there in its last wave; on a slower display the repeated sixth waves
// would bring it to nothing and below.
inline constexpr int minSpacingMs = 980;

// ---- The scene's motion ----

inline constexpr float rockSpeedDivisor = 0.0042f;  // rock speed (units a second) = scroll speed / this
inline constexpr float stripLeft = 1024, stripRight = 3072;  // the two copies' centres at the start
inline constexpr float farLeft = -1024;
// The strips, from the back; each moves by its share of the scroll speed.
enum Strip { Sky, BackTrees, Ferns, Foreground, Ground, stripCount };
inline constexpr float stripShare[stripCount] = {1, 2, 3, 4, 4};
// The two big trees: they stop at the left edge, wait, and come back in.
inline constexpr float treeShare = 4, treeGone = -270, treeBackAt = 2800;
inline constexpr float treeStart[2] = {373, 1496};
inline constexpr int treeWaitLo = 1, treeWaitHi = 1500;

// The tyrannosaur walks in from the left and stops once past x 600.
inline constexpr float tyranStartX = -500, tyranAdvance = 1, tyranStopsPast = 600;

// Life, in tenths: a rock takes one; below two the run is lost.
inline constexpr int lifeTenths = 10, lostBelowTenths = 2;

inline constexpr int rockPictures = 4;

enum class End { None, Won, Lost };

struct Rock {
    int picture;  // 1 to 4
    float speed;  // leftwards, units a second, kept to the end
};

// What a frame did.
struct Frame {
    std::vector<Rock> rocks;  // to spawn now (none in the frame that ends the run)
    int waveStarted = 0;      // the wave row (1 to 6) that started in this frame, or 0
    bool courage = false;     // half the run: the encouraging voice
    bool turnBack = false;    // the tyrannosaur gives up
    End end = End::None;
};

// The two copies of a scrolling strip, leapfrogging: the first jumps once
// the second has come to x 1024, the second once it has come to -1024 (the
// copy that jumps has then gone to -1024), each to a screen width right of
// the other, which always stands a screen width right of it.
struct StripCopies {
    std::array<float, 2> x{stripLeft, stripRight};
    int next = 0;  // the copy that jumps to the right next
    void scroll(float dx);
};

class Run {
public:
    // `random(lo, hi)`: a whole number with both bounds included.
    Run(const Tuning& t, std::function<int(int, int)> random);

    // One frame, `nowMs` after the race was built: first what falls due on
    // the millisecond schedule (each wave's rocks, the end of a wave, a big
    // tree back in), then the tyrannosaur's step, then the run's own work
    // (the loss noticed, the frame count, the half-time voice, the win, the
    // scrolling, the next wave). Nothing once the run is over.
    Frame frame(double nowMs);

    // A rock hit the child: a tenth of life less. False once the run is over.
    bool hit();
    // A pterosaur touched: a star. False once the run is over.
    bool addStar();

    const Tuning& tuning() const { return t_; }
    int frameCount() const { return frames_; }
    int life() const { return life_; }  // tenths
    float lifeShare() const { return static_cast<float>(life_) / lifeTenths; }
    int stars() const { return stars_; }
    float progress() const { return static_cast<float>(frames_) / static_cast<float>(t_.runLength); }
    float scrollSpeed() const { return speed_; }
    float rockSpeed() const { return rockSpeed_; }
    int spacingMs() const { return spacing_; }
    int jitterMs() const { return jitter_; }
    int wave() const { return wave_; }            // the row of the wave under way or next (1 to 6)
    int wavesUnderWay() const { return static_cast<int>(schedules_.size()); }
    const StripCopies& strip(Strip s) const { return strips_[s]; }
    float treeX(int i) const { return trees_[static_cast<size_t>(i)].x; }
    float tyranX() const { return tyranX_; }
    bool tyranTurned() const { return turned_; }
    End end() const { return end_; }
    bool over() const { return end_ != End::None; }

private:
    struct Schedule {
        int left;
        double every, nextAt, endsAt;
        bool ended = false;
    };
    struct Tree {
        float x;
        bool waiting = false;
        double backAt = 0;
    };
    void due(double now, Frame& f);
    void tyranStep(Frame& f);
    void scroll(double now);
    void startWave(double now, Frame& f);

    Tuning t_;
    std::function<int(int, int)> random_;
    int frames_ = 0;
    int life_ = lifeTenths;
    int stars_ = 0;
    float speed_, rockSpeed_;
    int spacing_;
    int jitter_ = 0;
    int wave_ = 1;
    bool waveDue_ = true;  // the first wave starts in the first frame
    std::vector<Schedule> schedules_;
    std::array<StripCopies, stripCount> strips_{};
    std::array<Tree, 2> trees_{Tree{treeStart[0]}, Tree{treeStart[1]}};
    float tyranX_ = tyranStartX, advance_ = tyranAdvance, fallBack_ = 0;
    bool turned_ = false;
    End end_ = End::None;
};

}  // namespace game::cretace::tyran_run
