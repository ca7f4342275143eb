/*
 * Builds the treetop and lets the player drag a thorny branch into the Brachiosaurus' mouth.
 * Touches enter through one handler, which records the grip, follows the finger and, at the end,
 * either starts the feeding or sends the branch home. The feeding is a row of timers counted from
 * the release; it locks the branch until the last one puts it back. The visit's state is shared by
 * the handler and the timers, while a launch-wide flag tells the first feeding, which opens the
 * way to the meadow, from later ones.
 */
#include "game/jurassique/jur_eat2.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/input.hpp"
#include "engine/particles.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "engine/tween.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/fit.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::jurassique::jur_eat2 {

// 0 while the next move should open the mouth, 1 once it has. A drag that misses leaves it at 1,
// so the next one does not replay the opening.
int flagmove = 0;

namespace {

namespace sfx = interface::sfx;
namespace particles = engine::particles;
namespace weather = common::weather;
namespace transition = engine::transition;
namespace tween = engine::tween;
namespace kit = common::kit;
using namespace common::explore;
using common::kit::Picture;
using common::kit::place;
using common::kit::stashTimer;
using engine::Easing;

// The treetop, back to front, in the content group (moved down by the top offset).
constexpr Picture treetop{"p4_fon_eat2", "images/jurassique/p4_fon_eat2.jpg", 2048, 1536, 1024, 768};
// On the first feeding it slides in from 6 s to 7.5 s after the release, so the echo at 6.5 s
// falls within the slide.
constexpr Arrow toMeadow{.fromX = 1800, .toX = 1950, .y = 550, .mirrored = false, .delayMs = 6000, .timeMs = 1500,
                         .target = "jurassique.jur_eat3", .alpha = 0.8f, .entrance = Entrance::Waits};
constexpr Skeleton child{"kid_eat3", 850, 620, 1, 1, "stand", &main::spine_go2};
constexpr Picture foliage{"p4_feuillage", "images/jurassique/p4_feuillage.png", 384, 336, 974, 1063};
constexpr Skeleton brachiosaurus{"brachio_Eat", 430, 880, 1, 1, "stand", &main::spine_go};
constexpr Picture leafyBranch{"p4_branche_feuil", "images/jurassique/p4_branche_feuil.png", 820, 893, 410, 1031};
// The thorny branch and its glow, at their home place (its y from the screen's height).
constexpr Picture thorns{names::branch, "data/brachio_Eat/epines.png", 228, 212, 420, 0, 0, 1.3f, 1.3f};
// Like the branch, it starts at y 0 and invisible: the builder fills in the real height and
// appear() brings both into view.
constexpr Picture thornsGlow{names::glow, "data/brachio_Eat/epine_glow.png", 228, 212, 420, 0, 0, 1.5f, 1.5f};
constexpr float homeScale = 1.3f, homeAlpha = 0.2f, readyAlpha = 0.1f, homeAbove = 100;

// The mouth: the branch snaps onto its centre within `reach` on both axes.
constexpr float mouthX = 700, mouthY = 600, reach = 100;
constexpr float snapScale = 1.1f, snapTurn = 10;
// Where a drag may take the branch: x 0 to 1500, y 0 to 1500.
constexpr float rightmost = 1500, lowest = 1500;

// The lines: the long introduction of the launch, then the short entry.
constexpr const char* firstLine = "audio/voix_off/jurassique/eat2_1.mp3";
constexpr const char* secondLine = "audio/voix_off/jurassique/eat2_2.mp3";
constexpr const char* firstFeedLine = "audio/voix_off/jurassique/eat2_3.mp3";
constexpr const char* laterFeedLine = "audio/voix_off/jurassique/eat_beurk.mp3";
// The branch's appearance waits for the long introduction, or almost not at all on later entries.
constexpr double secondLineAtMs = 11500, longDelayMs = 13000, shortDelayMs = 100;

// The feeding's timeline, from the release.
constexpr double spitSoundAtMs = 3000, spitAtMs = 3500, surpriseAtMs = 4000, spitEndsAtMs = 4500, homeAtMs = 6000,
                 echoAtMs = 6500;

// The spit, on the display over the mouth: aimed right and 30 degrees down.
const weather::Type spitTypes[] = {
    {"crachat",
     {.image = "images/jurassique/p4_crachat.png", .width = 325, .height = 322, .lifeMs = 3000, .speed = 1400,
      .speedVariation = 1000, .speedChange = 0.2f, .spread = 30, .weight = 0.3f, .removeOffScreen = true,
      .alpha = 0.2f, .alphaVariation = 0.2f, .fadeOut = 0.2f, .fadeOutDelayMs = 600, .scale = 0, .scaleIn = 1.5f,
      .rotationVariation = 360, .spin = 120}},
};
// Held until the feeding starts it. It is stopped a second later, long before its duration runs
// out, which makes about 50 drops.
constexpr weather::Emitter spitEmitters[] = {
    {.name = names::spit, .type = "crachat", .x = 670, .y = 220, .direction = 120, .loops = false, .rate = 50,
     .durationMs = 99999, .held = true},
};

// Timers reach the visit through self, a weak pointer, so a pending one does not keep a closed
// scene's state alive.
struct Visit {
    std::weak_ptr<Visit> self;
    std::shared_ptr<engine::Image> branch, glow, arrow;
    std::shared_ptr<engine::Skeleton> brachio, child;
    engine::GroupPtr content;
    particles::Emitter spit;
    float homeY = 0;
    int grabbedBy = -1;            // the touch that took the branch, while it holds it
    float startX = 0, startY = 0;  // where the branch stood when the drag began
    float dx = 0, dy = 0;          // the last distances to the mouth
    bool snapped = false;
    engine::TransitionHandle snap;  // the branch settling on the mouth
    bool feeding = false;  // from a feeding's release until the branch is home
};

// The 420 repeats the x of the thorns and glow tables; change them together. The scale undoes the
// snap's shrinking from 1.3 to 1.1.
void toHome(Visit& v) {
    v.branch->x = 420;
    v.branch->y = v.homeY;
    v.branch->xScale = v.branch->yScale = homeScale;
}

// Appends to the track instead of replacing it, so a mouth still opening finishes before it
// closes.
void queueOnce(const std::shared_ptr<engine::Skeleton>& s, const char* once, const char* loop) {
    s->addAnimation(once, false, 0);
    s->addAnimation(loop, true, 0);
}

void feed(Visit& v) {
    // Read before the flag is set below, and captured by value, because the line spoken at 4 s
    // must still know which feeding this was.
    const bool firstOfLaunch = dispose_all::memEat2 == 0;
    // From here drags are ignored for 6 s, so the timers alone move the branch.
    v.feeding = true;
    v.snapped = false;
    v.branch->x = mouthX;
    v.branch->y = mouthY;
    kit::fadeTo(v.branch, 0, 500);
    sfx::playSound("eat");
    queueOnce(v.brachio, "close", "stand");
    // Later feedings skip this: the arrow is already there.
    if (firstOfLaunch) {
        slideIn(v.arrow, toMeadow, "arrow_meadow");
        stashTimer("newTimer_echo", echoAtMs, [] { sfx::playSound("but_echo3"); });
        dispose_all::memEat2 = 1;
    }
    auto w = v.self;
    // Clearing flagmove here lets the next drag open the mouth again; no drag can set it in
    // between, as the branch is locked until 6 s.
    stashTimer("newTimer_spit", spitSoundAtMs, [] {
        sfx::playSound("brachio3");
        sfx::playSound("postillon", 500);
        flagmove = 0;
    });
    stashTimer("newTimer_crache", spitAtMs, [spit = v.spit]() mutable { spit.start(); });
    stashTimer("newTimer_surprise", surpriseAtMs, [w, firstOfLaunch] {
        if (auto s = w.lock()) {
            s->child->setAnimation("surprise", false);
            s->child->addAnimation("stand", true, 0);
        }
        if (firstOfLaunch)
            common::kit::loadAndSay("eat2_3", firstFeedLine);
        else
            common::kit::loadAndSay("eat2_3", laterFeedLine, 500);
    });
    stashTimer("newTimer_crache_stop", spitEndsAtMs, [spit = v.spit]() mutable { spit.stop(); });
    // The branch faded out long before, so its jump from the mouth to its home is not seen. The
    // lock is lifted last, once place, turn and alpha are restored.
    stashTimer("newTimer_home", homeAtMs, [w] {
        auto s = w.lock();
        if (!s) return;
        kit::fadeTo(s->glow, 1, 500);
        toHome(*s);
        s->branch->rotation = 0;
        s->branch->alpha = homeAlpha;
        s->feeding = false;
    });
}

// Ends a drag in one of two ways: a feeding, or the way home with the glow lit again. The focus is
// given up first in both cases.
void release(Visit& v, bool onMouth) {
    v.grabbedBy = -1;
    engine::input::clearFocus();
    // The snapped flag matters for a tap without a move: the distances start at 0 and would pass
    // the test on their own.
    if (onMouth && v.snapped && v.dx <= reach && v.dy <= reach) {
        feed(v);
        return;
    }
    v.snapped = false;
    // Cancelled before the reset, or a snap still running would go on changing the scale that
    // toHome() sets.
    transition::cancel(v.snap);
    toHome(v);
    kit::fadeTo(v.glow, 1, 500);
}

void move(Visit& v, const engine::TouchEvent& e) {
    // Adding the finger's travel to the starting place keeps the grip point: a branch at 420 with
    // the finger going from 450 to 730 lands at 700.
    v.branch->x = std::clamp(v.startX + (e.x - e.xStart), 0.0f, rightmost);
    v.branch->y = std::clamp(v.startY + (e.y - e.yStart), 0.0f, lowest);
    if (flagmove == 0) {
        flagmove = 1;
        v.brachio->setAnimation("open", false);
    }
    kit::fadeTo(v.glow, 0, 50);
    kit::fadeTo(v.branch, 1, 50);
    v.branch->toFront();
    engine::input::setFocus(v.branch, e.id);
    // Measured before the snap below, so they tell where the finger has taken the branch, not 0.
    v.dx = std::abs(v.branch->x - mouthX);
    v.dy = std::abs(v.branch->y - mouthY);
    // A square, not a circle: 90 off on both axes counts, though that is about 127 away.
    const bool on = v.dx <= reach && v.dy <= reach;
    // The place is worked out afresh from the finger on each move, so the snap does not trap it.
    // Dragged from 420 by 200 it stands at 620, 80 off, and jumps to 700; pulled back to 170 it is
    // at 590, 110 off, and free again.
    if (on) {
        v.branch->x = mouthX;
        v.branch->y = mouthY;
        // Only on arrival: the moves that follow inside the square would otherwise restart the
        // transition each time.
        if (!v.snapped)
            v.snap = transition::to(v.branch, {.xScale = snapScale, .yScale = snapScale, .rotation = snapTurn, .time = 500,
                                      .transition = Easing::OutQuad});
    }
    v.snapped = on;
}

// Answers true in every case, even when it ignores the touch.
bool drag(Visit& v, const engine::TouchEvent& e) {
    // From a feeding's release the branch is the Brachiosaurus' until it is home again.
    if (v.feeding) return true;
    // A finger that slides onto the branch from elsewhere does not carry it.
    if (e.phase != engine::Phase::Began && e.id != v.grabbedBy) return true;
    switch (e.phase) {
        case engine::Phase::Began:
            v.grabbedBy = e.id;
            v.startX = v.branch->x;
            v.startY = v.branch->y;
            // Held from the start: a first move that leaves the branch at once still drags it.
            engine::input::setFocus(v.branch, e.id);
            break;
        case engine::Phase::Moved: move(v, e); break;
        case engine::Phase::Ended: release(v, true); break;
        case engine::Phase::Cancelled: release(v, false); break;  // a cancelled drag goes home
    }
    return true;
}

// The glow and the sound both wait 1 s more: after the long introduction they start at 14 s and
// the glow is full at 15 s.
void appear(Visit& v) {
    v.branch->alpha = readyAlpha;
    transition::to(v.glow, {.alpha = 1, .time = 1000, .delay = 1000, .transition = Easing::OutQuad});
    sfx::playSound("but_dong4", 1000);
}

}  // namespace

