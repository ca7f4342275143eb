/*
 * Builds the cliff screen and times its spoken introduction against the hand that leads on to the
 * briefing. dispose_all::memFlight picks the long or the short version on entry, and the hand's
 * tap sets it. The cliff goes into a raised group, while the hand, the children and the names sit
 * directly in the root. The Visit links the two: taps set up while the cliff is built use the
 * group of names, which is added last.
 */
#include "game/cretace/cre_flight_intro.hpp"

#include <iterator>
#include <memory>

#include "engine/particles.hpp"
#include "engine/storage.hpp"
#include "engine/transition.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/cretace/cre_finds.hpp"
#include "game/cretace/cre_sky.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::cretace::cre_flight_intro {

namespace {

namespace sfx = interface::sfx;
namespace kit = common::kit;
namespace discovery = common::discovery;
namespace particles = engine::particles;
namespace transition = engine::transition;
namespace weather = common::weather;
using common::explore::Skeleton;
using engine::Easing;
using kit::Picture;
using kit::Zone;

constexpr const char* screenPath = "cretace.cre_flight_intro";
constexpr const char* briefing = "cretace.cre_flightBrief";

// The spoken introduction: the long one until the hand has been tapped in
// this launch, then the short one; the hand shows once it is over.
struct Line {
    const char* field;
    const char* file;
};
constexpr Line robotIntro{"rob_flightintro", "audio/voix_off/cretace/rob_flightintro.mp3"};
constexpr Line kidsIntro{"flightintro1", "audio/voix_off/cretace/flightintro1.mp3"};
constexpr Line shortIntro{"flightintro2", "audio/voix_off/cretace/flightintro2.mp3"};
constexpr double kidsIntroAfterMs = 6000;
// With the long introduction the children start at 6000, which leaves them 8300 ms before the hand
// shows at 14300.
constexpr double longHandDelayMs = 14300, shortHandDelayMs = 3000;

// The cliff, drawn 100 higher than its own coordinates, back to front.
constexpr float sceneryRaise = 100;
constexpr Picture backdrop{"p3_fond", "images/cretace/p3_fond.jpg", 2048, 1536, 1024, 768};
// Both bands are drawn at about 0.62 opacity and one and a half times their size, so each is 963
// wide. Only the second one drifts.
constexpr Picture mistBands[] = {
    {"p3_brume", "images/cretace/p3_brume.png", 642, 116, 150, 800, 158.f / 255, 1.5f, 1.5f},
    {"p3_brume", "images/cretace/p3_brume.png", 642, 116, -200, 1000, 158.f / 255, 1.5f, 1.5f},
};
constexpr double mistBandsHiddenMs = 50;
// The drifting band starts at -200 and so covers 400 units in 25 s, 16 a second.
constexpr float driftingBandToX = 200;
constexpr double driftingBandMs = 25000;
constexpr Picture amber{"p3_ambre", "images/cretace/p3_ambre.png", 150, 150, 1800, 1385};
// Spans 100 to 500 across and 350 to 750 down, around the pteranodon at 300, 530. Both are in the
// raised group, so moving only one of them would part the tap area from the animal.
constexpr Zone pteroZone{100, 350, 400, 400};
constexpr Picture tree{"tree", "images/cretace/tree.png", 510, 533, 1796, 266};
constexpr Skeleton pteranodon{"ptero", 300, 530, 1, 1, "animation", &main::spine_go};

// In front of the cliff, not raised.
constexpr Picture hand{"icon_hand", "images/interface/icon_hand.png", 153, 153, 100, 300, 0, 0.5f, 0.5f};
constexpr double handInMs = 500;
constexpr float handScale = 0.9f, handTurn = 120;
constexpr Skeleton girl{"kid_girl_back34", 960, 925, 1, 1, "animation", &main::spine_go2};
constexpr Skeleton boy{"kid_boy_jumelle", 1230, 1030, 1, 1, "animation", &main::spine_go3};

// The flock from 8 s to 14 s, and mist streaming in from the left without end.
const weather::Type skyTypes[] = {cre_sky::pterosaurs, cre_sky::mist(150, 70)};
// The flock's 8 s are the 7000 given here plus the emitter's own delay of 1000; its 6000 of
// emission then end at 14 s.
constexpr weather::Emitter skyEmitters[] = {cre_sky::emitter(7000, 0.5f), cre_sky::mistEmitter};
// The emitter starts at -300, so it moves 500 units in 30 s while the mist streams.
constexpr float mistEmitterToX = 200;
constexpr double mistEmitterMs = 30000;

// Shared by the tap handlers of one visit. amber stays null when the lump has already been taken,
// and then no handler reads it.
struct Visit {
    engine::GroupPtr labels;
    engine::ObjPtr amber;
};

void say(const Line& l) { kit::loadAndSay(l.field, l.file); }

// The hand leads to the flight's briefing; the first time in a launch the
// children's last line goes on over the briefing, on the click channel.
void handTapped(const engine::ObjPtr& hand) {
    // Cleared first, so a second tap cannot replay the line or ask to leave twice.
    hand->clearListeners();
    // On later visits the short line was already spoken on entry, so it is not repeated here. The
    // flag is set by the tap and not by the entry: leaving without touching the hand brings the
    // long introduction again.
    if (dispose_all::memFlight == 0) {
        sfx::loadSound(shortIntro.field, shortIntro.file);
        sfx::playPal(shortIntro.field);
        dispose_all::memFlight = 1;
    }
    kit::leaveSoon(briefing, "newTimer_brief");
}

// Adds the cliff's parts back to front, so the order of the calls is the drawing order.
void buildScenery(const std::shared_ptr<Visit>& visit, const engine::GroupPtr& scenery, bool amberThere) {
    kit::place(scenery, backdrop);
    engine::ObjPtr bands[std::size(mistBands)];
    for (size_t i = 0; i < std::size(mistBands); ++i) {
        auto b = kit::place(scenery, mistBands[i]);
        b->blend = engine::BlendMode::Screen;
        b->isVisible = false;
        bands[i] = b;
    }
    // The timer holds the bands weakly, so if the screen has gone before it fires, it does
    // nothing.
    kit::stashTimer("brume_bandes", mistBandsHiddenMs, [w0 = std::weak_ptr(bands[0]), w1 = std::weak_ptr(bands[1])] {
        for (const auto& w : {w0, w1})
            if (auto b = w.lock()) b->isVisible = true;
    });
    kit::stashTransition("brume_bande", bands[1], {.x = driftingBandToX, .time = driftingBandMs});
    if (amberThere) {
        auto a = visit->amber = kit::place(scenery, amber);
        a->onTap(common::tapOn(visit, [](Visit& v) {  // eventAmbre
            // The lump stops listening before it is handed over, so it can be collected only once.
            v.amber->clearListeners();
            discovery::objectFound(v.labels, cre_finds::era, cre_finds::ambre, v.amber);
        }));
    }
    // This listener stays, so each tap on the pteranodon asks for the record again.
    kit::zone(scenery, pteroZone, "zone_ptero")->onTap(common::tapOn(visit, [](Visit& v) {  // onPtero
        discovery::recordDinosaur(v.labels, cre_finds::ptera);
    }));
    // The mist's emitter drifts to the right as it streams.
    weather::start(engine::display::newGroup(scenery), {skyTypes, skyEmitters});
    // Looked up by the name given in cre_sky::mistEmitter, so it must follow the start of the
    // weather; if there is no such emitter, the drift is skipped.
    if (auto mist = particles::emitter("E_brume"))
        kit::stashTransition("E_brume", mist.marker(), {.x = mistEmitterToX, .time = mistEmitterMs});
    // The tree and the pteranodon come after the weather, so mist and flock pass behind them.
    kit::place(scenery, tree);
    common::explore::skeleton(scenery, pteranodon);
}

}  // namespace

