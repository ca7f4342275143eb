// The flock of small pterosaurs that crosses the Cretaceous skies once after
// entry (the first lake shore's, the misty cliff's): four a second for 6 s
// from a line 600 long at the left edge, flying right, fading in, never
// removed at the edge.
#pragma once

#include "engine/particles.hpp"
#include "game/common/pterosaur_sheet.hpp"
#include "game/common/weather.hpp"

namespace game::cretace::cre_flock {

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

}  // namespace game::cretace::cre_flock
