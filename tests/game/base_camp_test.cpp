// The eras' landing films and base camps: the sound banks, `epochMem` and the
// resume point, each camp's first-visit timeline and its later visits, the
// info book, the map zone, the camp's weather and its drawing order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/clock.hpp"
#include "engine/film.hpp"
#include "engine/particles.hpp"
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

constexpr const char* book = "images/interface/book_info.png";
constexpr const char* land1 = "audio/voix_off/generique/land1.mp3";
constexpr const char* woosh = "audio/interface/sfx/fast_woosh.mp3";
constexpr const char* campMusic = "audio/trias/music_camp.mp3";

// One era's landing film and camp, as the player meets them.
struct CampRow {
    const char* name;
    const char* landing;
    const char* camp;
    const char* map;
    sfx::Bank bank;
    const char* epochMem;
    const char* resumeAfterLanding;  // written by the landing, or null: left as it was
    const char* shipPos;
    const char* landKey;
    const char* ambience;  // the file
    const char* caption;
    const char* panelWord;  // a word of the era text
    const char* event;
    bool wobblesEveryVisit;
    float zoneX, zoneY;  // inside the map zone
    // Pictures (or skeletons) from back to front.
    std::vector<const char*> order;
};

const CampRow camps[] = {
    {"Triassic", "trias.trias_Tlanding", "trias.trias_camp", "trias.p_carteT", sfx::Bank::Trias, "trias", nullptr,
     "trias_camps", "t_land", "audio/trias/ambiant_camp.mp3", "Le Trias", "Pangée", "trias camps Pop", true, 575, 1055,
     {"images/trias/fond_ar_trias.jpg", "images/trias/p16_brume.png", "kid_arrive", "images/trias/ar_trias_herb.png",
      book}},
    {"Cretaceous", "cretace.cre_landing", "cretace.cre_camps", "cretace.carte_cretace", sfx::Bank::Cretace, "cretace",
     "cretace.cre_camps", "cre_camps", "C_land", "audio/trias/ambiant_explo.mp3", "Le Crétacé", "Sycomores",
     "cretace camps Pop", false, 610, 1000,
     {"images/cretace/p6_fond.jpg", "images/cretace/p1_nuage2.png", "images/cretace/p1_nuag1.png",
      "images/cretace/leave.png", book, "kid_arrive", "images/cretace/p6_herbe_front.png",
      "images/cretace/onde.png"}},
};

void PrintTo(const CampRow& r, std::ostream* os) { *os << r.name; }

struct CampLaunch : ::testing::Test {
    harness::TestDriver d{gametest::bootWithStandIns({"trias.p_carteT", "trias.trias_marinBrief", "cretace.carte_cretace"})};
    void SetUp() override { gametest::toMenu(d); }
    void TearDown() override { game::interface::robot::carteBrief = nullptr; }

    double entered = 0;
    int carteBriefs = 0;
    void enter(const char* path) {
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
    // What a toolbar button does: the tear-down, then another screen.
    void leave(const char* to = "interface.p_menu") {
        game::dispose_all::distroy();
        engine::scene::gotoScene(to);
    }
    static std::string kidsAnimation() {
        auto kids = gametest::onStage<engine::Skeleton>(engine::Kind::Custom, [](engine::Skeleton& s) {
            return s.skeletonName() == "kid_arrive";
        });
        if (kids.empty() || !kids.front()->state().current()) return "";
        return kids.front()->state().current()->animation;
    }
    static int greetings(size_t from) {
        int n = 0;
        for (int i = 2; i <= 5; ++i)
            n += gametest::plays(from, "audio/voix_off/generique/land" + std::to_string(i) + ".mp3", 5);
        return n;
    }
    std::shared_ptr<engine::Box> pref() { return d.box("pref"); }
};

struct AtEachCamp : CampLaunch, ::testing::WithParamInterface<CampRow> {
    const CampRow& row = GetParam();
    void enter() { CampLaunch::enter(row.camp); }
    void enter(const char* path) { CampLaunch::enter(path); }
};

INSTANTIATE_TEST_SUITE_P(Eras, AtEachCamp, ::testing::ValuesIn(camps),
                         [](const ::testing::TestParamInfo<CampRow>& i) { return std::string(i.param.name); });

// A file of the bank that no other bank holds, to tell its release in the audio log.
const std::map<sfx::Bank, const char*> ownFile = {
    {sfx::Bank::Manoir, "audio/interface/manoir_couloir.mp3"},
    {sfx::Bank::Trias, "audio/trias/music_ssmarin.mp3"},
    {sfx::Bank::Jura, "audio/jura/ambiant_explo.mp3"},
    {sfx::Bank::Cretace, "audio/cretace/tyran_ambiant.mp3"},
};
constexpr sfx::Bank allBanks[] = {sfx::Bank::Manoir, sfx::Bank::Trias, sfx::Bank::Jura, sfx::Bank::Cretace};

// Where the first release of `file` stands in the audio log from `from` on; -1 for none.
long releasedAt(size_t from, const std::string& file) {
    auto log = gametest::since(from);
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].op == "release" && log[i].file == file) return static_cast<long>(i);
    return -1;
}

}  // namespace

