/*
 * Holds back a request to leave the game until one finger has pressed a ring long enough. askToGo
 * creates a Gate, and build draws it and wires its listeners, which reach it through weak
 * pointers. From there onRing drives the hold: startHold claims the finger and starts a repeating
 * timer whose ticks run fillOneMore, and letGo undoes it when the finger is lost. The last tick
 * closes the gate and then calls goOutside. The finger and filled fields carry the state between
 * these steps, and showSeconds redraws the ring from filled.
 */
#include "game/common/adult_gate.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/device.hpp"
#include "engine/display.hpp"
#include "engine/input.hpp"
#include "engine/services.hpp"
#include "engine/timer.hpp"
#include "game/common/page.hpp"
#include "game/common/screen_state.hpp"
#include "game/main.hpp"
#include "game/settings.hpp"

namespace game::common::adult_gate {

namespace {

namespace display = engine::display;

// ---- The panel, around the middle of the visible screen (offsets from it).
constexpr float panelWidth = 1100, panelHeight = 720, panelRadius = 40;
// With its dots the ring reaches 115 + 11 = 126 sideways from the middle, so it stays clear of the
// close button, whose left edge is at 280.
constexpr float titleY = -270, bodyTop = -200, bodyWidth = 980, ringY = 130, ringRadius = 115;
constexpr float closeLeft = 280, closeTop = 250, closeWidth = 220, closeHeight = 76;
constexpr int ringDots = 24;  // the ring fills one dot at a time, clockwise from the top
constexpr float dotRadius = 11;
// A finger may wander this far past the ring while it holds.
constexpr float ringSlack = 60;
// The tap that opened the gate, and any in the next moments, does not close it.
constexpr double closesAfterMs = 300;

constexpr const char* title = "Pour les parents";
// The text names three seconds on its own account, so it has to change together with holdMs. The
// no-break space keeps the number and its unit on one line.
constexpr const char* body =
    "Ce bouton sort du jeu.\nDemande à un adulte d'appuyer sur le rond\nsans lever le doigt pendant 3\u00A0secondes.";
constexpr const char* closeLabel = "Fermer";

constexpr engine::Color ink{167, 93, 23, 255}, lit{222, 128, 27, 255}, unlit{214, 196, 168, 255},
    paper{250, 242, 222, 255};

struct Gate {
    engine::GroupPtr group;
    std::shared_ptr<engine::Circle> ring;
    std::vector<std::shared_ptr<engine::Circle>> dots;
    std::shared_ptr<engine::Text> seconds;
    Outside where = Outside::MailToMaker;
    int finger = -1;  // the touch holding the ring, -1: none
    int filled = 0;   // dots lit
    engine::TimerHandle hold;
    double openedAt = 0;
    // The gate stays up while a finger holds the ring, so a second finger's tap elsewhere cannot
    // end the hold.
    bool closable() const { return finger < 0 && engine::runtime().clock.now() - openedAt >= closesAfterMs; }
};
using GatePtr = std::shared_ptr<Gate>;

// The gate on show, held weakly: it leaves with its screen.
std::weak_ptr<Gate>& current() {
    struct Current {
        std::weak_ptr<Gate> gate;
    };
    return engine::runtime().facility<Current>().gate;
}

void goOutside(Outside where) {
    switch (where) {
        case Outside::OtherAppInStore: engine::native::openUrl(settings::otherAppStorePage()); break;
        case Outside::MakerSocialPage: engine::native::openUrl(settings::makerSocialPage()); break;
        case Outside::MailToMaker: engine::native::composeMail(settings::contactMail(), ""); break;
    }
}

void showSeconds(Gate& g) {
    // Rounds up, so a second is shown until it has fully passed: 7 dots leave 2125 ms and show 3,
    // 8 dots leave 2000 ms and show 2. The tiny subtraction keeps a rounding error just above a
    // whole number from showing one second too many.
    int left = static_cast<int>(std::ceil((holdMs - holdMs * g.filled / ringDots) / 1000 - 1e-9));
    g.seconds->setText(std::to_string(std::max(left, 0)) + "\u00A0s");
    for (int i = 0; i < ringDots; ++i) {
        const auto& c = i < g.filled ? lit : unlit;
        g.dots[static_cast<size_t>(i)]->setFillColor(c.r, c.g, c.b);
    }
}

// The finger left, slid off or had company: the ring empties.
void letGo(Gate& g) {
    engine::timer::cancel(g.hold);
    if (g.finger >= 0) engine::input::clearFocus(g.finger);
    g.finger = -1;
    g.filled = 0;
    showSeconds(g);
}

void close(const GatePtr& g) {
    letGo(*g);
    if (g->group) g->group->removeSelf();
}

void fillOneMore(const GatePtr& gp) {
    Gate& g = *gp;
    if (!g.group || g.group->isRemoved()) {  // its screen has gone, without its tear-down
        engine::timer::cancel(g.hold);
        return;
    }
    ++g.filled;
    showSeconds(g);
    if (g.filled < ringDots) return;
    Outside where = g.where;
    // Closing first cancels the timer and gives back the finger, so the gate is already gone when
    // the outside address opens.
    close(gp);
    goOutside(where);
}

void startHold(const GatePtr& gp, int finger) {
    Gate& g = *gp;
    g.finger = finger;
    g.filled = 0;
    // The focus keeps this finger's events coming to the ring when it slides past the edge, which
    // the distance check in onRing needs.
    engine::input::setFocus(g.ring, finger);
    // One dot a step until the ring is full; stashed, so the tear-down stops it.
    std::weak_ptr<Gate> w = gp;
    // 24 steps of 3000 / 24 = 125 ms make up the full hold. The first dot lights after 125 ms, not
    // at the press, so the last one lights at 3000 ms.
    g.hold = engine::timer::performWithDelay(holdMs / ringDots, [w] {
        if (auto p = w.lock()) fillOneMore(p);
    }, ringDots);
    main::timerStash["adultGate"] = g.hold;
}

bool onRing(const GatePtr& gp, engine::TouchEvent& e) {
    Gate& g = *gp;
    switch (e.phase) {
        case engine::Phase::Began:
            // A second finger is ignored while the first one holds; the moves and lifts below
            // likewise count just for the holding finger.
            if (g.finger < 0) startHold(gp, e.id);
            break;
        case engine::Phase::Moved:
            if (e.id == g.finger) {
                auto b = g.ring->contentBounds();
                float dx = e.x - (b.xMin + b.xMax) / 2, dy = e.y - (b.yMin + b.yMax) / 2;
                // Half the ring's width plus the slack: for bounds 230 wide the finger may stray
                // 115 + 60 = 175 from the centre. Comparing squares spares a square root.
                float reach = (b.xMax - b.xMin) / 2 + ringSlack;
                if (dx * dx + dy * dy > reach * reach) letGo(g);
            }
            break;
        case engine::Phase::Ended:
        case engine::Phase::Cancelled:
            if (e.id == g.finger) letGo(g);
            break;
    }
    return true;
}

// Elsewhere on the gate: the panel keeps touches from the screen behind, and
// a tap outside it closes the gate.
void armCatcher(const GatePtr& gp, const std::shared_ptr<engine::Rect>& zone, bool closes) {
    std::weak_ptr<Gate> w = gp;
    zone->onTouch(swallowTouch);
    zone->onTap([w, closes](engine::TapEvent&) {
        if (auto g = w.lock(); g && closes && g->closable()) close(g);
        return true;
    });
}

void build(const GatePtr& gp) {
    Gate& g = *gp;
    const auto& dev = engine::device();
    const float cx = static_cast<float>(dev.screenOriginX() + dev.viewableContentWidth() / 2);
    const float cy = static_cast<float>(dev.screenOriginY() + dev.viewableContentHeight() / 2);

    g.group = display::newGroup();
    g.group->name = std::string(names::gate);
    // Starts one content size above and to the left and spans three, so the dimming also covers
    // screen area beyond the content's edges.
    auto dim = display::newRect(g.group, -display::contentWidth, -display::contentHeight, 3 * display::contentWidth,
                                3 * display::contentHeight);
    dim->setFillColor(0, 0, 0, 150);
    armCatcher(gp, dim, true);

    auto panel = display::newRoundedRect(g.group, cx - panelWidth / 2, cy - panelHeight / 2, panelWidth, panelHeight,
                                         panelRadius);
    panel->setFillColor(paper.r, paper.g, paper.b);
    panel->setStrokeColor(ink.r, ink.g, ink.b);
    panel->strokeWidth = 8;
    armCatcher(gp, panel, false);

    page::centredText(g.group, title, "Lobster", 70, cx, cy + titleY)->setTextColor(lit.r, lit.g, lit.b);
    auto text = display::newText(g.group, body, cx - bodyWidth / 2, cy + bodyTop, main::infoFont, 40, bodyWidth, 0,
                                 engine::TextAlign::Center);
    text->setTextColor(ink.r, ink.g, ink.b);

    g.ring = display::newCircle(g.group, cx, cy + ringY, ringRadius);
    g.ring->name = std::string(names::ring);
    g.ring->setFillColor(255, 250, 238);
    g.ring->setStrokeColor(ink.r, ink.g, ink.b);
    g.ring->strokeWidth = 10;
    g.ring->onTouch([w = std::weak_ptr<Gate>(gp)](engine::TouchEvent& e) {
        auto p = w.lock();
        return p ? onRing(p, e) : true;
    });
    g.ring->onTap(swallowTap);
    for (int i = 0; i < ringDots; ++i) {
        // Angle 0 puts dot 0 at the top, since sine is 0 and cosine 1 there; dot 6 is at a quarter
        // turn, on the right, so the order runs clockwise.
        double a = 2 * M_PI * i / ringDots;
        g.dots.push_back(display::newCircle(g.group, cx + static_cast<float>(ringRadius * std::sin(a)),
                                            cy + ringY - static_cast<float>(ringRadius * std::cos(a)), dotRadius));
    }
    g.seconds = page::centredText(g.group, "", main::biblioFontBold, 56, cx, cy + ringY);
    g.seconds->setTextColor(ink.r, ink.g, ink.b);
    showSeconds(g);

    auto closeButton = display::newRoundedRect(g.group, cx + closeLeft, cy + closeTop, closeWidth, closeHeight, 20);
    closeButton->name = std::string(names::close);
    closeButton->setFillColor(lit.r, lit.g, lit.b);
    closeButton->onTouch(swallowTouch);
    closeButton->onTap([w = std::weak_ptr<Gate>(gp)](engine::TapEvent&) {
        if (auto p = w.lock(); p && p->closable()) close(p);
        return true;
    });
    page::centredText(g.group, closeLabel, main::infoFont, 38, cx + closeLeft + closeWidth / 2,
                      cy + closeTop + closeHeight / 2)
        ->setTextColor(255, 255, 255);
}

}  // namespace

bool isOpen() {
    auto g = current().lock();
    // The Gate can outlive its picture, so a removed group counts as closed.
    return g && g->group && !g->group->isRemoved();
}

void askToGo(Outside where) {
    if (!settings::outsideLinks() || isOpen()) return;
    auto g = freshState<Gate>();  // its listeners and timer hold it weakly
    g->where = where;
    g->openedAt = engine::runtime().clock.now();
    build(g);
    current() = g;
}

}  // namespace game::common::adult_gate
