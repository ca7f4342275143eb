// The display tree, reference points, removal and touch dispatch.
#include <gtest/gtest.h>

#include "engine/display.hpp"
#include "engine/input.hpp"
#include "harness/test_driver.hpp"
#include "engine/transition.hpp"

using namespace engine;
using namespace harness;

namespace {
// gtest builds a new Tree for every TEST_F, so each test starts with its own driver and what it
// adds to the tree goes through that one.
struct Tree : ::testing::Test {
    TestDriver d;
};
}  // namespace

TEST_F(Tree, RectsAndTextsFromTheirTopLeftImagesByTheirCentre) {
    // x and y end up at the centre, although a rect is placed by its top-left corner: 100 + 50 / 2
    // = 125 and 200 + 40 / 2 = 220.
    auto r = display::newRect(nullptr, 100, 200, 50, 40);
    EXPECT_FLOAT_EQ(r->x, 125);
    EXPECT_FLOAT_EQ(r->y, 220);
    auto im = display::newImage(nullptr, "images/a.png", 60, 30, 500, 400);
    // An image is placed by its centre, so 60 by 30 at (500, 400) reaches from 500 - 30 = 470 on
    // the left to 400 + 15 = 415 at the bottom.
    Bounds b = im->contentBounds();
    EXPECT_FLOAT_EQ(b.xMin, 470);
    EXPECT_FLOAT_EQ(b.yMax, 415);
    auto t = display::newText(nullptr, "Bonjour", 10, 20, "Lobster", 40);
    b = t->contentBounds();
    EXPECT_NEAR(b.xMin, 10, 1e-3);
    EXPECT_NEAR(b.yMin, 20, 1e-3);
}

TEST_F(Tree, ReferencePointKeepsThePlaceAndBecomesThePivot) {
    auto im = display::newImage(nullptr, "a.png", 100, 50, 300, 300);
    // The picture stays put and x, y are rewritten to the new point: 300 - 100 / 2 = 250 and 300 -
    // 50 / 2 = 275.
    im->setReferencePoint(RefPoint::TopLeft);
    EXPECT_FLOAT_EQ(im->x, 250);
    EXPECT_FLOAT_EQ(im->y, 275);
    im->x = 0;
    im->y = 0;
    Bounds b = im->contentBounds();
    EXPECT_FLOAT_EQ(b.xMin, 0);
    EXPECT_FLOAT_EQ(b.yMin, 0);
    im->rotation = 90;  // turns about the top-left corner, clockwise
    // With y pointing down, a clockwise quarter turn about (0, 0) takes the far corner (100, 50)
    // to (-50, 100), hence the two limits below.
    b = im->contentBounds();
    EXPECT_NEAR(b.xMin, -50, 1e-3);
    EXPECT_NEAR(b.yMax, 100, 1e-3);
    // The point is changed while the image is still turned. Once it is upright again its bottom
    // edge must lie at y, wherever that now is.
    im->setReferencePoint(RefPoint::BottomCenter);
    im->rotation = 0;
    b = im->contentBounds();
    EXPECT_NEAR(b.yMax, im->y, 1e-3);
}

TEST_F(Tree, GroupsOrderAndIndexes) {
    auto g = display::newGroup();
    auto a = display::newRect(g, 0, 0, 1, 1);
    auto b = display::newRect(g, 0, 0, 1, 1);
    auto c = display::newRect(g, 0, 0, 1, 1);
    // Indexes start at 1 at the back. The order goes a b c, then b c a, then c b a; inserting e at
    // 2 gives c e b a, and moving it to the end gives c b a e, still four children.
    a->toFront();
    EXPECT_EQ(g->child(3), a);
    c->toBack();
    EXPECT_EQ(g->child(1), c);
    auto e = std::make_shared<Rect>(1, 1);
    g->insert(2, e);
    EXPECT_EQ(g->indexOf(e.get()), 2);
    g->insert(99, e);  // clamped, moved
    EXPECT_EQ(g->indexOf(e.get()), 4);
    EXPECT_EQ(g->numChildren(), 4);
}

TEST_F(Tree, RemoveSelfDetachesTheSubtreeDropsListenersAndTransitions) {
    auto g = display::newGroup();
    auto r = display::newRect(g, 0, 0, 100, 100);
    r->onTap([](TapEvent&) { return true; });
    transition::to(r, {.x = 50, .time = 1000});
    // The listener and the transition belong to the child but the group is removed, so this shows
    // that removal reaches the whole subtree.
    g->removeSelf();
    EXPECT_TRUE(r->isRemoved());
    EXPECT_FALSE(r->tapListener);
    EXPECT_FALSE(r->isShownInTree());
    d.frames(2);
    EXPECT_EQ(d.rt().transitions.running(), 0u);
    g->removeSelf();  // twice is harmless
    auto again = std::make_shared<Group>();
    again->insert(r);  // a removed object stays out
    EXPECT_EQ(again->numChildren(), 0);
}

TEST_F(Tree, TouchGoesFrontToBackUntilAHandlerTakesIt) {
    std::vector<std::string> got;
    auto back = display::newRect(nullptr, 0, 0, 200, 200);
    // Added later, so it lies in front of the other rect; (100, 100) is inside both.
    auto front = display::newRect(nullptr, 50, 50, 100, 100);
    back->onTouch([&](TouchEvent& e) {
        if (e.phase == Phase::Began) got.push_back("back");
        return true;
    });
    front->onTouch([&](TouchEvent& e) {
        if (e.phase == Phase::Began) got.push_back("front");
        return false;  // passes it on
    });
    d.tap(100, 100);
    EXPECT_EQ(got, (std::vector<std::string>{"front", "back"}));
    got.clear();
    front->onTouch([&](TouchEvent& e) {
        if (e.phase == Phase::Began) got.push_back("front");
        return true;
    });
    d.tap(100, 100);
    EXPECT_EQ(got, (std::vector<std::string>{"front"}));
}

