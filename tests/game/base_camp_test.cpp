// The Triassic landing film and base camp: the sound banks and `epochMem`,
// the camp's first-visit timeline and its later visits, the info book and the
// map zone.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/clock.hpp"
#include "engine/film.hpp"
#include "engine/skeleton.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "era_screens.hpp"

namespace sfx = game::interface::sfx;
namespace main_ = game::main;
using gametest::image;

namespace {

constexpr const char* camp = "trias.trias_camp";
constexpr const char* book = "images/interface/book_info.png";
constexpr const char* land1 = "audio/voix_off/generique/land1.mp3";
constexpr const char* woosh = "audio/interface/sfx/fast_woosh.mp3";

struct AtTheCamp : ::testing::Test {
    harness::TestDriver d{gametest::bootWithStandIns({"trias.p_carteT", "trias.trias_marinBrief"})};
    void SetUp() override { gametest::toMenu(d); }
    void TearDown() override { game::interface::robot::carteBrief = nullptr; }

    double entered = 0;
    int carteBriefs = 0;
    void enter(const char* path = camp) {
        engine::scene::gotoScene(path);
        entered = engine::clock().now();
        // Count the robot's map hints, whatever the robot draws for them.
        auto shown = game::interface::robot::carteBrief;
        game::interface::robot::carteBrief = [this, shown] {
            ++carteBriefs;
            if (shown) shown();
        };
    }
    void at(double ms) { d.advance(entered + ms - engine::clock().now()); }
    static std::string kidsAnimation() {
        auto kids = gametest::onStage<engine::Skeleton>(engine::Kind::Custom, [](engine::Skeleton& s) {
            return s.skeletonName() == "kid_arrive";
        });
        if (kids.empty() || !kids.front()->state().current()) return "";
        return kids.front()->state().current()->animation;
    }
    std::shared_ptr<engine::Box> pref() { return d.box("pref"); }
};

}  // namespace

TEST_F(AtTheCamp, TheLandingSwitchesTheBanksRecordsTheEraAndOpensTheCampAfterItsFilm) {
    pref()->set("varscreen", "interface.manoir");
    ASSERT_TRUE(sfx::memsoundManoir);
    size_t m = gametest::mark();
    enter("trias.trias_Tlanding");
    EXPECT_EQ(pref()->str("epochMem"), "trias");
    EXPECT_EQ(pref()->str("varscreen"), "interface.manoir") << "the camp writes its own";
    EXPECT_FALSE(sfx::memsoundManoir);
    EXPECT_TRUE(sfx::memsoundTrias);
    for (int c : {1, 2}) {
        auto fade = gametest::find(m, "fadeOut", c);
        ASSERT_TRUE(fade) << c;
        EXPECT_DOUBLE_EQ(fade->ms, 500);
    }
    EXPECT_FALSE(gametest::find(m, "fadeOut", 3));

    // What the film scene does not stop: slots and tweens; what it does: stashed timers and transitions.
    int slotFrames = 0, stashedRuns = 0;
    main_::chronoTime.set([&] { ++slotFrames; });
    main_::timerStash["later"] = engine::timer::performWithDelay(5000, [&] { ++stashedRuns; });
    auto dot = engine::display::newCircle(nullptr, 10, 10, 5);
    main_::transitionStash["slide"] = engine::transition::to(dot, {.x = 1000, .time = 5000});

    double film = engine::film::titleCardMs();
    at(film + 30);
    EXPECT_EQ(d.scene(), "trias.trias_Tlanding");
    at(film + 80);
    EXPECT_EQ(d.scene(), camp);
    int framesThen = slotFrames;
    float dotThen = dot->x;
    d.advance(6000);
    EXPECT_EQ(stashedRuns, 0);
    EXPECT_GT(slotFrames, framesThen) << "no tear-down: the slot still runs";
    EXPECT_FLOAT_EQ(dot->x, dotThen);
    EXPECT_EQ(gametest::playing(1) + gametest::playing(2), "audio/trias/music_camp.mp3");
}

TEST_F(AtTheCamp, AJumpFromAnotherEraReleasesThatEraInstead) {
    sfx::switchToBank(sfx::Bank::Jura);
    enter("trias.trias_Tlanding");
    EXPECT_FALSE(sfx::memsoundJura);
    EXPECT_FALSE(sfx::memsoundManoir);
    EXPECT_TRUE(sfx::memsoundTrias);
}

TEST_F(AtTheCamp, TheDiveFilmLeadsToTheBriefingAndWritesNothing) {
    auto before = pref()->values();
    enter("trias.trias_ssmarin_cut");
    at(engine::film::titleCardMs() + 80);
    EXPECT_EQ(d.scene(), "trias.trias_marinBrief");
    EXPECT_EQ(pref()->values(), before);
}