TEST_P(AtEachCamp, TheLandingRecordsTheEraBeforeItsFilmAndOpensTheCampAfterIt) {
    pref()->set("varscreen", "interface.manoir");
    pref()->save();
    ASSERT_TRUE(sfx::memsoundManoir);
    size_t m = gametest::mark();
    enter(row.landing);
    const char* resume = row.resumeAfterLanding ? row.resumeAfterLanding : "interface.manoir";
    EXPECT_EQ(pref()->str("epochMem"), row.epochMem);
    EXPECT_EQ(pref()->str("varscreen"), resume);
    // On disk already: a player who quits during the film resumes there.
    auto saved = engine::Storage::readFile("pref", d.rt().storage().pathOf("pref"));
    EXPECT_EQ(saved->str("epochMem"), row.epochMem);
    EXPECT_EQ(saved->str("varscreen"), resume);
    EXPECT_FALSE(sfx::memsoundManoir);
    EXPECT_TRUE(sfx::isLoaded(row.bank));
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
    EXPECT_EQ(d.scene(), row.landing);
    at(film + 80);
    EXPECT_EQ(d.scene(), row.camp);
    int framesThen = slotFrames;
    float dotThen = dot->x;
    d.advance(6000);
    EXPECT_EQ(stashedRuns, 0);
    EXPECT_GT(slotFrames, framesThen) << "no tear-down: the slot still runs";
    EXPECT_FLOAT_EQ(dot->x, dotThen);
    EXPECT_EQ(gametest::playing(1) + gametest::playing(2), campMusic);
}

TEST_P(AtEachCamp, TheLandingReleasesTheOtherLoadedBanksInOrderThenLoadsItsOwn) {
    using B = sfx::Bank;
    const std::vector<std::vector<B>> loadedSets = {
        {B::Manoir}, {B::Manoir, B::Trias, B::Jura}, {B::Trias}, {B::Jura}, {B::Jura, B::Cretace}, {},
    };
    for (const auto& set : loadedSets) {
        std::string name;
        for (B b : set) name += std::string(ownFile.at(b)) + " ";
        SCOPED_TRACE("loaded: " + name);
        for (B b : allBanks) {
            bool wanted = std::find(set.begin(), set.end(), b) != set.end();
            if (wanted && !sfx::isLoaded(b)) sfx::load(b);
            if (!wanted && sfx::isLoaded(b)) sfx::dispose(b);
        }
        size_t m = gametest::mark();
        enter(row.landing);
        long last = -1;
        for (B b : allBanks) {
            if (b == row.bank) continue;  // loaded again when it was loaded
            long at = releasedAt(m, ownFile.at(b));
            bool released = std::find(set.begin(), set.end(), b) != set.end();
            EXPECT_EQ(at >= 0, released) << ownFile.at(b);
            if (at < 0) continue;
            EXPECT_GT(at, last) << "manor, Triassic, Jurassic, Cretaceous: " << ownFile.at(b);
            last = at;
        }
        for (B b : allBanks) EXPECT_EQ(sfx::isLoaded(b), b == row.bank) << ownFile.at(b);
        engine::scene::gotoScene("interface.p_menu");
    }
}

TEST_F(CampLaunch, TheDiveFilmLeadsToTheBriefingAndWritesNothing) {
    auto before = pref()->values();
    enter("trias.trias_ssmarin_cut");
    at(engine::film::titleCardMs() + 80);
    EXPECT_EQ(d.scene(), "trias.trias_marinBrief");
    EXPECT_EQ(pref()->values(), before);
}

