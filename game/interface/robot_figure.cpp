/*
 * Builds the robot and its hint bubble as display groups, then moves, flickers and shows them
 * through tweens, transitions and touch handlers. A figure is made by newFigure, given its bubble,
 * placed, and only then set bobbing, since the bob starts from the height it finds. The launch's
 * list owns the figures while the callbacks hold weak references, so a callback that outlives its
 * figure does nothing. The gate flag links touches to shows: a touch shuts it and the end of a
 * fade-out opens it.
 */
#include "game/interface/robot_figure.hpp"

#include <vector>

#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/runtime.hpp"
#include "engine/storage.hpp"
#include "engine/transition.hpp"
#include "engine/tween.hpp"
#include "game/common/rows.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"

namespace game::interface::robot::figure {

namespace {

namespace display = engine::display;
using engine::Easing;

// The robot, built at the top right and placed by its scene's table, and its bubble.
constexpr common::kit::Picture bodyPicture{"p4_robot1", "images/trias/p4_robot1.png", 252, 317, 1850, 200};
constexpr common::kit::Picture eyePicture{"p4_eye", "images/trias/p4_eye.png", 51, 37, 1820, 145};
constexpr common::kit::Picture iconPicture{"icon_robot_1", "palette/icon_robot_1.png", 37, 49, 1820, 267};
// The x of 0 is a placeholder: addBubble puts the layout's pictureX in its place and keeps the y
// of 247.
constexpr common::kit::Picture bubblePicture{"p4_bulle", "images/trias/p4_bulle.png", 374, 238, 0, 247, 1, 1, 1.2f};

// The figures of this launch, and the module's fields, which belong to it:
// a new launch starts without them.
struct RobotLaunch {
    std::vector<FigurePtr> figures;
    ~RobotLaunch() {
        menuGroup.reset();
        // Empty functions rather than null ones, so that a call made before they are set again
        // does nothing instead of throwing.
        carteBrief = machineBrief = briefWipe = [] {};
        btnUP.reset();
    }
};

// The idle loop's shape: 2 s each way with in-out easing, for ever, 0.1 s after it is made.
engine::tween::Params idle(engine::tween::Params p) {
    p.time = 2;
    p.delay = 0.1;
    p.easing = Easing::InOutQuad;
    p.repeat = engine::tween::endless;
    p.reflect = true;
    return p;
}

// Runs one half and lets its completion start the other. Cycles are counted as a shrink begins, so
// `after` comes once the last grow is done: with 2 cycles the order is shrink, grow, shrink, grow,
// after. With 0 cycles `after` runs at once. The count is tested for equality, so it must not be
// negative. If the figure is gone the chain ends without calling `after`.
void flickerHalf(FigureRef ref, int lo, int hi, int cycles, int started, bool shrinking, std::function<void()> after) {
    auto f = ref.lock();
    if (!f) return;
    if (shrinking) {
        if (started == cycles) {
            if (after) after();
            return;
        }
        ++started;
    }
    float scale = shrinking ? 0.2f : 2.0f;
    double ms = engine::device().random(lo, hi);
    main::transitionStash[shrinking ? "p1" : "p2"] = engine::transition::to(
        f->icon, {.xScale = scale, .yScale = scale, .time = ms, .onComplete = [=] {
                      flickerHalf(ref, lo, hi, cycles, started, !shrinking, after);
                  }});
}

}  // namespace

FigurePtr newFigure(const engine::GroupPtr& parent) {
    auto& launch = engine::runtime().facility<RobotLaunch>();
    // Figures taken off the display are let go here, at the next build, not at the moment of their
    // removal.
    std::erase_if(launch.figures, [](const FigurePtr& f) { return f->outer->isRemoved(); });

    auto f = std::make_shared<Figure>();
    f->outer = display::newGroup(parent);
    f->outer->name = "robot";
    f->robot = display::newGroup(f->outer);
    f->body = common::kit::place(f->robot, bodyPicture);
    f->eye = common::kit::place(f->robot, eyePicture);
    f->icon = common::kit::place(f->robot, iconPicture);
    launch.figures.push_back(f);
    return f;
}

// Works in the group's own coordinates, so moving the group does not change the result. The body,
// 252 by 317 around (1850, 200), spans x 1724 to 1976 and y 41.5 to 358.5.
Point referencePoint(const Figure& f) {
    engine::Bounds b = f.robot->localBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

void placeRobot(Figure& f, Point centre, float xScale, float yScale) {
    Point ref = referencePoint(f);
    f.robot->xReference = ref.x;
    f.robot->yReference = ref.y;
    f.robot->x = centre.x;
    f.robot->y = centre.y;
    f.robot->xScale = xScale;
    f.robot->yScale = yScale;
}

void addBubble(Figure& f, const BubbleLayout& layout, const std::string& text) {
    f.bubble = display::newGroup(f.outer);
    auto picture = common::kit::place(f.bubble, common::kit::movedTo(bubblePicture, layout.pictureX, bubblePicture.y));
    // The text is a separate object, so it stays readable when the picture is mirrored.
    picture->xScale = layout.mirrored ? -1.0f : 1.0f;
    const TextBox& box = layout.box;
    f.text = display::newText(f.bubble, text, box.left, box.top, systemFont, box.size, box.width, box.height);
    f.text->setTextColor(16, 91, 144);
    // Measured once both picture and text are in the group, as the centre must cover both. With a
    // centre at x 1500 and a point at x 600, the group moves to x -900.
    engine::Bounds b = f.bubble->localBounds();
    f.bubble->x = layout.point.x - (b.xMin + b.xMax) / 2;
    f.bubble->y = layout.point.y - (b.yMin + b.yMax) / 2;
    f.bubble->alpha = 0;
    f.bubble->hitTestable = false;
}

void startBob(Figure& f, float amplitude) {
    // Kept because y changes all through the bob. The robot must already be placed: at y 300 with
    // amplitude 20 it swings between 300 and 320.
    f.bobFrom = f.robot->y;
    main::gtStash["gt_mov_robot1"] = engine::tween::to(f.robot, idle({.y = f.robot->y + amplitude}));
}

void startPulseAndEye(Figure& f) {
    main::gtStash["gt_mov_robot2"] = engine::tween::to(f.icon, idle({.xScale = 2.5f, .yScale = 2.3f, .alpha = 0.5f}));
    // A glance of 5 units from the eye's x of 1820, inside the robot group, so it follows the
    // robot's placement, scale and mirroring.
    main::gtStash["gt_mov_robot3"] = engine::tween::to(f.eye, idle({.x = 1815}));
}

void startIdleLoop(Figure& f, float amplitude) {
    startBob(f, amplitude);
    startPulseAndEye(f);
}

void robotClick() { sfx::playSound("robot_6", 0); }

namespace {

// What the end of a touch or a tap does while the gate is open.
void throughGate(const FigureRef& ref, Click click, const std::function<bool()>& test) {
    auto fig = ref.lock();
    if (!fig || !fig->gateOpen) return;
    if (click == Click::BeforeTest) robotClick();
    // A refused test leaves the gate open, so the next touch tries again; with BeforeTest the
    // click has been heard by then.
    if (test && !test()) return;
    if (click == Click::OnShow || click == Click::TwiceOnShow) robotClick();
    if (click == Click::TwiceOnShow) robotClick();
    fig->gateOpen = false;
    bubbleShow(fig, 5000);
}

}  // namespace

void armGate(const FigurePtr& f, Click click, std::function<bool()> test) {
    // The handler sits on a group the figure owns, so a strong pointer here would make a cycle.
    FigureRef ref = f;
    f->robot->onTouch([ref, click, test = std::move(test)](engine::TouchEvent& e) {
        // Every phase is taken, so that nothing beneath the robot feels the touch.
        if (e.phase == engine::Phase::Ended) throughGate(ref, click, test);
        return true;
    });
    // Nor does the tap that a touch makes.
    f->robot->onTap([](engine::TapEvent&) { return true; });
}

void armTapGate(const FigurePtr& f, Click click) {
    FigureRef ref = f;
    f->robot->onTap([ref, click](engine::TapEvent&) {
        throughGate(ref, click, {});
        return true;
    });
}

void bubbleShow(const FigurePtr& f, double holdMs) {
    if (!f->bubble) return;
    FigureRef ref = f;
    // Both transitions are started now and the hold counts from this call: with 5000 the bubble is
    // full at 500 ms, starts to fade at 5000 and is gone at 5500.
    main::transitionStash["open"] =
        engine::transition::to(f->bubble, {.alpha = 1, .time = 500, .transition = Easing::OutQuad});
    main::transitionStash["wipe"] = engine::transition::to(
        f->bubble, {.alpha = 0, .time = 500, .delay = holdMs, .transition = Easing::OutQuad, .onComplete = [ref] {
                        if (auto fig = ref.lock()) fig->gateOpen = true;
                    }});
}

void startFlicker(const FigurePtr& f, int lo, int hi, int cycles, std::function<void()> after) {
    flickerHalf(f, lo, hi, cycles, 0, true, std::move(after));
}

bool anyZero(const std::string& box, std::span<const std::string_view> keys) {
    auto b = engine::Box::open(box);
    for (auto key : keys) {
        auto v = b->getNumber(std::string(key));
        if (v && *v == 0) return true;
    }
    return false;
}

std::shared_ptr<engine::Box> prefBox() { return main::pref ? main::pref : engine::Box::open("pref"); }


bool tallIphone() {
    const auto& d = engine::device();
    // The limit itself does not count: 1024 is not tall, 1136 is.
    return d.model == "iPhone" && d.pixelHeight > 1024;
}

}  // namespace game::interface::robot::figure
