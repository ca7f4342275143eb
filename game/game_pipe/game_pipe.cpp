#include "game/game_pipe/game_pipe.hpp"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/device.hpp"
#include "engine/services.hpp"
#include "engine/storage.hpp"
#include "engine/transition.hpp"
#include "engine/tween.hpp"
#include "game/common/fit.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/dispose_all.hpp"
#include "game/game_pipe/pipe_look.hpp"
#include "game/interface/myWidget.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::game_pipe::game_pipe {

namespace {

namespace sfx = interface::sfx;
namespace kit = common::kit;
namespace rules = pipe_rules;
namespace transition = engine::transition;
namespace tween = engine::tween;
using engine::Easing;
using ImagePtr = std::shared_ptr<engine::Image>;
using rules::BubbleMove;
using rules::Cell;

constexpr const char* finalFilm = "cretace.final_cut";

constexpr const char* robotLine = "audio/voix_off/cretace/rob_pipe.mp3";
constexpr const char* gameLine = "audio/voix_off/cretace/jeu_pipe.mp3";
constexpr const char* winLine = "audio/voix_off/generique/gen_incent.mp3";
constexpr double gameLineAt = 15000;

// ---- The board, in its own coordinates ----

constexpr kit::Picture background{"fond_pipe", "images/pipe/fond_pipe.jpg", 2048, 1536, 1024, 768};

// The tiles fill their 158-unit cell.
constexpr float pitch = 158, tileSize = 158;
constexpr float cellX(int i) { return pitch * static_cast<float>(i) + 80; }
constexpr float cellY(int j) { return pitch * static_cast<float>(j) + 78; }
// The tile plates by kind (straight, corner, T), centred on the tile.
constexpr kit::Picture tilePictures[] = {
    {"tube_OFF", "images/pipe/tube_OFF.png", tileSize, tileSize},
    {"corner_OFF", "images/pipe/corner_OFF.png", tileSize, tileSize},
    {"t_OFF", "images/pipe/t_OFF.png", tileSize, tileSize},
};
constexpr const kit::Picture& tilePicture(rules::Kind k) { return tilePictures[static_cast<int>(k)]; }
constexpr double turnMs = 300;
constexpr float pipeWidth = 40;
constexpr engine::Color pipeColor{190, 120, 60, 255};  // copper

// The sparks: energy falling into the entry, and running out of the exit.
constexpr engine::Color sparkColor{246, 255, 0, 255};
struct Spark {
    float w, h, x, y;     // centre at the start
    float toX, toY;       // where each run goes
    float fromX, fromY;   // where the runs after the first start
    float alpha, toAlpha;
};
constexpr Spark entrySpark{10, 40, 240, -20, 240, 150, 240, -20, 1, 0};
constexpr Spark exitSpark{40, 10, 1940, 1185, 2070, 1185, 1920, 1185, 0, 1};
constexpr double sparkS = 2, sparkPauseS = 0.2;
constexpr float boardTop = -40;  // the entry spark's top edge

// The help bubble rests on the board's right edge.
constexpr kit::Picture bubblePicture{"help_robot", "images/cretace/help_robot.png", 350, 159, 2100, 78, 0};
constexpr double bubbleMs = 500, bubbleHideAfter = 500;

// Green rings round the three T tiles, in and out once.
constexpr engine::Color ringColor{0, 200, 0, 255};
constexpr float ringRadius = 80, ringStroke = 10;
constexpr double ringsInAt = 3500, ringsInMs = 1500, ringsOutAt = 6500, ringsOutMs = 800;

// Pulsing dots over the T tiles, on iPads only, outside the board.
struct Dot {
    float x, y;
};
constexpr Dot dots[] = {{712, 711}, {1346, 710}, {1030, 1027}};
constexpr float dotRadius = 5;
constexpr const char* dotModel = "iPad";

constexpr kit::Picture borderLeft{"border", "images/pipe/border.jpg", 210, 1536, -105, 768};
constexpr kit::Picture borderRight{"border", "images/pipe/border.jpg", 210, 1536, 2152, 768, 1, -1, 1};

constexpr float boardTopBelowVisible = 50;  // the board's top edge sits this far above the visible top

// The win, in ms from it.
constexpr double winSoundAt = 1000, filmAt = 5000;

// ---- The game on show ----

struct Game {
    engine::GroupPtr root, board;
    std::optional<rules::Puzzle> puzzle;
    std::array<std::array<engine::GroupPtr, rules::rows>, rules::columns> tiles;
    std::array<ImagePtr, 3> lamps;
    std::array<engine::TransitionHandle, 3> lampFades;
    ImagePtr bubble;
    engine::TransitionHandle bubbleMove;
};
using GamePtr = std::shared_ptr<Game>;

engine::GroupPtr& tile(Game& g, Cell c) { return g.tiles[c.i - 1][c.j - 1]; }

float shownAngle(int r) { return static_cast<float>((r - 1) * 90); }

// ---- Tiles ----

void turn(const GamePtr& game, Cell c) {
    Game& g = *game;
    if (!g.puzzle->touch(c)) return;
    sfx::playSound("clic_meca");
    auto& t = tile(g, c);
    transition::to(t, {.rotation = t->rotation + 90, .time = turnMs, .transition = Easing::OutQuad,
                       .onComplete = common::later(game, [c](Game& g) { g.puzzle->turnEnded(c); })});
}

// The pipe drawn over a tile's plate, at state 1 (the tile turns as a
// whole): an arm from the hub to each open side, so the board reads the same
// whatever the plate pictures show.
void drawPipe(const engine::GroupPtr& tile, rules::Kind kind) {
    const unsigned sides = rules::openings(kind, 1);
    struct Arm {
        unsigned side;
        float left, top, w, h;
    };
    constexpr float half = tileSize / 2, r = pipeWidth / 2;
    const Arm arms[] = {{rules::North, -r, -half, pipeWidth, half},
                        {rules::East, 0, -r, half, pipeWidth},
                        {rules::South, -r, 0, pipeWidth, half},
                        {rules::West, -half, -r, half, pipeWidth}};
    for (const Arm& a : arms) {
        if (!(sides & a.side)) continue;
        auto arm = engine::display::newRect(tile, a.left, a.top, a.w, a.h);
        arm->fill = pipeColor;
    }
    engine::display::newCircle(tile, 0, 0, r)->fill = pipeColor;
}

// The tile of cell (i, j), as the deal made it, shown at its state and
// answering every touch that begins on it.
engine::GroupPtr newTub(const GamePtr& game, int i, int j) {
    const Cell c{i, j};
    const rules::Tub& t = game->puzzle->tub(c);
    auto tub = engine::display::newGroup(game->board);
    tub->name = tubName(c);
    tub->x = cellX(i);
    tub->y = cellY(j);
    kit::place(tub, tilePicture(t.kind));
    drawPipe(tub, t.kind);
    tub->rotation = shownAngle(t.r);
    tub->onTouch([w = std::weak_ptr(game), c](engine::TouchEvent& e) {
        if (e.phase == engine::Phase::Began)
            if (auto g = w.lock()) turn(g, c);
        return true;
    });
    return tub;
}

// ---- Sparks, rings, dots ----

void runSpark(const engine::GroupPtr& board, const Spark& s, const char* stash) {
    auto bar = engine::display::newRect(board, s.x - s.w / 2, s.y - s.h / 2, s.w, s.h);
    bar->fill = sparkColor;
    bar->alpha = s.alpha;
    // The first run starts where the bar was put; every later one jumps back
    // to `from` and runs again.
    tween::Params again{.x = s.toX, .y = s.toY, .alpha = s.toAlpha, .time = sparkS, .repeat = tween::endless};
    kit::stashTransition(stash, bar,
                         {.x = s.toX, .y = s.toY, .alpha = s.toAlpha, .time = sparkS * 1000,
                          .delay = sparkPauseS * 1000, .onComplete = [w = std::weak_ptr(bar), s, stash, again] {
                              auto b = w.lock();
                              if (!b) return;
                              b->x = s.fromX;
                              b->y = s.fromY;
                              b->alpha = s.alpha;
                              main::gtStash[stash] = tween::to(b, again);
                          }});
}

void showRings(const engine::GroupPtr& board) {
    for (Cell c : rules::tJunctions) {
        auto ring = engine::display::newCircle(board, cellX(c.i), cellY(c.j), ringRadius);
        ring->fill = {0, 0, 0, 0};
        ring->stroke = ringColor;
        ring->strokeWidth = ringStroke;
        ring->alpha = 0;
        ring->hitTestable = false;
        transition::to(ring, {.alpha = 1, .time = ringsInMs, .delay = ringsInAt, .transition = Easing::OutQuad});
        transition::to(ring,
                       {.alpha = 0, .time = ringsOutMs, .delay = ringsOutAt, .transition = Easing::OutQuad});
    }
}

// ---- The per-frame test ----

void fadeLamp(Game& g, int n, const rules::LampFade& f) {
    transition::cancel(g.lampFades[n]);
    g.lampFades[n] = transition::to(g.lamps[n], {.alpha = f.alpha, .time = rules::lampFadeMs,
                                                 .delay = static_cast<double>(f.delayMs),
                                                 .transition = Easing::OutQuad});
}

void moveBubble(Game& g, BubbleMove m) {
    transition::Params to{.time = bubbleMs, .transition = Easing::OutQuad};
    switch (m) {
        case BubbleMove::None: return;
        case BubbleMove::Away:
            to.x = rules::bubbleRestX;
            to.alpha = 0;
            to.delay = bubbleHideAfter;
            break;
        case BubbleMove::HideInPlace:
            to.alpha = 0;
            to.delay = bubbleHideAfter;
            break;
        case BubbleMove::ShowFirst:
        case BubbleMove::ShowSecond:
            to.x = m == BubbleMove::ShowFirst ? rules::bubbleFirstX : rules::bubbleSecondX;
            to.alpha = 1;
            sfx::playSound("fastWoosh");
            break;
    }
    transition::cancel(g.bubbleMove);
    g.bubbleMove = transition::to(g.bubble, to);
}

void win() {
    main::main.clear();
    auto inv = engine::Box::open("inv");
    inv->set("victory", 1);
    inv->save();
    kit::stashTimer("winSound", winSoundAt, [] {
        sfx::playSound("find_object");
        sfx::loadSound("incent", winLine);
        sfx::playVoice("incent");
    });
    kit::stashTimer("winFilm", filmAt, [] { kit::leaveNow(finalFilm); });
}

void everyFrame(Game& g) {
    if (!g.puzzle || g.puzzle->won()) return;
    rules::Frame f = g.puzzle->frame();
    static constexpr const char* ledStash[3] = {"led1", "led2", "led3"};
    for (int n = 0; n < 3; ++n) {
        if (f.fade[n]) fadeLamp(g, n, *f.fade[n]);
        if (f.led[n]) kit::stashTimer(ledStash[n], rules::ledDelayMs, [] { sfx::playSound("led"); });
    }
    moveBubble(g, f.bubble);
    if (f.won) win();
}

// A tap on the bubble runs every armed help: the cells it sets show their new
// state at once, a turn in flight on one of them stops there.
void tapBubble(Game& g) {
    rules::HelpTap h = g.puzzle->tapBubble();
    if (!h.ran) return;
    for (Cell c : h.set) {
        auto& t = tile(g, c);
        transition::cancel(t);
        t->rotation = shownAngle(g.puzzle->tub(c).r);
    }
    moveBubble(g, h.bubble);
}

// ---- The board's scale ----

void fitBoard(engine::DisplayObject& board) {
    const auto k = static_cast<float>(common::fit::cardFactor());
    board.xReference = engine::display::contentWidth / 2;
    board.yReference = boardTop;
    board.x = engine::display::contentWidth / 2;
    board.y = common::fit::topOffset() - boardTopBelowVisible;
    board.xScale = board.yScale = k;
}

}  // namespace

