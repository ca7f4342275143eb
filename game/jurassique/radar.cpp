#include "game/jurassique/radar.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "engine/tween.hpp"
#include "game/common/fit.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/radar_rules.hpp"
#include "game/main.hpp"

namespace game::jurassique::radar {

namespace {

namespace rules = radar_rules;
namespace sfx = interface::sfx;
namespace kit = common::kit;
namespace transition = engine::transition;
namespace tween = engine::tween;
using engine::Easing;
using ImagePtr = std::shared_ptr<engine::Image>;

// ---- The pictures, in radar coordinates, back to front ----

constexpr kit::Picture haloPicture{names::halo, "images/jurassique/p8_radar_halo.png", 533, 533, 1785, 262};
constexpr kit::Picture mapPicture{names::map, "images/jurassique/p8_radar.jpg", 803, 1271, 1735, -115};
constexpr kit::Picture arrowPicture{"p8_bouton_next", "images/jurassique/p8_bouton_next.png", 127, 127};
constexpr kit::Picture markerPicture{names::marker, "images/jurassique/p8_grouillot.png", 113, 111};
constexpr kit::Zone blockerZone{1520, 50, 500, 500};

// The disc's round window: 500 across on (1785, 260), whatever the size of
// its picture, so that every arrow of every block lies inside it.
constexpr const char* maskPath = "images/jurassique/radar_mask.png";
constexpr float maskX = 1785, maskY = 260, maskSize = 500;

// The whole radar is drawn at 0.9 about the content origin, 200 units to the
// right and hanging from the visible top edge.
constexpr float wholeScale = 0.9f, wholeDx = 200;

// The first reveal: the disc grows about its point (1068, 393) while that
// point moves from (1420, 340) to (1068, 395); the halo follows.
constexpr float revealPivotX = 1068, revealPivotY = 393;
constexpr float revealFromX = 1420, revealFromY = 340, revealToX = 1068, revealToY = 395;
constexpr double revealMs = 1500, haloAfterMs = 1300, haloMs = 1000;

// The arrows' pulse (seconds): to 0.9 and back, 0.3 s each way, after 0.1 s.
constexpr float pulseScale = 0.9f;
constexpr double pulseS = 0.3, pulseDelayS = 0.1;
constexpr const char* pulseStash[3] = {"gt_fleche1", "gt_fleche2", "gt_fleche3"};
constexpr const char* walkStash = "gt_grouillot";
constexpr const char* walkTimer = "radar_walk";
constexpr const char* regrowTimer = "radar_bloc";
constexpr const char* leaveTimer = "radar_leave";

// ---- One radar ----

struct Radar {
    engine::GroupPtr whole, disc;
    ImagePtr halo, map, marker;
    std::array<ImagePtr, 3> arrows;
    std::shared_ptr<engine::Rect> blocker;
    std::array<engine::TweenHandle, 3> pulses;
    int block = 1;
    bool busy = false;  // a walk or a block change is under way
    size_t screen = 0;  // the screen it was built for, by its place in the launch's scene history

