// Every handle of the engine keeps one convention: true while its work is
// alive, ended by cancel() or remove(), inert once the work has ended, and
// never naming the work of a later launch.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio.hpp"
#include "engine/clock.hpp"
#include "engine/log.hpp"
#include "engine/particles.hpp"
#include "engine/physics.hpp"
#include "engine/physics_collision.hpp"
#include "engine/physics_joint.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "engine/tween.hpp"
#include "harness/test_driver.hpp"

using namespace engine;
using namespace harness;
namespace ph = engine::physics;
namespace pt = engine::particles;

namespace {

// One piece of work under way and what its handle says of it.
struct Work {
    // Each lambda of a Work holds its own copy of the handle, so ending through one copy and then
    // asking another also checks that copies agree. The lambdas are not mutable, so cancel() and
    // remove() must be callable on a const handle.
    std::function<bool()> alive;  // the handle, as a bool
    std::function<void()> end;    // its cancel() or remove()
    // Must be a value that would keep changing, or be lost, if the work went on: the first test
    // compares two readings of it.
    std::function<float()> shows;  // what the work has done so far (a count, a position)
    // Makes the work end by itself (it runs out, or its object goes); null for
    // work that lasts until it is removed.
    std::function<void()> runOut;
};

// Takes the centre, while newRect gets the top left corner: box(1000, 800, 2000, 20) covers x 0 to
// 2000 and y 790 to 810.
std::shared_ptr<Rect> box(float cx, float cy, float w = 40, float h = 40) {
    return display::newRect(nullptr, cx - w / 2, cy - h / 2, w, h);
}

// A box falling on a floor: it lands within the first second.
std::shared_ptr<Rect> fallingOnAFloor() {
    ph::start(ph::Sleeping::Never);
    // The floor's top is at y 790 and the box's bottom starts at 720, which leaves a fall of 70.
    ph::addBody(box(1000, 800, 2000, 20), ph::BodyType::Static);
    auto b = box(1000, 700);
    ph::addBody(b);
    return b;
}

// A row of the table. The last test calls start twice with a restart between, so start must set up
// all it needs (physics, particle types, objects) and lean on nothing from an earlier call.
struct Case {
    const char* what;
    std::function<Work(TestDriver&)> start;
};

const Case cases[] = {
    {"timer",
     [](TestDriver& d) {
         // Shared, because the callback and the Work both outlive this function; a reference to a
         // local would dangle.
         auto runs = std::make_shared<int>(0);
         // The delay lies between the 100 ms after which the tests still expect the work alive and
         // the 400 ms that runOut advances.
         auto h = timer::performWithDelay(300, [runs] { ++*runs; });
         return Work{[h] { return static_cast<bool>(h); }, [h] { h.cancel(); }, [runs] { return float(*runs); },
                     [&d] { d.advance(400); }};
     }},
    {"endless timer",
     [](TestDriver&) {
         auto runs = std::make_shared<int>(0);
         // With a count of 0 the timer repeats until cancelled, so there is no runOut.
         auto h = timer::performWithDelay(50, [runs] { ++*runs; }, 0);
         return Work{[h] { return static_cast<bool>(h); }, [h] { h.cancel(); }, [runs] { return float(*runs); }, {}};
     }},
    {"transition",
     [](TestDriver& d) {
         auto r = box(0, 0);
         auto h = transition::to(r, {.x = 1000, .time = 1000});
         return Work{[h] { return static_cast<bool>(h); }, [h] { h.cancel(); }, [r] { return r->x; },
                     [&d] { d.advance(1100); }};
     }},
    {"transition whose object goes",
     [](TestDriver&) {
         auto r = box(0, 0);
         auto h = transition::to(r, {.x = 1000, .time = 1000});
         return Work{[h] { return static_cast<bool>(h); }, [h] { h.cancel(); }, [r] { return r->x; },
                     [r] { r->removeSelf(); }};
     }},
    {"tween",
     [](TestDriver&) {
         auto r = box(0, 0);
         // Endless and reflecting, the tween has no end of its own; only removing its object can
         // finish it.
         auto h = tween::to(r, {.x = 1000, .time = 1, .repeat = tween::endless, .reflect = true});
         return Work{[h] { return static_cast<bool>(h); }, [h] { h.cancel(); }, [r] { return r->x; },
                     [r] { r->removeSelf(); }};
     }},
    {"sound play",
     [](TestDriver& d) {
         // A missing file plays as a silence of this length: still going after 100 ms, over after
         // runOut's 1600 ms.
         audio::setSilentMs(1500);
         auto h = audio::play(audio::loadSound("audio/missing.mp3"), {.channel = 12});
         return Work{[h] { return static_cast<bool>(h); }, [h] { h.cancel(); },
                     [] { return audio::isChannelActive(12) ? 1.0f : 0.0f; }, [&d] { d.advance(1600); }};
     }},
    {"sound play whose channel is taken",
     [](TestDriver&) {
         auto h = audio::play(audio::loadSound("audio/missing.mp3"), {.channel = 12});
         return Work{[h] { return static_cast<bool>(h); }, [h] { h.cancel(); },
                     [] { return audio::isChannelActive(12) ? 1.0f : 0.0f; },
                     [] { audio::play(audio::loadSound("audio/other.mp3"), {.channel = 12}); }};
     }},
    {"frame listener",
     [](TestDriver&) {
         auto runs = std::make_shared<int>(0);
         auto h = addFrameListener([runs] { ++*runs; });
         return Work{[h] { return static_cast<bool>(h); }, [h] { h.remove(); }, [runs] { return float(*runs); }, {}};
     }},
    {"collision listener",
     [](TestDriver&) {
         // The listener is removed after 100 ms, and the landing falls in the time advanced
         // afterwards, so a listener left behind would count a hit.
         fallingOnAFloor();
         auto hits = std::make_shared<int>(0);
         auto h = ph::addCollisionListener([hits](const ph::CollisionEvent&) { ++*hits; });
         return Work{[h] { return static_cast<bool>(h); }, [h] { h.remove(); }, [hits] { return float(*hits); }, {}};
     }},
    {"body",
     [](TestDriver&) {
         ph::start(ph::Sleeping::Never);
         auto r = box(500, 100);
         auto b = ph::addBody(r);
         return Work{[b] { return static_cast<bool>(b); }, [b] { b.remove(); }, [r] { return r->y; },
                     [r] { r->removeSelf(); }};
     }},
    {"touch joint",
     [](TestDriver&) {
         ph::start(ph::Sleeping::Never);
         // Without gravity, the joint's pull towards its target is what moves the box.
         ph::setGravity(0, 0);
         auto r = box(500, 500);
         ph::addBody(r);
         auto j = ph::newTouchJoint(r, 500, 500);
         j.setTarget(900, 500);
         return Work{[j] { return static_cast<bool>(j); }, [j] { j.remove(); },
                     [] { return float(ph::jointCount()); }, [r] { r->removeSelf(); }};
     }},
    {"emitter",
     [](TestDriver&) {
         pt::ParticleType t;
         t.image = "images/test/dot.png";
         t.width = t.height = 10;
         // Far longer than a test runs, so no particle dies of age and a changing count would mean
         // the emitter still emits.
         t.lifeMs = 100000;
         pt::newType("Dot", t);
         auto layer = display::newGroup();
         auto e = pt::newEmitter("Dots", layer, 1000, 700, 0, true);
         e.attach("Dot", 20, 100000);
         e.start();
         // Particles advance only when pt::update() is called, so a listener does it as the driver
         // runs frames.
         addFrameListener([] { pt::update(); });
         return Work{[e] { return static_cast<bool>(e); }, [e] { e.remove(); },
                     [] { return float(pt::count()); }, [layer] { layer->removeSelf(); }};
     }},
};

// The driver is a member, so it is built before the constructor body and destroyed after the
// destructor body: the log is quiet for the test itself, not for the driver's first launch or its
// end.
struct Handles : ::testing::Test {
    Handles() { setLogQuiet(true); }
    ~Handles() override { setLogQuiet(false); }
    TestDriver d;
};

}  // namespace

