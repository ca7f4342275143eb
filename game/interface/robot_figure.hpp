// The pieces every robot figure is made of: the robot group (body, eye and
// question-mark icon), the hint bubble, the outer group that holds both, the
// idle loop, the bubble gate and the bubble shows. The plain builders and the
// scripted briefings of the robot guide are put together from these.
//
// A figure is laid out in a design frame in which the robot stands at the top
// right of the screen (body centre (1850, 200)); the robot group and the
// bubble are then each placed as a whole.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/display.hpp"
#include "engine/storage.hpp"

namespace game::interface::robot::figure {

struct Point {
    float x = 0, y = 0;
};

// A text box in the design frame, and its font size.
struct TextBox {
    float left = 1409, top = 140, width = 264, height = 200;
    float size = 33;
};

struct BubbleLayout {
    bool mirrored = false;  // only the picture is mirrored
    TextBox box{};
    Point point{};          // where the centre of picture and text box together goes
    float pictureX = 1525;  // the picture's centre in the design frame
};

struct Figure {
    engine::GroupPtr outer;  // robot group, then the bubble, on top of the display
    engine::GroupPtr robot;
    std::shared_ptr<engine::Image> body, eye, icon;
    engine::GroupPtr bubble;  // null for a figure without a hint bubble
    std::shared_ptr<engine::Text> text;
    float bobFrom = 0;       // the robot group's y where its bob starts
    bool gateOpen = true;
};
using FigurePtr = std::shared_ptr<Figure>;
using FigureRef = std::weak_ptr<Figure>;

// The system font of the hint texts and their colour.
inline constexpr const char* systemFont = "Helvetica";

// A new figure: its outer group on top of the display (or in front of
// everything in `parent`, when a screen carries the robot with its scene),
// holding the robot group with body, eye and question-mark icon in the design
// frame. The figure lives as long as its outer group is on screen.
FigurePtr newFigure(const engine::GroupPtr& parent = nullptr);
// The centre of the pictures the robot group holds now (hidden ones included).
Point referencePoint(const Figure& f);
// Fixes the robot group's reference point at the centre of the pictures it
// holds now (hidden ones included), then puts that point on `centre` with the
// given scale (a negative horizontal scale mirrors the robot).
void placeRobot(Figure& f, Point centre, float xScale, float yScale);
// The hint bubble, in front of the robot group, hidden and untouchable.
void addBubble(Figure& f, const BubbleLayout& layout, const std::string& text);

// The idle loop: the bob (the robot group `amplitude` down from where it
// stands and back), and the pulse of the question-mark icon with the eye's
// glance. Each tween 2 s each way, for ever.
void startBob(Figure& f, float amplitude = 20);
void startPulseAndEye(Figure& f);
void startIdleLoop(Figure& f, float amplitude = 20);

// The robot click.
void robotClick();

// How the robot click plays on a touch that opens the bubble.
enum class Click { Never, OnShow, TwiceOnShow, BeforeTest };

// Arms the bubble gate: the robot group takes every touch and tap on it; a touch that
// ends on it while the gate is open passes `test` (none: always), shuts the
// gate and starts a touch show.
void armGate(const FigurePtr& f, Click click, std::function<bool()> test = {});
// The gate armed for taps alone: the robot takes no touch, so that a drag
// begun on it reaches what lies behind (the valley's scene, which the robot
// rides on); a tap on it while the gate is open plays the click as `click`
// says, shuts the gate and starts a touch show.
void armTapGate(const FigurePtr& f, Click click);
// A bubble show: fade in over 500 ms, fade out over 500 ms from `holdMs`;
// the end of the fade-out opens the gate. It never shuts the gate itself.
void bubbleShow(const FigurePtr& f, double holdMs);

// The question-mark flicker: `cycles` shrink-and-grow cycles of the icon,
// each half lasting lo..hi ms drawn anew, then `after`.
void startFlicker(const FigurePtr& f, int lo, int hi, int cycles, std::function<void()> after = {});

// Whether any of `keys` of a saved box is 0 (a key the box lacks is not 0).
bool anyZero(const std::string& box, std::span<const std::string_view> keys);

// The shared box "pref".
std::shared_ptr<engine::Box> prefBox();

// Whether the device is a tall iPhone.
bool tallIphone();

}  // namespace game::interface::robot::figure
