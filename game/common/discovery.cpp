#include "game/common/discovery.hpp"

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
constexpr const char* wheelPicture = "images/jurassique/p15_roue_indice.png";
constexpr float wheelWidth = 602, wheelHeight = 600;
constexpr const char* clueVoice = "audio/voix_off/generique/findindice.mp3";

void medalTestSoon() {
    main::timerStash["test"] = engine::timer::performWithDelay(500, dispose_all::test_medaille);
}

void showLabel(const engine::GroupPtr& parent, const char* text, const char* font, float size, const Label& l) {
    auto t = engine::display::newText(parent, text, 0, 0, font, size);
    t->setTextColor(255, 255, 255);
    if (l.centred) {
        t->x = l.x;
        t->y = l.y;
    } else {
        t->setReferencePoint(engine::RefPoint::TopLeft);
        t->x = l.x + originDx;
        t->y = l.y + originDy;
    }
    t->alpha = l.fadesIn ? 0 : 1;
    engine::transition::Params move{.time = l.moveMs, .transition = Easing::OutQuad};
    if (l.dx != 0) move.x = t->x + l.dx;
    if (l.dy != 0) move.y = t->y + l.dy;
    if (l.fadesIn) move.alpha = 1;
    if (l.moveMs > 0) transition::to(t, move);
    transition::to(t, {.alpha = 0, .time = l.fadeOutMs, .delay = l.fadeOutAfterMs});
}

// Takes no further taps and fades out.
void retire(const engine::ObjPtr& picture, double ms) {
    if (!picture) return;
    picture->hitTestable = false;
    transition::to(picture, {.alpha = 0, .time = ms});
}

void lower(engine::Box& inv, const char* counter) { inv.set(counter, inv.num(counter, 0) - 1); }

}  // namespace

bool toolbarHint(const Hint& h) {
    if (main::pref->num(h.gateKey, 0) != 0) return false;
    palette_iphone::openPalette();
    const char* text = h.text;
    float x = h.x;
    main::timerStash["labelshow"] =
        engine::timer::performWithDelay(h.delayMs, [text, x] { palette_iphone::labelShow(text, x); });
    return true;
}

bool recordDinosaur(const engine::GroupPtr& parent, const Dinosaur& d) {
    auto biblio = engine::Box::open("biblio");
    if (biblio->num(d.key, 0) != 0) return false;
    toolbar::setState("go_biblio", 2);
    biblio->set(d.key, 2);
    biblio->save();
    showLabel(parent, d.name, main::labelFont, main::labelSize, d.label);
    if (d.findSound) sfx::playSound("findDino");
    palette_iphone::test_pulse();
    if (d.medalTest) medalTestSoon();
    return true;
}

bool objectFound(const engine::GroupPtr& parent, const Era& era, const Object& o, const engine::ObjPtr& picture) {
    auto inv = engine::Box::open("inv");
    if (inv->num(o.key, 0) != 0) return false;
    sfx::playSound("find_object");
    if (o.voice) {
        sfx::loadSound("voiceObjet", o.voice);
        sfx::playVoice("voiceObjet", 250);
    }
    inv->set(o.key, 1);
    lower(*inv, era.objectCounter);
    inv->save();
    retire(picture, 500);

    auto t = engine::display::newText(parent, objectText, 0, 0, objectFont, 50);
    t->setTextColor(255, 255, 255);
    t->x = o.x;
    t->y = o.y;
    t->xScale = o.scaleFromX;
    t->yScale = o.scaleFromY;
    transition::to(t, {.xScale = o.scaleTo, .yScale = o.scaleTo, .time = 1500});
    transition::to(t, {.alpha = 0, .time = 500, .delay = 2000});

    toolbar::setState("go_inv", 2);
    palette_iphone::test_pulse();
    if (o.inventoryHint) toolbarHint(inventoryHint);
    medalTestSoon();
    return true;
}

engine::GroupPtr clueFound(const engine::GroupPtr& parent, const Era& era, const Clue& c,
                           const engine::ObjPtr& picture) {
    auto inv = engine::Box::open("inv");
    if (inv->num(c.key, 0) != 0) return nullptr;
    engine::analytics::logEvent(c.event);
    lower(*inv, era.clueCounter);
    inv->set("indicefound", 1);
    inv->set(c.key, 1);
    inv->save();

    auto wheelGroup = engine::display::newGroup(parent);
    auto wheel = engine::display::newImage(wheelGroup, wheelPicture, wheelWidth, wheelHeight);
    auto clue = engine::display::newImage(wheelGroup, era.cluePicture, era.clueWidth, era.clueHeight);
    wheelGroup->setReferencePoint(engine::RefPoint::CenterRight);
    wheelGroup->x = era.wheelRightX;
    wheelGroup->y = era.wheelY;
    wheelGroup->xScale = wheelGroup->yScale = 0.5f;
    wheelGroup->alpha = 0;
    transition::to(wheelGroup, {.xScale = 1, .yScale = 1, .alpha = 1, .time = 500, .transition = Easing::OutExpo});
    transition::to(wheel, {.rotation = 600, .time = 100000, .delta = true});

    // The clue picture pulses without end.
    struct Pulse {
        static void shrink(const engine::ObjPtr& p) {
            main::transitionStash["p1"] = transition::to(p, {.xScale = 0.9f, .yScale = 0.9f, .time = 400,
                                                             .onComplete = [w = std::weak_ptr(p)] {
                                                                 if (auto q = w.lock()) grow(q);
                                                             }});
        }
        static void grow(const engine::ObjPtr& p) {
            main::transitionStash["p2"] = transition::to(p, {.xScale = 1, .yScale = 1, .time = 400,
                                                             .onComplete = [w = std::weak_ptr(p)] {
                                                                 if (auto q = w.lock()) shrink(q);
                                                             }});
        }
    };
    Pulse::shrink(clue);

    sfx::playSound("find_indice");
    sfx::loadSound("findIndice", clueVoice);
    main::timerStash["playvoice"] = engine::timer::performWithDelay(2500, [] { sfx::playVoice("findIndice"); });
    retire(picture, 200);

    main::timerStash["newTimer_inv"] = engine::timer::performWithDelay(4000, [] {
        toolbar::setState("go_inv", 2);
        palette_iphone::test_pulse();
    });

    wheel->onTap([w = std::weak_ptr(wheel)](engine::TapEvent&) {
        if (auto self = w.lock()) self->clearListeners();  // taken once
        toolbar::writeStates(toolbar::onInventory);
        kit::leaveSoon("interface.p_inv");
        return true;
    });
    return wheelGroup;
}

}  // namespace game::common::discovery
