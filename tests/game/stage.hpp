// Finding what a screen put on the stage by name, and touching it where it shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.hpp"
#include "engine/skeleton.hpp"
#include "game/common/adult_gate.hpp"
#include "game/common/fit.hpp"
#include "harness/test_driver.hpp"

namespace gametest {

// A place on the screen, in content coordinates.
struct Spot {
    float x, y;
};

// The centres of the adventure toolbar's buttons on the open bar (its centre
// 95 above the bottom edge, 1441), and of the toggle that opens it.
namespace toolbar {
constexpr Spot toggle{65, 1436};
constexpr Spot home{275, 1435}, adventure{525, 1435}, map{855, 1434}, machine{1160, 1440}, inventory{1425, 1435},
    library{1710, 1442}, help{1949, 1434};
}  // namespace toolbar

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

// The backmost object of that name, or null.
inline engine::ObjPtr backmostNamed(std::string_view name) {
    auto all = allNamed(name);
    return all.empty() ? nullptr : all.front();
}

// The frontmost skeleton of that name, or null.
inline std::shared_ptr<engine::Skeleton> skeletonNamed(std::string_view name) {
    return std::dynamic_pointer_cast<engine::Skeleton>(named(name));
}

// The animation that skeleton plays now ("" when there is none).
inline std::string playingNow(std::string_view skeleton) {
    auto s = skeletonNamed(skeleton);
    if (!s || !s->state().current()) return "";
    return s->state().current()->animation;
}

// The middle of an object as it shows on screen.
inline void centreOf(const engine::ObjPtr& o, float& x, float& y) {
    auto b = o->contentBounds();
    x = (b.xMin + b.xMax) / 2;
    y = (b.yMin + b.yMax) / 2;
}

// Whether an object shows whole on the visible part of the screen, above the
// closed adventure toolbar's edge, where a child sees it and can touch it.
inline ::testing::AssertionResult inSightAboveTheToolbar(const engine::ObjPtr& o) {
    if (!o) return ::testing::AssertionFailure() << "nothing to look at";
    const auto b = o->contentBounds();
    const float top = game::common::fit::topOffset(), bottom = game::common::fit::bottomEdge();
    float edge = bottom;
    if (auto bar = named("fond_toolbar")) edge = std::min(edge, bar->contentBounds().yMin);
    if (b.yMin >= top && b.yMax <= edge && b.xMin >= 0 && b.xMax <= engine::display::contentWidth)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << o->name << "\" spans y " << b.yMin << " to " << b.yMax << ", x "
                                         << b.xMin << " to " << b.xMax << "; the screen shows y " << top << " to "
                                         << edge << " above the toolbar";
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

// The adventure toolbar opened by its toggle and, once it has slid open,
// its button at `button` tapped.
inline void throughToolbar(harness::TestDriver& d, Spot button) {
    d.tap(toolbar::toggle.x, toolbar::toggle.y);
    d.advance(600);
    d.tap(button.x, button.y);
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
