/*
 * Records finds in the saved boxes and plays the feedback for each. recordDinosaur, objectFound
 * and clueFound start from a saved key: if it is already set they return without effect, otherwise
 * they write and save it before showing their label, text or wheel. Later steps such as the medal
 * test, the clue voice and the toolbar update run from named timers in main::timerStash. Objects
 * and clues share the box "inv", where each find also lowers an era counter.
 */
#include "game/common/discovery.hpp"

#include "engine/audio.hpp"
#include "engine/services.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/toolbar.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::common::discovery {

namespace sfx = interface::sfx;
using engine::Easing;
namespace transition = engine::transition;

namespace {

// Where a label's text starts beside a find's origin.
constexpr float originDx = 40, originDy = 14;

constexpr const char* objectText = "Objet trouvé !";
constexpr const char* objectFont = "AvenirNext-Medium";
constexpr kit::Picture wheelPicture{names::wheel, "images/jurassique/p15_roue_indice.png", 602, 600};
constexpr const char* clueVoice = "audio/voix_off/generique/findindice.mp3";
constexpr double duckMs = 150, duckedVolume = 0.05;

void medalTestSoon() {
    main::timerStash["test"] = engine::timer::performWithDelay(500, dispose_all::test_medaille);
}

// The name label: it shows after its delay, fades in or settles, moves, and fades out.
void showLabel(const engine::GroupPtr& parent, const char* text, const Label& l) {
    const float size = static_cast<float>(main::labelSize - l.sizeDown);
    auto t = engine::display::newText(parent, text, 0, 0, main::labelFont, size);
    t->setTextColor(255, 255, 255);
    if (l.centred) {
        t->x = l.x;
        t->y = l.y;
    } else {
        // The reference point is set first so that x and y place the text's top left corner: a
        // find at (100, 200) puts it at (140, 214).
        t->setReferencePoint(engine::RefPoint::TopLeft);
        t->x = l.x + originDx;
        t->y = l.y + originDy;
    }
    const double at = l.delayMs;
    // A label starts hidden if it fades in or has to wait. One with neither starts at full alpha
    // and may then settle to a lower l.alpha.
    t->alpha = l.fadesIn || at > 0 ? 0 : 1;
    // A label that waits shows at once when its time comes.
    if (at > 0 && !l.fadesIn) transition::to(t, {.alpha = 1, .time = 0, .delay = at});
    // Skipped for a label that already stands at its final alpha of 1.
    if (l.fadeInMs > 0 && (l.fadesIn || l.alpha != 1))
        transition::to(t, {.alpha = l.alpha, .time = l.fadeInMs, .delay = at, .transition = Easing::OutQuad});
    if (l.moveMs > 0) {
        engine::transition::Params move{.time = l.moveMs, .delay = at, .transition = Easing::OutQuad};
        // dx and dy are offsets from the placed position. An axis with offset 0 is left out of the
        // transition.
        if (l.dx != 0) move.x = t->x + l.dx;
        if (l.dy != 0) move.y = t->y + l.dy;
        transition::to(t, move);
    }
    // The fade-out counts from the label's appearance: a delay of 500 and fadeOutAfterMs of 2000
    // start it at 2500. fadeOutAfterMs should not be shorter than fadeInMs, or two transitions
    // drive alpha at once.
    transition::to(t, {.alpha = 0, .time = l.fadeOutMs, .delay = at + l.fadeOutAfterMs,
                       .transition = l.fadeOutEases ? Easing::OutQuad : Easing::Linear});
}

// Takes no further taps and fades out.
void retire(const engine::ObjPtr& picture, double ms, bool eases = false) {
    if (!picture) return;
    // Switched off at once, because the picture is still visible during the fade and could be
    // tapped again. It stays in its group afterwards, at alpha 0.
    picture->hitTestable = false;
    transition::to(picture, {.alpha = 0, .time = ms, .transition = eases ? Easing::OutQuad : Easing::Linear});
}

// An era counter counts what is still to find: one down, never below 0 (a
// damaged save may hold a 0 while a find is still there to take).
void lower(engine::Box& inv, const char* counter) {
    // A missing counter reads as 0 and is not written. Saving is left to the caller, so that the
    // counter and the find's key go out together.
    const double left = inv.num(counter, 0);
    if (left > 0) inv.set(counter, left - 1);
}

}  // namespace

bool toolbarHint(const Hint& h) {
    // The gate is only read here: the hint comes back on each call until the key in "pref" is
    // something other than 0.
    if (main::pref->num(h.gateKey, 0) != 0) return false;
    palette_iphone::openPalette();
    // Copied out so that the timer does not refer to the hint itself. The characters behind text
    // must still exist when the delay ends, as those of a literal do.
    const char* text = h.text;
    float x = h.x;
    main::timerStash["labelshow"] =
        engine::timer::performWithDelay(h.delayMs, [text, x] { palette_iphone::labelShow(text, x); });
    return true;
}

