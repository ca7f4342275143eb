/*
 * Builds a briefing screen from its table and carries out the one choice made on it. build records
 * the arrival and the replay key, then lays out texts and level buttons, scheduling their
 * transitions and sounds as it goes. Layout also gathers the row's lowest edge, which must be
 * complete before the content is shifted at the end. The button listeners meet in choose, where
 * the shared Shown state lets one choice through.
 */
#include "game/common/briefing.hpp"

#include <algorithm>
#include <memory>

#include "engine/audio.hpp"
#include "engine/services.hpp"
#include "engine/storage.hpp"
#include "engine/transition.hpp"
#include "game/common/fit.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::common::briefing {

namespace {

namespace sfx = interface::sfx;
using engine::Easing;

constexpr float smallScale = 0.3f;
constexpr double popMs = 500, ambienceOutMs = 500;
constexpr const char* music = "music_brief";
constexpr const char* click = "but_blip1";
// The level row keeps this far clear of the closed toolbar.
constexpr float rowAboveTheToolbar = 20;

// The briefing on show: whether a level has been chosen.
struct Shown {
    bool chosen = false;
};

// The flag goes up first, so a second button or a further event of the same touch does nothing. n
// counts from 1 and the table from 0: button 3 logs levels[2].event and stores level 3.
void choose(Shown& s, const Briefing& b, int n) {
    if (s.chosen) return;
    s.chosen = true;
    if (b.click == Click::Effect) sfx::playSound(click);
    if (b.click == Click::Pal) sfx::playPal(click);
    engine::analytics::logEvent(b.levels[static_cast<size_t>(n - 1)].event);
    dispose_all::level = n;
    kit::leaveNow(b.game);
}

}  // namespace

void arrive(const char* path, const char* visitedKey) {
    main::pref->set("varscreen", path);
    if (visitedKey) main::pref->set(visitedKey, 1);
    main::pref->save();
    palette_iphone::callpal();

    engine::audio::fadeOut(3, ambienceOutMs);
    engine::audio::fadeOut(4, ambienceOutMs);
    sfx::ensureMusic(music);
}

engine::GroupPtr build(const Briefing& b) {
    engine::analytics::init(dispose_all::flurryID);
    arrive(b.path, b.visitedKey);

    auto game = engine::Box::open("game");
    // A value other than 0 is left as it is and costs no save.
    if (game->num(b.replayKey, 0) == 0) {
        game->set(b.replayKey, 1);
        game->save();
    }

    auto root = std::make_shared<engine::Group>();
    auto shown = freshState<Shown>();
    auto panel = engine::display::newGroup(root);
    panel->name = "popGroup";
    main::popGroup = panel;
    kit::place(panel, b.background);
    // Everything over the background: on a screen whose visible band ends
    // high (a wide phone), it rises together until the level row clears the
    // closed toolbar, as it would otherwise sink behind it.
    auto content = engine::display::newGroup(panel);
    float lowest = 0;  // the row's lowest edge, in the panel's space
    for (const auto& t : b.texts) kit::write(content, t);
    for (const auto& t : b.labels) {
        auto label = kit::write(content, t);
        // Measured before the panel and the content are moved; the shift at the end accounts for
        // panel->y itself.
        lowest = std::max(lowest, label->contentBounds().yMax);
        engine::transition::to(label, {.alpha = 1, .time = b.labelsMs, .delay = b.labelsDelayMs,
                                       .transition = Easing::OutQuad});
    }
    for (size_t i = 0; i < b.levels.size(); ++i) {
        const Level& l = b.levels[i];
        const bool square = l.square.width > 0;
        // picture.y is the centre: 600 with a height of 200 reaches down to 700. The full height
        // counts because the button grows to scale 1.
        lowest = std::max({lowest, l.picture.y + l.picture.height / 2, l.square.top + l.square.height});
        auto button = square ? kit::place(content, l.picture) : kit::place(content, l.picture, levelNames[i]);
        button->alpha = 0;
        button->xScale = button->yScale = smallScale;
        engine::transition::to(button, {.xScale = 1, .yScale = 1, .alpha = 1, .time = popMs, .delay = l.inMs,
                                        .transition = Easing::OutQuad});
        sfx::playSound(l.dong, l.dongMs);
        const int n = static_cast<int>(i) + 1;
        if (!square) {
            button->onTap(tapOn(shown, [b, n](Shown& s) { choose(s, b, n); }));
            continue;
        }
        kit::zone(content, l.square, levelNames[i])->onTouch([w = std::weak_ptr<Shown>(shown), b, n](engine::TouchEvent&) {
            if (auto s = w.lock()) choose(*s, b, n);
            return true;
        });
    }
    panel->y = fit::topOffset() / 3;
    // With closedTop 700, panel->y 30 and lowest 660 this is 700 - 20 - 30 - 660 = -10, so the
    // content rises by 10. A row that is already clear gives a positive number, which min turns
    // into 0, so the content is not pushed down.
    content->y = std::min(0.f, palette_iphone::closedTop() - rowAboveTheToolbar - panel->y - lowest);
    return root;
}

}  // namespace game::common::briefing
