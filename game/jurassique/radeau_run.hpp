// The raft descent's rules: its level table, what each body does when the
// raft runs into it, the anchor's bounds. The raft screen plays them on the
// scrolling games' run (game/common/scroll_run).
#pragma once

#include "game/common/scroll_run.hpp"

namespace game::jurassique::radeau_run {

namespace run = common::scroll_run;
using run::Step;

inline constexpr int runLength = 8000;  // frames, about 133 s

// Rocks move v / 60 units a frame; the river picture v / 61, a little slower.
inline constexpr run::Level level1{200, 150, 1000, 250, 300, runLength, 0.05, 200.f / 61, 10000};
inline constexpr run::Level level2{280, 230, 800, 250, 300, runLength, 0.05, 280.f / 61, 10000};
inline constexpr run::Level level3{365, 265, 650, 350, 300, runLength, 0.05, 365.f / 61, 5000};

inline constexpr Step rock[] = {Step::HitVoice, Step::Energy, Step::Knockback};
inline constexpr Step bigRock[] = {Step::Energy, Step::Knockback};
inline constexpr Step redPterosaur[] = {Step::HitVoice, Step::Choc, Step::Energy, Step::BirdBurst};
inline constexpr Step plesiosaur[] = {Step::Star};

inline constexpr run::Contact contacts[] = {
    {"pierre1", rock},     {"pierre2", rock},         {"pierre3", rock},    {"pierre4", rock},
    {"pierreBL", bigRock}, {"pierreRL", bigRock},     {"BirdRed", redPterosaur},
    {"plesio", plesiosaur}, {"plesio2", plesiosaur}, {"plesio3", plesiosaur},
};

// Sent back at 100 units a second from the left bound and at 50 from the right one.
inline constexpr run::Bounds bounds{460, 461, 1615, 1614, 100.f, -100.f, 1614.f, -50};

inline constexpr run::Rules rules{
    .levels = {level1, level2, level3},
    .contacts = contacts,
    .bounds = bounds,
    .halfTimeVoice = true,
    .buttonLockMs = 1000,
};

}  // namespace game::jurassique::radeau_run