TEST_P(AtEachCamp, TheFirstVisitTimeline) {
    sfx::switchToBank(row.bank);
    size_t m = gametest::mark();
    enter();
    EXPECT_EQ(pref()->str("varscreen"), row.camp);
    EXPECT_EQ(pref()->str("ship_pos"), row.shipPos);
    EXPECT_EQ(pref()->num(row.landKey), 1);
    EXPECT_EQ(pref()->num("go_ave"), 0);
    for (const char* k : {"go_inv", "go_carte", "go_machine", "go_biblio"}) EXPECT_EQ(pref()->num(k), 1) << k;
    EXPECT_EQ(pref()->num("brief_carte"), 0) << "only a map writes it";
    EXPECT_EQ(game::dispose_all::flagPop, 1) << "the toolbar opens at once for the map briefing";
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
    constexpr const char* pulse = "audio/interface/sfx/but_percu9.mp3";
    at(1975);
    EXPECT_EQ(carteBriefs, 0);
    EXPECT_FALSE(d.textShown("Carte"));
    EXPECT_EQ(gametest::plays(m, pulse), 0);
    at(2020);
    EXPECT_EQ(carteBriefs, 1);
    EXPECT_TRUE(d.textShown("Carte")) << "the plate over the map button";
    EXPECT_EQ(gametest::plays(m, pulse, 7), 1) << "the map button starts pulsing";
    EXPECT_EQ(pref()->num("go_carte"), 1) << "the pulse is under way";
    // The wobble turns the book from 2.2 s on and brings it back.
    at(2340);
    EXPECT_GT(bookPic->rotation, 30);
    at(3500);
    EXPECT_FLOAT_EQ(bookPic->rotation, 0);
    EXPECT_FLOAT_EQ(bookPic->xScale, 1);
    EXPECT_EQ(gametest::playing(1) + gametest::playing(2), campMusic);
    EXPECT_EQ(gametest::playing(3) + gametest::playing(4), row.ambience);
}

TEST_P(AtEachCamp, LaterVisits) {
    sfx::switchToBank(row.bank);
    struct Case {
        const char* name;
        double briefCarte;
    };
    for (const Case& c : {Case{"before any map", 0}, Case{"once a map was opened", 1}}) {
        SCOPED_TRACE(c.name);
        pref()->set(row.landKey, 1);
        pref()->set("brief_carte", c.briefCarte);
        game::dispose_all::flagPop = 0;
        carteBriefs = 0;
        size_t m = gametest::mark();
        enter();
        EXPECT_EQ(game::dispose_all::flagPop, c.briefCarte == 0 ? 1 : 0) << "the toolbar opens for the briefing only";
        auto bookPic = image(book);
        EXPECT_FLOAT_EQ(bookPic->x, 150);
        EXPECT_FLOAT_EQ(bookPic->alpha, 1);
        EXPECT_FLOAT_EQ(gametest::text(row.caption)->alpha, 1);
        at(2340);
        EXPECT_EQ(bookPic->rotation > 30, row.wobblesEveryVisit) << "the wobble";
        at(3000);
        EXPECT_EQ(gametest::plays(m, woosh), 0);
        EXPECT_EQ(gametest::plays(m, land1), c.briefCarte == 0 ? 1 : 0);
        EXPECT_EQ(greetings(m), c.briefCarte == 0 ? 0 : 1);
        EXPECT_EQ(carteBriefs, c.briefCarte == 0 ? 1 : 0);
        game::dispose_all::distroy();
    }
}

TEST_P(AtEachCamp, LeavingBeforeTheGreetingCancelsIt) {
    pref()->set(row.landKey, 1);
    for (double briefCarte : {0, 1}) {
        SCOPED_TRACE(briefCarte);
        pref()->set("brief_carte", briefCarte);
        size_t m = gametest::mark();
        enter();
        at(700);
        leave();
        d.advance(3000);
        EXPECT_EQ(gametest::plays(m, land1) + greetings(m), 0);
        EXPECT_EQ(carteBriefs, 0);
    }
}

TEST_P(AtEachCamp, AnotherEntryKeepsTheMusicAndRestartsTheAmbience) {
    sfx::switchToBank(row.bank);
    pref()->set(row.landKey, 1);
    enter();
    d.advance(1000);
    int first = gametest::playing(3) == row.ambience ? 3 : 4;
    ASSERT_EQ(gametest::playing(first), row.ambience);
    leave(row.map);  // its stand-in here plays no music
    size_t m = gametest::mark();
    enter();
    d.advance(100);
    EXPECT_EQ(gametest::plays(m, campMusic), 0);
    EXPECT_EQ(gametest::plays(m, row.ambience, first == 3 ? 4 : 3), 1) << "on the other ambience channel";
}

TEST_P(AtEachCamp, TheInfoBook) {
    pref()->set(row.landKey, 1);
    enter();
    auto bookPic = image(book);
    auto caption = gametest::text(row.caption);
    ASSERT_TRUE(caption);
    at(3000);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        size_t m = gametest::mark();
        d.tap(150, 120);
        d.advance(1100);
        EXPECT_EQ(std::count(d.events().begin(), d.events().end(), row.event), opening);
        EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/paper.mp3"), 1);
        EXPECT_TRUE(d.textShown(row.panelWord));
        EXPECT_FALSE(harness::onScreen(*caption));
        EXPECT_FLOAT_EQ(bookPic->xScale, 1.2f);
        d.tap(150, 120);  // on the book while open: closes it like the panel
        d.advance(1100);
        EXPECT_EQ(std::count(d.events().begin(), d.events().end(), row.event), opening);
        EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/but_blip1.mp3"), 1);
        EXPECT_FALSE(d.textShown(row.panelWord));
        EXPECT_FALSE(harness::onScreen(*caption)) << "the caption stays hidden";
        EXPECT_FLOAT_EQ(bookPic->xScale, 1);
    }
}

