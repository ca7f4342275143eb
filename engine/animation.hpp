// The frame work of the animation libraries: tweens and sprite clocks advance,
// and emitter layers take their emitters' alpha, in FrameStep::Animate.
#pragma once

namespace engine::animation {

// Installs the Animate step once per launch (start-up calls it; the libraries
// also call it on first use). Safe to call again.
void ready();

}  // namespace engine::animation

namespace engine::detail {
// Each library's part of the Animate step; they do nothing before first use.
void advanceTweens();
void advanceSprites();
void syncEmitterLayers();
}  // namespace engine::detail
