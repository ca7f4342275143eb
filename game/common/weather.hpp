// The weather of a scene (rain, mist, falling leaves, light beams): particle
// types and emitters as rows of the screen's table, started by one builder
// that also has a frame slot update the particles every frame.
//
//   const weather::Type types[] = {weather::rain(12),
//                                  {"brume", {.image = "images/trias/p16_brume.png", .width = 312, ...}}};
//   constexpr weather::Emitter emitters[] = {
//       {.name = "E1", .type = "Rain", .x = 1250, .y = 50, .rate = 5, .durationMs = 1000, .startTimer = "rain"},
//       {.name = "E_brume", .type = "brume", .x = -300, .y = 500, .direction = 90, .rate = 20,
//        .durationMs = 1000, .delayMs = 5000, .startTimer = "brume"}};
//   weather::start(layer, {types, emitters});
#pragma once

#include <span>
#include <vector>

#include "engine/display.hpp"
#include "engine/particles.hpp"
#include "game/common/rows.hpp"
#include "game/main.hpp"

namespace game::common::weather {

// A particle type: its name and its settings in the particle facility's own
// terms, written as designated initialisers ({.lifeMs = 10000, .fadeIn = 3, ...}).
struct Type {
    const char* name;
    engine::particles::ParticleType settings;
    const char* narrowImage = nullptr;  // its picture on displays narrower than `particleRes` pixels, or none
};

// One emitter and the type it emits. Rows that name the same emitter attach
// their types to it (the first row places it).
struct Emitter {
    const char* name;           // "E1", "E_brume"
    const char* type;           // the particle type it emits
    float x = 0, y = 0;         // in the layer the screen gives
    float direction = 0;        // degrees clockwise from straight up (90: to the right)
    bool loops = true;          // its cycle starts again once over
    double rate = 0;            // particles a second
    double narrowRate = -1;     // on displays narrower than `particleRes` pixels (-1: `rate`)
    double durationMs = 0;      // each cycle emits for this long...
    double delayMs = 0;         // ...after waiting this long
    float alpha = 1;            // scales its particles' alpha
    int widerThan = 0;          // built only on displays more than this many pixels wide (0: always)
    const char* startTimer = nullptr;  // started from a timer stashed under this name...
    double startAfterMs = 0;           // ...this long after the build; no timer: started at once
    bool held = false;          // built stopped: the screen starts it itself
};

struct Weather {
    std::span<const Type> types;
    std::span<const Emitter> emitters;
};

// Registers the types (a type that a screen left without its tear-down left
// registered takes these settings), builds the emitters in `layer` (the stage
// when null) replacing any of the same name, starts them as their rows say,
// and installs the particles' update in `slot` (when there is any emitter;
// none: the screen updates them from its own frame work). Returns the emitters built,
// in row order (none for a row that names an emitter already built, or that
// the display is too narrow for).
std::vector<engine::particles::Emitter> start(const engine::GroupPtr& layer, const Weather& w,
                                              main::Slot* slot = &main::main);

// The same in a layer of its own on the stage, named `layerName`, brought in
// front of everything the screen builds (its toolbar and its robot included)
// once the build is over. The layer goes with the screen. Returns it.
engine::GroupPtr startOverEverything(const Weather& w, const char* layerName, main::Slot* slot = &main::main);

// The Triassic rain: falling drops `width` by 142, released along a line
// 3000 units long across an emitter that points up; the type "Rain".
Type rain(float width);

// Puffs that drift away once (the clouds of spray at the falls and in the
// cave, the splash of the raft): `count` copies of `puff`, each at a random
// place of the start box and a random alpha, which after `delayMs` drift to a
// random place of the end box (or by a random offset within it), turning to a
// random angle up to `turnTo` and fading out, over a random time
// (out-quadratic). The puff row gives the picture, its size and scale; its
// place and alpha are drawn.
struct Span {
    float from, to;
};
struct Drift {
    kit::Picture puff;
    int count;
    Span x, y;                // the start box, in the layer
    Span toX, toY;            // the end box, or the offsets
    bool byOffset = false;    // the end is the start moved by a random offset
    float alpha = -1;         // the start alpha; -1: random between 0 and 1
    float turnTo = 0;         // degrees
    Span ms;                  // how long the drift takes
    double delayMs = 200;
};
// Puts the puffs into `layer` and starts their drift.
void drift(const engine::GroupPtr& layer, const Drift& d);

}  // namespace game::common::weather
