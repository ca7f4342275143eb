// The allosaurus fight's rules, with no display: the pause before each cry,
// the attack counted in displayed frames, the judgement of a tail strike,
// the hits of both animals and the end of the fight. The fight screen owns
// one, runs its timers and frames through it and draws what it says.
//
//   Fight fight(randomSource);
//   pause timer:   stash "pause" for fight.nextPause(level, sBrief) ms, then the cry, 1000 ms, fight.startAttack()
//   attack frames: if (auto r = fight.attackFrame(); r.resolved) { next pause; if (r.stegosaurusHit) ... }
//   tail tap:      switch (fight.strike()) { ... }
//   each frame:    if (auto e = fight.endNow(); e != End::None) ... (once)
#pragma once

#include <functional>
#include <optional>

namespace game::jurassique::fight_rules {

// One level: the pause before each cry (whole milliseconds, both bounds
// drawn) and the reaction window, the first frame of the attack at which a
// strike comes too late.
struct Level {
    int pauseMin, pauseMax;
    int window;
};
inline constexpr Level levels[] = {
    {3500, 5000, 60},
    {3500, 5000, 35},
    {3000, 4000, 20},
};
// The level chosen in the briefing; unset or outside 1 to 3 plays level 1.
const Level& levelOf(std::optional<int> level);

inline constexpr int firstPauseMs = 10000;  // the first fight of the launch waits this long
inline constexpr double cryMs = 1000;       // from the cry to the attack
inline constexpr int attackFrames = 70;     // the attack resolves on this frame
inline constexpr int earlyUpTo = 3;         // a strike on frames 1 to 3 comes too early
inline constexpr int hits = 10;             // a life of 1 loses a tenth a hit...
inline constexpr int orangeFrom = 6;        // ...its bar is orange from the 6th (life 0.4)

enum class Judgement {
    None,     // no attack under way (a pause or the cry)
    TooEarly, // frames 1 to 3: a clash, and the attack still hurts the stegosaurus
    InTime,   // the allosaurus is hit (the screen lands it 400 ms later)
    TooLate,  // the stegosaurus is hit at once; the attack's end adds nothing
};

enum class End { None, Won, Lost };

// A life after `hitsTaken` hits, for its bar: 1, 0.9 ... 0.
float life(int hitsTaken);
bool orange(int hitsTaken);

class Fight {
public:
    // `random(lo, hi)`: a whole number with both bounds included.
    explicit Fight(std::function<int(int, int)> random);

    // The pause before the next cry, for the level as it stands, and the
    // reaction window of the attack that follows it. While `firstOfLaunch`
    // is 1 the pause is the long first one and `firstOfLaunch` becomes 0.
    int nextPause(std::optional<int> level, int& firstOfLaunch);

    // The attack starts: the counter runs from the next frame.
    void startAttack();
    bool attacking() const { return attacking_; }
    // The attack's frames so far (0 while none is under way).
    int counter() const { return counter_; }
    int window() const { return window_; }

    struct Frame {
        bool resolved = false;        // the attack ended on this frame (the next pause follows)
        bool stegosaurusHit = false;  // unanswered: it hurt the stegosaurus
    };
    // One displayed frame of the attack.
    Frame attackFrame();

    // A strike of the tail, judged on the counter as the last frame left it.
    // A strike too late hurts the stegosaurus at once.
    Judgement strike();
    // The hit of a strike in time, when it lands.
    void hitAllosaurus();

    int stegosaurusHits() const { return stegoHits_; }
    int allosaurusHits() const { return alloHits_; }

    // The first end that comes about, once: Won when the allosaurus has
    // taken its tenth hit, Lost for the stegosaurus; None before and after.
    End endNow();
    bool ended() const { return ended_; }

private:
    std::function<int(int, int)> random_;
    int window_ = levels[0].window;
    bool attacking_ = false;
    int counter_ = 0;
    bool struck_ = false;
    int stegoHits_ = 0, alloHits_ = 0;
    bool ended_ = false;
};

}  // namespace game::jurassique::fight_rules
