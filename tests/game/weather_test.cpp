// The weather builder as the camps and scenes use it: emitter rows that wait
// and emit in cycles, start from a stashed timer or are held for the screen,
// share an emitter, fit the display, and end with the tear-down.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "engine/particles.hpp"
#include "engine/runtime.hpp"
#include "engine/scene.hpp"
#include "game/common/weather.hpp"
#include "game/dispose_all.hpp"
#include "game/main.hpp"
#include "harness/test_driver.hpp"
#include "launch.hpp"

namespace particles = engine::particles;
namespace weather = game::common::weather;

namespace {

const weather::Type types[] = {
    {"brume", {.image = "images/jurassique/dust.png", .width = 350, .height = 280, .lifeMs = 15000,
               .removeOffScreen = false}},
    {"leaf", {.image = "images/cretace/leave.png", .width = 14, .height = 25, .lifeMs = 15000,
              .removeOffScreen = false}},
    {"foam",
     {.image = "images/jurassique/flot.png", .width = 250, .height = 51, .lifeMs = 15000, .removeOffScreen = false},
     "images/jurassique/flot@2.png"},
};

// A screen that starts `rows` in its root group when it is built.
struct Weather : ::testing::Test {
    std::unique_ptr<harness::TestDriver> d;
    std::span<const weather::Emitter> rows;
    std::vector<particles::Emitter> built;

    void launch(engine::Options opts = {}) {
        d = std::make_unique<harness::TestDriver>(game::boot, opts);
        gametest::toMenu(*d);
        d->rt().scenes.add("test.weather", {nullptr, [this] {
                                                auto root = std::make_shared<engine::Group>();
                                                built = weather::start(root, {types, rows});
                                                return root;
                                            }});
    }
    void show(std::span<const weather::Emitter> r) {
        rows = r;
        engine::scene::gotoScene("test.weather");
        d->frames(1);
    }
    size_t live(const char* emitter) { return particles::emitter(emitter).liveCount(); }
};

}  // namespace

// The Jurassic camp's mist: from a stashed 0 ms timer, each cycle waits 5 s,
// then emits 20 a second for 1 s, and starts again.
TEST_F(Weather, ALoopingEmitterWaitsThenEmitsEachCycle) {
    constexpr weather::Emitter mist[] = {
        {.name = "E_brume", .type = "brume", .x = -300, .y = 500, .direction = 90, .rate = 20, .durationMs = 1000,
         .delayMs = 5000, .startTimer = "brume"},
    };
    launch();
    show(mist);
    EXPECT_TRUE(game::main::timerStash.count("brume"));
    EXPECT_TRUE(game::main::main) << "the frame slot updates the particles";
    d->advance(4800);
    EXPECT_EQ(live("E_brume"), 0u);
    d->advance(1300);
    EXPECT_NEAR(static_cast<double>(live("E_brume")), 20, 2);
    d->advance(4500);
    EXPECT_NEAR(static_cast<double>(live("E_brume")), 20, 2) << "nothing more while the next cycle waits";
    d->advance(1500);
    EXPECT_NEAR(static_cast<double>(live("E_brume")), 40, 3) << "the next cycle's second of mist";
}

TEST_F(Weather, RowsStartAsTheySay) {
    struct Case {
        const char* name;
        weather::Emitter row;
        engine::Options opts;
        bool built;
        double after1s;  // particles a second later
    };
    engine::Options narrow;
    narrow.pixelWidth = 640;
    narrow.pixelHeight = 1136;
    const Case cases[] = {
        {"at once", {.name = "E", .type = "leaf", .rate = 30, .durationMs = 99999}, {}, true, 30},
        {"held for the screen", {.name = "E", .type = "leaf", .rate = 30, .durationMs = 99999, .held = true}, {}, true,
         0},
        {"the lower rate on a narrow display",
         {.name = "E", .type = "leaf", .rate = 30, .narrowRate = 10, .durationMs = 99999}, narrow, true, 10},
        {"the full rate on a wide one",
         {.name = "E", .type = "leaf", .rate = 30, .narrowRate = 10, .durationMs = 99999}, {}, true, 30},
        {"not at all on a display too narrow",
         {.name = "E", .type = "leaf", .rate = 30, .durationMs = 99999, .widerThan = 1024}, narrow, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launch(c.opts);
        const weather::Emitter one[] = {c.row};
        show(one);
        EXPECT_EQ(built.size(), c.built ? 1u : 0u);
        EXPECT_EQ(static_cast<bool>(particles::emitter("E")), c.built);
        d->advance(1000);
        EXPECT_NEAR(static_cast<double>(particles::count()), c.after1s, 2);
    }
}

// A type with a picture of its own for narrow displays takes it below
// `particleRes` pixels, also when the type was left registered.
TEST_F(Weather, ATypeTakesItsNarrowPictureBelowTheParticleWidth) {
    constexpr weather::Emitter foam[] = {{.name = "E_foam", .type = "foam", .rate = 20, .durationMs = 99999}};
    struct Case {
        int pixelWidth;
        const char* picture;
    };
    const Case cases[] = {{1535, "images/jurassique/flot@2.png"}, {1536, "images/jurassique/flot.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixelWidth);
        engine::Options o;
        o.pixelWidth = c.pixelWidth;
        o.pixelHeight = 2048;
        launch(o);
        show(foam);
        show(foam);  // a second build finds the type registered
        d->advance(500);
        ASSERT_GT(live("E_foam"), 0u);
        particles::emitter("E_foam").forEachParticle(
            [&](particles::Particle& p) { EXPECT_EQ(p.image->path, c.picture); });
    }
}

// Rows naming one emitter attach their types to it; the first row places it.
TEST_F(Weather, RowsOfOneEmitterShareIt) {
    constexpr weather::Emitter smoke[] = {
        {.name = "Smoke1", .type = "brume", .x = 1024, .y = 600, .rate = 10, .durationMs = 9999},
        {.name = "Smoke1", .type = "leaf", .x = 0, .y = 0, .rate = 20, .durationMs = 9999},
    };
    launch();
    show(smoke);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_FLOAT_EQ(built[0].x(), 1024);
    d->advance(1000);
    size_t brume = 0, leaves = 0;
    built[0].forEachParticle([&](particles::Particle& p) {
        ++(p.image->path == "images/cretace/leave.png" ? leaves : brume);
    });
    EXPECT_NEAR(static_cast<double>(brume), 10, 2);
    EXPECT_NEAR(static_cast<double>(leaves), 20, 2);
}

// Leaving before a stashed start has come: the weather never starts, and
// nothing of it is left on the next screen.
TEST_F(Weather, TheTearDownEndsTheWeather) {
    constexpr weather::Emitter rows[] = {
        {.name = "E1", .type = "leaf", .rate = 30, .durationMs = 99999},
        {.name = "E2", .type = "brume", .rate = 30, .durationMs = 99999, .startTimer = "brume", .startAfterMs = 500},
    };
    launch();
    show(rows);
    d->advance(300);
    EXPECT_GT(live("E1"), 0u);
    game::dispose_all::distroy();
    engine::scene::gotoScene("interface.p_menu");
    d->advance(1000);
    EXPECT_FALSE(particles::emitter("E1"));
    EXPECT_FALSE(particles::emitter("E2"));
}
