#include "engine/animation.hpp"

#include "engine/runtime.hpp"

namespace engine::animation {

namespace {
// One Animate step for the three libraries, added when the first of them is
// used, so that a library first used from inside another's callback (a tween's
// onComplete making the first sprite) never adds a step while steps run.
struct AnimationClock {
    AnimationClock() {
        runtime().addStep(FrameStep::Animate, [] {
            detail::advanceTweens();
            detail::advanceSprites();
            detail::syncEmitterLayers();
        });
    }
};
}  // namespace

void ready() { runtime().facility<AnimationClock>(); }

}  // namespace engine::animation
