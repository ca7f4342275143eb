// The spray of the falls, which the waterfall and the cave behind it share:
// the light beams through it, the mist puffs rising from the water and the
// clouds that drift away.
#pragma once

#include "engine/particles.hpp"
#include "game/common/rows.hpp"

namespace game::jurassique::falls_spray {

// A cloud of spray at twice its size.
inline constexpr common::kit::Picture cloud{"vapor", "images/jurassique/vapor.png", 350, 280, 0, 0, 1, 2, 2};

// Copies of the light beam rising from a line `halfLength` to each side of
// the emitter, in its direction give or take 50 degrees, at 150 to 170 units
// a second: each comes in fast and fades out from `fadeOutAfterMs` on, within 5 s.
inline engine::particles::ParticleType beams(float halfLength, double fadeOutAfterMs) {
    return {.image = "images/jurassique/chut_faisco.png", .width = 156, .height = 895,
            .shape = engine::particles::Shape::Line, .radius = halfLength, .lifeMs = 5000, .speed = 150,
            .speedVariation = 20, .spread = 100, .alpha = 0, .fadeIn = 8, .fadeOut = 0.6f,
            .fadeOutDelayMs = fadeOutAfterMs};
}

// The mist's puffs: what the waterfall's and the cave's have in common (a
// life of 15 s, rising give or take 50 degrees, fading from 4 s on, swelling
// fast for 2.5 s and then hardly at all, turning slowly); `t` gives the rest
// (the puff, where they are born, their speed, weight, fade-in and scale).
inline constexpr const char* puff = "images/jurassique/vapor.png";
inline engine::particles::ParticleType mist(engine::particles::ParticleType t) {
    t.lifeMs = 15000;
    t.spread = 100;
    t.alpha = 0;
    t.fadeOut = 0.2f;
    t.fadeOutDelayMs = 4000;
    t.scaleIn = 0.1f;
    t.scaleInUntilMs = 2500;
    t.scaleInAfter = 0.01f;
    t.rotationVariation = 150;
    t.spin = 10;
    return t;
}

// A pull upwards of `unitsPerSecond` units a second gained every second, in
// the particles' terms (a weight counts units a frame, each frame, downwards).
constexpr float rising(float unitsPerSecond) { return -unitsPerSecond / (60.0f * 60.0f); }

}  // namespace game::jurassique::falls_spray
