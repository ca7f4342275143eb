/*
 * Runs a fight as a loop of named timers and frame callbacks around one shared state, while the
 * rules object decides every outcome. A pause leads to a cry, the cry to an attack, and the attack
 * is polled each frame until the rules resolve it, which schedules the next pause. Taps on the
 * tail button come in from the side and are judged by the same rules; this code only turns the
 * verdicts into sound, animation and bars. A second frame callback watches for the end and, after
 * a delay, stops the loop and opens the result. Callbacks hold the state weakly.
 */
#include "game/jurassique/jur_steg2.hpp"

#include "engine/device.hpp"
#include "engine/particles.hpp"
#include "engine/skeleton.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/fit.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/jur_stegEnd.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::jurassique::jur_steg2 {

namespace {

namespace sfx = interface::sfx;
namespace particles = engine::particles;
namespace transition = engine::transition;
namespace weather = common::weather;
namespace rules = fight_rules;
using common::explore::Skeleton;
using common::kit::Picture;
using common::kit::place;
using common::kit::stashTimer;
using common::kit::Zone;
using engine::Easing;

// The fight, back to front.
constexpr Picture background{"p7_fond_steg2", "images/jurassique/p7_fond_steg2.jpg", 2048, 1536, 1024, 768};
constexpr Picture tail{tailName, "images/jurassique/p7_btnstego.png", 254, 255, 580, 1200};
// Same picture and place as the button, but starting at alpha 0 and tinted when built. The two are
// cross-faded, so their positions must stay equal.
constexpr Picture tailRed{tailRedName, "images/jurassique/p7_btnstego.png", 254, 255, 580, 1200, 0};
constexpr engine::Color darkRed{120, 0, 0, 150};
constexpr Picture barFrame{"p7_barre_vie", "images/jurassique/p7_barre_vie.png", 1996, 168, 1024, 84};
// The full width stands for a full life; the bars are shortened by scale, so these sizes never
// change during the fight.
constexpr Zone stegoBar{215, 90, 300, 15};
constexpr Zone alloBar{1538, 94, 300, 15};
constexpr engine::Color green{0, 255, 0, 250}, orange{255, 120, 0, 250};
constexpr Skeleton stegosaurus{"stego_fight", 825, 635, 1, 1, "stand", &main::spine_go2};
constexpr Picture dune{"dune", "images/jurassique/dune.png", 385, 88, 385, 1060};
constexpr Picture stegoStar{"p7_hitstar_stego", "images/jurassique/p7_hitstar.png", 387, 334, 1000, 790, 0, 0.2f,
                            0.2f};
constexpr Skeleton allosaurus{"allosaure", 1800, 790, 1.1f, 1.1f, "stand", &main::spine_go};
constexpr Picture alloStar{"p7_hitstar_allo", "images/jurassique/p7_hitstar.png", 387, 334, 1200, 700, 0};
constexpr Zone alloZone{1250, 500, 730, 760};
// The Allosaurus, recorded without a sound.
constexpr common::discovery::Dinosaur alloRecord{
    "J_allo", "Allosaurus",
    {.x = 1700, .y = 800, .centred = true, .dy = -100, .moveMs = 4000, .fadeOutAfterMs = 1300, .fadeOutMs = 3000,
     .fadeOutEases = true},
    nullptr};

// Animation mixes, both ways alike.
struct Mix {
    const char *a, *b;
    float seconds;
};
// A mix of 0 makes the stegosaurus cut straight between attack and stand, while its other pairs
// blend over 0.2 s.
constexpr Mix stegoMixes[] = {{"attack", "stand", 0}, {"attack", "cri", 0.2f}, {"cri", "stand", 0.2f}};
constexpr Mix alloMixes[] = {{"stand", "cri", 0.1f},   {"cri", "attack", 0.2f},   {"cri", "recul", 0.2f},
                             {"attack", "stand", 0.2f}, {"attack", "recul", 0.2f}, {"stand", "recul", 0.2f}};

// The tail button's entry.
constexpr float tailFromX = 500, tailFromScale = 0.2f, tailFromTurn = -100;
constexpr double tailInMs = 1500, tailWooshMs = 600;
// After a strike the button is red for 3200 ms.
constexpr double redMs = 3200, redInMs = 200, wooshMs = 300;
constexpr float redAlpha = 0.5f, redScale = 0.8f;

// Hits.
constexpr double clashMs = 200, clashEchoMs = 400;  // `sword`, then `attack`
// An accepted strike lands 400 ms after the tap, when the tail has had time to swing; its sound
// comes 200 ms later still.
constexpr double landsAfterMs = 400, stegohitMs = 200;
constexpr double stegoBarMs = 1000, hitBarMs = 500;
// Longer than the effects of a last blow: a bar takes at most 1000 ms and a star 700, so both
// finish before the pop-up.
constexpr double endAfterMs = 1500;

constexpr const char* robStego = "audio/voix_off/jurassique/rob_stego.mp3";
constexpr const char* alloCry = "audio/jura/sfx/allosaurus.mp3";

// Puffs of dust thrown up under the allosaurus as it attacks.
const weather::Type dustTypes[] = {
    {"dust",
     {.image = "images/jurassique/dust.png", .width = 350, .height = 280, .shape = particles::Shape::Line,
      .radius = 300, .lifeMs = 5000, .speed = 300, .speedVariation = 200, .speedChange = 0.5f, .spread = 50,
      .removeOffScreen = false, .alpha = 0.2f, .fadeIn = 0.1f, .fadeOut = 0.6f, .fadeOutDelayMs = 4000,
      .scaleIn = 0.1f, .spin = 10}},
};
// A single burst of 800 ms that waits for a call to start, made anew by each attack.
constexpr weather::Emitter dustEmitters[] = {
    {.name = "E_dust", .type = "dust", .x = 1800, .y = 1500, .direction = 0, .loops = false, .rate = 10,
     .durationMs = 800, .held = true},
};

// Everything the callbacks need, in one object. They capture it weakly, so one that fires after
// the fight is gone finds nothing to lock and does nothing.
struct Fight {
    rules::Fight rules{[](int lo, int hi) { return engine::device().random(lo, hi); }};
    std::shared_ptr<engine::Image> tail, tailRed, stegoStar, alloStar;
    std::shared_ptr<engine::Rect> stegoBar, alloBar;
    std::shared_ptr<engine::Skeleton> stego, allo;
    engine::GroupPtr labels;
    particles::Emitter dust;
};

std::shared_ptr<engine::Rect> lifeBar(const engine::GroupPtr& g, const Zone& z, const char* name) {
    auto bar = engine::display::newRect(g, z.left, z.top, z.width, z.height);
    bar->name = name;
    bar->fill = green;
    bar->setReferencePoint(engine::RefPoint::CenterLeft);  // it shrinks from its left end
    return bar;
}

void mixes(engine::Skeleton& s, std::span<const Mix> all) {
    for (const auto& m : all) s.setMixBothWays(m.a, m.b, m.seconds);
}

// The star swells to full in 100 ms, holds until 200, then shrinks away by 700. It ends at half
// scale and -60 degrees, and the next flash starts from there, without a reset.
void flash(const engine::ObjPtr& star) {
    transition::to(star, {.xScale = 1.2f, .yScale = 1.2f, .rotation = -45, .alpha = 1, .time = 100,
                          .transition = Easing::OutExpo});
    transition::to(star, {.xScale = 0.5f, .yScale = 0.5f, .rotation = -60, .alpha = 0, .time = 500, .delay = 200,
                          .transition = Easing::OutQuad});
}

// The scale is computed from the total of hits, not reduced step by step, so the bar settles at
// the right length even when two hits come close together.
void showLife(const engine::ObjPtr& bar, int hits, double ms) {
    transition::to(bar, {.xScale = rules::life(hits), .time = ms, .transition = Easing::OutQuad});
}

void clash() {
    sfx::playSound("sword", clashMs);
    sfx::playSound("attack", clashEchoMs);
}

// Declared ahead because the calls form a ring: pause, cry, attack, attack frame, and pause again.
void schedulePause(const std::shared_ptr<Fight>& f);

// Polled each frame while an attack is open. Once it is resolved the slot is cleared first, so the
// same attack can't be handled twice, and the next pause is scheduled whether or not the blow
// landed. Only a hit goes on to the sounds, the star and the bar. The caller's lock keeps the
// fight alive throughout.
void attackFrame(Fight& f, const std::shared_ptr<Fight>& self) {
    auto r = f.rules.attackFrame();
    if (!r.resolved) return;
    main::attackGo.clear();
    schedulePause(self);
    if (!r.stegosaurusHit) return;
    sfx::playSound("sword");
    sfx::playSound("attack", clashMs);
    flash(f.stegoStar);
    showLife(f.stegoBar, f.rules.stegosaurusHits(), stegoBarMs);
}

// The rules open the attack before the frame callback is set, so the first poll already sees it.
// The closing stand loops until the next cry is queued.
void attack(const std::shared_ptr<Fight>& f) {
    f->allo->addAnimation("attack", false);
    f->allo->addAnimation("stand", true);
    f->dust.start();
    f->rules.startAttack();
    main::attackGo.set([w = std::weak_ptr(f)] {
        if (auto f = w.lock()) attackFrame(*f, f);
    });
}

void cry(const std::shared_ptr<Fight>& f) {
    f->allo->addAnimation("cri", false);
    sfx::playSound("allo");
    stashTimer("Goattack", rules::cryMs, [w = std::weak_ptr(f)] {
        if (auto f = w.lock()) attack(f);
    });
}

// The pause before the next cry, for the level as it stands.
void schedulePause(const std::shared_ptr<Fight>& f) {
    // The level is read again for every pause, not kept from the start of the fight.
    int ms = f->rules.nextPause(dispose_all::level, dispose_all::sBrief);
    stashTimer("pause", ms, [w = std::weak_ptr(f)] {
        if (auto f = w.lock()) cry(f);
    });
}

// Undoes a strike. Visibility comes back first, because the tap handler ignores a hidden button;
// it is thus ready as soon as it starts to grow, not 200 ms later.
void rearm(Fight& f) {
    f.tail->isVisible = true;
    f.tail->xScale = f.tail->yScale = redScale;
    transition::to(f.tail, {.xScale = 1, .yScale = 1, .alpha = 1, .time = redInMs});
    transition::to(f.tailRed, {.alpha = 0, .time = redInMs});
}

// Hiding the button is what locks it: no second strike is taken until rearm runs 3200 ms later. It
// is also faded to 0 while hidden so that rearm can fade it in. The lock, the swing and the cry
// come before the verdict, so a strike made when there is nothing to parry costs the player just
// as much.
void strike(const std::shared_ptr<Fight>& f) {
    sfx::playSound("woosh", wooshMs);
    f->tail->isVisible = false;
    transition::to(f->tail, {.alpha = 0, .time = redInMs});
    transition::to(f->tailRed,
                   {.xScale = redScale, .yScale = redScale, .alpha = redAlpha, .time = redInMs, .transition = Easing::OutQuad});
    stashTimer("hitstego", redMs, common::later(f, rearm));

    f->stego->addAnimation("attack", false);
    f->stego->addAnimation("cri", false);
    f->stego->addAnimation("stand", true);
    sfx::playSound("cri_stego2");

    // The verdict is fixed at the moment of the tap. A strike in time counts against the
    // allosaurus only when its timer fires, and the hit is counted there before the bar is
    // redrawn. A late one redraws the stegosaurus's bar at once.
    switch (f->rules.strike()) {
        case rules::Judgement::None: break;
        case rules::Judgement::TooEarly: clash(); break;
        case rules::Judgement::InTime:
            stashTimer("newTimer_hit", landsAfterMs, common::later(f, [](Fight& f) {
                           sfx::playSound("stegohit", stegohitMs);
                           f.allo->setAnimation("recul", false);
                           f.allo->addAnimation("stand", true);
                           f.rules.hitAllosaurus();
                           showLife(f.alloBar, f.rules.allosaurusHits(), hitBarMs);
                           flash(f.alloStar);
                       }));
            break;
        case rules::Judgement::TooLate:
            flash(f->stegoStar);
            showLife(f->stegoBar, f->rules.stegosaurusHits(), hitBarMs);
            clash();
            break;
    }
}

// Both animals freeze under the pop-up.
void endSequence(Fight& f, void (*popUp)()) {
    // The button goes dead and both timers of the loop are cancelled, so no new cry or attack can
    // start. Clearing the slots then stops the skeletons, the attack poll and the frame callback
    // that drives the particles. The pop-up opens last, over a still scene.
    f.tail->clearListeners();
    engine::timer::cancel(main::timerStash["pause"]);
    engine::timer::cancel(main::timerStash["Goattack"]);
    for (auto* slot : {&main::main, &main::spine_go, &main::spine_go2, &main::attackGo}) slot->clear();
    if (main::cleanupParticles) main::cleanupParticles();
    popUp();
}

// Colours are set from the counts on each frame, so no hit has to remember them. When the rules
// report an end, the fight keeps running until the timer closes it.
void frame(const std::shared_ptr<Fight>& f) {
    f->stegoBar->fill = rules::orange(f->rules.stegosaurusHits()) ? orange : green;
    f->alloBar->fill = rules::orange(f->rules.allosaurusHits()) ? orange : green;
    particles::update();
    switch (f->rules.endNow()) {
        case rules::End::None: break;
        case rules::End::Won:
            stashTimer("newTimer_win", endAfterMs, common::later(f, [](Fight& f) { endSequence(f, jur_stegEnd::popWin); }));
            break;
        case rules::End::Lost:
            stashTimer("newTimer_loose", endAfterMs,
                       common::later(f, [](Fight& f) { endSequence(f, jur_stegEnd::popLoose); }));
            break;
    }
}

}  // namespace

