/*
 * Builds a camp screen from the Camp it is given and wires up what the player can tap there. build
 * records the visit in the preferences, sets the toolbar and the sound, then fills one display
 * group per layer. Timers and tap listeners do the rest: greet makes the children speak, openPanel
 * and closePanel take turns on the book, and the map zone leaves for the map. Two saved values
 * steer it: landKey tells a first arrival, and brief_carte, while it is 0, selects the first
 * greeting and the briefing.
 */
#include "game/common/base_camp.hpp"

#include <map>
#include <string>

#include "engine/device.hpp"
#include "engine/services.hpp"
#include "engine/skeleton.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/discovery.hpp"
#include "game/common/fit.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/toolbar.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::common::base_camp {

namespace sfx = interface::sfx;
namespace robot = interface::robot;
namespace transition = engine::transition;
using engine::Easing;

namespace {

constexpr float bookX = 150, bookY = 100;
constexpr Picture bookPicture{"book_info", "images/interface/book_info.png", 141, 141, bookX, bookY};
// The close mark stands where the era says.
constexpr Picture closePicture{"btn_close", "images/interface/btn_close.png", 50, 50, 0, 85};

// The greeting: the first one until an era map was opened, then one of four.
struct Greeting {
    const char* field;
    const char* file;
    const char* dialogue;
};
constexpr Greeting firstGreeting{"land1", "audio/voix_off/generique/land1.mp3", dialogueIntro};
constexpr Greeting laterGreetings[] = {
    {"land2", "audio/voix_off/generique/land2.mp3", dialogueSam},
    {"land3", "audio/voix_off/generique/land3.mp3", dialogueLili},
    {"land4", "audio/voix_off/generique/land4.mp3", dialogueSam},
    {"land5", "audio/voix_off/generique/land5.mp3", dialogueLili},
};

void playDialogue(const std::weak_ptr<engine::Skeleton>& kids, const char* dialogue) {
    auto k = kids.lock();
    if (!k) return;
    k->setAnimation(dialogue, false);
    // Queues the idle loop behind the dialogue, so the children do not stop on its last pose.
    k->addAnimation(idle, true, 0);
}

// The children, advanced from the slot `spine_go`.
std::shared_ptr<engine::Skeleton> buildKids(const engine::GroupPtr& layer, float x, float y) {
    engine::SkeletonOptions opts;
    opts.smallSetBelow = dispose_all::spineRes;
    auto kids = engine::newSkeleton(layer, kidsSkeleton, opts);
    kids->x = x;
    kids->y = y;
    // playDialogue goes from idle to a dialogue and back, so each pair needs its blend in both
    // directions.
    for (const char* d : {dialogueIntro, dialogueLili, dialogueSam}) kids->setMixBothWays(idle, d, 0.2f);
    kids->setAnimation(idle, true);
    kit::advanceEachFrame(kids, main::spine_go);
    return kids;
}

void greet(const std::weak_ptr<engine::Skeleton>& kids) {
    if (main::pref->num("brief_carte", 0) == 0) {
        sfx::loadSound(firstGreeting.field, firstGreeting.file);
        sfx::playVoice(firstGreeting.field, 500);
        // The voice and the animation get the same 500 ms, so they start together. As greet itself
        // runs 800 ms after the screen is built, that is 1300 ms in.
        main::timerStash["dialog"] =
            engine::timer::performWithDelay(500, [kids] { playDialogue(kids, firstGreeting.dialogue); });
        return;
    }
    // The draw from 1 to 4 becomes an index from 0 to 3; the upper bound has to follow the length
    // of laterGreetings.
    const auto& g = laterGreetings[engine::device().random(1, 4) - 1];
    sfx::loadSound(g.field, g.file);
    sfx::playVoice(g.field);
    playDialogue(kids, g.dialogue);
}

// The era info book: the book and its caption, and the panel it opens.
struct Book {
    // The tap listeners hold the Book weakly: it owns the objects that own them, and a strong
    // pointer would make a cycle that is never freed.
    engine::GroupPtr root;
    std::shared_ptr<engine::Image> book, close;
    std::shared_ptr<engine::Text> caption, text;
    std::shared_ptr<engine::Rect> panel, band;
    // Not a copy: the text behind this pointer must outlive the Book.
    const char* event;
    bool open = false;
};

void closePanel(const std::shared_ptr<Book>& b) {
    if (!b->open) return;
    b->open = false;
    sfx::playSound("but_blip1");
    for (const engine::ObjPtr& o : {engine::ObjPtr(b->panel), engine::ObjPtr(b->text), engine::ObjPtr(b->close)})
        o->isVisible = false;
    if (b->band) b->band->removeSelf();
    b->band = nullptr;
    transition::to(b->book, {.xScale = 1, .yScale = 1, .time = 1000, .transition = Easing::OutQuad});
}

void openPanel(const std::shared_ptr<Book>& b) {
    if (b->open) return;  // the book takes no taps while the panel is open
    b->open = true;
    engine::analytics::logEvent(b->event);
    sfx::playSound("paper");
    // The panel's reference point is its top left corner, so it grows from there.
    b->panel->xScale = b->panel->yScale = 0.2f;
    b->text->alpha = b->close->alpha = 0;
    for (const engine::ObjPtr& o : {engine::ObjPtr(b->panel), engine::ObjPtr(b->text), engine::ObjPtr(b->close)})
        o->isVisible = true;
    auto& pop = main::transitionStash["pop"];
    pop = transition::to(b->panel, {.xScale = 1, .yScale = 1, .alpha = 1, .time = 400, .transition = Easing::OutQuad});
    // The text and the close mark wait 500 ms, until the panel has finished its 400 ms of growing.
    pop = transition::to(b->text, {.alpha = 1, .time = 500, .delay = 500, .transition = Easing::OutQuad});
    pop = transition::to(b->close, {.alpha = 1, .time = 500, .delay = 500, .transition = Easing::OutQuad});
    transition::to(b->book, {.xScale = 1.2f, .yScale = 1.2f, .time = 500, .transition = Easing::OutQuad});
    transition::to(b->caption, {.alpha = 0, .time = 500, .transition = Easing::OutQuad});
    // Added to the root after the layers, so it lies above them and takes the taps there until
    // closePanel removes it.
    b->band = kit::zone(b->root, {100, 50, 1700, 200});
    b->band->onTap([w = std::weak_ptr(b)](engine::TapEvent&) {
        if (auto b = w.lock()) closePanel(b);
        return true;
    });
}

void wobble(const std::shared_ptr<engine::Image>& book) {
    // The turn out runs from 2200 to 2500 ms and the turn back from 2350 to 2650, so they overlap
    // by 150 ms. A smaller second swing then follows, out until 2950 and back until 3250.
    transition::to(book, {.xScale = 1.3f, .yScale = 1.3f, .rotation = 70, .time = 300, .delay = 2200,
                          .transition = Easing::OutQuad});
    transition::to(book, {.xScale = 1, .yScale = 1, .rotation = 0, .time = 300, .delay = 2350,
                          .transition = Easing::OutQuad, .onComplete = [w = std::weak_ptr(book)] {
                              auto b = w.lock();
                              if (!b) return;
                              transition::to(b, {.xScale = 1.3f, .yScale = 1.3f, .rotation = 50, .time = 300,
                                                 .transition = Easing::OutQuad});
                              transition::to(b, {.xScale = 1, .yScale = 1, .rotation = 0, .time = 300, .delay = 300,
                                                 .transition = Easing::OutQuad});
                          }});
}

void buildBook(const engine::GroupPtr& root, const engine::GroupPtr& layer, const InfoBook& spec,
                                bool firstArrival) {
    auto b = freshState<Book>();
    b->root = root;
    b->event = spec.event;
    layer->y = fit::topOffset() + 20;
    b->book = kit::place(layer, bookPicture);
    b->caption = engine::display::newText(layer, spec.caption, 230, 70, main::biblioFontBold, 38, 1500, 400);
    b->panel = engine::display::newRect(layer, 160, 70, 1600, spec.panelHeight);
    b->panel->setFillColor(50, 0, 0, 170);
    b->panel->setReferencePoint(engine::RefPoint::TopLeft);
    b->text = engine::display::newText(layer, spec.text, 220, 95, main::biblioFont, 32, 1500, 400);
    b->close = kit::place(layer, kit::movedTo(closePicture, spec.closeX, closePicture.y));
    b->caption->setTextColor(255, 255, 255);
    b->text->setTextColor(255, 255, 255);
    for (const engine::ObjPtr& o : {engine::ObjPtr(b->panel), engine::ObjPtr(b->text), engine::ObjPtr(b->close)}) {
        o->alpha = 0;
        o->isVisible = false;
    }

    if (firstArrival) {
        b->book->alpha = b->caption->alpha = 0;
        b->book->x = -50;
        // The caption's own place is kept before it is shifted, as the slide has to end there.
        float captionX = b->caption->x;
        b->caption->x -= 150;
        transition::to(b->book, {.x = bookX, .alpha = 1, .time = 800, .delay = 500, .transition = Easing::OutQuad});
        transition::to(b->caption,
                       {.x = captionX, .alpha = 1, .time = 800, .delay = 500, .transition = Easing::OutQuad});
        sfx::playSound("fastWoosh", 500);
    }
    // The slide-in ends at 500 + 800 = 1300 ms, well before the wobble begins at 2200, so the two
    // do not fight over the book.
    if (firstArrival || spec.wobblesEveryVisit) wobble(b->book);

    b->book->onTap([w = std::weak_ptr(b)](engine::TapEvent&) {
        if (auto b = w.lock()) openPanel(b);
        return true;
    });
    b->panel->onTap([w = std::weak_ptr(b)](engine::TapEvent&) {
        if (auto b = w.lock()) closePanel(b);
        return true;
    });
}

void firstMapBriefing() {
    discovery::toolbarHint(discovery::mapHint);
    main::timerStash["newTimer_bird"] = engine::timer::performWithDelay(2000, [] {
        toolbar::setState("go_carte", 2);
        palette_iphone::test_pulse();
        // Tested as the timer fires, since it may be empty.
        if (robot::carteBrief) robot::carteBrief();
    });
}

}  // namespace