bool recordDinosaur(const engine::GroupPtr& parent, const Dinosaur& d) {
    auto biblio = engine::Box::open("biblio");
    // Any value other than 0 counts as recorded, not just the 2 written below. The result tells
    // the caller whether this was a new find.
    if (biblio->num(d.key, 0) != 0) return false;
    toolbar::setState("go_biblio", 2);
    biblio->set(d.key, 2);
    biblio->save();
    showLabel(parent, d.name, d.label);
    if (d.sound) sfx::playSound(d.sound);
    palette_iphone::test_pulse();
    if (d.medalTest) medalTestSoon();
    return true;
}

bool objectFound(const engine::GroupPtr& parent, const Era& era, const Object& o, const engine::ObjPtr& picture) {
    auto inv = engine::Box::open("inv");
    if (inv->num(o.key, 0) != 0) return false;
    sfx::playSound("find_object");
    if (o.voice) {
        // Each object's voice is loaded under the same name, so the load must come before the play
        // or another object's voice could be heard.
        sfx::loadSound("voiceObjet", o.voice);
        sfx::playVoice("voiceObjet", 250);
    }
    inv->set(o.key, 1);
    lower(*inv, era.objectCounter);
    inv->save();
    retire(picture, 500, o.pictureFadeEases);

    auto t = engine::display::newText(parent, objectText, 0, 0, objectFont, 50);
    t->setTextColor(255, 255, 255);
    t->x = o.x;
    t->y = o.y;
    t->xScale = o.scaleFromX;
    t->yScale = o.scaleFromY;
    // The text reaches its final scale at 1500 ms, stands for 500 ms, then fades from 2000 to 2500
    // ms. The start scales may differ per axis, but both end at scaleTo.
    transition::to(t, {.xScale = o.scaleTo, .yScale = o.scaleTo, .time = 1500});
    transition::to(t, {.alpha = 0, .time = 500, .delay = 2000});

    toolbar::setState("go_inv", 2);
    palette_iphone::test_pulse();
    if (o.inventoryHint) toolbarHint(inventoryHint);
    medalTestSoon();
    return true;
}

// Starts at alpha 0, so a screen can build the display ahead and hand it to clueFound as built.
// The order of the children matters: clueFound takes the first as the wheel and the last as the
// clue.
engine::GroupPtr clueDisplay(const engine::GroupPtr& parent, const Clue& c) {
    const Wheel& w = c.wheel;
    auto display = engine::display::newGroup(parent);
    display->name = names::clueDisplay;
    kit::place(display, wheelPicture);
    kit::place(display, {names::clue, w.picture, w.width, w.height, w.clueDx, w.clueDy});
    display->setReferencePoint(w.centred ? engine::RefPoint::Center : engine::RefPoint::CenterRight);
    display->x = w.x;
    display->y = w.y;
    display->alpha = 0;
    return display;
}

engine::GroupPtr clueFound(const engine::GroupPtr& parent, const Era& era, const Clue& c,
                           const engine::ObjPtr& picture, const engine::GroupPtr& built) {
    auto inv = engine::Box::open("inv");
    if (inv->num(c.key, 0) != 0) return nullptr;
    engine::analytics::logEvent(c.event);
    if (c.resumesAtCamp) {
        main::pref->set("varscreen", era.camp);
        main::pref->save();
    }
    if (c.ducksMusic)
        for (int channel = 1; channel <= 4; ++channel) engine::audio::fade(channel, duckMs, duckedVolume);
    // The counter, "indicefound" and the clue's key share one save, so a reload does not find the
    // clue taken but still counted.
    lower(*inv, era.clueCounter);
    inv->set("indicefound", 1);
    inv->set(c.key, 1);
    inv->save();

    auto display = built ? built : clueDisplay(parent, c);
    // The cast is unchecked: a display passed as built needs an Image as its first child and the
    // clue as its last, as clueDisplay makes them.
    auto wheel = std::static_pointer_cast<engine::Image>(display->children().front());
    auto clue = display->children().back();
    display->xScale = display->yScale = 0.5f;
    transition::to(display, {.xScale = 1, .yScale = 1, .alpha = 1, .time = 500, .transition = Easing::OutExpo});
    // delta adds 600 to the wheel's present rotation instead of turning it to 600.
    transition::to(wheel, {.rotation = 600, .time = c.wheel.turnMs, .delta = true});
    // The clue picture pulses without end.
    kit::pulse(clue, 0.9f, 400);

    sfx::playSound("find_indice");
    sfx::loadSound("findIndice", clueVoice);
    // The voice is loaded now and played 2500 ms later, after the find sound has started; the
    // toolbar follows at 4000 ms.
    main::timerStash["playvoice"] = engine::timer::performWithDelay(2500, [] { sfx::playVoice("findIndice"); });
    retire(picture, c.pictureFadeMs);

    main::timerStash["newTimer_inv"] = engine::timer::performWithDelay(4000, [] {
        toolbar::setState("go_inv", 2);
        palette_iphone::test_pulse();
    });

    // The display owns this listener, so a shared pointer to itself in the capture would keep both
    // alive. Clearing the listeners first lets only one tap write the toolbar states and schedule
    // the move to the inventory.
    display->onTap([w = std::weak_ptr(display)](engine::TapEvent&) {
        if (auto self = w.lock()) self->clearListeners();  // taken once
        toolbar::writeStates(toolbar::onInventory);
        kit::leaveSoon("interface.p_inv");
        return true;
    });
    return display;
}

}  // namespace game::common::discovery
