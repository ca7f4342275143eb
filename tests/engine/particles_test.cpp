// Particle effects on the virtual clock: emission counts, cycles, life, alpha and
// scale at given ages, motion, birth areas, removal off screen, names and clean-up.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/clock.hpp"
#include "engine/log.hpp"
#include "engine/particles.hpp"
#include "harness/test_driver.hpp"

using namespace engine;
using namespace harness;
namespace pt = engine::particles;

namespace {

// Particles that stay where they are born for a long time.
pt::ParticleType still() {
    // Births can only be counted exactly if nothing dies or is removed meanwhile. A life of 100000
    // ms is far longer than the time these tests let pass, and removal off screen is switched off,
    // so liveCount equals the number born unless a test shortens the life again.
    pt::ParticleType t;
    t.image = "images/test/dot.png";
    t.width = t.height = 10;
    t.lifeMs = 100000;
    t.removeOffScreen = false;
    return t;
}

// Members are built in order: the driver, then the group, then the listener that the constructor
// body registers on that driver. Without that listener no frame would call update, and every count
// would stay at zero.
struct Particles : ::testing::Test {
    TestDriver d;
    GroupPtr layer = display::newGroup();
    Particles() { addFrameListener([] { pt::update(); }); }  // the screen's frame slot

    pt::Emitter emitterWith(const pt::ParticleType& t, double rate, double ms, double delay = 0, bool loops = false,
                            float x = 1000, float y = 700, float rotation = 0) {
        // The names "T" and "E1" are fixed, and a name in use keeps its first registration. A
        // second call within one test therefore needs pt::cleanUp first, or a new driver. The
        // emitter comes back attached but not started.
        pt::newType("T", t);
        auto e = pt::newEmitter("E1", layer, x, y, rotation, loops);
        e.attach("T", rate, ms, delay);
        return e;
    }
    // The one particle of an emitter.
    pt::Particle& only(const pt::Emitter& e) {
        // With several particles alive the last one visited is returned. The expectation does not
        // stop the test, so a caller must make sure that at least one particle lives before using
        // the reference.
        pt::Particle* p = nullptr;
        e.forEachParticle([&](pt::Particle& q) { p = &q; });
        EXPECT_NE(p, nullptr);
        return *p;
    }
};

}  // namespace

TEST(ParticleCounts, ExactForRatesBelowAndAboveTheFrameRate) {
    struct Case {
        double rate, durationMs, atMs;
        size_t count;
    };
    // Births fall at 0, 1000/rate, 2000/rate and so on, and one due exactly at the sampling moment
    // is not counted yet. At 15 a second the births up to 500 ms are those at 0 to 466.7 ms, which
    // makes 8; at 1000 ms the sixteenth is just due, so 15 are counted. A burst is limited by its
    // duration: 80 a second for 500 ms gives 40, however late the look.
    const Case cases[] = {
        {15, 99999, 1000, 15},  {15, 99999, 500, 8},   // one at once, then one every 66.7 ms
        {7, 99999, 3000, 21},   {1, 99999, 10000, 10}, {2.5, 99999, 10000, 25},
        {60, 99999, 1000, 60},  {100, 99999, 1000, 100}, {100, 99999, 250, 25},
        {240, 99999, 1000, 240}, {80, 500, 3000, 40},  // the ammonites' burst: 80 a second for 500 ms
        {40, 200, 1000, 8},     {4, 6000, 8000, 24},   // the dust burst; the pterodactyl flight
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " a second for " << c.durationMs << " ms, at " << c.atMs);
        // Each case registers "T" and "E1" again without a clean-up, so it depends on a new driver
        // starting with no types and no emitters.
        TestDriver d;
        addFrameListener([] { pt::update(); });
        pt::newType("T", still());
        auto e = pt::newEmitter("E1", nullptr, 1000, 700);
        e.attach("T", c.rate, c.durationMs);
        e.start();
        // One call covers the whole time, but the frame listener must run many times on the way: a
        // single update after a long gap would count as one frame only.
        d.advance(c.atMs);
        EXPECT_EQ(e.liveCount(), c.count);
    }
}