TEST_F(Tree, HiddenOrTransparentObjectsTakeNothingButHitZonesDo) {
    int taps = 0;
    auto g = display::newGroup();
    auto zone = display::newHitZone(g, 0, 0, 100, 100);
    zone->onTap([&](TapEvent&) { ++taps; return true; });
    d.tap(50, 50);
    EXPECT_EQ(taps, 1);
    // Each cause of hiding is undone before the next one is tried, so every tap tests one alone:
    // the group's alpha, the group's visibility, then the zone's own alpha. The count must stay at
    // 1 throughout.
    g->alpha = 0;
    d.tap(50, 50);
    g->alpha = 1;
    g->isVisible = false;
    d.tap(50, 50);
    g->isVisible = true;
    zone->alpha = 0;
    d.tap(50, 50);
    EXPECT_EQ(taps, 1);
}

TEST_F(Tree, GroupListenerTakesTouchesOnItsChildrenAfterTheirOwn) {
    std::vector<std::string> got;
    auto g = display::newGroup();
    auto kid = display::newRect(g, 0, 0, 50, 50);
    display::newRect(g, 100, 0, 50, 50);
    g->onTap([&](TapEvent&) { got.push_back("group"); return true; });
    kid->onTap([&](TapEvent&) { got.push_back("kid"); return false; });
    // The kid returns false, so the group hears this tap as well. The next one lands on the second
    // rect, which has no listener, and goes to the group directly.
    d.tap(25, 25);
    d.tap(125, 25);
    d.tap(80, 25);  // between the children: the group has no area of its own
    EXPECT_EQ(got, (std::vector<std::string>{"kid", "group", "group"}));
}

TEST_F(Tree, HitTestFollowsRotationScaleAndMasks) {
    int taps = 0;
    auto r = display::newRect(nullptr, 0, 0, 200, 20);  // a long bar around (100, 10)
    r->onTap([&](TapEvent&) { ++taps; return true; });
    r->x = 500;
    r->y = 500;
    r->rotation = 90;
    // Turned, the bar covers x 490 to 510 and y 400 to 600. The point (580, 500) tapped next would
    // hit only the unturned bar.
    d.tap(500, 580);  // along the turned bar
    EXPECT_EQ(taps, 1);
    d.tap(580, 500);
    EXPECT_EQ(taps, 1);
    r->rotation = 0;
    // Half the width leaves x 450 to 550, so 560 misses and 540 hits.
    r->xScale = 0.5f;
    d.tap(560, 500);
    EXPECT_EQ(taps, 1);
    d.tap(540, 500);
    EXPECT_EQ(taps, 2);

    auto g = display::newGroup();
    auto big = display::newRect(g, 1000, 1000, 400, 400);
    int masked = 0;
    big->onTap([&](TapEvent&) { ++masked; return true; });
    g->setMask({"mask.png", 200, 200, 1200, 1200, 1, 1, true});
    d.tap(1200, 1200);
    // This point is about 255 from the mask's centre at (1200, 1200), yet still within the rect's
    // 1000 to 1400, so only the mask on the parent group can refuse it.
    d.tap(1020, 1020);  // inside the rect, outside the round mask
    EXPECT_EQ(masked, 1);
}

TEST_F(Tree, FocusKeepsATouchAndIsReleasedWhenTheObjectGoes) {
    std::vector<Phase> phases;
    auto r = display::newRect(nullptr, 0, 0, 100, 100);
    r->onTouch([&](TouchEvent& e) {
        phases.push_back(e.phase);
        if (e.phase == Phase::Began) input::setFocus(e.target, e.id);
        return true;
    });
    d.touch(Phase::Began, 50, 50);
    d.touch(Phase::Moved, 900, 900);  // far outside: still ours
    EXPECT_EQ(phases.size(), 2u);
    r->removeSelf();
    // Back over the place where the rect was: the count stays at the Began and the first Moved, so
    // a removed object gets neither the rest of its touch nor its end.
    d.touch(Phase::Moved, 50, 50);
    d.touch(Phase::Ended, 50, 50);
    EXPECT_EQ(phases.size(), 2u);
}

TEST_F(Tree, WithoutMultitouchOnlyTheFirstFingerCounts) {
    std::vector<int> ids;
    auto r = display::newRect(nullptr, 0, 0, 1000, 1000);
    r->onTouch([&](TouchEvent& e) {
        if (e.phase == Phase::Began) ids.push_back(e.id);
        return true;
    });
    d.touch(Phase::Began, 10, 10, 1);
    // The first finger is still down here, so this one is ignored. It is lifted before multitouch
    // is turned on, after which two fingers held together both count.
    d.touch(Phase::Began, 20, 20, 2);
    EXPECT_EQ(ids, (std::vector<int>{1}));
    d.touch(Phase::Ended, 10, 10, 1);
    input::setMultitouch(true);
    d.touch(Phase::Began, 10, 10, 3);
    d.touch(Phase::Began, 20, 20, 4);
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 4}));
}

TEST_F(Tree, ADragIsNoTap) {
    int taps = 0;
    auto r = display::newRect(nullptr, 0, 0, 1000, 1000);
    r->onTap([&](TapEvent&) { ++taps; return true; });
    // The whole drag stays inside the rect, so it is the movement, not leaving the object, that
    // keeps it from being a tap. The plain tap afterwards shows the listener still works.
    d.drag(100, 100, 600, 100, 200);
    EXPECT_EQ(taps, 0);
    d.tap(100, 100);
    EXPECT_EQ(taps, 1);
}