TEST_F(AtTheCamp, TheFirstVisitTimeline) {
    sfx::switchToBank(sfx::Bank::Trias);
    size_t m = gametest::mark();
    enter();
    EXPECT_EQ(pref()->str("varscreen"), camp);
    EXPECT_EQ(pref()->str("ship_pos"), "trias_camps");
    EXPECT_EQ(pref()->num("t_land"), 1);
    EXPECT_EQ(pref()->num("go_ave"), 0);
    for (const char* k : {"go_inv", "go_carte", "go_machine", "go_biblio"}) EXPECT_EQ(pref()->num(k), 1) << k;
    EXPECT_EQ(pref()->num("brief_carte"), 0) << "only a map writes it";
    auto bookPic = image(book);
    ASSERT_TRUE(bookPic);
    EXPECT_FLOAT_EQ(bookPic->x, -50);
    EXPECT_FLOAT_EQ(bookPic->alpha, 0);
    EXPECT_EQ(kidsAnimation(), "animation");

    at(480);
    EXPECT_EQ(gametest::plays(m, woosh), 0);
    at(520);
    EXPECT_EQ(gametest::plays(m, woosh), 1);
    at(1275);
    EXPECT_EQ(gametest::plays(m, land1), 0);
    EXPECT_EQ(kidsAnimation(), "animation");
    at(1320);
    EXPECT_FLOAT_EQ(bookPic->x, 150);
    EXPECT_FLOAT_EQ(bookPic->alpha, 1);
    EXPECT_EQ(gametest::plays(m, land1, 5), 1);
    EXPECT_EQ(kidsAnimation(), "dialogue_intro");
    at(1975);
    EXPECT_EQ(carteBriefs, 0);
    at(2020);
    EXPECT_EQ(carteBriefs, 1);
    // The wobble turns the book from 2.2 s on and brings it back.
    at(2340);
    EXPECT_GT(bookPic->rotation, 30);
    at(3500);
    EXPECT_FLOAT_EQ(bookPic->rotation, 0);
    EXPECT_FLOAT_EQ(bookPic->xScale, 1);
    EXPECT_EQ(gametest::playing(1) + gametest::playing(2), "audio/trias/music_camp.mp3");
    EXPECT_EQ(gametest::playing(3) + gametest::playing(4), "audio/trias/ambiant_camp.mp3");
}

TEST_F(AtTheCamp, LaterVisits) {
    sfx::switchToBank(sfx::Bank::Trias);
    struct Case {
        const char* name;
        double briefCarte;
    };
    for (const Case& c : {Case{"before any map", 0}, Case{"once a map was opened", 1}}) {
        SCOPED_TRACE(c.name);
        pref()->set("t_land", 1);
        pref()->set("brief_carte", c.briefCarte);
        carteBriefs = 0;
        size_t m = gametest::mark();
        enter();
        auto bookPic = image(book);
        EXPECT_FLOAT_EQ(bookPic->x, 150);
        EXPECT_FLOAT_EQ(bookPic->alpha, 1);
        at(2340);
        EXPECT_GT(bookPic->rotation, 30) << "the book wobbles on every visit";
        at(3000);
        EXPECT_EQ(gametest::plays(m, woosh), 0);
        EXPECT_EQ(gametest::plays(m, land1), c.briefCarte == 0 ? 1 : 0);
        int others = 0;
        for (int i = 2; i <= 5; ++i)
            others += gametest::plays(m, "audio/voix_off/generique/land" + std::to_string(i) + ".mp3", 5);
        EXPECT_EQ(others, c.briefCarte == 0 ? 0 : 1);
        EXPECT_EQ(carteBriefs, c.briefCarte == 0 ? 1 : 0);
        game::dispose_all::distroy();
    }
}

TEST_F(AtTheCamp, TheInfoBook) {
    pref()->set("t_land", 1);
    enter();
    auto bookPic = image(book);
    auto caption = gametest::text("Le Trias");
    ASSERT_TRUE(caption);
    at(3000);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        size_t m = gametest::mark();
        d.tap(150, 120);
        d.advance(1100);
        EXPECT_EQ(std::count(d.events().begin(), d.events().end(), "trias camps Pop"), opening);
        EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/paper.mp3"), 1);
        EXPECT_TRUE(d.textShown("Pangée"));
        EXPECT_FALSE(harness::onScreen(*caption));
        EXPECT_FLOAT_EQ(bookPic->xScale, 1.2f);
        d.tap(150, 120);  // on the book while open: closes it like the panel
        d.advance(1100);
        EXPECT_EQ(std::count(d.events().begin(), d.events().end(), "trias camps Pop"), opening);
        EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/but_blip1.mp3"), 1);
        EXPECT_FALSE(d.textShown("Pangée"));
        EXPECT_FALSE(harness::onScreen(*caption)) << "the caption stays hidden";
        EXPECT_FLOAT_EQ(bookPic->xScale, 1);
    }
}

TEST_F(AtTheCamp, TheMapZoneTakesOneTap) {
    pref()->set("t_land", 1);
    pref()->set("brief_carte", 1);
    enter();
    d.advance(100);
    d.tap(575, 1055);
    d.tap(575, 1055);
    EXPECT_EQ(pref()->num("go_carte"), 0);
    EXPECT_EQ(pref()->num("go_ave"), 1);
    d.advance(100);
    EXPECT_EQ(d.scene(), "trias.p_carteT");
    auto& h = d.rt().scenes.history();
    EXPECT_EQ(std::count(h.begin(), h.end(), "trias.p_carteT"), 1);
}

TEST_F(AtTheCamp, AFilmLeftBeforeItsEndOpensNothing) {
    enter("trias.trias_Tlanding");
    d.advance(500);
    engine::scene::gotoScene("interface.p_machine");
    EXPECT_FALSE(engine::film::isPlaying()) << "the film goes with its screen";
    d.advance(engine::film::titleCardMs() + 500);
    EXPECT_EQ(d.scene(), "interface.p_machine");
}