engine::GroupPtr new_() {
    engine::Box::open("biblio");
    auto inv = engine::Box::open("inv");
    main::pref->set("varscreen", screenPath);
    main::pref->set("C_flightIntro", 1);
    main::pref->save();
    interface::robot::robot_flightBrief();
    palette_iphone::callpal();

    double handDelayMs = shortHandDelayMs;
    if (dispose_all::memFlight == 0) {
        say(robotIntro);
        kit::stashTimer("intro", kidsIntroAfterMs, [] { say(kidsIntro); });
        handDelayMs = longHandDelayMs;
    } else {
        say(shortIntro);
    }
    sfx::ensureMusic("lab_explo");
    sfx::ensureAmbient("pterano");

    auto visit = common::freshState<Visit>();
    auto root = std::make_shared<engine::Group>();
    auto scenery = engine::display::newGroup(root);
    // Shifts everything in the group together: the amber at 1385 shows at 1285.
    scenery->y = -sceneryRaise;
    buildScenery(visit, scenery, inv->num(cre_finds::ambre.key, 0) == 0);

    // The hand takes taps as soon as it starts to show.
    auto h = kit::place(root, hand);
    // Given the same delay as the hand's transition, so that sound and hand arrive together.
    sfx::playSound("but_echo1", handDelayMs);
    transition::to(h, {.xScale = handScale, .yScale = handScale, .rotation = handTurn, .alpha = 1, .time = handInMs,
                       .delay = handDelayMs, .transition = Easing::OutQuad});
    // The hand owns this listener, so a strong pointer to itself would keep it alive for good.
    h->onTap([w = std::weak_ptr(h)](engine::TapEvent&) {
        if (auto self = w.lock()) handTapped(self);
        return true;
    });
    common::explore::skeleton(root, girl);
    common::explore::skeleton(root, boy);
    // Added last so that names show in front of the children and the hand. The handlers already
    // attached read it only when tapped.
    visit->labels = engine::display::newGroup(root);
    return root;
}

}  // namespace game::cretace::cre_flight_intro