engine::GroupPtr new_() {
    main::pref->set("varscreen", "jurassique.jur_eat2");
    main::pref->set("J_eat2", 1);
    main::pref->save();
    palette_iphone::callpal();

    auto v = common::freshState<Visit>();
    // Needed before any feeding, whose timers copy this pointer.
    v->self = v;
    const float top = common::fit::topOffset();
    auto root = std::make_shared<engine::Group>();
    root->y = top;
    v->content = root;
    place(root, treetop);
    // The flag changes at the first feeding, not at the first visit, so a player who leaves
    // without feeding hears the long introduction again.
    const bool longIntro = dispose_all::memEat2 == 0;
    Arrow a = toMeadow;
    if (!longIntro) a.entrance = Entrance::Stands;
    v->arrow = arrow(root, a);
    v->arrow->name = names::arrow;
    interface::robot::robot_eat2();
    sfx::playSound("brachio2");
    sfx::ensureMusic("music_explo");
    sfx::playAmbient("J_explo");

    double appearAfter = shortDelayMs;
    if (longIntro) {
        // Both lines are loaded now, so the second only has to be played at 11.5 s.
        sfx::loadSound("eat2_1", firstLine);
        sfx::loadSound("eat2_2", secondLine);
        sfx::playVoice("eat2_1");
        stashTimer("newTimer_eat2_2", secondLineAtMs, [] { sfx::playVoice("eat2_2"); });
        appearAfter = longDelayMs;
    } else {
        common::kit::loadAndSay("eat2_2", secondLine, shortDelayMs);
    }

    v->child = skeleton(root, child);
    v->child->setMixBothWays("stand", "surprise", 0.5f);
    place(root, foliage);
    v->brachio = skeleton(root, brachiosaurus);
    // With the pair below, these blend the whole round: stand to open on the drag, open to close
    // on the feeding, and back to stand.
    for (const char* other : {"open", "close"}) v->brachio->setMixBothWays("stand", other, 0.5f);
    v->brachio->setMixBothWays("open", "close", 0.5f);
    place(root, leafyBranch);
    // The branch's home: 100 above the bottom of the visible part, less the top offset once more.
    v->homeY = common::fit::bottomEdge() - 2 * top - homeAbove;
    v->branch = place(root, common::kit::movedTo(thorns, thorns.x, v->homeY));
    v->glow = place(root, common::kit::movedTo(thornsGlow, thornsGlow.x, v->homeY));

    // The emitter table has one entry, so the first emitter is the spit.
    v->spit = weather::start(nullptr, {spitTypes, spitEmitters}).front();
    // Swings between scale 1.5 and 1.6 without end. Times here are in seconds, unlike the
    // milliseconds of the transitions.
    main::gtStash["gt_glow"] = tween::to(v->glow, {.xScale = 1.6f, .yScale = 1.6f, .rotation = 20, .time = 0.6,
                                                   .delay = 0.1, .repeat = tween::endless, .reflect = true});
    stashTimer("newTimer_apparition", appearAfter, common::later(v, appear));

    // It outlives the visit, so a value left by an earlier one must not keep the mouth shut.
    flagmove = 0;
    // The visit owns the branch and the branch its handler; a strong pointer here would close the
    // circle and none would be freed.
    v->branch->onTouch([w = std::weak_ptr(v)](engine::TouchEvent& e) {
        auto s = w.lock();
        return s ? drag(*s, e) : true;
    });
    return root;
}

}  // namespace game::jurassique::jur_eat2