engine::GroupPtr build(const Camp& c) {
    auto& pref = *main::pref;
    pref.set("varscreen", c.path);
    pref.set("ship_pos", c.shipPos);
    pref.save();
    toolbar::writeStates(toolbar::onCamp);
    palette_iphone::callpal();
    engine::analytics::init(dispose_all::flurryID);

    sfx::ensureMusic(c.music);
    sfx::playAmbient(c.ambience);

    auto root = std::make_shared<engine::Group>();
    std::map<Layer, engine::GroupPtr> layers;
    // Groups are created in the order the camp gives, which sets what lies over what. The order
    // has to name each layer used below, because the map yields a null group for one it lacks.
    for (Layer l : c.order) layers[l] = engine::display::newGroup(root);

    kit::place(layers[Layer::Background], c.background);
    for (const auto& p : c.front) kit::place(layers[Layer::Front], p);
    for (const auto& p : c.sky) kit::place(layers[Layer::Weather], p);
    weather::start(layers[Layer::Weather], c.weather);
    if (c.motion) c.motion(layers[Layer::Weather], layers[Layer::Front]);

    // Read before the value is set to 1 below; the other way round no visit would count as the
    // first.
    bool firstArrival = pref.num(c.landKey, 0) == 0;
    buildBook(root, layers[Layer::Book], c.book, firstArrival);
    pref.set(c.landKey, 1);
    pref.save();

    auto kids = buildKids(layers[Layer::Kids], c.kidsX, c.kidsY);
    main::timerStash["sound"] = engine::timer::performWithDelay(800, [w = std::weak_ptr(kids)] { greet(w); });

    auto zone = kit::zone(layers[Layer::MapZone], c.mapZone);
    // A copy, because the tap comes after build has returned and the Camp may no longer exist by
    // then.
    std::string map = c.map;
    zone->onTap([map, w = std::weak_ptr(zone)](engine::TapEvent&) {
        if (auto self = w.lock()) self->clearListeners();  // one tap only
        toolbar::writeStates(toolbar::onMap);
        kit::leaveSoon(map);
        return true;
    });

    auto figure = robot::robot_trias_camp();
    // The robot's menu group is moved when there is one, else the figure just returned; with
    // neither, nothing is placed.
    if (auto g = robot::menuGroup ? robot::menuGroup : figure)
        g->y = fit::topOffset() + 15;

    // build reads brief_carte but does not change it, so the briefing comes back on later visits
    // for as long as it stays 0.
    if (pref.num("brief_carte", 0) == 0) firstMapBriefing();
    return root;
}

}  // namespace game::common::base_camp
