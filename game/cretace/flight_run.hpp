// The pterosaur flight's rules, with no display: the waves that the run clock
// releases, where each hazard and bird comes back at the top and how it falls
// from there, and where a caught bird is knocked to. The flight screen plays
// them with the scrolling games' run.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/common/scroll_run.hpp"

namespace game::cretace::flight_run {

namespace run = common::scroll_run;
using run::Step;

// ---- The level table: each level flies longer and a hit costs more. The
// decor moves 2 units a frame at every level.
inline constexpr float decorStep = 2;
inline constexpr run::Level level1{200, 100, 800, 400, 300, 8000, 0.05, decorStep, 0};
inline constexpr run::Level level2{300, 200, 800, 450, 300, 9000, 0.07, decorStep, 0};
inline constexpr run::Level level3{365, 265, 700, 500, 300, 10000, 0.12, decorStep, 0};

// The six pterosaurs hit and throw the young pteranodon aside; the four birds give a star.
inline constexpr Step hazard[] = {Step::HitVoice, Step::Energy, Step::Knockback};
inline constexpr Step bird[] = {Step::Star};
inline constexpr run::Contact contacts[] = {
    {"ptero1", hazard},   {"ptero2", hazard},   {"ptero3", hazard},  {"ptero4", hazard},
    {"pteroSP1", hazard}, {"pteroSP2", hazard}, {"BirdRed", bird},   {"BirdRed2", bird},
    {"BirdWhit", bird},   {"BirdWhit2", bird},
};

// The anchor is held between 501 and 1519 and keeps its velocity there, so a
// held button keeps it pressed against the bound and, released, it stays.
inline constexpr run::Bounds bounds{.below = 500, .belowTo = 501, .above = 1520, .aboveTo = 1519};

inline constexpr run::Rules rules{
    .levels = {level1, level2, level3},
    .contacts = contacts,
    .bounds = bounds,
    .halfTimeVoice = false,
    .buttonLockMs = 1500,
};

// ---- The release schedule: one-shot timers from the build set each body
// going; until then it waits at its first place above the screen.
struct Release {
    std::string_view body;
    double spacings;  // that many release spacings after the build
    float vx;
    bool bird;        // falls at the bird speed plus `plus`, else at the hazard speed
    float plus;
};
inline constexpr Release releases[] = {
    {"ptero1", 1, 0, false, 0},   {"BirdRed", 2, 0, true, 50},    {"ptero2", 3, 0, false, 0},
    {"BirdRed2", 4, 0, true, 80}, {"BirdWhit", 8, 50, true, 10}, {"BirdWhit2", 12, -50, true, 20},
};
// The white birds turn while they wait above the screen, degrees a second.
inline constexpr float whiteBirdWaitSpin = 3;

// ---- The waves: the hazards that wait above the screen until the run clock
// reaches a share of the run length.
struct WaveRelease {
    std::string_view body;
    double spacings;     // released that many release spacings after the wave's frame
    double speedTimes;   // falls at that many times the hazard speed
};
struct Wave {
    double share;   // at the frame run length / share, rounded down
    int fromLevel;  // flown from that level on
    std::span<const WaveRelease> releases;
};

inline constexpr WaveRelease wave1[] = {{"ptero3", 1, 1}, {"ptero4", 3, 1}};
inline constexpr WaveRelease wave2[] = {{"pteroSP1", 1, 1}};
inline constexpr WaveRelease wave3[] = {{"pteroSP2", 0.5, 1.5}};
inline constexpr Wave waves[] = {{3.5, 1, wave1}, {2, 2, wave2}, {1.7, 3, wave3}};

// The frame of the run clock that starts the wave.
int waveFrame(const Wave& w, int runLength);
// The waves that a level (1 to 3) flies, in order.
std::vector<const Wave*> wavesOf(int level);

// ---- Coming back at the top.
inline constexpr float recycleBelow = 1700;  // a centre below this comes back...
inline constexpr float backAtY = -250;       // ...here,
inline constexpr int backXLow = 250, backXHigh = 1800;  // at a random x between these
inline constexpr int driftLow = 100, driftHigh = 300;   // the hazards' random drift
inline constexpr int birdExtraHigh = 100;               // the birds' random extra speed, from 0
inline constexpr float bigTilt = 25;  // a hazard's turn of this much or more, either way, is set back to 0

// How a body falls once it has come back.
enum class Fall {
    Zones,      // drifts right, drifts left or falls straight by the zone of its new x
    Straight,   // always straight down; its spin and rotation are left as they are
    RedBird,    // straight down, upright and not turning
    WhiteBird,  // sideways towards the middle, turning slowly
};

struct Recycling {
    std::string_view body;
    Fall fall;
    float speedFromHazard;  // Zones, Straight: the vertical speed is the hazard speed plus this
    // Zones: right below `rightBelow`; left from `leftFrom` (beyond it only,
    // when `leftPast`) up to below `leftBelow`; straight elsewhere.
    float rightBelow = 0, leftFrom = 0, leftBelow = 0;
    bool leftPast = false;
};

inline constexpr float anywhere = 1e9f;
inline constexpr float whiteBirdMiddle = 1024;  // white birds left of it drift right, from it on left

inline constexpr Recycling recyclings[] = {
    {"ptero1", Fall::Zones, 0, 800, 1200, 1500},
    {"ptero2", Fall::Zones, 50, 800, 1200, anywhere},
    {"ptero3", Fall::Zones, 80, 800, 1200, anywhere},
    {"ptero4", Fall::Zones, -50, 800, 1200, anywhere, true},
    {"pteroSP1", Fall::Straight, 150},
    {"pteroSP2", Fall::Straight, 150},
    {"BirdRed", Fall::RedBird, 0},
    {"BirdRed2", Fall::RedBird, 0},
    {"BirdWhit", Fall::WhiteBird, 0},
    {"BirdWhit2", Fall::WhiteBird, 0},
};

// The row of the body of that name, or null.
const Recycling* recyclingOf(std::string_view body);

// What a body does once back at the top: its velocity, its spin (none: as it
// was) and its rotation (none: as it was).
struct Back {
    float vx, vy;
    std::optional<float> spin;
    std::optional<float> rotation;
};

// The way back of the body of that name (none for a name the table lacks),
// put at x with the speeds of the level: `drift` is the hazards' random 100
// to 300, `extra` the birds' random 0 to 100, `rotation` its turn before.
std::optional<Back> comeBack(std::string_view body, float x, float hazardSpeed, float birdSpeed, int drift, int extra,
                             float rotation);

// ---- A caught bird, knocked aside: its velocity and spin.
struct Knock {
    float vx, vy, spin;
};
// BirdRed and BirdWhit go right, BirdRed2 and BirdWhit2 left; none for any other name.
std::optional<Knock> knockedAside(std::string_view bird, float hazardSpeed);

}  // namespace game::cretace::flight_run