TEST_F(Particles, LoopingEmitterRunsItsCycleAgain) {
    // Delay 500 ms, then 10 a second for 1000 ms, again and again.
    auto e = emitterWith(still(), 10, 1000, 500, /*loops*/ true);
    e.start();
    // The times are steps, not moments. They add up to 400, 1500, 2000 and 3000 ms. The cycle is
    // 500 + 1000 ms, so the first burst is complete at 1500, the second delay lasts until 2000 and
    // adds nothing, and the second burst is complete at 3000.
    const std::pair<double, size_t> expected[] = {{400, 0}, {1100, 10}, {500, 10}, {1000, 20}};
    for (auto [ms, n] : expected) {
        d.advance(ms);
        EXPECT_EQ(e.liveCount(), n) << "at " << d.rt().clock.now();
    }
    EXPECT_TRUE(e.emitting());
}

TEST_F(Particles, OnceEmitterStopsAfterOneCycleAndCanBeStartedAgain) {
    auto e = emitterWith(still(), 10, 800);
    e.start();
    d.advance(3000);
    // 10 a second for 800 ms gives 8, and the remaining 2200 ms add none because the emitter does
    // not loop.
    EXPECT_EQ(e.liveCount(), 8u);
    EXPECT_FALSE(e.emitting());
    e.start();  // each start throws another burst
    d.advance(3000);
    EXPECT_EQ(e.liveCount(), 16u);
    // The third burst is cut short after 300 ms. Births at 0, 100 and 200 ms have happened, so 16
    // + 3 = 19. Stopping ends the births but leaves the living particles alone.
    e.start();
    d.advance(300);
    e.stop();
    d.advance(3000);
    EXPECT_EQ(e.liveCount(), 19u);
}

TEST_F(Particles, NothingMovesWithoutUpdate) {
    // The new driver takes over the clock, and the fixture's listener was registered on the other
    // one. Starting an emitter must not give birth by itself: even the particle due at once waits
    // for an update.
    TestDriver quiet;  // no frame slot calls update
    pt::newType("T", still());
    auto e = pt::newEmitter("E1", nullptr, 0, 0);
    e.attach("T", 100, 99999);
    e.start();
    quiet.advance(1000);
    EXPECT_EQ(e.liveCount(), 0u);
}

TEST_F(Particles, LifeAlphaAndScaleAtGivenAges) {
    pt::ParticleType t = still();
    t.lifeMs = 3000;
    t.alpha = 0;
    t.fadeIn = 0.5;
    t.fadeOut = -0.2;  // written either way by the screens
    // This delay marks the end of the fade-in as well as the start of the fade-out. Alpha climbs
    // 0.5 a second to 0.5 at 1000 ms, then loses 0.2 a second: 0.3 at 2000 ms and 0.5 - 0.38 =
    // 0.12 at 2900 ms. The sign of fadeOut makes no difference.
    t.fadeOutDelayMs = 1000;
    t.scale = 1;
    t.scaleIn = 0.2;
    t.scaleOut = 0.1;
    // Scale turns at its own delay in the same way: 1.2 at 1000 ms, then 0.1 less each second, so
    // 1.2 - 0.19 = 1.01 at 2900 ms.
    t.scaleOutDelayMs = 1000;
    auto e = emitterWith(t, 1, 1000);  // one particle, born at the start
    e.start();
    struct Age {
        double ms;
        float alpha, scale;
    };
    const Age ages[] = {{500, 0.25f, 1.1f}, {1000, 0.5f, 1.2f}, {2000, 0.3f, 1.1f}, {2900, 0.12f, 1.01f}};
    // The table holds ages since birth while advance takes a step, so the last age is kept and
    // subtracted.
    double at = 0;
    for (const auto& a : ages) {
        d.advance(a.ms - at);
        at = a.ms;
        SCOPED_TRACE(a.ms);
        ASSERT_EQ(e.liveCount(), 1u);
        auto& p = only(e);
        EXPECT_NEAR(p.age, a.ms, 0.01);
        EXPECT_NEAR(p.image->alpha, a.alpha, 1e-4);
        EXPECT_NEAR(p.image->xScale, a.scale, 1e-4);
        // The value computed from an age alone has to agree with what update wrote on the picture.
        EXPECT_NEAR(p.alphaAt(a.ms), a.alpha, 1e-4);
    }
    // Alpha would still be 0.1 here, so it is the life that ends the particle and not the fade. An
    // age equal to lifeMs still counts as alive; the next frame, 16.7 ms later, takes it past the
    // limit.
    d.advance(100);  // 3000 ms old: its last moment
    EXPECT_EQ(e.liveCount(), 1u);
    d.advance(17);
    EXPECT_EQ(e.liveCount(), 0u);
}

