// The screen of a scrolling game (the raft descent, the pterosaur flight): what
// both games show and do alike, built from each game's table and played by the
// run of game/common/scroll_run. A game's module keeps its own state as a
// Screen with more (its hazards, its star targets, its particles), builds its
// layers in its own order from these pieces, and writes its frame loop and its
// two end sequences from the steps below.
//
//   auto g = common::freshState<Game>();          // struct Game : scroll_game::Screen
//   g->begin(table, dispose_all::level);
//   scroll_game::buildPlayer(*g, g->playerLayer); ... scroll_game::startPhysics(*g);
//   scroll_game::armButtons(*g); scroll_game::startFlyBy(*g); ...
//
// Every timer and transition goes through Screen::timer and Screen::transition,
// into the stashes under the game's own names, so the scene tear-down stops
// them and the game can cancel its own entries and no one else's.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/clock.hpp"
#include "engine/display.hpp"
#include "engine/physics.hpp"
#include "engine/physics_collision.hpp"
#include "engine/physics_joint.hpp"
#include "engine/sprite.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/rows.hpp"
#include "game/common/scroll_run.hpp"

namespace game::common::scroll_game {

namespace run = scroll_run;

// ---- A game's table.

// A body's fixture: a circle, or (radius 0) the picture's own rectangle.
struct Shape {
    float radius;
    float density, friction, bounce;
    bool sensor;
};

// The anchor the player hangs from, and the player's body.
struct Player {
    kit::Picture anchor, body;
    Shape anchorShape, bodyShape;
    float pivotX, pivotY;           // the joint, in the bodies' space
    float lowerLimit, upperLimit;   // the player's turn against the anchor, degrees
    float gravityX, gravityY;       // metres a second squared
};

// A frame rectangle of a sheet, in pixels.
struct Frame {
    float x, y;
};

// The fly-by pterosaur: its sheet, its passes and its paths.
struct FlyPath {
    float startX, startYLow, startYHigh;  // a random start y from low to high (equal: fixed)
    bool mirrored;                        // faces right
    float endX, endYLow, endYHigh;        // a random end y from low to high
    float turnTo;
    double ms;
};
struct FlyBy {
    kit::Picture park;  // its size and where it waits until its first pass
    std::string_view sheet;
    float sheetWidth, sheetHeight;
    std::span<const Frame> frames;
    double loopMs;
    std::span<const FlyPath> paths;
    int passes;
    double periodLowMs, periodHighMs;  // one period, drawn once, for all the passes
    const char* passSound;             // when a pass starts (null: none)
};

// The pterosaur that flies across both games: "images/rado/ptero.png" (490 x
// 1388), 13 frames of 242 x 196 played in 500 ms, frame 1 at (2, 1190), then
// for k = 1 to 6 frame 2k at (246, 2 + 198 (6 - k)) and frame 2k + 1 at (2,
// 2 + 198 (6 - k)); ten passes on four paths, one period of 8 to 10 s, waiting
// at (2300, 730) until the first.
inline constexpr std::array<Frame, 13> pterosaurFrames{{{2, 1190},
                                                        {246, 992},
                                                        {2, 992},
                                                        {246, 794},
                                                        {2, 794},
                                                        {246, 596},
                                                        {2, 596},
                                                        {246, 398},
                                                        {2, 398},
                                                        {246, 200},
                                                        {2, 200},
                                                        {246, 2},
                                                        {2, 2}}};
inline constexpr std::array<FlyPath, 4> pterosaurPaths{{
    {2300, 700, 700, false, -200, -200, 100, 30, 4000},
    {-300, 1000, 1000, true, 2300, -200, 100, -40, 5000},
    {2300, 200, 200, false, -300, 800, 2000, -30, 4000},
    {-300, -300, 300, true, 2300, 800, 2000, 40, 5000},
}};
constexpr FlyBy pterosaurFlyBy(const char* passSound) {
    return {.park = {"pterosaure", "images/rado/ptero.png", 242, 196, 2300, 730},
            .sheet = "images/rado/ptero.png",
            .sheetWidth = 490,
            .sheetHeight = 1388,
            .frames = pterosaurFrames,
            .loopMs = 500,
            .paths = pterosaurPaths,
            .passes = 10,
            .periodLowMs = 8000,
            .periodHighMs = 10000,
            .passSound = passSound};
}

// The impact burst of a knockback, on each side (left: the player thrown left).
struct BurstSide {
    double fadeMs, turnMs;
    float turnTo;
};

struct TopBar {
    kit::Picture bar, cursor;
    float cursorTravel;  // units the cursor crosses over the run
    kit::Zone energy;    // the bar at full energy
    float counterLeft, counterTop, counterSize;
    const char* counterFont;
    float recordTop, recordLeftOne, recordLeftTwo, recordSize;  // one digit, two digits
    const char* recordFont;
    engine::Color recordColour;
    bool recordHiddenAtZero;
};

struct Sounds {
    const char* button;     // a steering button pressed (under its lock)
    const char* star;       // a star target run into
    const char* flyByTouch; // a touch on the fly-by pterosaur ends
    const char* energy;     // with every energy step (null: none)
    const char* knockback;  // with every knockback (null: none)
    const char* choc;       // the Choc step (null: none)
};

// The two steering buttons at the lower corners, one picture, the left one
// mirrored: both scrolling games steer with them.
inline constexpr kit::Picture rightButton{"bouton_right", "images/rado/p1_bouton_right.png", 176, 176, 1874, 1000, 1, 1.1f, 1.1f};
inline constexpr kit::Picture leftButton{"bouton_right_co", "images/rado/p1_bouton_right.png", 176, 176, 174, 1000, 1, -1.1f, 1.1f};

struct Table {
    const run::Rules* rules;
    Player player;
    kit::Picture rightButton, leftButton;  // the left one mirrored (negative x scale)
    TopBar top;
    FlyBy flyBy;
    kit::Picture burst, catchStar, flyStar;
    BurstSide burstLeft, burstRight;
    Sounds sounds;
    const char* recordKey;  // of the box "game"
    const char* countKey;
};

// ---- The screen.

struct Button {
    run::Side side;
    std::shared_ptr<engine::Image> image;
    float restScale = 1.1f;
};

struct Screen : std::enable_shared_from_this<Screen> {
    virtual ~Screen() = default;