TEST_F(Handles, EndingAHandleStopsItsWorkAndLeavesItInert) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Work w = c.start(d);
        EXPECT_TRUE(w.alive());
        d.advance(100);
        EXPECT_TRUE(w.alive());
        w.end();
        EXPECT_FALSE(w.alive());
        // One frame lets whatever the ending leaves settle before the reading that serves as the
        // baseline.
        d.frames(1);
        float after = w.shows();
        // Longer than the 300 ms timer, the 1000 ms transition and the 1500 ms silence, so work
        // that had survived would show.
        d.advance(2000);
        EXPECT_EQ(w.shows(), after) << "the work went on after it was ended";
        w.end();  // a second end does nothing
        EXPECT_FALSE(w.alive());
        // All cases share one driver; a new launch keeps this case's objects and listeners out of
        // the next.
        d.restart();
    }
}

TEST_F(Handles, WorkThatEndsByItselfLeavesItsHandleFalse) {
    for (const auto& c : cases) {
        Work w = c.start(d);
        // Whether work can run out is known only from the Work that start returns, so it is
        // already under way here and the restart clears it.
        if (!w.runOut) {
            d.restart();
            continue;
        }
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(w.alive());
        w.runOut();
        d.frames(1);
        EXPECT_FALSE(w.alive());
        w.end();  // ending what has ended does nothing
        d.restart();
    }
}

TEST_F(Handles, AHandleFromAnEarlierLaunchNamesNothingInTheNext) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Work old = c.start(d);
        // The old work is still alive at this point; the restart alone must make its handle false.
        d.restart();
        // Starting the same case again gives the old handle its best chance of matching the new
        // work, as with two plays on channel 12.
        Work now = c.start(d);
        EXPECT_FALSE(old.alive());
        old.end();  // must not end the new launch's work
        EXPECT_TRUE(now.alive());
        // Catches an ending that would take effect only on a later frame.
        d.advance(100);
        EXPECT_TRUE(now.alive());
        d.restart();
    }
}

TEST(HandlesByDefault, ADefaultHandleIsNeverAlive) {
    // Keeps a launch running while the empty handles are asked.
    TestDriver d;
    EXPECT_FALSE(TimerHandle{});
    EXPECT_FALSE(TransitionHandle{});
    EXPECT_FALSE(TweenHandle{});
    EXPECT_FALSE(FrameHandle{});
    EXPECT_FALSE(PlayHandle{});
    EXPECT_FALSE(ph::CollisionHandle{});
    EXPECT_FALSE(ph::Body{});
    EXPECT_FALSE(ph::Joint{});
    EXPECT_FALSE(pt::Emitter{});
    // Ending them does nothing either.
    TimerHandle{}.cancel();
    PlayHandle{}.cancel();
    FrameHandle{}.remove();
}
