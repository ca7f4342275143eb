// The robot's scripted briefings: the time machine, the forest power-up, the
// labyrinth rooms and the crash site. Each is the robot figure with a script
// of its own.
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "engine/input.hpp"
#include "engine/particles.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "engine/tween.hpp"
#include "game/common/fit.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/weather.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/robot_figure.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/radar.hpp"
#include "game/main.hpp"

namespace game::interface::robot {

namespace {

using namespace figure;
namespace display = engine::display;
namespace particles = engine::particles;
namespace kit = common::kit;
using engine::Easing;
using ImagePtr = std::shared_ptr<engine::Image>;

constexpr const char* machineText = "Choisis une des trois époques, puis touche le bouton de saut temporel.";
constexpr const char* steeringText = "Dirige-toi en cliquant sur les flèches.";
constexpr const char* labNote = "Dirige-toi à gauche ou à droite en cliquant \nsur les flèches.\nRetrouve les cartes ! ";
constexpr const char* crashText = "Touche la trappe pour réparer le vaisseau !";

// The power icon, hidden until its script shows it.
ImagePtr addPowerIcon(Figure& f, Point at, float xScale, float yScale) {
    // The icon is a child of the robot's group, so it moves and scales with the robot.
    return common::kit::place(f.robot, {"icone_power", "palette/icone_power.png", 164, 153, at.x, at.y, 0, xScale,
                                        yScale});
}

// A touch handler that takes every phase and runs `react` at the end of the
// first touch only: a second touch during the icon's fade-out changes nothing.
engine::TouchListener firstTouchOnly(std::function<void()> react) {
    // The flag is shared because a listener can be copied: each copy must see that the first touch
    // has been used.
    auto done = std::make_shared<bool>(false);
    return [done, react = std::move(react)](engine::TouchEvent& e) {
        if (e.phase == engine::Phase::Ended && !*done) {
            *done = true;
            react();
        }
        return true;
    };
}

// ---- The forest power-up ----

// The energy that lifts the children: two looping emitters, silent until the power icon is touched.
const common::weather::Type energyTypes[] = {
    {"e3_part",
     {.image = "images/jurassique/p3_halo.png", .width = 136, .height = 822, .shape = particles::Shape::Line,
      .radius = 115, .lifeMs = 5000, .speed = 200, .faceMotion = true, .removeOffScreen = false, .alpha = 0,
      .fadeIn = 1, .fadeOut = 0.75f, .fadeOutDelayMs = 3000}},
    {"e4_part",
     {.image = "images/jurassique/p3_dotlum.png", .width = 69, .height = 69, .blend = engine::BlendMode::Add,
      .shape = particles::Shape::Line, .radius = 100, .lifeMs = 5000, .speed = 100,
      .wander = particles::Wander::Jump, .wanderEveryMs = 500,
      .wanderAngle = 50,  // up to 25 degrees either way
      .faceMotion = true, .removeOffScreen = false, .alpha = 0, .fadeIn = 0.5f, .fadeOut = 0.75f,
      .fadeOutDelayMs = 3000}},
};
// `robot_eat1` picks these by position, 0 for E3 and 1 for E4, so the order here matters. Each
// `type` must match a name in `energyTypes`. Both are held until `powerUp` starts them.
constexpr common::weather::Emitter energyEmitters[] = {
    {.name = "E3", .type = "e3_part", .x = 1700, .y = 1100, .rate = 9, .durationMs = 99999, .held = true},
    {.name = "E4", .type = "e4_part", .x = 1700, .y = 1100, .rate = 8, .durationMs = 99999, .held = true},
};

// What the power icon's touch starts: the children's lift.
void powerUp(const ImagePtr& power, const ImagePtr& glow, particles::Emitter e3, particles::Emitter e4) {
    // Counted from the touch: voice and glow start at once, the emitters at 2 s, their rise at 4
    // s, and the glow fades out from 6 s to 7.5 s.
    sfx::loadSound("rob_eat1", "audio/voix_off/jurassique/rob_eat1.mp3");
    sfx::playVoice("rob_eat1", 0);
    kit::fadeTo(power, 0, 500);
    btnUP = 1;

    kit::fadeTo(glow, 1, 1000);
    // Tween times are in seconds, while the transitions and timers around it count in
    // milliseconds.
    main::gtStash["higrob"] = engine::tween::to(
        glow, {.xScale = 2, .yScale = 2, .time = 1, .delay = 0.8, .easing = Easing::InOutQuad, .repeat = 4, .reflect = true});
    engine::transition::to(glow, {.alpha = 0, .time = 1500, .delay = 6000, .transition = Easing::OutQuad});

    // `mutable` is needed because `start()` is called on the captured copies of the emitters.
    main::timerStash["newTimer_ptcle"] = engine::timer::performWithDelay(2000, [e3, e4]() mutable {
        sfx::loadSound("energie", "audio/jura/sfx/energie.mp3");
        sfx::playSound("energie", 0);
        e3.start();
        e4.start();
    });
    // The markers go from y 1100 up to -200, that is 1300 units in 7.5 s, and arrive 11.5 s after
    // the touch. An emitter without a marker is skipped. `perso` is set as the rise begins, for
    // code outside this function.
    main::timerStash["newTimer_move"] = engine::timer::performWithDelay(4000, [e3, e4] {
        for (const auto& e : {e3, e4})
            if (auto m = e.marker()) engine::transition::to(m, {.y = -200, .time = 7500, .transition = Easing::OutQuad});
        dispose_all::perso = 1;
        sfx::loadSound("genial", "audio/voix_off/generique/gen_genial.mp3");
        sfx::playVoice("genial", 100);
    });
}

// ---- The labyrinth rooms ----

struct LabRoom {
    bool powerIconFixesReference;  // the power icon counts in the robot's reference point
    // Milliseconds from the build to the start of the icon's fade-in, on the first visit.
    double powerIconAtMs;
    bool powerUp;  // the icon's touch speaks, flickers and opens the mini-map; else it only shows the note
    // From here on, the fields serve the later visits; the first visit uses a fixed entry from the
    // left.
    Point laterCentre;
    float laterXScale, laterYScale;
    BubbleLayout laterBubble;
};

constexpr Point labIcon{1650, 100};
// The negative x scale undoes the robot's own mirroring: on the first visit -0.9 × -1.1 = 0.99 and
// 0.8 × 1.2 = 0.96, so the icon shows the right way round at nearly its own size.
constexpr float labIconXScale = -1.1f, labIconYScale = 1.2f;

constexpr LabRoom entrance{
    .powerIconFixesReference = false, .powerIconAtMs = 5000, .powerUp = true, .laterCentre = {600, 200},
    .laterXScale = -0.9f, .laterYScale = 0.8f, .laterBubble = {true, {1409, 170, 264, 200}, {850, 247}}};
constexpr LabRoom blockThree{
    .powerIconFixesReference = true, .powerIconAtMs = 3000, .powerUp = false, .laterCentre = {200, 300},
    .laterXScale = -0.5f, .laterYScale = 0.5f, .laterBubble = {true, {1400, 170, 264, 200}, {500, 350}}};

// Builds the guide for a labyrinth room in one of two forms. The first visit plays a script: the
// robot slides in, the power icon appears, and touching it reveals the note. Later visits put the
// robot in place at once with a steering bubble.
engine::GroupPtr labBriefing(const LabRoom& room) {
    auto pref = prefBox();
    // Both rooms share this key, so the script plays in whichever is entered first and the other
    // then gets the later form. A missing value counts as 0.
    bool firstVisit = pref->num("labBrief", 0) == 0;
    if (firstVisit) {
        // Saved before the script runs, so leaving the room halfway still counts as a visit.
        pref->set("labBrief", 1);
        pref->save();
    }

    auto f = newFigure();
    ImagePtr power;
    // The order matters: an icon added before `placeRobot` counts in the reference point, one
    // added after it does not. Its final scale is set after placement for the same reason.
    if (room.powerIconFixesReference) power = addPowerIcon(*f, labIcon, 1, 1);  // counted at its own size
    // The x of -100 starts the robot at the left, while y is the figure's own reference point,
    // read before placement.
    if (firstVisit)
        placeRobot(*f, {-100, referencePoint(*f).y}, -0.9f, 0.8f);
    else
        placeRobot(*f, room.laterCentre, room.laterXScale, room.laterYScale);
    if (!power) power = addPowerIcon(*f, labIcon, 1, 1);
    power->xScale = labIconXScale;
    power->yScale = labIconYScale;
    f->outer->y += common::fit::topOffset();

    // On later visits the power icon stays at alpha 0 and gets no touch handler.
    if (!firstVisit) {
        addBubble(*f, room.laterBubble, steeringText);
        startIdleLoop(*f);
        armGate(f, Click::Never);
        return f->outer;
    }

    // The note belongs to the outer group, so it takes the top offset but does not slide with the
    // robot.
    auto note = display::newGroup(f->outer);
    auto text = display::newText(note, labNote, 1040, 75, main::infoFont, 40, 420, 350, engine::TextAlign::Center);
    text->setTextColor(255, 255, 255);
    note->alpha = 0;
    f->robot->alpha = 0;
    startIdleLoop(*f);

    FigureRef ref = f;
    // The robot, hidden until now, slides from -100 to 600 and arrives 6.5 s after the build. The
    // weak reference makes the timer do nothing once the figure is gone.
    main::timerStash["rob"] = engine::timer::performWithDelay(500, [ref] {
        auto fig = ref.lock();
        if (!fig) return;
        fig->robot->x = -100;
        fig->robot->alpha = 1;
        engine::transition::to(fig->robot, {.x = 600, .time = 6000, .transition = Easing::OutExpo});
    });
    bool sound = room.powerUp;
    main::timerStash["newTimer_icpo"] = engine::timer::performWithDelay(room.powerIconAtMs, [power, sound] {
        if (sound) sfx::playSound("but_echo3", 0);
        kit::fadeTo(power, 1, 500);
    });
    bool speaks = room.powerUp;
    // The icon stores this handler, so a strong reference to the icon here would keep it alive
    // through itself.
    std::weak_ptr<engine::Image> weakPower = power;
    std::weak_ptr<engine::Group> weakNote = note;
    power->onTouch(firstTouchOnly([ref, weakPower, weakNote, speaks] {
        if (speaks) {
            sfx::shutVoice();
            sfx::loadSound("rob_lab", "audio/voix_off/jurassique/rob_lab.mp3");
            sfx::playVoice("rob_lab", 0);
            // The zero delay starts the flicker from a timer instead of inside the touch handler,
            // and leaves the timer in the stash.
            main::timerStash["newTimer_pulse"] = engine::timer::performWithDelay(0, [ref] {
                if (auto fig = ref.lock()) startFlicker(fig, 100, 300, 29);
            });
            jurassique::radar::radar();
        }
        // This part runs in both rooms: the icon fades out as the note fades in.
        if (auto p = weakPower.lock()) kit::fadeTo(p, 0, 500);
        if (auto n = weakNote.lock())
            main::transitionStash["open"] =
                engine::transition::to(n, {.alpha = 1, .time = 500, .transition = Easing::OutQuad});
    }));
    return f->outer;
}

}  // namespace

// Draws the time machine's guide and sets `machineBrief` and `briefWipe`, through which other code
// shows and hides its bubble. Both act on the latest figure built here and do nothing once it is
// gone.
engine::GroupPtr robot_machine() {
    auto f = newFigure();
    placeRobot(*f, {1000, 200}, 1, 1);
    addBubble(*f, {false, {1389, 140, 264, 200}, {1559, 197}}, machineText);
    f->outer->y += common::fit::topOffset();

    FigureRef ref = f;
    machineBrief = [ref] {
        auto fig = ref.lock();
        if (!fig) return;
        fig->text->setText(std::string(machineText) + " ");
        bubbleShow(fig, 10000);
        // On the first visit the build does not arm the gate, so this call is what makes the robot
        // answer touches.
        armGate(fig, Click::OnShow);
    };
    briefWipe = [ref] {
        if (auto fig = ref.lock())
            main::transitionStash["open"] =
                engine::transition::to(fig->bubble, {.alpha = 0, .time = 500, .transition = Easing::OutQuad});
    };

    if (prefBox()->num("brief") == 1) {
        // The first visit: the robot drops in, flies to its corner and powers on.
        engine::transition::to(f->robot, {.y = 250, .alpha = 1, .time = 2500, .transition = Easing::OutQuad});
        // Starts at 2.2 s, 300 ms before the drop ends, and brings the robot to its corner at 6.2
        // s.
        engine::transition::to(
            f->robot, {.x = 1900, .y = 200, .alpha = 1, .time = 4000, .delay = 2200, .transition = Easing::OutQuad});
        main::timerStash["newTimer_pulse"] = engine::timer::performWithDelay(2000, [ref] {
            auto fig = ref.lock();
            if (!fig) return;
            // The idle loop waits for the end of the flicker, which hands over here; the icon's
            // scale is first put back to 1.
            startFlicker(fig, 50, 300, 24, [ref] {
                auto fig = ref.lock();
                if (!fig) return;
                fig->icon->xScale = fig->icon->yScale = 1;
                startIdleLoop(*fig);
            });
        });
    } else {
        // The same corner as the end of the first visit's flight, reached without moving.
        f->robot->x = 1900;
        f->robot->y = 200;
        startIdleLoop(*f);
        armGate(f, Click::OnShow);
    }
    return f->outer;
}

// Draws the forest guide, which has a glow and a power icon but no bubble. The robot starts to
// slide at 5 s and stops at 8 s; the icon begins to appear at 7.5 s, and its touch runs `powerUp`.
engine::GroupPtr robot_eat1() {
    auto f = newFigure();
    auto glow = std::make_shared<engine::Image>("palette/p3_high_robot.png", 203, 203);
    glow->x = 1820;
    glow->y = 267;
    glow->xScale = glow->yScale = 1.5f;
    glow->alpha = 0;
    f->robot->insert(f->robot->indexOf(f->icon.get()), glow);  // beneath the question-mark icon
    auto power = addPowerIcon(*f, {2080, 100}, 1.5f, 1.5f);
    // Placed after the glow and the icon are added, so both are already in the robot's group when
    // it is positioned.
    placeRobot(*f, {700, 800}, 0.65f, 0.6f);

    // A group of its own on the display, so the energy does not follow the robot's slide, bob or
    // scale.
    auto energy = display::newGroup();
    energy->name = "robotEnergy";
    auto emitters = common::weather::start(energy, {energyTypes, energyEmitters}, nullptr);
    auto e3 = emitters[0], e4 = emitters[1];

    startPulseAndEye(*f);
    // The pulse already runs while the icon is hidden, so the icon is in motion when it fades in.
    main::gtStash["gt_mov_robot0"] =
        engine::tween::to(power, {.xScale = 1.8f, .yScale = 1.8f, .time = 0.5, .delay = 0.1, .easing = Easing::InOutQuad,
                                  .repeat = engine::tween::endless, .reflect = true});

    FigureRef ref = f;
    main::timerStash["newTimer_bob"] = engine::timer::performWithDelay(50, [ref] {
        if (auto fig = ref.lock()) startBob(*fig, 50);
    });
    main::timerStash["newTimer_bird"] = engine::timer::performWithDelay(5000, [ref] {
        if (auto fig = ref.lock())
            main::transitionStash["roby"] =
                engine::transition::to(fig->robot, {.x = 950, .time = 3000, .transition = Easing::OutQuad});
    });
    main::timerStash["newTimer_icpo"] = engine::timer::performWithDelay(7500, [power] {
        kit::fadeTo(power, 1, 500);
        sfx::playSound("but_echo3", 0);
        sfx::playSound("robot_4", 0);
    });

    std::weak_ptr<engine::Image> weakPower = power, weakGlow = glow;
    power->onTouch(firstTouchOnly([weakPower, weakGlow, e3, e4] {
        auto p = weakPower.lock();
        auto g = weakGlow.lock();
        // Nothing happens unless both pictures still exist.
        if (p && g) powerUp(p, g, e3, e4);
    }));
    return f->outer;
}

engine::GroupPtr robot_lab_entre() { return labBriefing(entrance); }
engine::GroupPtr robot_lab_careB() { return labBriefing(blockThree); }

// Draws the crash site's guide. Its touch and idle motion start at once, or after the look at the
// meteorite when `memMeteor` is 0.
engine::GroupPtr robot_cre_accident() {
    auto f = newFigure();
    placeRobot(*f, {1500, 400}, 0.5f, 0.5f);
    addBubble(*f, {true, {1430, 160, 280, 200}, {1750, 490}}, crashText);

    if (dispose_all::memMeteor == 0) {
        // The robot follows the look up at the falling meteorite and back.
        FigureRef ref = f;
        // The robot moves to y 1200 between 1 s and 4 s, stays until 10 s and is back at 13 s. The
        // gate is armed at that point, so the hint cannot be called up during the look.
        main::transitionStash["panrob"] = engine::transition::to(
            f->robot, {.y = 1200, .time = 3000, .delay = 1000, .transition = Easing::OutQuad});
        main::transitionStash["panrob2"] = engine::transition::to(
            f->robot, {.y = 500, .time = 3000, .delay = 10000, .transition = Easing::OutQuad, .onComplete = [ref] {
                           auto fig = ref.lock();
                           if (!fig) return;
                           armGate(fig, Click::OnShow);
                           startIdleLoop(*fig);
                       }});
    } else {
        armGate(f, Click::OnShow);
        startIdleLoop(*f);
    }
    return f->outer;
}

}  // namespace game::interface::robot