TEST_P(AtEachCamp, TheMapZoneTakesOneTap) {
    pref()->set(row.landKey, 1);
    pref()->set("brief_carte", 1);
    enter();
    d.advance(100);
    size_t m = gametest::mark();
    d.tap(row.zoneX, row.zoneY);
    d.tap(row.zoneX, row.zoneY);
    EXPECT_EQ(pref()->num("go_carte"), 0);
    EXPECT_EQ(pref()->num("go_ave"), 1);
    d.advance(100);
    EXPECT_EQ(d.scene(), row.map);
    auto& h = d.rt().scenes.history();
    EXPECT_EQ(std::count(h.begin(), h.end(), row.map), 1);
    for (const auto& e : gametest::since(m)) EXPECT_NE(e.op, "play") << "no sound: " << e.file;
}

TEST_P(AtEachCamp, TheLayersFromBackToFront) {
    pref()->set(row.landKey, 1);
    enter();
    at(2500);  // the weather's particles are out by now
    std::vector<std::string> seen;
    engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
        if (o.isRemoved()) return;
        if (o.kind == engine::Kind::Image) seen.push_back(static_cast<engine::Image&>(o).path);
        if (o.kind == engine::Kind::Custom)
            if (auto* s = dynamic_cast<engine::Skeleton*>(&o)) seen.push_back(s->skeletonName());
    });
    long last = -1;
    for (const char* name : row.order) {
        auto it = std::find(seen.begin(), seen.end(), name);
        ASSERT_NE(it, seen.end()) << name;
        long at = it - seen.begin();
        EXPECT_GT(at, last) << name << " in front of the one before";
        last = at;
    }
}

TEST_P(AtEachCamp, AFilmLeftBeforeItsEndOpensNothing) {
    enter(row.landing);
    d.advance(500);
    engine::scene::gotoScene("interface.p_machine");
    EXPECT_FALSE(engine::film::isPlaying()) << "the film goes with its screen";
    d.advance(engine::film::titleCardMs() + 500);
    EXPECT_EQ(d.scene(), "interface.p_machine");
}

// The Cretaceous camp's weather: two clouds drifting up and away to the right,
// a ripple sliding down the lake again and again, leaves falling from the left.
TEST_F(CampLaunch, TheCretaceousSkyAndLake) {
    enter("cretace.cre_camps");
    auto farCloud = image("images/cretace/p1_nuage2.png");
    auto nearCloud = image("images/cretace/p1_nuag1.png");
    auto ripple = image("images/cretace/onde.png");
    ASSERT_TRUE(farCloud && nearCloud && ripple);
    EXPECT_FLOAT_EQ(nearCloud->alpha, 0.95f);
    EXPECT_FLOAT_EQ(ripple->alpha, 0);
    auto leaves = engine::particles::emitter("E_brume");
    ASSERT_TRUE(leaves);
    EXPECT_FLOAT_EQ(leaves.x(), 150);
    EXPECT_FLOAT_EQ(leaves.y(), 100);

    at(900);
    EXPECT_FLOAT_EQ(ripple->alpha, 0);
    EXPECT_FLOAT_EQ(ripple->y, 1300);
    EXPECT_EQ(leaves.liveCount(), 0u) << "the leaves come after a second";
    at(1500);
    EXPECT_FLOAT_EQ(ripple->alpha, 0.8f);
    EXPECT_GT(ripple->y, 1300);
    EXPECT_GT(leaves.liveCount(), 0u);
    at(3950);
    EXPECT_GT(ripple->y, 1480);
    // Back at the top, hidden, and round again.
    at(4500);
    EXPECT_FLOAT_EQ(ripple->y, 1300);
    EXPECT_FLOAT_EQ(ripple->alpha, 0);
    at(5500);
    EXPECT_FLOAT_EQ(ripple->alpha, 0.8f);

    // A tenth of their 200 s drift.
    at(20000);
    EXPECT_NEAR(nearCloud->x, 950 + 150, 2);
    EXPECT_NEAR(nearCloud->y, 80 - 10, 1);
    EXPECT_NEAR(farCloud->x, 1850 + 110, 2);
    EXPECT_NEAR(farCloud->y, 250 - 27, 1);
    EXPECT_GT(nearCloud->alpha, 0.95f);
}
