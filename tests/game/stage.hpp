// Finding what a screen put on the stage by name, and touching it where it shows.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/display.hpp"
#include "game/common/adult_gate.hpp"
#include "harness/test_driver.hpp"

namespace gametest {

// Every object of that name on the stage that has not been removed, back to front.
inline std::vector<engine::ObjPtr> allNamed(std::string_view name) {
    std::vector<engine::ObjPtr> found;
    engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
        if (o.name == name && !o.isRemoved()) found.push_back(o.shared_from_this());
    });
    return found;
}

// The frontmost object of that name, or null.
inline engine::ObjPtr named(std::string_view name) {
    auto all = allNamed(name);
    return all.empty() ? nullptr : all.back();
}

// The middle of an object as it shows on screen.
inline void centreOf(const engine::ObjPtr& o, float& x, float& y) {
    auto b = o->contentBounds();
    x = (b.xMin + b.xMax) / 2;
    y = (b.yMin + b.yMax) / 2;
}

// Taps the middle of an object as it shows on screen.
inline void tapOn(harness::TestDriver& d, const engine::ObjPtr& o) {
    ASSERT_TRUE(o) << "nothing to tap";
    float x, y;
    centreOf(o, x, y);
    d.tap(x, y);
}

inline void tapOn(harness::TestDriver& d, std::string_view name) {
    auto o = named(name);
    ASSERT_TRUE(o) << "nothing named " << name;
    tapOn(d, o);
}

// A grown-up's way through the adult gate when it shows: a finger held on its
// ring for the whole time, then lifted. False when no gate shows.
inline bool passAdultGate(harness::TestDriver& d, double holdMs = game::common::adult_gate::holdMs) {
    auto ring = named(game::common::adult_gate::names::ring);
    if (!ring || !ring->isShownInTree()) return false;
    float x, y;
    centreOf(ring, x, y);
    d.touch(engine::Phase::Began, x, y, 7);
    d.advance(holdMs + 50);
    d.touch(engine::Phase::Ended, x, y, 7);
    d.frames(1);
    return true;
}

}  // namespace gametest