    const Table* table = nullptr;
    std::optional<run::Run> run;
    engine::GroupPtr root, playerLayer, topLayer, topBar;
    std::shared_ptr<engine::Image> anchor, body, burst, catchStar, flyStar, cursor;
    std::shared_ptr<engine::Sprite> flyBy;
    engine::GroupPtr catchGroup;
    std::shared_ptr<engine::Rect> energyBar;
    std::shared_ptr<engine::Text> counter, record;
    std::array<Button, 2> buttons{};  // left, right
    engine::physics::Joint joint;
    engine::FrameHandle pushes;
    // What a game does besides the shared steps: the contact's steps it owns
    // (Star's extras, for instance), and the fatal hit's sounds.
    std::function<void(run::Step, const engine::ObjPtr& other)> onStep;
    std::function<void()> onFatalHit;

    // Starts a run of the table at that level.
    void begin(const Table& t, std::optional<int> level);

    // A timer or a transition in the stash under the game's name `name`; one
    // the game made before under that name stops first (a new knockback stops
    // the running one, a new burst the last one's fades).
    engine::TimerHandle timer(const std::string& name, double ms, std::function<void(Screen&)> fn,
                              int iterations = 1);
    engine::TransitionHandle transition(const std::string& name, const engine::ObjPtr& obj,
                                        engine::transition::Params p);
    // A fade to alpha 0, stashed so: linear unless `e` says otherwise.
    engine::TransitionHandle fadeOut(const std::string& name, const engine::ObjPtr& obj, double ms,
                                     double delayMs = 0, engine::Easing e = engine::Easing::Linear);
    // Cancels the timers and transitions the game stashed, and only those
    // (a result panel's voice waiting in the stash plays on).
    void cancelOwn();
    // Whether this build's screen is still on show.
    bool shown() const { return root && !root->isRemoved(); }