// The returned pointer refers to the rules but shares ownership of the whole state, so the rules
// stay valid as long as the caller holds it. Callers get a read-only view.
std::shared_ptr<const fight_rules::Fight> currentFight() {
    auto f = common::currentState<Fight>();
    return f ? std::shared_ptr<const fight_rules::Fight>(f, &f->rules) : nullptr;
}

engine::GroupPtr new_() {
    sfx::loadSound("allo", alloCry);
    sfx::loadSound("rob_stego", robStego);
    sfx::playVoice("rob_stego");
    sfx::ensureMusic("music_game");
    sfx::playAmbient("stegofight_ambiant");
    palette_iphone::callpal();

    auto f = common::freshState<Fight>();
    auto root = std::make_shared<engine::Group>();
    place(root, background);
    f->tail = place(root, tail);
    f->tailRed = place(root, tailRed);
    f->tailRed->tint = darkRed;
    auto top = engine::display::newGroup(root);
    top->y = common::fit::topOffset();
    place(top, barFrame);
    f->stegoBar = lifeBar(top, stegoBar, stegoBarName);
    f->alloBar = lifeBar(top, alloBar, alloBarName);
    f->stego = common::explore::skeleton(root, stegosaurus);
    mixes(*f->stego, stegoMixes);
    // Placed between the animals, so it covers the stegosaurus and is covered by the allosaurus.
    place(root, dune);
    f->stegoStar = place(root, stegoStar);
    f->allo = common::explore::skeleton(root, allosaurus);
    mixes(*f->allo, alloMixes);
    f->alloStar = place(root, alloStar);
    auto zone = common::kit::zone(root, alloZone, alloZoneName);
    // The last group added to root, so the recorded name appears over both animals.
    f->labels = engine::display::newGroup(root);

    // The tail button swings in.
    f->tail->x = tailFromX;
    f->tail->alpha = 0;
    f->tail->xScale = f->tail->yScale = tailFromScale;
    f->tail->rotation = tailFromTurn;
    // The target x comes from the picture's table entry, 580, where the red copy already waits.
    transition::to(f->tail, {.x = tail.x, .xScale = 1, .yScale = 1, .rotation = 0, .alpha = 1, .time = tailInMs,
                             .transition = Easing::InOutExpo});
    sfx::playSound("fastWoosh", tailWooshMs);

    // The dust gets a display group of its own, above root. The list may be empty, so its first
    // emitter is taken only after the check.
    auto built = weather::start(engine::display::newGroup(), {dustTypes, dustEmitters}, nullptr);
    if (!built.empty()) f->dust = built.front();

    // Sets the loop going; from here each step schedules the next.
    schedulePause(f);

    // Returning true keeps the tap here, while the allosaurus's zone returns false to let it
    // through.
    f->tail->onTap([w = std::weak_ptr(f)](engine::TapEvent&) {
        if (auto f = w.lock(); f && f->tail->isVisible) strike(f);
        return true;
    });
    main::main.set([w = std::weak_ptr(f)] {
        if (auto f = w.lock()) frame(f);
    });
    // The Allosaurus is recorded at any moment, under the pop-up too; the tap goes on beneath.
    zone->onTap([w = std::weak_ptr(f)](engine::TapEvent&) {
        if (auto f = w.lock()) common::discovery::recordDinosaur(f->labels, alloRecord);
        return false;
    });
    interface::robot::robot_jur_stegFight();
    return root;
}

}  // namespace game::jurassique::jur_steg2