std::string tubName(Cell c) { return "tub_" + std::to_string(c.i) + "_" + std::to_string(c.j); }

rules::Puzzle* puzzle() {
    auto g = common::currentState<Game>();
    return g && g->puzzle ? &*g->puzzle : nullptr;
}

engine::GroupPtr new_() {
    engine::analytics::init(dispose_all::flurryID);
    engine::analytics::logEvent("jeu pipe");

    sfx::loadSound("robpipe", robotLine);
    sfx::playVoice("robpipe");
    sfx::ensureMusic("pipe_music");

    palette_iphone::callpal();
    kit::stashTimer("jeu_pipe", gameLineAt, [] {
        sfx::loadSound("jeu_pipe", gameLine);
        sfx::playVoice("jeu_pipe");
    });

    auto game = common::freshState<Game>();
    Game& g = *game;
    g.root = std::make_shared<engine::Group>();
    g.board = engine::display::newGroup(g.root);
    kit::place(g.board, background);
    for (int n = 0; n < 3; ++n) g.lamps[n] = kit::place(g.board, pipe_look::lamps[n]);
    runSpark(g.board, entrySpark, "sparkIn");
    runSpark(g.board, exitSpark, "sparkOut");
    g.bubble = kit::place(g.board, bubblePicture);
    g.bubble->onTap(common::tapOn(game, tapBubble));
    pipe_look::placeLabels(g.board);

    g.puzzle.emplace([](int lo, int hi) { return engine::device().random(lo, hi); });
    for (int i = 1; i <= rules::columns; ++i)
        for (int j = 1; j <= rules::rows; ++j) tile(g, {i, j}) = newTub(game, i, j);

    main::main.set(common::later(game, everyFrame));

    if (engine::device().model == dotModel)
        for (const Dot& d : dots) interface::myWidget::dot(d.x, d.y, dotRadius);
    showRings(g.board);
    kit::place(g.board, borderLeft);
    kit::place(g.board, borderRight);
    fitBoard(*g.board);
    return g.root;
}

}  // namespace game::game_pipe::game_pipe
