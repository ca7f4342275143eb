/*
 * Keeps the pipe board's state and judges it by table: a path holds when each of its listed cells
 * is in a passing state, and no flow is traced through the tiles. Touches and helps change the
 * states, which the next frame tests. The frame also runs the help counter and arms the helps that
 * a bubble tap then uses up. Results go back as plain values for the caller to draw, and a
 * finished turn must be reported to free the lock.
 */
#include "game/game_pipe/pipe_rules.hpp"

#include <algorithm>

namespace game::game_pipe::pipe_rules {

namespace {

unsigned atStateOne(Kind kind) {
    switch (kind) {
        case Kind::Straight: return North | South;
        case Kind::Corner: return South | West;
        case Kind::T: return North | East | South;
    }
    return 0;
}

// A quarter turn clockwise: north goes east, east south, south west, west north.
unsigned quarterTurn(unsigned sides) { return ((sides << 1) | (sides >> 3)) & 0xF; }

}  // namespace

// State 1 takes no turn. A corner at state 3 takes two: South|West (12) becomes North|West (9),
// then North|East (3).
unsigned openings(Kind kind, int r) {
    unsigned sides = atStateOne(kind);
    for (int k = 1; k < r; ++k) sides = quarterTurn(sides);
    return sides;
}

std::uint8_t passing(const Route& route, Path path) {
    switch (path) {
        case Path::Lamp1: return route.lamp1;
        case Path::Lamp2: return route.lamp2;
        case Path::Lamp3: return route.lamp3;
        case Path::Exit: return route.exit;
    }
    return 0;
}

bool cellsMatch(const TubTable& table, Path path) {
    for (const auto& route : routes) {
        std::uint8_t ok = passing(route, path);
        if (!ok) continue;
        int r = table[route.cell.i - 1][route.cell.j - 1].r;
        // The range test comes first so that the shift stays valid. With st(1, 3), which is 10,
        // state 3 passes (8 & 10) and state 2 fails (4 & 10).
        if (r < 1 || r > 4 || !(ok & (1u << r))) return false;
    }
    return true;
}

Puzzle::Puzzle(const std::function<int(int, int)>& random) {
    for (int i = 1; i <= columns; ++i)
        for (int j = 1; j <= rows; ++j) {
            Tub& t = tub({i, j});
            t.kind = random(1, 2) == 1 ? Kind::Straight : Kind::Corner;
            t.r = random(1, 4);
        }
    // Only the kind is overwritten, so a fixed cell keeps its random state.
    for (const auto& f : fixedLayout) tub(f.cell).kind = f.kind;
    tub(entry).r = entryState;
}

bool Puzzle::touch(Cell c) {
    if (turning_) return false;
    turning_ = c;
    Tub& t = tub(c);
    // The state changes at once, so a frame can light a lamp or win while the picture is still
    // turning.
    t.r = t.r % 4 + 1;
    return true;
}

void Puzzle::turnEnded(Cell c) {
    // A late end for a tile that no longer holds the lock must not free another tile's turn.
    if (turning_ == c) turning_.reset();
}

BubbleMove Puzzle::moveBubble(BubbleMove m) {
    switch (m) {
        case BubbleMove::None: return m;
        case BubbleMove::Away:
            // Already away (or on its way): the move it makes stands.
            if (!bubbleShown_ && bubbleX_ == bubbleRestX) return BubbleMove::None;
            bubbleX_ = bubbleRestX;
            bubbleShown_ = false;
            return m;
        case BubbleMove::HideInPlace:
            if (!bubbleShown_) return BubbleMove::None;
            bubbleShown_ = false;
            return m;
        case BubbleMove::ShowFirst:
            bubbleX_ = bubbleFirstX;
            bubbleShown_ = true;
            return m;
        case BubbleMove::ShowSecond:
            bubbleX_ = bubbleSecondX;
            bubbleShown_ = true;
            return m;
    }
    return m;
}

void Puzzle::lamp(Frame& f, int k, bool holds) {
    const std::size_t n = static_cast<std::size_t>(k - 1);
    lit_[n] = holds;
    f.lit[n] = holds;
    if (holds) {
        if (!sound_[n]) {
            sound_[n] = true;
            f.led[n] = true;
        }
    } else if (k != 3) {
        sound_[n] = false;  // lamps 1 and 2 sound again at their next lighting, lamp 3 never
    }
    float target = holds ? 1.f : 0.f;
    // Reporting only changes keeps a steady lamp from restarting its fade every frame.
    if (target != target_[n]) {
        target_[n] = target;
        f.fade[n] = LampFade{target, holds ? lightDelayMs : darkDelayMs[n]};
    }
}

Frame Puzzle::frame() {
    Frame f;
    if (won_) return f;
    auto bubble = [&](BubbleMove m) {
        if (auto done = moveBubble(m); done != BubbleMove::None) f.bubble = done;
    };

    lamp(f, 1, cellsMatch(tubTable, Path::Lamp1));
    if (lit_[0] && !lamp1Seen_) {
        lamp1Seen_ = true;
        bubble(BubbleMove::Away);
        counter_ = 0;
        stage_ = 1;
    }
    lamp(f, 2, cellsMatch(tubTable, Path::Lamp2));
    if (lit_[1] && lit_[0]) bubble(BubbleMove::Away);
    // Needs lamp 1's result from this same frame, so lamp 1 must be tested earlier.
    lamp(f, 3, lit_[0] && cellsMatch(tubTable, Path::Lamp3));

    if (lit_[0] && lit_[1] && lit_[2] && cellsMatch(tubTable, Path::Exit)) {
        won_ = true;
        f.won = true;
        return f;
    }

    // Each cap lets the count go one past itself (501 in stage 0), so an offer's equality test
    // holds for a single frame per count.
    if (stage_ == 0 && counter_ <= stage0Cap) ++counter_;
    else if (stage_ == 1 && counter_ <= stage1Cap) ++counter_;

    if (stage_ == 0 && counter_ == firstHelpAt && !lit_[0]) {
        bubble(BubbleMove::ShowFirst);
        firstArmed_ = true;
    }
    // If both lamps are lit on that frame, the count moves on and the offer is skipped.
    if (stage_ == 1 && counter_ == secondHelpAt && (!lit_[0] || !lit_[1])) {
        stage_ = 2;
        bubble(BubbleMove::ShowSecond);
        secondArmed_ = true;
    }
    return f;
}

void Puzzle::setState(Cell c, int r, HelpTap& out) {
    tub(c).r = r;
    if (std::find(out.set.begin(), out.set.end(), c) == out.set.end()) out.set.push_back(c);
    // A tile turning under the help stops where the help put it; its turn
    // would otherwise end a quarter away from its state, holding the lock.
    if (turning_ == c) {
        turning_.reset();
        out.stoppedTurn = true;
    }
}

HelpTap Puzzle::tapBubble() {
    HelpTap out;
    auto bubble = [&](BubbleMove m) {
        if (auto done = moveBubble(m); done != BubbleMove::None) out.bubble = done;
    };
    if (firstArmed_) {
        firstArmed_ = false;
        out.ran = true;
        stage_ = 1;
        for (const auto& route : routes)
            if (route.firstHelp) setState(route.cell, route.firstHelp, out);
        bubble(BubbleMove::HideInPlace);
        counter_ = 0;
    }
    if (secondArmed_) {
        secondArmed_ = false;
        out.ran = true;
        for (const auto& route : routes)
            if (route.secondHelp) setState(route.cell, route.secondHelp, out);
        // When both helps run in one tap, this replaces the first one's hide in place.
        bubble(BubbleMove::Away);
    }
    return out;
}

}  // namespace game::game_pipe::pipe_rules
