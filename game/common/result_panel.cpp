/*
 * Opens a result panel over the current screen and sees that it is left once. show() lowers the
 * four channels and starts the sounds, then builds the group from the back forwards: picture,
 * buttons, stars, title, captions. Button taps and take() both end in leave(), and the Shown state
 * they share is what stops a second departure. The star lines are read from saved values, so the
 * game has to save the run's stars before it calls show().
 */
#include "game/common/result_panel.hpp"

#include <memory>
#include <string>

#include "engine/audio.hpp"
#include "engine/storage.hpp"
#include "engine/transition.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/star_record.hpp"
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
    // The hook may be unset; the departure is still scheduled then.
    if (main::cleanupParticles) main::cleanupParticles();
    kit::leaveSoon(b.target);
}

// The star line (higher with the record line) or the hint lines, and the record kept by the rule.
void showStars(const engine::GroupPtr& g, const Stars& st) {
    const int stars = star_record::saved(st.countKey);
    const auto judged = star_record::judge(stars, star_record::recordBefore(st.recordKey));
    if (judged.shown == star_record::Shown::Hints) {
        for (const auto& h : st.hints) kit::write(g, h, "hint");
    } else {
        const std::string text = star_record::starLine(stars);
        // A Caption only views its text, so the string made above has to live until write() has
        // copied it.
        kit::Caption line = st.line;
        line.text = text;
        if (judged.shown == star_record::Shown::NewRecord) {
            // y grows downwards, so subtracting moves the line up.
            line.y -= st.raisedBy;
            kit::write(g, st.record, "record_line");
        }
        kit::write(g, line, "star_line");
    }
    // The box is written and saved only when the judged record differs from the stored one.
    if (judged.record != star_record::saved(st.recordKey)) {
        auto game = engine::Box::open("game");
        game->set(st.recordKey, judged.record);
        game->save();
    }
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
    for (const auto& picture : p.pictures) kit::place(g, picture);
    for (const auto& b : p.buttons) {
        // Stays null for a row with neither a file nor a square, and such a row gets no tap
        // handler.
        engine::ObjPtr takes;
        if (!b.picture.path.empty()) takes = kit::place(g, b.picture);
        if (b.square.width > 0) takes = kit::zone(g, b.square, b.picture.name);
        // The button is copied into the handler because the tap comes after show() has returned;
        // its target is still a bare pointer, so that text must outlive the panel.
        if (takes) takes->onTap(tapOn(shown, [b](Shown& s) { leave(s, b); }));
    }
    if (p.stars) showStars(g, *p.stars);
    auto title = kit::write(g, p.title);
    if (p.titleGrows) {
        // The starting look is set first, as the transition names only the end values.
        title->alpha = 0;
        title->xScale = title->yScale = titleFrom;
        engine::transition::to(title,
                               {.xScale = 1, .yScale = 1, .alpha = 1, .time = titleMs, .transition = Easing::OutQuad});
    }
    for (const auto& c : p.captions) kit::write(g, c);
    if (p.lift != 0) g->y = -p.lift;
    return g;
}

void take(const Button& b) {
    if (auto shown = currentState<Shown>()) leave(*shown, b);
}

}  // namespace game::common::result_panel