    // The physics name a body was given.
    std::string_view physicsName(const engine::DisplayObject& o) const;
    // Gives the object a kinematic, dynamic or static body of that shape and name.
    engine::physics::Body addBody(const engine::ObjPtr& o, std::string_view name, engine::physics::BodyType type,
                                  const Shape& s);

private:
    std::set<std::string> timerNames_, transitionNames_;
    std::unordered_map<uint64_t, std::string> names_;  // by object id
};

// A random whole number with both bounds included.
int random(int low, int high);

// ---- Building (in the game's own order).
// The anchor (not drawn) and the player's body (drawn at the row's alpha)
// into `layer`; a game whose player is a sprite of its own sets `body` first.
void buildPlayer(Screen& s, const engine::GroupPtr& layer);
// The impact burst and the catch star, waiting out of sight, into `layer`.
void buildBurstAndStar(Screen& s, const engine::GroupPtr& layer);
// The fly-by pterosaur, playing its loop, waiting at its park.
void buildFlyBy(Screen& s, const engine::GroupPtr& layer);
// The fly-by star, the right and left steering buttons and the top bar into the top layer.
void buildTopLayer(Screen& s, const engine::GroupPtr& layer);
// The energy bar, the star counter and the record display (the record read
// from the box "game"), and the top bar hung from the visible top edge.
void buildGauges(Screen& s);
// The physics world started (it runs on when a run before left it running),
// the anchor's and the body's bodies and the joint between them.
void startPhysics(Screen& s);

// ---- Arming.
// The steering buttons' touches, and the pushes (a frame listener that goes
// with the screen): call after the frame loop is installed, so that a push
// acts after the bounds in each frame.
void armButtons(Screen& s);
// The fly-by pterosaur's passes, from a repeating timer.
void startFlyBy(Screen& s);
// The player's collisions: each contact that begins does its table's steps.
void armContacts(Screen& s);

// ---- What happens.
// One contact by the other body's physics name.
void contact(Screen& s, const engine::ObjPtr& other);
// The energy step: its sound, the bar, its colour; the fatal hit stops the
// contacts and the buttons and calls the game's onFatalHit.
run::Hit energyStep(Screen& s);
// The knockback away from `other` and its impact burst.
void knockback(Screen& s, const engine::ObjPtr& other);
// The impact burst above the player, without a push.
void birdBurst(Screen& s);
// A star: its sound, the counter, the catch star rising from the player.
void star(Screen& s);
// The player's spin held within the table's limit.
void holdBodySpin(Screen& s);
// The anchor's bounds, each frame.
void anchorBounds(Screen& s);
// The progress cursor's step, each frame.
void cursorStep(Screen& s);

// ---- The end of a run.
// The buttons take no more touches (they stay on screen).
void disarmButtons(Screen& s);
// The pushes go.
void stopPushes(Screen& s);
// The player's collisions go.
void disarmContacts(Screen& s);
// The fly-by's timer, its path and its touch handler go; it stops where it is.
void stopFlyBy(Screen& s);
// The player's and the anchor's bodies switched off: they stop and touch nothing.
void switchOffPlayer(Screen& s);
// The anchor stopped and made static (a glide it is on goes on), the impact
// burst and the catch star hidden: a won run's last moves.
void holdStill(Screen& s);
// The player, the anchor and the joint between them removed.
void removePlayer(Screen& s);
// Saves the stars of a won run and raises the record at once (star_record::settleWin).
void saveWin(Screen& s);
// Stops the physics world `ms` from now if this build's screen is still on
// show then (a timer of the screen's own, outside the stashes: a new build of
// the game by then keeps its world).
void stopWorldLater(Screen& s, double ms);

// ---- The scrolling decor: two tiles that leapfrog, one above the other.
struct Decor {
    std::shared_ptr<engine::Image> tile1, tile2;  // tile 1 starts on screen, tile 2 above it
    int toggle = 1;
    // Both tiles down by `step`; the one that has left the screen goes back on top.
    void scroll(float step);
};

// The screen on show's state, for the tests.
std::shared_ptr<Screen> current();

}  // namespace game::common::scroll_game