    bool alive() const { return whole && !whole->isRemoved(); }
};
using RadarRef = std::weak_ptr<Radar>;

// The radars built in this launch that are still on the display; the last
// is the one `bloc2` and `bloc4` act on. While a room builds itself the
// radars of the room before are still there, till the build is over.
struct Radars {
    std::vector<std::shared_ptr<Radar>> built;
    std::shared_ptr<Radar> latest() const { return built.empty() ? nullptr : built.back(); }
};
Radars& radars() { return engine::runtime().facility<Radars>(); }

size_t screenNow() { return engine::runtime().scenes.history().size(); }

// Nothing on the disc answers while the radar moves.
void blockTaps(Radar& r) {
    r.busy = true;
    r.blocker->isVisible = true;
}

// The scene change at the end of a walk or a block change, unless the
// radar's room has gone meanwhile.
void leaveLater(const char* timerName, double ms, const RadarRef& ref, const char* scene) {
    kit::stashTimer(timerName, ms, [ref, path = std::string(scene)] {
        auto r = ref.lock();
        if (r && r->alive()) kit::leaveNow(path);
    });
}

void walkTo(const RadarRef& ref, int sideIndex) {
    auto r = ref.lock();
    if (!r || r->busy) return;
    sfx::playSound("footsteps", 0);
    auto state = rules::State::fromShared();
    auto w = rules::walk(state, r->block, rules::sides[sideIndex], {r->marker->x, r->marker->y});
    state.toShared();
    const auto to = rules::rooms[w.to].spot;
    if (w.curved)
        main::gtStash[walkStash] =
            tween::to(r->marker, {.time = w.timeS, .delay = w.delayS, .path = w.path, .orientToPath = false});
    else
        main::gtStash[walkStash] = tween::to(r->marker, {.x = to.x, .y = to.y, .time = w.timeS, .delay = w.delayS});
    blockTaps(*r);
    leaveLater(walkTimer, w.sceneChangeMs, ref, rules::rooms[w.to].scene);
}

// The arrows and the marker on the spots of `block`, the marker on `marker`.
void placeOnBlock(Radar& r, int block, rules::Point marker) {
    for (int i = 0; i < 3; ++i) {
        const auto spot = rules::rooms[rules::roomAt(block, rules::sides[i])].spot;
        r.arrows[i]->x = spot.x;
        r.arrows[i]->y = spot.y;
        r.arrows[i]->rotation = rules::arrowRotation[i];
    }
    r.marker->x = marker.x;
    r.marker->y = marker.y;
}

std::shared_ptr<Radar> draw(const rules::Shown& shown) {
    auto r = std::make_shared<Radar>();
    r->whole = engine::display::newGroup();
    r->whole->name = names::whole;
    r->halo = kit::place(r->whole, haloPicture);
    r->disc = engine::display::newGroup(r->whole);
    r->disc->name = names::disc;
    r->map = kit::place(r->disc, mapPicture);
    for (int i = 0; i < 3; ++i) r->arrows[i] = kit::place(r->disc, arrowPicture, names::arrows[i]);
    r->marker = kit::place(r->disc, markerPicture);
    r->block = shown.block;
    placeOnBlock(*r, shown.block, shown.marker);
    r->map->x = shown.map.x;
    r->map->y = shown.map.y;
    r->blocker = kit::zone(r->disc, blockerZone, names::blocker);
    r->blocker->isVisible = false;
    r->blocker->onTap(common::swallowTap);
    r->disc->setMask({maskPath, maskSize, maskSize, maskX, maskY, 1, 1, true});
    r->whole->xScale = r->whole->yScale = wholeScale;
    r->whole->x = wholeDx;
    r->whole->y = common::fit::topOffset();
    return r;
}

void appear(Radar& r, rules::Appearance a) {
    switch (a) {
        case rules::Appearance::Hidden:
            r.disc->alpha = 0;
            r.halo->alpha = 0;
            break;
        case rules::Appearance::Reveal:
            sfx::playSound("robot_6", 0);
            r.disc->xReference = revealPivotX;
            r.disc->yReference = revealPivotY;
            r.disc->x = revealFromX;
            r.disc->y = revealFromY;
            r.disc->xScale = r.disc->yScale = 0.5f;
            r.disc->alpha = 0;
            transition::to(r.disc, {.x = revealToX, .y = revealToY, .xScale = 1, .yScale = 1, .alpha = 1,
                                    .time = revealMs, .transition = Easing::OutQuad});
            r.halo->alpha = 0;
            transition::to(r.halo, {.alpha = 1, .time = haloMs, .delay = haloAfterMs, .transition = Easing::OutQuad});
            main::pref->set("labBrief", 2);
            main::pref->save();
            break;
        case rules::Appearance::Shown:
            break;
    }
}

void blockChange(int block) {
    auto r = radars().latest();
    if (!r || !r->alive()) return;
    auto state = rules::State::fromShared();
    const auto change = rules::blockChange(state, block);
    state.toShared();

    for (auto& p : r->pulses) tween::pause(p);
    for (const engine::ObjPtr& o : {engine::ObjPtr(r->arrows[0]), engine::ObjPtr(r->arrows[1]),
                                    engine::ObjPtr(r->arrows[2]), engine::ObjPtr(r->marker)})
        transition::to(o, {.xScale = 0.5f, .yScale = 0.5f, .alpha = 0, .time = rules::shrinkMs,
                           .transition = Easing::OutQuad});
    blockTaps(*r);
    transition::to(r->map, {.x = change.map.x, .y = change.map.y, .time = rules::slideToMs - rules::slideFromMs,
                            .delay = rules::slideFromMs, .transition = Easing::OutQuad});

    RadarRef ref = r;
    kit::stashTimer(regrowTimer, rules::regrowAtMs, [ref, change] {
        auto r = ref.lock();
        if (!r || !r->alive()) return;
        r->block = change.block;
        placeOnBlock(*r, change.block, rules::rooms[change.centre].spot);
        for (const engine::ObjPtr& o : {engine::ObjPtr(r->arrows[0]), engine::ObjPtr(r->arrows[1]),
                                        engine::ObjPtr(r->arrows[2]), engine::ObjPtr(r->marker)})
            transition::to(o, {.xScale = 1, .yScale = 1, .alpha = 1, .time = rules::regrowMs,
                               .transition = Easing::OutQuad});
    });
    leaveLater(leaveTimer, rules::leaveAtMs, ref, rules::rooms[change.centre].scene);
}

}  // namespace

void radar() {
    auto& all = radars();
    std::erase_if(all.built, [](const auto& r) { return !r->alive(); });
    auto before = all.latest();
    if (before && before->screen != screenNow()) before = nullptr;

    auto state = rules::State::fromShared();
    const auto shown = rules::build(state, main::pref->str("varscreen"));
    state.toShared();

    auto r = draw(shown);
    r->screen = screenNow();
    appear(*r, rules::appearanceOf(main::pref->num("labBrief", 0)));
    RadarRef ref = r;
    for (int i = 0; i < 3; ++i) {
        if (!shown.armed[i]) continue;
        r->arrows[i]->onTap([ref, i](engine::TapEvent&) {
            walkTo(ref, i);
            return true;
        });
    }
    for (int i = 0; i < 3; ++i) {
        r->pulses[i] = tween::to(r->arrows[i], {.xScale = pulseScale, .yScale = pulseScale, .time = pulseS,
                                                .delay = pulseDelayS, .repeat = tween::endless, .reflect = true});
        main::gtStash[pulseStash[i]] = r->pulses[i];
    }
    // The radar it replaces no longer shows nor answers; a walk it started
    // still ends in its room, and this one waits for it.
    if (before) {
        before->whole->isVisible = false;
        if (before->busy) blockTaps(*r);
    }
    all.built.push_back(r);
}

void bloc2() { blockChange(2); }
void bloc4() { blockChange(3); }

}  // namespace game::jurassique::radar
