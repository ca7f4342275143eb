/*
 * Turns a screen's weather tables into running particle emitters, and drifts single puffs with
 * plain transitions. start() registers the types first, because emitter rows attach them by name,
 * then builds each emitter at its first usable row and lets later rows add types to it. Types and
 * emitters live in the particle facility under their names, beyond one screen, so leftovers are
 * overwritten or removed here. startOverEverything() wraps start() in a layer of its own; drift()
 * uses no emitters.
 */
#include "game/common/weather.hpp"

#include <map>
#include <string>

#include "engine/device.hpp"
#include "engine/scene.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/screen_kit.hpp"
#include "game/dispose_all.hpp"

namespace game::common::weather {

namespace particles = engine::particles;

namespace {

// The type of that name with these settings: a screen left without its
// tear-down (the home screens) may have left it registered.
void particleType(const std::string& name, const particles::ParticleType& settings) {
    // Overwriting in place keeps one registration per name, with the latest settings.
    if (auto* t = particles::type(name))
        *t = settings;
    else
        particles::newType(name, settings);
}

// A new emitter of that name; one the screen before left behind goes first.
particles::Emitter freshEmitter(const Emitter& e, const engine::GroupPtr& layer) {
    if (auto old = particles::emitter(e.name)) old.remove();
    return particles::newEmitter(e.name, layer, e.x, e.y, e.direction, e.loops, e.alpha);
}

}  // namespace

std::vector<particles::Emitter> start(const engine::GroupPtr& layer, const Weather& w, main::Slot* slot) {
    const int width = engine::device().pixelWidth;
    const bool narrow = width < dispose_all::particleRes;
    for (const auto& t : w.types) {
        if (!t.narrowImage || !narrow) {
            particleType(t.name, t.settings);
            continue;
        }
        // The row is const, so the picture is swapped on a copy; width, height and the other
        // settings stay those of the full picture.
        auto settings = t.settings;
        settings.image = t.narrowImage;
        particleType(t.name, settings);
    }
    std::vector<particles::Emitter> built;
    std::map<std::string, particles::Emitter> byName;
    for (const auto& e : w.emitters) {
        // Skipped before the name is recorded, so a later row with the same name can still become
        // the one that places the emitter.
        if (e.widerThan > 0 && width <= e.widerThan) continue;
        double rate = e.narrowRate >= 0 && narrow ? e.narrowRate : e.rate;
        // `fresh` is true for the first row kept under this name; later rows get the emitter
        // already built.
        auto [at, fresh] = byName.try_emplace(e.name);
        if (fresh) {
            at->second = freshEmitter(e, layer);
            built.push_back(at->second);
        }
        auto emitter = at->second;
        emitter.attach(e.type, rate, e.durationMs, e.delayMs);
        // The first row alone decides how the emitter starts; timer and `held` settings on later
        // rows have no effect.
        if (!fresh || e.held) continue;
        // The lambda holds its own copy of the emitter, because this loop's variable is gone when
        // the timer fires.
        if (!e.startTimer) emitter.start();
        else kit::stashTimer(e.startTimer, e.startAfterMs, [emitter]() mutable { emitter.start(); });
    }
    if (slot && !w.emitters.empty()) slot->set(particles::update);
    return built;
}

engine::GroupPtr startOverEverything(const Weather& w, const char* layerName, main::Slot* slot) {
    auto layer = engine::display::newGroup();
    layer->name = layerName;
    start(layer, w, slot);
    // After the toolbar's own step, which keeps the toolbar in front.
    engine::scene::afterBuild([l = std::weak_ptr(layer)] {
        // The weak pointer lets the layer go if the screen is left first; the callback then does
        // nothing.
        if (auto layer = l.lock()) layer->toFront();
    });
    return layer;
}

Type rain(float width) {
    // The name is fixed, so registering a second rain with another width replaces the settings of
    // the first.
    return {"Rain",
            {.image = "images/trias/p16_goutte.png",
             .width = width,
             .height = 142,
             .shape = particles::Shape::Line,
             .radius = 1500,
             .lifeMs = 1500,
             .speed = 0,
             .speedVariation = 100,
             .spread = 80,  // up to 40 degrees either side
             .weight = 2,
             .alpha = 0,
             .fadeIn = 3,
             .fadeOut = 0.75f,
             .fadeOutDelayMs = 500,
             .scale = 0.5f,
             .scaleVariation = 0.7f}};
}

namespace {

// A random whole number of the span (both ends included), from the launch's generator.
float within(Span s) {
    // The casts drop fractions before the draw: a span of 10.9 to 20.9 draws from 10 to 20.
    return static_cast<float>(engine::device().random(static_cast<int>(s.from), static_cast<int>(s.to)));
}

}  // namespace

void drift(const engine::GroupPtr& layer, const Drift& d) {
    for (int i = 0; i < d.count; ++i) {
        auto puff = kit::place(layer, kit::movedTo(d.puff, within(d.x), within(d.y)));
        puff->alpha = d.alpha >= 0 ? d.alpha : static_cast<float>(engine::device().random(0, 100)) / 100;
        // With byOffset, a puff placed at x 300 that draws 50 ends at 350; without it, it ends at
        // 50.
        const float toX = within(d.toX) + (d.byOffset ? puff->x : 0);
        const float toY = within(d.toY) + (d.byOffset ? puff->y : 0);
        // The rotation is an end angle, drawn from 0 to turnTo, so the default turnTo of 0 leaves
        // the target at 0.
        engine::transition::to(puff, {.x = toX, .y = toY, .rotation = within({0, d.turnTo}), .alpha = 0,
                                      .time = within(d.ms), .delay = d.delayMs,
                                      .transition = engine::Easing::OutQuad});
    }
}

}  // namespace game::common::weather
