// What the Cretaceous skies share: the flock of small pterosaurs that crosses
// them once after entry (the first lake shore's, the misty cliff's): four a
// second for 6 s from a line 600 long at the left edge, flying right, fading
// in, never removed at the edge; and the mist that streams in from the left
// without end (the cliff's, the pterosaur clue scene's).
#pragma once

#include "engine/particles.hpp"
#include "game/common/pterosaur_sheet.hpp"
#include "game/common/weather.hpp"

namespace game::cretace::cre_sky {

inline const common::weather::Type pterosaurs{
    "pteroPart",
    {.image = {}, .width = 241, .height = 244, .sheet = common::pterosaurs::sheet(),
     .sequence = common::pterosaurs::flight, .shape = engine::particles::Shape::Line, .radius = 300,
     .lifeMs = 10000, .speed = 200, .speedVariation = 250, .removeOffScreen = false, .alpha = 0, .fadeIn = 2,
     .scale = 0.2f, .scaleVariation = 0.3f}};

// The emitter, started `startAfterMs` after entry (timer "ptero"), drawn at `alpha`.
constexpr common::weather::Emitter emitter(double startAfterMs, float alpha = 1) {
    return {.name = "PteroP", .type = "pteroPart", .x = 0, .y = 100, .direction = 90, .loops = false, .rate = 4,
            .durationMs = 6000, .delayMs = 1000, .alpha = alpha, .startTimer = "ptero",
            .startAfterMs = startAfterMs};
}

// The mist: large soft patches blended onto the scene, born along a line 3000
// long across the emitter's heading, each turned the way it goes, fading out
// from 10 s and gone at 15 s; `speed` plus up to 500 units a second.
inline common::weather::Type mist(float speed, float fadeIn) {
    return {"brume",
            {.image = "images/trias/p16_brume.png", .width = 312, .height = 280, .blend = engine::BlendMode::Screen,
             .shape = engine::particles::Shape::Line, .radius = 1500, .lifeMs = 15000, .speed = speed,
             .speedVariation = 500, .faceMotion = true, .removeOffScreen = false, .alpha = 0.8f, .fadeIn = fadeIn,
             .fadeOut = 0.5f, .fadeOutDelayMs = 10000, .scale = 1, .scaleVariation = 0.7f}};
}
// Its emitter at the left, heading right, 20 a second from a 0 ms timer ("brume").
inline constexpr common::weather::Emitter mistEmitter{.name = "E_brume", .type = "brume", .x = -300, .y = 500,
                                                      .direction = 90, .rate = 20, .durationMs = 99999,
                                                      .startTimer = "brume"};

}  // namespace game::cretace::cre_sky
