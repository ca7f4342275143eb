/*
 * Builds the objects two scrolling games share, wires touches, frames and collisions to them, and
 * carries out on screen what the run decides. The run holds the rules and the numbers; the
 * functions here ask it what happened, then move bodies, start transitions and play sounds.
 * Screen::begin comes first, since the rest reads its table and run; then the building, then
 * startPhysics, then the arming. A collision goes through contact, which turns the other body's
 * name into steps. Callbacks hold the screen weakly, and named timers and transitions share main's
 * stashes, so reusing a name replaces the earlier motion.
 */
#include "game/common/scroll_game.hpp"

#include <cmath>

#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/runtime.hpp"
#include "game/common/fit.hpp"
#include "game/common/star_record.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"

namespace game::common::scroll_game {

namespace sfx = game::interface::sfx;
namespace physics = engine::physics;
using engine::Easing;
using run::Side;

namespace {

struct Current {
    // Weak, so that this record does not keep a screen alive after its owner has dropped it.
    std::weak_ptr<Screen> screen;
};

// A null object gives an empty Body, so callers can pass a field that may be unset and test only
// the result.
physics::Body bodyOf(const engine::ObjPtr& o) { return o ? physics::bodyOf(*o) : physics::Body{}; }

Button& button(Screen& s, Side side) { return s.buttons[side == Side::Left ? 0 : 1]; }

void setScale(Button& b, float scale) {
    b.image->xScale = b.side == Side::Left ? -scale : scale;
    b.image->yScale = scale;
}

// A tilt-back: the push of that side has gone; the anchor stops and turns back upright.
void tiltBack(Screen& s) {
    // The anchor's own spin is stopped before the transition starts, or physics and the transition
    // would both be turning it during that second.
    if (auto a = bodyOf(s.anchor)) {
        a.setLinearVelocity(0, 0);
        a.setAngularVelocity(0);
    }
    if (auto b = bodyOf(s.body)) b.setAngularVelocity(0);
    s.transition("tilt", s.anchor, {.rotation = 0, .time = 1000, .transition = Easing::OutQuad});
}

// Every phase but Began and Moved counts as Up, so a cancelled touch releases a button just as a
// lifted finger does.
run::Finger fingerOf(engine::Phase p) {
    switch (p) {
        case engine::Phase::Began: return run::Finger::Down;
        case engine::Phase::Moved: return run::Finger::Slides;
        default: return run::Finger::Up;
    }
}

// The star starts where the pterosaur is at that moment and does not follow it. Everything the
// last showing changed is reset first. It grows and turns for 1000 ms, and the fade waits for
// that, so it is gone after 1250 ms.
void showFlyStar(Screen& s) {
    auto& st = *s.flyStar;
    st.x = s.flyBy->x;
    st.y = s.flyBy->y;
    st.alpha = 1;
    st.xScale = st.yScale = 1;
    st.rotation = 0;
    st.isVisible = true;
    s.transition("flystar", s.flyStar,
                 {.xScale = 1.3f, .yScale = 1.3f, .rotation = 320, .time = 1000, .transition = Easing::OutQuad});
    s.transition("flystar_fade", s.flyStar, {.alpha = 0, .time = 250, .delay = 1000, .transition = Easing::OutQuad});
}

// A touch on the fly-by pterosaur: the pterosaur flies on under the finger, so
// the touch is followed to its end wherever it goes; that end frees the lock.
engine::TouchListener flyByHandler(Screen& s) {
    return [w = s.weak_from_this()](engine::TouchEvent& e) {
        auto s = w.lock();
        if (!s) return true;
        if (e.phase == engine::Phase::Began) {
            engine::input::setFocus(s->flyBy, e.id);
            // The run decides whether this touch earns a star; when it says no, neither the
            // counter nor the star picture changes.
            if (s->run->flyByDown()) {
                s->counter->setText(std::to_string(s->run->stars()));
                showFlyStar(*s);
            }
        } else if (e.phase == engine::Phase::Ended || e.phase == engine::Phase::Cancelled) {
            engine::input::clearFocus(e.id);
            // The lock is not freed at once: the run's flyByUnlock comes from a timer,
            // flyByUnlockMs after the finger has gone.
            if (s->run->flyByUp()) {
                sfx::playSound(s->table->sounds.flyByTouch);
                s->timer("flyby_unlock", s->table->rules->flyByUnlockMs, [](Screen& s) { s.run->flyByUnlock(); });
                s->flyBy->touchListener = nullptr;  // a pass gives one star
            }
        }
        return true;
    };
}

void pass(Screen& s) {
    const FlyBy& f = s.table->flyBy;
    if (f.paths.empty()) return;
    if (f.passSound) sfx::playSound(f.passSound);
    // The draw includes both bounds, so with four paths it gives 1 to 4 and the index runs from 0
    // to 3. An empty list has already returned above.
    const FlyPath& p = f.paths[static_cast<size_t>(random(1, static_cast<int>(f.paths.size())) - 1)];
    auto& b = *s.flyBy;
    // The last path left the sprite turned, by 30 degrees for instance, so the turn is cleared
    // before the new path starts.
    b.rotation = 0;
    b.x = p.startX;
    b.y = static_cast<float>(random(static_cast<int>(p.startYLow), static_cast<int>(p.startYHigh)));
    // Only the sign is chosen here; taking the absolute value first keeps the size and stops one
    // mirrored pass from flipping the next.
    b.xScale = p.mirrored ? -std::abs(b.xScale) : std::abs(b.xScale);
    s.run->flyByPass();
    b.onTouch(flyByHandler(s));  // this pass's handler, in place of the last one's
    float endY = static_cast<float>(random(static_cast<int>(p.endYLow), static_cast<int>(p.endYHigh)));
    s.transition("flyby_path", s.flyBy,
                 {.x = p.endX, .y = endY, .rotation = p.turnTo, .alpha = 1, .time = p.ms, .transition = Easing::OutQuad});
}

void showBurst(Screen& s, float x, float y) {
    auto& b = *s.burst;
    b.x = x;
    b.y = y;
    b.alpha = 1;
    b.xScale = b.yScale = 1;
    b.isVisible = true;
}

}  // namespace

int random(int low, int high) { return engine::device().random(low, high); }

// The table is kept by pointer and must outlive the screen. The screen must already be owned by a
// shared_ptr, because weak_from_this is otherwise empty and the timers' callbacks would find no
// screen. A second call replaces the run with a fresh one.
void Screen::begin(const Table& t, std::optional<int> level) {
    table = &t;
    run.emplace(*t.rules, level);
    engine::runtime().facility<Current>().screen = weak_from_this();
}

engine::TimerHandle Screen::timer(const std::string& name, double ms, std::function<void(Screen&)> fn,
                                  int iterations) {
    auto& slot = main::timerStash[name];
    // Only a name this screen has used before is cancelled. An entry that other code put under the
    // same name is overwritten in the stash with no cancel call.
    if (timerNames_.count(name)) slot.cancel();  // the game's own earlier one stops
    slot = engine::timer::performWithDelay(
        ms,
        [w = weak_from_this(), fn = std::move(fn)] {
            if (auto s = w.lock()) fn(*s);
        },
        iterations);
    timerNames_.insert(name);
    return slot;
}

// Follows the same naming rule as timer. Two motions of one object that must run together
// therefore need two names, as a burst's growth and its fade have.
engine::TransitionHandle Screen::transition(const std::string& name, const engine::ObjPtr& obj,
                                            engine::transition::Params p) {
    auto& slot = main::transitionStash[name];
    if (transitionNames_.count(name)) slot.cancel();
    slot = engine::transition::to(obj, std::move(p));
    transitionNames_.insert(name);
    return slot;
}

engine::TransitionHandle Screen::fadeOut(const std::string& name, const engine::ObjPtr& obj, double ms,
                                         double delayMs, Easing e) {
    return transition(name, obj, {.alpha = 0, .time = ms, .delay = delayMs, .transition = e});
}

// Looks names up with find because the stash may already have lost them, and operator[] would add
// empty entries. Both sets of names are kept afterwards.
void Screen::cancelOwn() {
    for (const auto& name : timerNames_) {
        if (auto it = main::timerStash.find(name); it != main::timerStash.end()) {
            it->second.cancel();
            main::timerStash.erase(it);
        }
    }
    for (const auto& name : transitionNames_) {
        if (auto it = main::transitionStash.find(name); it != main::transitionStash.end()) {
            it->second.cancel();
            main::transitionStash.erase(it);
        }
    }
}

// An object that never went through addBody gives an empty name. The view points into the stored
// string, so it must not be kept past a new addBody for the same object.
std::string_view Screen::physicsName(const engine::DisplayObject& o) const {
    auto it = names_.find(o.id());
    return it == names_.end() ? std::string_view{} : std::string_view(it->second);
}

physics::Body Screen::addBody(const engine::ObjPtr& o, std::string_view name, physics::BodyType type,
                              const Shape& sh) {
    // A positive radius makes a circle; otherwise the default fixture stands, and the material and
    // sensor settings apply to either.
    physics::Fixture f = sh.radius > 0 ? physics::Fixture::circle(sh.radius) : physics::Fixture{};
    f = f.material(sh.density, sh.friction, sh.bounce).asSensor(sh.sensor);
    names_[o->id()] = std::string(name);
    return physics::addBody(o, type, {f});
}

// ---- Building.

void buildPlayer(Screen& s, const engine::GroupPtr& layer) {
    s.anchor = kit::place(layer, s.table->player.anchor);
    s.anchor->isVisible = false;
    // A body set beforehand is already in the layer, and the anchor has just been placed after it,
    // so the anchor is moved to the body's index to be drawn behind it.
    if (!s.body) s.body = kit::place(layer, s.table->player.body);
    else if (int at = layer->indexOf(s.body.get()); at > 0) layer->insert(at, s.anchor);  // behind the player
}

void buildBurstAndStar(Screen& s, const engine::GroupPtr& layer) {
    s.burst = kit::place(layer, s.table->burst);
    s.catchStar = kit::place(layer, s.table->catchStar);
    s.catchStar->isVisible = false;
}

void buildFlyBy(Screen& s, const engine::GroupPtr& layer) {
    const FlyBy& f = s.table->flyBy;
    std::vector<engine::SheetFrame> frames;
    // The table gives only each frame's corner; the width and height come from the park picture,
    // so all frames share one size.
    for (const auto& fr : f.frames) frames.push_back({fr.x, fr.y, f.park.width, f.park.height});
    auto sheet = engine::ImageSheet::frames(std::string(f.sheet), std::move(frames), f.sheetWidth, f.sheetHeight);
    s.flyBy = engine::sprite::newSprite(layer, sheet, {{.name = "fly", .time = f.loopMs}}, f.park.x, f.park.y);
    s.flyBy->width = f.park.width;
    s.flyBy->height = f.park.height;
    s.flyBy->name = std::string(f.park.name);
    s.flyBy->play();
}

void buildTopLayer(Screen& s, const engine::GroupPtr& layer) {
    s.flyStar = kit::place(layer, s.table->flyStar);
    s.flyStar->isVisible = false;
    // The slot fixes the side, 0 for left and 1 for right, as button() expects. The right one is
    // merely placed first.
    s.buttons[1] = {Side::Right, kit::place(layer, s.table->rightButton)};
    s.buttons[0] = {Side::Left, kit::place(layer, s.table->leftButton)};
    s.topBar = engine::display::newGroup(layer);
    s.topBar->name = "topBar";
    kit::place(s.topBar, s.table->top.bar);
    s.cursor = kit::place(s.topBar, s.table->top.cursor);
}

void buildGauges(Screen& s) {
    const TopBar& t = s.table->top;
    s.energyBar = kit::rect(s.topBar, t.energy, {0, 255, 255, 254}, "energy");
    // The bar is scaled in x to show energy, so its reference point is the left edge: at 0.5 it
    // keeps that edge and loses its right half.
    s.energyBar->setReferencePoint(engine::RefPoint::CenterLeft);
    s.counter = engine::display::newText(s.topBar, "0", t.counterLeft, t.counterTop, t.counterFont, t.counterSize);
    s.counter->name = "stars";
    int r = star_record::saved(s.table->recordKey);
    // When the table hides a zero record, s.record stays null, so code that updates it must test
    // it first.
    if (r > 0 || !t.recordHiddenAtZero) {
        s.record = engine::display::newText(s.topBar, std::to_string(r), r >= 10 ? t.recordLeftTwo : t.recordLeftOne,
                                            t.recordTop, t.recordFont, t.recordSize);
        s.record->name = "record";
        s.record->fill = t.recordColour;
    }
    s.topBar->y = fit::topOffset();
}

void startPhysics(Screen& s) {
    const Player& p = s.table->player;
    physics::start();
    physics::setGravity(p.gravityX, p.gravityY);
    // The anchor is kinematic, so it goes where its velocity sends it and gravity does not pull
    // it; the dynamic player swings from it. Both bodies must exist before the joint can tie them.
    s.addBody(s.anchor, "pinpoint", physics::BodyType::Kinematic, p.anchorShape);
    auto body = s.addBody(s.body, p.body.name, physics::BodyType::Dynamic, p.bodyShape);
    body.setSleepingAllowed(false);  // it hangs from a moving anchor
    s.joint = physics::newPivotJoint(s.anchor, s.body, p.pivotX, p.pivotY);
    s.joint.setRotationLimits(p.lowerLimit, p.upperLimit);
}

// ---- Arming.

void armButtons(Screen& s) {
    for (auto& b : s.buttons) {
        b.image->onTouch([w = s.weak_from_this(), side = b.side](engine::TouchEvent& e) {
            auto s = w.lock();
            if (!s) return true;
            // The run answers with what to do, and each part of the answer is optional: a new
            // scale, a press sound with its lock, a tilt-back. The lock timer has one name per
            // side, so the two sides unlock independently.
            run::Press p = s->run->button(side, fingerOf(e.phase));
            Button& b = button(*s, side);
            if (p.scale) setScale(b, *p.scale);
            if (p.sound) {
                sfx::playSound(s->table->sounds.button);
                s->timer(side == Side::Left ? "lock_left" : "lock_right", s->table->rules->buttonLockMs,
                         [side](Screen& s) { s.run->unlockButton(side); });
            }
            if (p.tiltBack) tiltBack(*s);
            return true;
        });
    }
    // The pushes: after the frame loop in every frame, and gone with the screen.
    auto handle = std::make_shared<engine::FrameHandle>();
    *handle = engine::addFrameListener([w = s.weak_from_this(), handle] {
        auto s = w.lock();
        if (!s || !s->shown()) {
            handle->remove();
            return;
        }
        auto a = bodyOf(s->anchor);
        if (!a) return;
        // An empty answer means no push in this frame, and the velocities are left as they are.
        // The rotation is written only when the run gives one.
        auto p = s->run->pushFrame(s->anchor->rotation);
        if (!p) return;
        if (p->rotation) s->anchor->rotation = *p->rotation;
        a.setLinearVelocity(p->velocity, 0);
        a.setAngularVelocity(p->anchorSpin);
        if (auto b = bodyOf(s->body)) b.setAngularVelocity(p->bodySpin);
    });
    s.pushes = *handle;
}

void startFlyBy(Screen& s) {
    const FlyBy& f = s.table->flyBy;
    int period = random(static_cast<int>(f.periodLowMs), static_cast<int>(f.periodHighMs));
    // One period is drawn here for the whole series, so the first pass also comes only after that
    // time.
    s.timer("flyby", period, pass, f.passes);
}

void armContacts(Screen& s) {
    physics::setCollisionListener(*s.body, [w = s.weak_from_this()](const physics::CollisionEvent& e) {
        auto s = w.lock();
        if (s && e.phase == physics::CollisionPhase::Began && e.other) contact(*s, e.other);
    });
}

// ---- What happens.

void contact(Screen& s, const engine::ObjPtr& other) {
    // The steps run in the order the rules list them, and onStep is called after each shared step
    // has acted. A fatal Energy step does not end this loop, so the steps listed after it still
    // run.
    for (run::Step step : run::stepsFor(*s.table->rules, s.physicsName(*other))) {
        switch (step) {
            case run::Step::HitVoice:
                // The draw may match no line, and then no voice is played for this hit.
                if (auto v = run::hitVoice(random(run::hitVoiceLow, run::hitVoiceHigh)))
                    sfx::playVoice(std::string(v->field));
                break;
            case run::Step::Choc:
                if (s.table->sounds.choc) sfx::playSound(s.table->sounds.choc);
                break;
            case run::Step::Energy: energyStep(s); break;
            case run::Step::Knockback: knockback(s, other); break;
            case run::Step::BirdBurst: birdBurst(s); break;
            case run::Step::Star: star(s); break;
        }
        if (s.onStep) s.onStep(step, other);
    }
}

run::Hit energyStep(Screen& s) {
    if (s.table->sounds.energy) sfx::playSound(s.table->sounds.energy);
    run::Hit h = s.run->energyStep();
    // Contacts and buttons are disarmed before onFatalHit, so the game's end sequence starts with
    // both already off. The bar still moves to its last value afterwards.
    if (h.fatal) {
        disarmContacts(s);
        disarmButtons(s);
        if (s.onFatalHit) s.onFatalHit();
    }
    s.transition("energy", s.energyBar,
                 {.xScale = static_cast<float>(h.energy), .time = 1000, .transition = Easing::OutQuad});
    if (h.orange) s.energyBar->setFillColor(255, 144, 0, 254);
    return h;
}

void knockback(Screen& s, const engine::ObjPtr& other) {
    if (s.table->sounds.knockback) sfx::playSound(s.table->sounds.knockback);
    // The side is the direction the player is thrown. With side -1 and the player at x 1000, the
    // burst appears at 1050, on the hazard's side, and moves to 1100.
    const int side = run::knockbackSide(other->x, s.body->x);
    const BurstSide& bs = side < 0 ? s.table->burstLeft : s.table->burstRight;
    // The burst shows on the hazard's side and flies out from there.
    showBurst(s, s.body->x - static_cast<float>(side) * 50, s.body->y);
    s.transition("eclat_grow", s.burst,
                 {.x = s.body->x - static_cast<float>(side) * 100, .xScale = 1.5f, .yScale = 1.5f, .time = 200,
                  .transition = Easing::OutQuad});
    s.transition("eclat_turn", s.burst, {.rotation = bs.turnTo, .time = bs.turnMs, .transition = Easing::OutQuad});
    // The growth lasts 200 ms and this starts at 500, so the two transitions that write the scale
    // do not overlap. birdBurst uses the same three names, so either burst replaces the other.
    s.transition("eclat_fade", s.burst,
                 {.xScale = 1, .yScale = 1, .alpha = 0, .time = bs.fadeMs, .delay = 500, .transition = Easing::OutQuad});
    float v = s.run->knockback(side);
    if (auto a = bodyOf(s.anchor)) a.setLinearVelocity(v, 0);
    // Slower by a step on each of the next frames; a new knockback takes this one's place.
    s.timer(
        "knockback", 0,
        [](Screen& s) {
            // Once the run has no velocity left to give, the remaining ticks change nothing, not
            // even the spin.
            auto v = s.run->knockbackFrame();
            if (!v) return;
            if (auto a = bodyOf(s.anchor)) a.setLinearVelocity(*v, 0);
            holdBodySpin(s);
        },
        s.table->rules->knockback.frames);
}

void birdBurst(Screen& s) {
    showBurst(s, s.body->x, s.body->y - 30);
    // Reads the burst's x just set by showBurst, so the drift goes from the player's x to 100
    // units right of it.
    s.transition("eclat_grow", s.burst,
                 {.x = s.burst->x + 100, .xScale = 1.2f, .yScale = 1.2f, .rotation = 45, .time = 200,
                  .transition = Easing::OutQuad});
    s.transition("eclat_turn", s.burst, {.rotation = 50, .time = 1000, .transition = Easing::OutQuad});
    s.transition("eclat_fade", s.burst,
                 {.xScale = 1, .yScale = 1, .alpha = 0, .time = 300, .delay = 500, .transition = Easing::OutQuad});
}

void star(Screen& s) {
    sfx::playSound(s.table->sounds.star);
    // The sound has played by now even if the run refuses the star; the counter and the catch star
    // then stay as they are.
    if (!s.run->addStar()) return;
    s.counter->setText(std::to_string(s.run->stars()));
    // The one catch star moves into a new group that rises from the player.
    auto old = s.catchGroup;
    s.catchGroup = engine::display::newGroup(s.playerLayer);
    s.catchGroup->x = s.body->x;
    s.catchGroup->y = s.body->y;
    // The star leaves the old group before that group is removed, or it would be removed along
    // with it. At (0, 0) in the new group it sits on the player's position, and the group's scale
    // and turn act around that point.
    s.catchGroup->insert(s.catchStar);
    if (old) old->removeSelf();
    auto& st = *s.catchStar;
    st.x = st.y = 0;
    st.alpha = 1;
    st.xScale = st.yScale = 1;
    st.rotation = 0;
    st.isVisible = true;
    s.transition("catch_rise", s.catchGroup,
                 {.y = s.catchGroup->y - 180, .xScale = 1.3f, .yScale = 1.3f, .rotation = 320, .time = 1000,
                  .transition = Easing::OutQuad});
    // The fade runs from 500 to 750 ms while the rise takes 1000, so the star vanishes before the
    // rise is over.
    s.transition("catch_fade", s.catchGroup, {.alpha = 0, .time = 250, .delay = 500, .transition = Easing::OutQuad});
}

void holdBodySpin(Screen& s) {
    auto b = bodyOf(s.body);
    if (!b) return;
    float spin = b.angularVelocity();
    float limit = s.table->rules->tilt.bodySpinLimit;
    // A spin past the limit is stopped, not cut down to it: with a limit of 50, a spin of 60
    // becomes 0 and one of 50 stays.
    if (spin > limit || spin < -limit) b.setAngularVelocity(0);
}

void anchorBounds(Screen& s) {
    auto a = bodyOf(s.anchor);
    if (!a) return;
    auto v = a.linearVelocity();
    // The run gets position and velocity together and returns both corrected. Each is written back
    // only if it differs, and the vertical velocity is passed through unchanged.
    run::Anchor at = s.run->bound({s.anchor->x, v.x});
    if (at.x != s.anchor->x) s.anchor->x = at.x;
    if (at.velocity != v.x) a.setLinearVelocity(at.velocity, v.y);
}

void cursorStep(Screen& s) {
    // Each call moves an equal share of the travel: 1000 units over a run length of 500 gives 2
    // units a call, so the cursor arrives after runLength calls.
    s.cursor->x += s.table->top.cursorTravel / static_cast<float>(s.run->level().runLength);
}

// ---- The end of a run.

void disarmButtons(Screen& s) {
    for (auto& b : s.buttons)
        if (b.image) b.image->touchListener = nullptr;
}

// Both halves are needed: the run is told to stop pushing, and the frame listener that asks it is
// removed.
void stopPushes(Screen& s) {
    s.run->stopPushes();
    s.pushes.remove();
}

void disarmContacts(Screen& s) {
    if (s.body) physics::setCollisionListener(*s.body, nullptr);
}

void stopFlyBy(Screen& s) {
    // find is used so that a fly-by never started adds no empty entry. The cancelled handles stay
    // in the stash until cancelOwn or the tear-down.
    if (auto it = main::timerStash.find("flyby"); it != main::timerStash.end()) it->second.cancel();
    if (auto it = main::transitionStash.find("flyby_path"); it != main::transitionStash.end()) it->second.cancel();
    if (s.flyBy) s.flyBy->touchListener = nullptr;
    s.run->flyByStop();
}

void switchOffPlayer(Screen& s) {
    if (auto b = bodyOf(s.body)) b.setActive(false);
    if (auto a = bodyOf(s.anchor)) a.setActive(false);
}

// Speed is cleared before the type changes. The burst and the catch star must have been built,
// since neither is tested for null.
void holdStill(Screen& s) {
    if (auto a = bodyOf(s.anchor)) {
        a.setLinearVelocity(0, 0);
        a.setType(physics::BodyType::Static);
    }
    s.burst->isVisible = false;
    s.catchStar->isVisible = false;
}

void removePlayer(Screen& s) {
    // The joint goes first because it ties the two bodies, and removing a body under it would
    // leave the joint's handle pointing at nothing.
    s.joint.remove();
    if (s.body) {
        physics::removeBody(*s.body);
        s.body->removeSelf();
    }
    if (s.anchor) {
        physics::removeBody(*s.anchor);
        s.anchor->removeSelf();
    }
}

void saveWin(Screen& s) { star_record::settleWin(s.table->countKey, s.table->recordKey, s.run->stars()); }

void stopWorldLater(Screen& s, double ms) {
    // Made directly on the engine's timer, so cancelOwn cannot stop it; the test of the weak
    // screen and of shown() is what keeps it from stopping a later screen's world.
    engine::timer::performWithDelay(ms, [w = s.weak_from_this()] {
        auto s = w.lock();
        if (!s || !s->shown()) return;
        physics::pause();
        physics::stop();
    });
}

// Only tile 2's y is tested, and toggle tells which tile moves next. With toggle 1, tile 2
// reaching 768 sends tile 1 up to -768. After 1536 more units tile 2 is at 2304 and tile 1 at 768,
// so tile 2 goes to -768 and the cycle repeats.
void Decor::scroll(float step) {
    tile1->y += step;
    tile2->y += step;
    if (toggle == 1 && tile2->y >= 768) {
        tile1->y = -768;
        toggle = 0;
    } else if (toggle == 0 && tile2->y >= 2304) {
        tile2->y = -768;
        toggle = 1;
    }
}

// Null before the first begin and again once the last screen begun has been destroyed.
std::shared_ptr<Screen> current() {
    auto* c = engine::runtime().findFacility<Current>();
    return c ? c->screen.lock() : nullptr;
}

}  // namespace game::common::scroll_game
