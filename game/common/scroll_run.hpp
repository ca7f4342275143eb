// One run of a scrolling game (the raft descent, the pterosaur flight),
// counted in frames (60 a second), with no display: the run clock and its one
// end, the energy, the stars, what a contact does by the other body's physics
// name, the knockback, the steering buttons and their pushes, the anchor's
// bounds and the fly-by pterosaur's lock. A game is one table of rules; the
// screen builder owns one Run, feeds it what happens and does what it says.
//
//   Run run(rules, level);
//   frame loop:   if (run.defeatDue()) defeat...;  anchor = run.anchorFrame(anchor, rotation)...
//   run clock:    switch (run.clockFrame()) { case Tick::HalfTime: ...; case Tick::Won: ... }
//   contact:      for (Step s : stepsFor(rules, name)) ...  run.energyStep() ...
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace game::common::scroll_run {

// One row of a game's level table.
struct Level {
    float hazardSpeed;        // units a second down the screen
    float targetSpeed;        // the star targets' (plesiosaurs, birds)
    double releaseSpacingMs;  // the release schedule's step
    float steeringSpeed;      // the anchor's, while a button pushes
    float knockbackSpeed;     // the anchor's, at a knockback
    int runLength;            // frames
    double energyLoss;        // a hit's, subtracted again at each hit
    float decorStep;          // units a frame
    double spawnerMs = 0;     // a red pterosaur every that many ms (0: none)
};

// What a contact does, step by step, in this order.
enum class Step {
    HitVoice,   // a random spoken "aïe" (or nothing)
    Choc,       // the bump sound before the energy step
    Energy,     // the energy step (see Run::energyStep)
    Knockback,  // the anchor is thrown away from the other body, the impact burst flies
    BirdBurst,  // the impact burst above the player, no push
    Star,       // a star: its sound, the counter, the catch star
};

struct Contact {
    std::string_view name;  // the other body's physics name
    std::span<const Step> steps;
};

// The anchor's bounds, applied every frame after the knockback step.
struct Bounds {
    float below, belowTo;  // an x below `below` is set to `belowTo`
    float above, aboveTo;  // an x above `above` is set to `aboveTo`
    // The velocity set with each clamp (none: the velocity is left as it is,
    // so a held button keeps the anchor pressed against the bound).
    std::optional<float> belowVelocity{}, aboveVelocity{};
    // From this x on the velocity becomes `rightDrift` (none: no such rule).
    std::optional<float> rightFrom{};
    float rightDrift = 0;
};

// The steering push and tilt: while a button pushes, the anchor turns at
// `anchorSpin` degrees a second (its turn held within `tiltLimit`, set back to
// `tiltBackTo`), and the player body spins at `bodySpin`.
struct Tilt {
    float tiltLimit = 30, tiltBackTo = 29;
    float anchorSpin = 4, bodySpin = 30;
    float bodySpinLimit = 30;  // the player body's spin beyond it is set to 0
};

// The knockback: the speed is set, then lowered by `slowBy` and set again on
// each of the next `frames` frames.
struct Throw {
    int frames = 50;
    float slowBy = 4;
};

struct Rules {
    std::array<Level, 3> levels;
    std::span<const Contact> contacts;
    Bounds bounds;
    bool halfTimeVoice;     // the spoken "courage" at half the run length
    double buttonLockMs;    // a button's sound plays at most once in that time
    double flyByUnlockMs = 3000;  // the fly-by pterosaur takes a new star that long after a touch ended on it
    Tilt tilt{};
    Throw knockback{};
};

// Energy: from 1, lowered by repeated subtraction while above 0.2; a hit at
// 0.2 or less is fatal and leaves 0.1. The bar is orange below 0.4.
inline constexpr double energyStart = 1.0, lethalAt = 0.2, orangeBelow = 0.4, energyAtLoss = 0.1;

// The level played: 1, 2 or 3 as chosen; any other level, or none, plays level 1.
int playedLevel(std::optional<int> level);
// The row of the level table of the level played.
const Level& levelRow(const Rules& rules, std::optional<int> level);
// What a contact with that body does (nothing for a name the table lacks).
std::span<const Step> stepsFor(const Rules& rules, std::string_view physicsName);

// The hit voice of a draw from 2 to 7: 2 none, then "aie", "attention",
// "ouille", "oula", "mais" (each a sound field and its file).
struct Voice {
    std::string_view field, path;
};
inline constexpr int hitVoiceLow = 2, hitVoiceHigh = 7;
inline constexpr std::array<Voice, 5> hitVoices{{
    {"aie", "audio/voix_off/generique/game_aie.mp3"},
    {"attention", "audio/voix_off/generique/game_attention.mp3"},
    {"ouille", "audio/voix_off/generique/game_ouille.mp3"},
    {"oula", "audio/voix_off/generique/game_oula.mp3"},
    {"mais", "audio/voix_off/generique/game_mais.mp3"},
}};
std::optional<Voice> hitVoice(int draw);

// The knockback's direction: to the left (-1) when the other body's centre is
// right of the player's, otherwise to the right (+1).
int knockbackSide(float otherX, float playerX);

enum class Side { Left, Right };
enum class Finger { Down, Slides, Up };  // a touch's began, moved, ended (or cancelled)

// What a steering button's touch event shows and plays.
struct Press {
    std::optional<float> scale;  // the button's size now (|x| and y; the left one is mirrored)
    bool sound = false;          // its sound plays (the lock is then on)
    bool tiltBack = false;       // that side's tilt-back: velocity 0, spins 0, the turn back to 0
};

// A steering push's frame: the anchor's velocity and spin, the body's spin, and
// the anchor's turn set back inside the limit when it went beyond.
struct Push {
    float velocity, anchorSpin, bodySpin;
    std::optional<float> rotation;
};

struct Anchor {
    float x, velocity;
};

struct Hit {
    double energy;
    bool orange;
    bool fatal;  // this hit lost the run
};

enum class Tick { None, HalfTime, Won };

class Run {
public:
    Run(const Rules& rules, std::optional<int> level);

    const Rules& rules() const { return *rules_; }
    const Level& level() const { return *level_; }
    int levelNumber() const { return number_; }  // 1, 2 or 3

    // ---- The run and its one end.
    // The run clock's frame: one frame more; the half-time voice at half the
    // run length (when the game has one), the win at the run length. Nothing
    // once the run has ended either way. A push held at the win goes on until
    // the game stops it (the raft at once, the flight 300 ms later).
    Tick clockFrame();
    // The frame loop's first check: true on the one pass after the fatal hit.
    bool defeatDue();
    // The energy step of a hit. A hit once the run is over changes nothing
    // (the contacts stop with the run) and is never fatal.
    Hit energyStep();
    // A star (a star target run into, the fly-by pterosaur touched); none once the run is over.
    bool addStar();

    int frames() const { return frames_; }
    int stars() const { return stars_; }
    double energy() const { return energy_; }
    bool orange() const { return energy_ < orangeBelow; }
    bool ended() const { return ended_; }  // the run clock reached the run length
    bool lost() const { return lost_; }    // the fatal hit happened
    bool live() const { return !ended_ && !lost_; }

    // ---- Steering.
    // A touch event on a steering button: the push it installs or removes,
    // the button's size, its sound under the button's lock.
    Press button(Side side, Finger finger);
    // The lock's time is up (the screen's timer).
    void unlockButton(Side side) { locks_[index(side)] = false; }
    bool buttonLocked(Side side) const { return locks_[index(side)]; }
    std::optional<Side> pushing() const { return push_; }
    // Both pushes go (at either end of the run).
    void stopPushes() { push_.reset(); }
    // The push's frame, while one is installed and the run is not lost.
    std::optional<Push> pushFrame(float anchorRotation) const;

    // ---- The anchor.
    // A knockback: the anchor's velocity now. A knockback cancels the one still running.
    float knockback(int side);
    // The knockback's frame: the velocity to set, while its frames last.
    std::optional<float> knockbackFrame();
    bool knockbackRunning() const { return throwFrames_ > 0; }
    // The bounds' frame: where the anchor stands and its velocity.
    Anchor bound(Anchor a) const;

    // ---- The fly-by pterosaur.
    // A pass begins: it takes touches again (one handler a pass).
    void flyByPass() { flyArmed_ = true; }
    // A touch begins on it: true when it gives a star (the lock was off).
    bool flyByDown();
    // A touch on it ends: true when the pass's handler was still in place (the
    // sound plays, the lock is released later and the pass takes no more touches).
    bool flyByUp();
    void flyByUnlock() { flyLock_ = false; }
    bool flyByLocked() const { return flyLock_; }
    bool flyByArmed() const { return flyArmed_; }
    // The fly-by stops taking touches (the end of the run).
    void flyByStop() { flyArmed_ = false; }

private:
    static int index(Side s) { return s == Side::Left ? 0 : 1; }
    const Rules* rules_;
    const Level* level_;
    int number_;
    int frames_ = 0;
    int stars_ = 0;
    double energy_ = energyStart;
    bool ended_ = false, lost_ = false, defeatRun_ = false;
    std::optional<Side> push_;
    std::array<bool, 2> locks_{false, false};
    int throwFrames_ = 0;
    float throwSpeed_ = 0;
    int throwSide_ = 0;
    bool flyLock_ = false, flyArmed_ = false;
};

}  // namespace game::common::scroll_run