TEST_F(Particles, GrowthRateChangesWithAge) {
    struct Case {
        const char* name;
        double untilMs;      // the growth changes then (0: never)
        float after;         // to this rate
        float scaleOut;      // shrinking from 5 s on
        // Ages rise within a case, because the clock can only be stepped forward from one to the
        // next.
        struct {
            double ms;
            float scale;
        } ages[4];
    };
    // A puff at scale 1 that grows 0.1 a second.
    const Case cases[] = {
        {"one rate all its life", 0, 0.5f, 0, {{1000, 1.1f}, {2500, 1.25f}, {4500, 1.45f}, {6000, 1.6f}}},
        {"slower after 2.5 s", 2500, 0.01f, 0, {{1000, 1.1f}, {2500, 1.25f}, {4500, 1.27f}, {6000, 1.285f}}},
        {"faster after 2.5 s", 2500, 0.5f, 0, {{1000, 1.1f}, {2500, 1.25f}, {3500, 1.75f}, {4500, 2.25f}}},
        // The shrinking starts from the size the slower growth reached at 5 s.
        {"slower, then shrinking", 2500, 0.01f, 0.1f, {{2500, 1.25f}, {5000, 1.275f}, {6000, 1.175f}, {7000, 1.075f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Frees "T" and "E1" for this pass. Otherwise emitterWith would keep the first case's
        // type, and every case would be checked against the wrong growth.
        pt::cleanUp();
        pt::ParticleType t = still();
        t.scaleIn = 0.1f;
        t.scaleInUntilMs = c.untilMs;
        t.scaleInAfter = c.after;
        t.scaleOut = c.scaleOut;
        // The delay is set in every case but matters only where scaleOut is not zero: with one
        // rate all its life the puff goes on growing past 5 s, to 1.6 at 6 s. In the last case it
        // reaches 1 + 0.25 + 0.025 = 1.275 at 5 s and then loses 0.1 a second.
        t.scaleOutDelayMs = 5000;
        auto e = emitterWith(t, 1, 1000);  // one particle, born at the start
        e.start();
        double at = 0;
        for (const auto& a : c.ages) {
            d.advance(a.ms - at);
            at = a.ms;
            SCOPED_TRACE(a.ms);
            auto& p = only(e);
            EXPECT_NEAR(p.image->xScale, a.scale, 1e-4);
            EXPECT_NEAR(p.scaleAt(a.ms), a.scale, 1e-4);
        }
    }
}

TEST_F(Particles, FadingOutToNothingEndsTheParticleEarly) {
    pt::ParticleType t = still();
    t.alpha = 0.3f;
    t.fadeIn = 0.1f;
    t.fadeOut = 0.5f;
    t.fadeOutDelayMs = 5000;  // 0.8 at 5 s, gone 1.6 s later
    auto e = emitterWith(t, 1, 1000);
    e.start();
    // The two looks lie on either side of the end at 6600 ms. At 6500 ms alpha is still 0.05; at
    // 6700 ms it would be below zero. The life of 100000 ms plays no part.
    d.advance(6500);
    EXPECT_EQ(e.liveCount(), 1u);
    d.advance(200);
    EXPECT_EQ(e.liveCount(), 0u);
}

TEST_F(Particles, FadeInGoesOnWithoutAFadeOutAndEmitterAlphaScalesParticles) {
    pt::ParticleType t = still();
    t.alpha = 0;
    t.fadeIn = 0.5;  // the labyrinth mist: fades in and stays
    auto e = emitterWith(t, 1, 1000);
    e.setAlpha(0.5);
    e.start();
    d.advance(1000);
    auto& p = only(e);
    // The picture's own alpha holds the fade alone, 0.5 after a second. The emitter's 0.5 comes in
    // only through worldAlpha, which gives 0.25.
    EXPECT_NEAR(p.image->alpha, 0.5, 1e-4);
    EXPECT_NEAR(p.image->worldAlpha(), 0.25, 1e-4);
    // After 6 s the fade-in would have reached 3, so the expected 1 shows that alpha is held at
    // full.
    d.advance(5000);
    EXPECT_NEAR(p.image->alpha, 1, 1e-4);
}

TEST_F(Particles, EmitterAlphaFollowsATransitionOfItsMarker) {
    auto e = emitterWith(still(), 1, 1000);
    e.start();
    // The particle has to be born before the transition starts, since the point is that a living
    // one follows the marker.
    d.advance(100);
    auto& p = only(e);
    transition::to(e.marker(), {.alpha = 0, .time = 1000});
    d.advance(500);
    // Halfway through a fade from 1 to 0. The tolerance is a little more than one frame's share of
    // the second, 1/60 or about 0.017.
    EXPECT_NEAR(p.image->worldAlpha(), 0.5, 0.02);
}

TEST_F(Particles, MotionAlongTheEmitterDirectionWithWeightAndSpeedChange) {
    pt::ParticleType t = still();
    t.speed = 100;
    // A rotation of 90 sends to the right and 0 sends upwards, so a second at 100 units moves x
    // from 1000 to 1100 and leaves y alone.
    auto right = emitterWith(t, 1, 1000, 0, false, 1000, 700, 90);
    right.start();
    d.advance(1000);
    auto& p = only(right);
    EXPECT_NEAR(p.x, 1100, 0.1);
    EXPECT_NEAR(p.y, 700, 0.1);
    EXPECT_NEAR(p.vx, 100, 1e-3);

    // A fresh driver lets the changed type and the emitter take the same names again. The first
    // driver's particle is not used from here on.
    TestDriver d2;
    addFrameListener([] { pt::update(); });
    t.speedChange = 0.5;  // halves each second
    t.weight = 0.025f;    // the snow: 0.025 units a frame, each frame
    pt::newType("T", t);
    auto e = pt::newEmitter("E1", nullptr, 1000, 700, 90);
    e.attach("T", 1, 1000);
    e.start();
    d2.advance(1000);
    pt::Particle* q = nullptr;
    e.forEachParticle([&](pt::Particle& x) { q = &x; });
    ASSERT_NE(q, nullptr);
    // The weight adds 0.025 units a frame, or 1.5 units a second, on each frame. Sixty frames
    // would give 90 units a second with no slowing. The speed change acts on the fall too, so vy
    // stays below that, while vx goes from 100 to 50.
    EXPECT_NEAR(q->vx, 50, 0.01);
    EXPECT_GT(q->vy, 0);  // pulled down the screen
    EXPECT_LT(q->vy, 90);
}

TEST_F(Particles, BirthAreas) {
    struct Case {
        pt::Shape shape;
        const char* what;
    };
    for (const auto& c : {Case{pt::Shape::Point, "point"}, Case{pt::Shape::Line, "line"},
                          Case{pt::Shape::Disc, "disc"}, Case{pt::Shape::Ring, "ring"}}) {
        SCOPED_TRACE(c.what);
        TestDriver dd;
        addFrameListener([] { pt::update(); });
        pt::ParticleType t = still();
        t.shape = c.shape;
        t.radius = 200;
        pt::newType("T", t);
        auto e = pt::newEmitter("E1", nullptr, 1000, 700, 90);  // sending to the right: the line is upright
        // Two hundred births in a second give enough samples for the lower and upper bounds below
        // to hold with random places.
        e.attach("T", 200, 1000);
        e.start();
        dd.advance(1000);
        // Particles of this type do not move, so where they are after a second is where they were
        // born. The smallest distance starts huge so that the first particle replaces it.
        float maxD = 0, minD = 1e9, maxAcross = 0;
        e.forEachParticle([&](pt::Particle& p) {
            float dist = std::hypot(p.x - 1000, p.y - 700);
            maxD = std::max(maxD, dist);
            minD = std::min(minD, dist);
            maxAcross = std::max(maxAcross, std::fabs(p.x - 1000));
        });
        switch (c.shape) {
            case pt::Shape::Point: EXPECT_LT(maxD, 1e-3); break;
            case pt::Shape::Line:
                EXPECT_LT(maxAcross, 1e-3);  // on the line through the emitter, across its direction
                EXPECT_LE(maxD, 200.01);
                EXPECT_GT(maxD, 150);
                break;
            // The largest distance alone would also suit a ring, so the smallest one has to show
            // that the inside is filled.
            case pt::Shape::Disc:
                EXPECT_LE(maxD, 200.01);
                EXPECT_LT(minD, 100);
                break;
            case pt::Shape::Ring:
                EXPECT_NEAR(minD, 200, 0.05);
                EXPECT_NEAR(maxD, 200, 0.05);
                break;
        }
    }
}

TEST_F(Particles, SpreadAndFacingTheMotion) {
    // Facing the motion, with and without a turn of its own on top of the heading.
    for (float spin : {0.f, 10.f}) {
        SCOPED_TRACE(spin);
        pt::ParticleType t = still();
        t.speed = 100;
        t.spread = 60;  // whole width: 30 either side of the emitter's direction
        t.faceMotion = true;
        t.spin = spin;
        auto e = emitterWith(t, 100, 1000, 0, false, 1000, 700, 90);
        e.start();
        d.advance(1000);
        float lo = 1e9, hi = -1e9;
        e.forEachParticle([&](pt::Particle& p) {
            // The arguments are arranged so that 0 points up and angles grow clockwise, as the
            // emitter's rotation does; y grows downwards, hence the minus. A velocity of (100, 0)
            // gives 90.
            float heading = std::atan2(p.vx, -p.vy) * 180 / 3.14159265f;
            lo = std::min(lo, heading);
            hi = std::max(hi, heading);
            // The turn adds to the heading with age: at a spin of 10 a particle 500 ms old is
            // turned 5 degrees further than it flies.
            EXPECT_NEAR(p.image->rotation, heading + spin * p.age / 1000, 1e-3);
        });
        EXPECT_GE(lo, 60 - 1e-3);
        EXPECT_LE(hi, 120 + 1e-3);
        // The bounds above would hold with no spread at all. These ask that among 100 particles
        // some come within 6 degrees of either edge.
        EXPECT_LT(lo, 66);
        EXPECT_GT(hi, 114);
        pt::cleanUp();
    }
}

TEST_F(Particles, RemovedWhenLeavingTheScreenOrKept) {
    pt::ParticleType t = still();
    t.speed = 2000;
    t.lifeMs = 10000;
    t.removeOffScreen = true;
    pt::newType("gone", t);
    // The same local type is changed and registered a second time, which works because the first
    // registration kept its own copy.
    t.removeOffScreen = false;
    pt::newType("kept", t);
    auto a = pt::newEmitter("A", layer, 1900, 700, 90);
    auto b = pt::newEmitter("B", layer, 1900, 700, 90);
    // Born off screen on the left and flying in: not removed before it shows.
    auto c = pt::newEmitter("C", layer, -300, 700, 90);
    a.attach("gone", 1, 1000);
    b.attach("kept", 1, 1000);
    c.attach("gone", 1, 1000);
    a.start();
    b.start();
    c.start();
    // At 2000 units a second, a and b are near x 2000 and c near -200. After 550 ms they are near
    // 3000 and 800, and after 2050 ms c is near 3800. The life of 10 s is not reached, so leaving
    // the screen is the one cause of removal.
    d.advance(50);
    EXPECT_EQ(a.liveCount(), 1u);
    EXPECT_EQ(c.liveCount(), 1u);
    d.advance(500);  // past the right edge
    EXPECT_EQ(a.liveCount(), 0u);
    EXPECT_EQ(b.liveCount(), 1u);
    EXPECT_EQ(c.liveCount(), 1u);
    d.advance(1500);
    EXPECT_EQ(c.liveCount(), 0u);
}

TEST_F(Particles, DeadParticlesLeaveNothingOnScreenAndTheirPicturesAreReused) {
    pt::ParticleType t = still();
    t.lifeMs = 500;
    auto e = emitterWith(t, 20, 99999, 0, true);
    e.start();
    d.advance(5000);
    // Twenty a second living 500 ms means births from 4500 to 4950 ms are still here: the oldest
    // is exactly at its limit, and the one due at 5000 ms has not come yet.
    EXPECT_EQ(e.liveCount(), 10u);
    // About 100 particles have been born by now. One picture for each birth would leave many more
    // children than 12.
    EXPECT_LE(e.layer()->numChildren(), 12);  // pictures of dead particles serve new ones
    EXPECT_EQ(d.shown("images/test/dot.png").size(), 10u);
}

// A picture that served a particle of one type and now serves one of
// another carries the new type's name.
TEST_F(Particles, EachPictureIsNamedByItsParticlesType) {
    pt::ParticleType a = still(), b = still();
    a.lifeMs = b.lifeMs = 300;
    b.image = "images/test/other.png";
    pt::newType("A", a);
    pt::newType("B", b);
    auto e = pt::newEmitter("E1", layer, 1000, 700, 0, true);
    e.attach("A", 20, 500, 0);
    e.attach("B", 20, 500, 500);
    e.start();
    int seenA = 0, seenB = 0;
    for (int step = 0; step < 40; ++step) {
        d.advance(100);
        e.forEachParticle([&](pt::Particle& p) {
            // The path tells which type the picture serves at present, so a name left over from
            // its earlier use would not match.
            const bool isB = p.image->path == b.image;
            EXPECT_EQ(p.image->name, isB ? "B" : "A");
            ++(isB ? seenB : seenA);
        });
    }
    // Without these the loop could pass having looked at one type only, or at none.
    EXPECT_GT(seenA, 0);
    EXPECT_GT(seenB, 0);
    EXPECT_LE(e.layer()->numChildren(), 12) << "the pictures went from one type to the other";
}

TEST_F(Particles, CleanUpRemovesEverythingAndFreesTheNames) {
    auto e = emitterWith(still(), 10, 99999, 0, true);
    e.start();
    d.advance(1000);
    // Shared pointers are taken before the clean-up, because the emitter's handle no longer leads
    // to these objects afterwards.
    auto picture = only(e).image;  // the last one; any will do
    auto marker = e.marker();
    auto particleLayer = e.layer();
    pt::cleanUp();
    EXPECT_EQ(pt::count(), 0u);
    EXPECT_FALSE(e.alive());
    EXPECT_TRUE(picture->isRemoved());
    EXPECT_TRUE(marker->isRemoved());
    EXPECT_TRUE(particleLayer->isRemoved());
    // The caller's group is emptied but is not itself removed.
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_EQ(pt::type("T"), nullptr);
    e.start();  // a handle to a gone emitter does nothing
    d.advance(500);

    // Registering a name that is still in use logs a line, so an empty log after this point proves
    // that both names were freed.
    clearLoggedLines();
    auto again = emitterWith(still(), 10, 99999);  // the same names, registered again
    EXPECT_TRUE(again.alive());
    EXPECT_TRUE(loggedLines().empty());
}

TEST_F(Particles, ANameInUseKeepsTheFirstRegistration) {
    auto e = emitterWith(still(), 10, 99999);
    clearLoggedLines();
    auto second = pt::newEmitter("E1", layer, 5, 5);
    // A default type is offered under the same name. The stored life must stay 100000, and each of
    // the two refused registrations adds one line.
    pt::newType("T", pt::ParticleType{});
    EXPECT_EQ(second.id(), e.id());
    EXPECT_FLOAT_EQ(second.x(), 1000);
    EXPECT_EQ(pt::type("T")->lifeMs, 100000);
    EXPECT_EQ(loggedLines().size(), 2u);
}

TEST_F(Particles, AnEmitterWhoseScreenWentFreesItsName) {
    auto screen = display::newGroup();
    pt::newType("T", still());
    auto e = pt::newEmitter("E1", screen, 0, 0);
    e.attach("T", 10, 99999);
    e.start();
    d.advance(500);
    // The group is removed directly, with no call to the particle code, so the emitter has to find
    // out for itself. The frames that follow give update the chance to notice.
    screen->removeSelf();
    d.advance(100);
    EXPECT_FALSE(e.alive());
    EXPECT_EQ(pt::count(), 0u);
    clearLoggedLines();
    EXPECT_TRUE(pt::newEmitter("E1", layer, 0, 0).alive());
    EXPECT_TRUE(loggedLines().empty());
}

TEST_F(Particles, FrozenWhileSuspended) {
    pt::ParticleType t = still();
    t.speed = 100;
    auto e = emitterWith(t, 10, 99999, 0, false, 1000, 700, 90);
    e.start();
    d.advance(1000);
    float x = only(e).x;
    d.rt().suspend();
    // Neither a direct call nor the frames of the next 2 s may do anything. Otherwise 20 more
    // births would be due and the particles would have moved 200 units.
    pt::update();
    d.advance(2000);
    d.rt().resume();
    EXPECT_EQ(e.liveCount(), 10u);
    EXPECT_FLOAT_EQ(only(e).x, x);
    // Emission goes on from where it stopped, without catching up. The birth due at 1000 ms of
    // running time comes now, and the one due at 1100 ms is not counted yet.
    d.advance(100);
    EXPECT_EQ(e.liveCount(), 11u);
}

TEST_F(Particles, ALongGapBetweenUpdatesCountsAsOneFrame) {
    // The labyrinth's mist moves only while its puzzle's frame work runs.
    TestDriver quiet;
    pt::ParticleType t = still();
    t.speed = 60;
    pt::newType("T", t);
    auto e = pt::newEmitter("E1", nullptr, 1000, 700, 90);
    e.attach("T", 1, 99999);
    e.start();
    // No listener is registered on this driver, so updates happen only where they are called here.
    // The first one gives birth to the particle.
    pt::update();
    quiet.advance(100);
    pt::update();
    ASSERT_EQ(e.liveCount(), 1u);
    float x = only(e).x;
    quiet.advance(5000);
    pt::update();
    // Taken at face value the 5 s gap would have moved it 300 units and brought further births at
    // one a second.
    EXPECT_NEAR(only(e).x - x, 1, 1e-3);  // 60 units a second for one frame
    EXPECT_EQ(e.liveCount(), 1u);
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    // Every source of chance is used at once: birth place, speed and direction. Each run has its
    // own driver with the same seed, and the places are compared exactly, without a tolerance.
    auto run = [] {
        Options o;
        o.seed = 42;
        o.seedGiven = true;
        TestDriver dd({}, o);
        addFrameListener([] { pt::update(); });
        pt::ParticleType t = still();
        t.shape = pt::Shape::Disc;
        t.radius = 300;
        t.speed = 50;
        t.speedVariation = 100;
        t.spread = 360;
        pt::newType("T", t);
        auto e = pt::newEmitter("E1", nullptr, 1000, 700);
        e.attach("T", 30, 99999);
        e.start();
        dd.advance(1000);
        std::vector<float> xs;
        e.forEachParticle([&](pt::Particle& p) { xs.push_back(p.x); });
        return xs;
    };
    auto a = run(), b = run();
    EXPECT_EQ(a.size(), 30u);
    EXPECT_EQ(a, b);
}

TEST_F(Particles, ForceFieldBendsTheMotionWithinItsRadius) {
    pt::ParticleType t = still();
    t.speed = 100;  // upwards
    pt::newType("T", t);
    auto inside = pt::newEmitter("in", layer, 500, 768);
    auto outside = pt::newEmitter("out", layer, 1800, 768);
    inside.attach("T", 1, 1000);
    outside.attach("T", 1, 1000);
    // The second emitter stands 1300 units from the centre, beyond the 1000. The first starts at
    // the centre and rises only about 50 units in half a second, so it stays well inside.
    pt::newField("A1", 500, 768, 1000, 15, 90);  // pushes to the right
    inside.start();
    outside.start();
    d.advance(500);
    EXPECT_GT(only(inside).vx, 100);
    EXPECT_NEAR(only(outside).vx, 0, 1e-3);
    pt::removeField("A1");
    // Taking the field away stops further change but does not give back the sideways speed already
    // gained.
    float vx = only(inside).vx;
    d.advance(500);
    EXPECT_NEAR(only(inside).vx, vx, 1e-3);
}

TEST_F(Particles, WanderJumpsTurnTheHeadingAndKeepTheSpeed) {
    pt::ParticleType t = still();
    t.speed = 500;
    t.wander = pt::Wander::Jump;
    t.wanderAngle = 80;
    t.wanderEveryMs = 500;
    auto e = emitterWith(t, 1, 1000, 0, false, 1000, 700, 70);
    e.start();
    // The first jump is due at 500 ms, so the looks at 450 and 550 ms fall on either side of it.
    d.advance(450);
    EXPECT_NEAR(std::atan2(only(e).vx, -only(e).vy) * 180 / 3.14159265, 70, 1e-3);
    d.advance(100);
    auto& p = only(e);
    double heading = std::atan2(p.vx, -p.vy) * 180 / 3.14159265;
    EXPECT_NEAR(std::hypot(p.vx, p.vy), 500, 0.01);
    // The angle is the whole width, so one jump turns by up to 40 degrees either way. The heading
    // must change while the speed stays 500.
    EXPECT_LE(std::fabs(heading - 70), 40.001);
    EXPECT_GT(std::fabs(heading - 70), 1e-4);
}

TEST_F(Particles, MovedEmitterAndChangedTypeTakeEffectForNewParticles) {
    pt::ParticleType t = still();
    auto e = emitterWith(t, 1, 99999);
    e.start();
    d.advance(500);
    e.setPosition(200, 300);
    // The pointer leads to the registered type itself, so the edit reaches particles born later.
    // The living one keeps the look it was born with.
    pt::type("T")->color = {255, 0, 0, 255};  // the eruption turns the smoke red
    pt::type("T")->colorChange = {-80, 0, 0, 0};
    d.advance(1000);
    ASSERT_EQ(e.liveCount(), 2u);
    std::vector<pt::Particle*> ps;
    e.forEachParticle([&](pt::Particle& p) { ps.push_back(&p); });
    // Sorted oldest first, so the checks do not depend on the order in which particles are
    // visited.
    std::sort(ps.begin(), ps.end(), [](auto* a, auto* b) { return a->age > b->age; });
    EXPECT_FLOAT_EQ(ps[0]->x, 1000);
    EXPECT_FALSE(ps[0]->image->tint.has_value());
    EXPECT_NEAR(ps[1]->x, 200, 1e-3);
    ASSERT_TRUE(ps[1]->image->tint.has_value());
    // The second particle was born at 1000 ms and is about 500 ms old, so red has dropped by 40
    // from 255 to about 215.
    EXPECT_NEAR(ps[1]->image->tint->r, 255 - 80 * ps[1]->age / 1000, 0.01);
}

TEST_F(Particles, TouchableSheetParticlesTakeTouchesAndAnimate) {
    // The pterosaur flock: each particle plays the flight sequence; a touch sends it away.
    pt::ParticleType t = still();
    t.sheet = ImageSheet::grid("sprite/pterod.png", 241, 244, 10, 1024, 1024);
    t.sequence = {.name = "fly", .start = 1, .count = 9, .time = 500};
    int touches = 0;
    t.onTouch = [&](pt::Particle& p, TouchEvent& ev) {
        // A tap has a beginning as well as an end. Acting on the end alone makes it count once and
        // push the particle once.
        if (ev.phase == Phase::Ended) {
            ++touches;
            p.vx -= 400;
            p.vy -= 700;
        }
        return true;
    };
    auto e = emitterWith(t, 1, 1000, 0, false, 1000, 700);
    e.start();
    d.advance(120);
    auto& p = only(e);
    ASSERT_NE(p.sprite, nullptr);
    // Frames count from 1. At 120 ms two whole frames of 55.6 ms have passed, so the third is
    // showing.
    EXPECT_EQ(p.sprite->frame(), 3);  // 55.6 ms a frame
    // The type has no speed, so the particle is still at its birth place when it is tapped.
    d.tap(1000, 700);
    EXPECT_EQ(touches, 1);
    EXPECT_FLOAT_EQ(only(e).vx, -400);
    EXPECT_FLOAT_EQ(only(e).vy, -700);
    d.advance(100);
    EXPECT_LT(only(e).x, 1000);
}
