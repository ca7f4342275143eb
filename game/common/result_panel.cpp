#include "game/common/result_panel.hpp"

#include <memory>
#include <string>

#include "engine/audio.hpp"
#include "engine/transition.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"

namespace game::common::result_panel {

namespace {

namespace sfx = interface::sfx;
using engine::Easing;

constexpr double duckedVolume = 0.05;
constexpr float titleFrom = 0.5f;
constexpr double titleMs = 1000;

// The panel on show: whether one of its buttons has been taken.
struct Shown {
    bool leaving = false;
};

void leave(Shown& s, const Button& b) {
    if (s.leaving) return;
    s.leaving = true;
    if (!b.soon) {
        kit::leaveNow(b.target);
        return;
    }
    if (main::cleanupParticles) main::cleanupParticles();
    kit::leaveSoon(b.target);
}

}  // namespace

engine::GroupPtr show(const Panel& p) {
    for (int channel = 1; channel <= 4; ++channel) engine::audio::fade(channel, p.duckMs, duckedVolume);
    for (const auto& s : p.sounds) {
        if (s.file) sfx::loadSound(s.field, s.file);
        if (s.voice)
            sfx::playVoice(s.field, s.delayMs);
        else
            sfx::playSound(s.field, s.delayMs);
    }

    auto shown = freshState<Shown>();
    auto g = engine::display::newGroup();
    g->name = p.name;
    main::popGroup = g;
    kit::place(g, p.picture);
    for (const auto& b : p.buttons) {
        auto button = kit::place(g, b.picture);
        button->onTap(tapOn(shown, [b](Shown& s) { leave(s, b); }));
    }
    auto title = kit::write(g, p.title);
    title->alpha = 0;
    title->xScale = title->yScale = titleFrom;
    engine::transition::to(title, {.xScale = 1, .yScale = 1, .alpha = 1, .time = titleMs, .transition = Easing::OutQuad});
    for (const auto& c : p.captions) kit::write(g, c);
    return g;
}

}  // namespace game::common::result_panel
