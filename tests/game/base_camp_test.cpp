// The landing films and base camps of the eras: the sound banks, `epochMem`
// and the resume point, the camp's first-visit timeline and its later visits,
// the info book, the map zone, the drawing order, the Jurassic camp's mist and
// the Cretaceous camp's sky and lake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/clock.hpp"
#include "engine/film.hpp"
#include "engine/particles.hpp"
#include "engine/skeleton.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "era_screens.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"

namespace sfx = game::interface::sfx;
namespace main_ = game::main;
using gametest::image;

namespace {

constexpr const char* book = "images/interface/book_info.png";
constexpr const char* land1 = "audio/voix_off/generique/land1.mp3";
constexpr const char* woosh = "audio/interface/sfx/fast_woosh.mp3";
// One camp track serves the three eras, though its path sits in the Triassic folder; the timeline
// test expects it in each camp.
constexpr const char* campMusic = "audio/trias/music_camp.mp3";

// One era's landing and camp, as a player meets them.
struct EraCamp {
    const char* name;
    const char* landing;
    const char* camp;
    const char* map;
    sfx::Bank bank;
    // Points at the bank's loaded flag, not a copy of it, so a row can be read again after a
    // switch.
    bool* bankLoaded;
    const char* epochMem;
    const char* resumeAfterLanding;  // null: the landing leaves it alone
    const char* shipPos;
    // Key in `pref`: 0 makes the next entry a first visit, with the book sliding in; the camp sets
    // it to 1 as it is entered.
    const char* landKey;
    const char* caption;
    const char* textFragment;  // of the era text in the panel
    // Compared character by character with the event log, so the two leading spaces in the
    // Jurassic name count.
    const char* event;
    const char* ambience;
    bool wobblesEveryVisit;
    float kidsX, kidsY;
    float zoneX, zoneY;  // inside the map zone
    // Pictures (or the children's skeleton) from back to front, once the weather is out.
    std::vector<const char*> order;
};

// Some tests pick a row by index: `eras[1]` is taken as the Jurassic and `eras[2]` as the
// Cretaceous. New rows go at the end.
const EraCamp eras[] = {
    {"Triassic", "trias.trias_Tlanding", "trias.trias_camp", "trias.p_carteT", sfx::Bank::Trias,
     &sfx::memsoundTrias, "trias", nullptr, "trias_camps", "t_land", "Le Trias", "Pangée", "trias camps Pop",
     "audio/trias/ambiant_camp.mp3", true, 530, 1000, 575, 1055,
     {"images/trias/fond_ar_trias.jpg", "images/trias/p16_brume.png", "kid_arrive", "images/trias/ar_trias_herb.png",
      book}},
    {"Jurassic", "jurassique.jur_landing", "jurassique.jur_camps", "jurassique.carte_jurassique", sfx::Bank::Jura,
     &sfx::memsoundJura, "jurassique", "jurassique.jur_camps", "jur_camps", "J_land", "Le Jurassique",
     "premières espèces d’oiseaux", "  jurassique camps Pop", "audio/jura/ambiant_explo.mp3", false, 470, 1010, 495,
     1050,
     {"images/jurassique/p1_fond.jpg", book, "images/jurassique/dust.png", "kid_arrive",
      "images/jurassique/p1_pierre.png"}},
    {"Cretaceous", "cretace.cre_landing", "cretace.cre_camps", "cretace.carte_cretace", sfx::Bank::Cretace,
     &sfx::memsoundCretace, "cretace", "cretace.cre_camps", "cre_camps", "C_land", "Le Crétacé", "Sycomores",
     "cretace camps Pop", "audio/trias/ambiant_explo.mp3", false, 550, 940, 610, 1000,
     {"images/cretace/p6_fond.jpg", "images/cretace/p1_nuage2.png", "images/cretace/p1_nuag1.png",
      "images/cretace/leave.png", book, "kid_arrive", "images/cretace/p6_herbe_front.png", "images/cretace/onde.png"}},
};

// A file of the bank that no other bank holds, to tell its release in the audio log.
const std::map<sfx::Bank, const char*> ownFile = {
    {sfx::Bank::Manoir, "audio/interface/manoir_couloir.mp3"},
    {sfx::Bank::Trias, "audio/trias/music_ssmarin.mp3"},
    {sfx::Bank::Jura, "audio/jura/ambiant_explo.mp3"},
    {sfx::Bank::Cretace, "audio/cretace/tyran_ambiant.mp3"},
};
// The sequence matters: the release test walks this array and expects the releases in the log to
// follow it.
constexpr sfx::Bank allBanks[] = {sfx::Bank::Manoir, sfx::Bank::Trias, sfx::Bank::Jura, sfx::Bank::Cretace};

// Where the first release of `file` stands in the audio log from `from` on; -1 for none.
long releasedAt(size_t from, const std::string& file) {
    // The index counts from `from`, so two results can be compared only when both calls used the
    // same mark.
    auto log = gametest::since(from);
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].op == "release" && log[i].file == file) return static_cast<long>(i);
    return -1;
}

// Fixture for landings and camps. A test usually loops over the eras on one driver, so state
// carries from turn to turn: `reenter` brings the game back to a known start, `enter` notes the
// time, and `at` moves the clock to a moment of the visit.
struct AtTheCamp : ::testing::Test {
    harness::TestDriver d{gametest::bootWithStandIns(
        {"trias.p_carteT", "trias.trias_marinBrief", "jurassique.carte_jurassique", "cretace.carte_cretace"})};
    void SetUp() override { gametest::toMenu(d); }
    // The hook is a global whose lambda holds `this`; it must be emptied before the fixture goes,
    // or a later call would reach a destroyed object.
    void TearDown() override { game::interface::robot::carteBrief = nullptr; }

    // Clock reading in milliseconds at the latest `enter`; the zero point for `at`.
    double entered = 0;
    int carteBriefs = 0;
    void enter(const char* path) {
        engine::scene::gotoScene(path);
        entered = engine::clock().now();
        // Count the robot's map hints, whatever the robot draws for them.
        auto shown = game::interface::robot::carteBrief;
        // Wrapped after the scene change, so that a hook the scene sets while being built is the
        // one captured. Each wrapper calls the hook it captured: if an earlier wrapper were still
        // in place, one hint would count twice.
        game::interface::robot::carteBrief = [this, shown] {
            ++carteBriefs;
            if (shown) shown();
        };
    }
    // A camp entered after a tear-down, as the map or the toolbar opens it.
    void reenter(const EraCamp& e) {
        game::dispose_all::distroy();
        // Going through the menu makes the camp a real change of screen, even when the previous
        // turn of a loop ended in the same camp.
        engine::scene::gotoScene("interface.p_menu");
        // In play the landing loads the era's bank. The camp is opened directly here, so the
        // switch has to be made by hand.
        sfx::switchToBank(e.bank);
        carteBriefs = 0;
        enter(e.camp);
    }
    // Takes a time since entry, not a delay: after `at(480)`, `at(520)` advances the clock by 40
    // ms. Calls within one visit must therefore go forward in time.
    void at(double ms) { d.advance(entered + ms - engine::clock().now()); }
    // What a toolbar button does: the tear-down, then another screen.
    void leave(const char* to = "interface.p_menu") {
        game::dispose_all::distroy();
        engine::scene::gotoScene(to);
    }
    // Adds up the plays of land2 to land5 on channel 5, since the line is drawn at random. land1
    // belongs to the map briefing and is left out.
    static int greetings(size_t from) {
        int n = 0;
        for (int i = 2; i <= 5; ++i)
            n += gametest::plays(from, "audio/voix_off/generique/land" + std::to_string(i) + ".mp3", 5);
        return n;
    }
    static std::shared_ptr<engine::Skeleton> kids() {
        auto all = gametest::onStage<engine::Skeleton>(engine::Kind::Custom, [](engine::Skeleton& s) {
            return s.skeletonName() == "kid_arrive";
        });
        return all.empty() ? nullptr : all.front();
    }
    // Gives an empty string when there is no skeleton or no current animation, so a comparison
    // fails with a message instead of following a null pointer.
    static std::string kidsAnimation() {
        auto k = kids();
        if (!k || !k->state().current()) return "";
        return k->state().current()->animation;
    }
    std::shared_ptr<engine::Box> pref() { return d.box("pref"); }
};

}  // namespace

TEST_F(AtTheCamp, TheLandingSwitchesTheBanksRecordsTheEraAndOpensTheCampAfterItsFilm) {
    for (const auto& e : eras) {
        SCOPED_TRACE(e.name);
        // A known resume point set beforehand: the Triassic landing must leave this value as it
        // is, while the other two must replace it.
        pref()->set("varscreen", "interface.manoir");
        sfx::switchToBank(sfx::Bank::Manoir);
        ASSERT_TRUE(sfx::memsoundManoir);
        // Taken after the manor bank is loaded, so the fades found below come from the landing
        // itself.
        size_t m = gametest::mark();
        enter(e.landing);
        EXPECT_EQ(pref()->str("epochMem"), e.epochMem);
        // Saved before the film: a film cut short resumes where the landing leads.
        const char* resume = e.resumeAfterLanding ? e.resumeAfterLanding : "interface.manoir";
        EXPECT_EQ(pref()->str("varscreen"), resume);
        auto saved = gametest::onDisk(d, "pref");  // the saves handed to the writer by the time the film starts
        EXPECT_EQ(saved->str("epochMem"), e.epochMem) << "on disk";
        EXPECT_EQ(saved->str("varscreen"), resume) << "on disk";
        EXPECT_FALSE(sfx::memsoundManoir);
        EXPECT_TRUE(*e.bankLoaded);
        // Channels 1 and 2 carry the music, and whichever of them is in use, both are faded.
        // Channel 3, an ambience channel, gets no fade.
        for (int c : {1, 2}) {
            auto fade = gametest::find(m, "fadeOut", c);
            ASSERT_TRUE(fade) << c;
            EXPECT_DOUBLE_EQ(fade->ms, 500);
        }
        EXPECT_FALSE(gametest::find(m, "fadeOut", 3));

        // What the film scene does not stop: slots and tweens; what it does: stashed timers and transitions.
        int slotFrames = 0, stashedRuns = 0;
        main_::chronoTime.set([&] { ++slotFrames; });
        // Due after 5 s. The test runs the film and then 6 s more, so a timer that was still alive
        // would have fired before the check.
        main_::timerStash["later"] = engine::timer::performWithDelay(5000, [&] { ++stashedRuns; });
        auto dot = engine::display::newCircle(nullptr, 10, 10, 5);
        // Another 5 s job, this time in the transition stash. If it had survived the film, the dot
        // would have gone on moving during the 6 s in the camp.
        main_::transitionStash["slide"] = engine::transition::to(dot, {.x = 1000, .time = 5000});

        double film = engine::film::titleCardMs();
        // The change of scene is expected between 30 and 80 ms after the film's end, which leaves
        // room for whole frames.
        at(film + 30);
        EXPECT_EQ(d.scene(), e.landing);
        at(film + 80);
        EXPECT_EQ(d.scene(), e.camp);
        int framesThen = slotFrames;
        float dotThen = dot->x;
        d.advance(6000);
        EXPECT_EQ(stashedRuns, 0);
        EXPECT_GT(slotFrames, framesThen) << "no tear-down: the slot still runs";
        EXPECT_FLOAT_EQ(dot->x, dotThen);
        // Joining the two channels accepts the track on either one, but only if the other is
        // silent: two playing channels would give two names in a row and fail.
        EXPECT_EQ(gametest::playing(1) + gametest::playing(2), "audio/trias/music_camp.mp3");
        EXPECT_EQ(gametest::playing(3) + gametest::playing(4), e.ambience);
        dot->removeSelf();
        // The slot's function refers to locals of this loop turn, and the film did not stop it.
        // The tear-down has to end it before those locals go.
        game::dispose_all::distroy();
    }
}

// The bank to release is whichever one is loaded, not a fixed predecessor: the Jurassic landing is
// tried from the Triassic and from the Cretaceous bank.
TEST_F(AtTheCamp, AJumpFromAnotherEraReleasesThatEraInstead) {
    struct Case {
        const char* landing;
        sfx::Bank from;
        bool* fromLoaded;
        bool* toLoaded;
    };
    const Case cases[] = {
        {"trias.trias_Tlanding", sfx::Bank::Jura, &sfx::memsoundJura, &sfx::memsoundTrias},
        {"jurassique.jur_landing", sfx::Bank::Trias, &sfx::memsoundTrias, &sfx::memsoundJura},
        {"jurassique.jur_landing", sfx::Bank::Cretace, &sfx::memsoundCretace, &sfx::memsoundJura},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.landing);
        sfx::switchToBank(c.from);
        enter(c.landing);
        EXPECT_FALSE(*c.fromLoaded);
        EXPECT_FALSE(sfx::memsoundManoir);
        EXPECT_TRUE(*c.toLoaded);
        // The last two cases use the same landing, so the menu in between makes the second a fresh
        // entry.
        engine::scene::gotoScene("interface.p_menu");
    }
}

TEST_F(AtTheCamp, TheLandingReleasesTheOtherLoadedBanksInOrderThenLoadsItsOwn) {
    using B = sfx::Bank;
    // Covers no bank, one bank and several at once. For some eras a set includes the era's own
    // bank, which must be the one left loaded at the end.
    const std::vector<std::vector<B>> loadedSets = {
        {B::Manoir}, {B::Manoir, B::Trias, B::Jura}, {B::Trias}, {B::Jura}, {B::Jura, B::Cretace}, {},
    };
    for (const auto& e : eras) {
        for (const auto& set : loadedSets) {
            std::string name;
            for (B b : set) name += std::string(ownFile.at(b)) + " ";
            SCOPED_TRACE(std::string(e.name) + ", loaded: " + name);
            // Brings the loaded banks to exactly the wanted set, whatever the previous turn left;
            // loading and disposing bank by bank allows mixes of several.
            for (B b : allBanks) {
                bool wanted = std::find(set.begin(), set.end(), b) != set.end();
                if (wanted && !sfx::isLoaded(b)) sfx::load(b);
                if (!wanted && sfx::isLoaded(b)) sfx::dispose(b);
            }
            // Marked after the set-up, whose own disposals would otherwise be counted as releases
            // by the landing.
            size_t m = gametest::mark();
            enter(e.landing);
            // Starts below any valid index, so a release at position 0 still passes. For the
            // Cretaceous landing with manor, Triassic and Jurassic loaded, the three positions
            // must rise in that order.
            long last = -1;
            for (B b : allBanks) {
                if (b == e.bank) continue;  // loaded again when it was loaded
                long at = releasedAt(m, ownFile.at(b));
                bool released = std::find(set.begin(), set.end(), b) != set.end();
                // Checks both directions: a loaded bank must be released, and one that was not
                // loaded must leave no release in the log.
                EXPECT_EQ(at >= 0, released) << ownFile.at(b);
                if (at < 0) continue;
                EXPECT_GT(at, last) << "manor, Triassic, Jurassic, Cretaceous: " << ownFile.at(b);
                last = at;
            }
            for (B b : allBanks) EXPECT_EQ(sfx::isLoaded(b), b == e.bank) << ownFile.at(b);
            engine::scene::gotoScene("interface.p_menu");
        }
    }
}

TEST_F(AtTheCamp, TheDiveFilmLeadsToTheBriefingAndWritesNothing) {
    // A copy of the whole box, so a change to any key would show, not just to the era or the
    // resume point.
    auto before = pref()->values();
    enter("trias.trias_ssmarin_cut");
    at(engine::film::titleCardMs() + 80);
    EXPECT_EQ(d.scene(), "trias.trias_marinBrief");
    EXPECT_EQ(pref()->values(), before);
}

TEST_F(AtTheCamp, TheFirstVisitTimeline) {
    for (const auto& e : eras) {
        SCOPED_TRACE(e.name);
        // Two separate switches. `brief_carte` at 0 brings the map briefing with land1; the era's
        // land key at 0 brings the book's slide-in. The later visits below set them apart.
        pref()->set("brief_carte", 0);
        pref()->set(e.landKey, 0);
        pref()->save();
        size_t m = gametest::mark();
        reenter(e);
        EXPECT_EQ(pref()->str("varscreen"), e.camp);
        EXPECT_EQ(pref()->str("ship_pos"), e.shipPos);
        // Written on entry, not at the end of the timeline, so a first visit cut short still
        // counts as made.
        EXPECT_EQ(pref()->num(e.landKey), 1);
        EXPECT_EQ(pref()->num("go_ave"), 0);
        for (const char* k : {"go_inv", "go_carte", "go_machine", "go_biblio"}) EXPECT_EQ(pref()->num(k), 1) << k;
        EXPECT_EQ(pref()->num("brief_carte"), 0) << "only a map writes it";
        EXPECT_EQ(game::dispose_all::flagPop, 1) << "the toolbar opens at once for the map briefing";
        auto bookPic = image(book);
        ASSERT_TRUE(bookPic);
        // The book begins left of the screen's edge and transparent; it must stand at 150, fully
        // opaque, by the time the greeting starts.
        EXPECT_FLOAT_EQ(bookPic->x, -50);
        EXPECT_FLOAT_EQ(bookPic->alpha, 0);
        ASSERT_TRUE(kids());
        EXPECT_FLOAT_EQ(kids()->x, e.kidsX);
        EXPECT_FLOAT_EQ(kids()->y, e.kidsY);
        EXPECT_EQ(kidsAnimation(), "animation");

        // Cues are tested a little before and a little after: silent at 480 and heard at 520 puts
        // the whoosh at about 500 ms. The greeting (1275 and 1320) and the map hint (1975 and
        // 2020) are bracketed in the same way.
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
        EXPECT_FALSE(d.isShown("palette/label.png"));
        EXPECT_EQ(gametest::plays(m, pulse), 0);
        at(2020);
        EXPECT_EQ(carteBriefs, 1);
        EXPECT_TRUE(d.isShown("palette/label.png")) << "the \"Carte\" plate";
        EXPECT_TRUE(d.textShown("Carte"));
        EXPECT_EQ(gametest::plays(m, pulse, 7), 1) << "the map button starts pulsing";
        EXPECT_EQ(pref()->num("go_carte"), 1) << "the pulse is under way";
        // The wobble turns the book from 2.2 s on and brings it back.
        at(2340);
        // Caught in mid-swing, 140 ms after the start; by 3.5 s rotation and scale must be back to
        // rest.
        EXPECT_GT(bookPic->rotation, 30);
        at(3500);
        EXPECT_FLOAT_EQ(bookPic->rotation, 0);
        EXPECT_FLOAT_EQ(bookPic->xScale, 1);
        EXPECT_EQ(gametest::playing(1) + gametest::playing(2), "audio/trias/music_camp.mp3");
        EXPECT_EQ(gametest::playing(3) + gametest::playing(4), e.ambience);
    }
}

TEST_F(AtTheCamp, LaterVisits) {
    struct Case {
        const char* name;
        double briefCarte;
    };
    for (const auto& e : eras) {
        // The land key is 1 in both cases, so only `brief_carte` differs: at 0 the visit still
        // gets land1 and the map hint, at 1 it gets one of the other greetings.
        for (const Case& c : {Case{"before any map", 0}, Case{"once a map was opened", 1}}) {
            SCOPED_TRACE(std::string(e.name) + ", " + c.name);
            pref()->set(e.landKey, 1);
            pref()->set("brief_carte", c.briefCarte);
            pref()->save();
            size_t m = gametest::mark();
            // Cleared by hand, because the briefing case of an earlier turn expects it to be 1.
            game::dispose_all::flagPop = 0;
            reenter(e);
            EXPECT_EQ(game::dispose_all::flagPop, c.briefCarte == 0 ? 1 : 0) << "the toolbar opens for the briefing only";
            auto bookPic = image(book);
            // No slide-in on a later visit: the book stands in its final place straight after
            // entry, before any time has passed.
            EXPECT_FLOAT_EQ(bookPic->x, 150);
            EXPECT_FLOAT_EQ(bookPic->alpha, 1);
            EXPECT_TRUE(harness::onScreen(*gametest::text(e.caption)));
            at(2340);
            EXPECT_EQ(bookPic->rotation > 30, e.wobblesEveryVisit) << "the book wobbles on every visit, or only the first";
            at(3000);
            EXPECT_EQ(gametest::plays(m, woosh), 0);
            EXPECT_EQ(gametest::plays(m, land1), c.briefCarte == 0 ? 1 : 0);
            int others = 0;
            for (int i = 2; i <= 5; ++i)
                others += gametest::plays(m, "audio/voix_off/generique/land" + std::to_string(i) + ".mp3", 5);
            // The random line cannot be predicted, so the plays of the four files are added up:
            // exactly one in total, and none when the briefing speaks instead.
            EXPECT_EQ(others, c.briefCarte == 0 ? 0 : 1);
            EXPECT_EQ(carteBriefs, c.briefCarte == 0 ? 1 : 0);
        }
    }
}

// A later greeting: one of four lines, drawn at random, with its dialogue at 800 ms.
TEST_F(AtTheCamp, ALaterGreetingStartsAt800Ms) {
    const auto& e = eras[1];
    pref()->set(e.landKey, 1);
    pref()->set("brief_carte", 1);
    pref()->save();
    size_t m = gametest::mark();
    reenter(e);
    // Counts afresh from the same mark at each call, so it can be asked before and after the cue.
    auto lines = [&] {
        int n = 0;
        for (int i = 2; i <= 5; ++i)
            n += gametest::plays(m, "audio/voix_off/generique/land" + std::to_string(i) + ".mp3", 5);
        return n;
    };
    at(780);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(kidsAnimation(), "animation");
    at(820);
    EXPECT_EQ(lines(), 1);
    std::string dialogue = kidsAnimation();
    // The animation varies with the greeting drawn, so either child's dialogue is accepted.
    EXPECT_TRUE(dialogue == "dialogue_sam" || dialogue == "dialogue_lili") << dialogue;
    EXPECT_FALSE(game::dispose_all::flagPop) << "no briefing: the toolbar stays shut";
}

TEST_F(AtTheCamp, TheInfoBook) {
    for (const auto& e : eras) {
        SCOPED_TRACE(e.name);
        pref()->set(e.landKey, 1);
        pref()->set("brief_carte", 1);
        reenter(e);
        auto bookPic = image(book);
        auto caption = gametest::text(e.caption);
        ASSERT_TRUE(caption);
        at(3000);
        // The second round shows that closing the book leaves it able to open again, with its
        // event logged again.
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening);
            size_t m = gametest::mark();
            d.tap(150, 120);
            d.advance(1100);
            // Counts over the whole event log. Each era has its own event name, so the total
            // equals the number of openings in this turn.
            EXPECT_EQ(std::count(d.events().begin(), d.events().end(), e.event), opening);
            EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/paper.mp3"), 1);
            EXPECT_TRUE(d.textShown(e.textFragment));
            EXPECT_FALSE(harness::onScreen(*caption));
            EXPECT_FLOAT_EQ(bookPic->xScale, 1.2f);
            d.tap(150, 120);  // on the book while open: closes it like the panel
            d.advance(1100);
            // Unchanged from the check after opening: closing the book logs nothing.
            EXPECT_EQ(std::count(d.events().begin(), d.events().end(), e.event), opening);
            EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/but_blip1.mp3"), 1);
            EXPECT_FALSE(d.textShown(e.textFragment));
            EXPECT_FALSE(harness::onScreen(*caption)) << "the caption stays hidden";
            EXPECT_FLOAT_EQ(bookPic->xScale, 1);
        }
    }
}

TEST_F(AtTheCamp, TheMapZoneTakesOneTap) {
    for (const auto& e : eras) {
        SCOPED_TRACE(e.name);
        pref()->set(e.landKey, 1);
        pref()->set("brief_carte", 1);
        reenter(e);
        d.advance(100);
        auto& h = d.rt().scenes.history();
        // The map may already be in the history, so the test compares the growth of the count, not
        // its value.
        auto before = std::count(h.begin(), h.end(), e.map);
        size_t m = gametest::mark();
        d.tap(e.zoneX, e.zoneY);
        // The second tap follows before the map has been given its 100 ms to open; it must not add
        // a second entry to the history.
        d.tap(e.zoneX, e.zoneY);
        // The reverse of the state on entry, where `go_carte` is 1 and `go_ave` is 0.
        EXPECT_EQ(pref()->num("go_carte"), 0);
        EXPECT_EQ(pref()->num("go_ave"), 1);
        d.advance(100);
        EXPECT_EQ(d.scene(), e.map);
        EXPECT_EQ(std::count(h.begin(), h.end(), e.map), before + 1);
        // The mark was set after the camp's opening sounds, and the short waits end well before
        // the greeting at 800 ms, so any play in this stretch would come from the taps.
        for (const auto& a : gametest::since(m)) EXPECT_NE(a.op, "play") << "no sound: " << a.file;
    }
}

TEST_F(AtTheCamp, LeavingBeforeTheGreetingCancelsIt) {
    for (const auto& e : eras) {
        pref()->set(e.landKey, 1);
        for (double briefCarte : {0, 1}) {
            SCOPED_TRACE(std::string(e.name) + ", brief_carte " + std::to_string(int(briefCarte)));
            pref()->set("brief_carte", briefCarte);
            size_t m = gametest::mark();
            reenter(e);
            // 700 ms lies just before the 800 ms greeting, so its timer is still pending when the
            // player leaves.
            at(700);
            leave();
            // Runs on to about 3.7 s after entry, past the times of the greeting and of the map
            // hint at 2 s, so a timer that outlived the tear-down would be noticed.
            d.advance(3000);
            EXPECT_EQ(gametest::plays(m, land1) + greetings(m), 0);
            EXPECT_EQ(carteBriefs, 0);
        }
    }
}

TEST_F(AtTheCamp, AnotherEntryKeepsTheMusicAndRestartsTheAmbience) {
    for (const auto& e : eras) {
        SCOPED_TRACE(e.name);
        pref()->set(e.landKey, 1);
        reenter(e);
        d.advance(1000);
        // The ambience may be on either channel 3 or 4 at this point; the one in use decides where
        // the next entry must put it.
        int first = gametest::playing(3) == e.ambience ? 3 : 4;
        ASSERT_EQ(gametest::playing(first), e.ambience);
        leave(e.map);  // its stand-in here plays no music
        size_t m = gametest::mark();
        // `enter` and not `reenter`, which would pass through the menu and its bank switch first.
        // Here the camp follows directly on the map, as in play.
        enter(e.camp);
        d.advance(100);
        // No new play of the track since the mark: the music has to carry on through the tear-down
        // and the map.
        EXPECT_EQ(gametest::plays(m, campMusic), 0);
        EXPECT_EQ(gametest::plays(m, e.ambience, first == 3 ? 4 : 3), 1) << "on the other ambience channel";
    }
}

TEST_F(AtTheCamp, TheLayersFromBackToFront) {
    for (const auto& e : eras) {
        SCOPED_TRACE(e.name);
        pref()->set(e.landKey, 1);
        reenter(e);
        at(6500);  // every camp's weather is out by now
        std::vector<std::string> seen;
        // The walk meets objects from back to front, so a position in `seen` stands for a drawing
        // depth.
        engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
            if (o.isRemoved()) return;
            if (o.kind == engine::Kind::Image) seen.push_back(static_cast<engine::Image&>(o).path);
            if (auto* s = dynamic_cast<engine::Skeleton*>(&o)) seen.push_back(s->skeletonName());
        });
        long last = -1;
        for (const char* name : e.order) {
            // Takes the first match, so for a picture shown many times, such as a mist puff, the
            // rearmost copy counts. Other pictures may lie between the listed ones; only the
            // relative order is checked.
            auto it = std::find(seen.begin(), seen.end(), name);
            ASSERT_NE(it, seen.end()) << name;
            long at = it - seen.begin();
            EXPECT_GT(at, last) << name << " in front of the one before";
            last = at;
        }
    }
}

TEST_F(AtTheCamp, AFilmLeftBeforeItsEndOpensNothing) {
    for (const auto& e : eras) {
        SCOPED_TRACE(e.name);
        enter(e.landing);
        // Half a second in, the film is still running when the screen changes.
        d.advance(500);
        engine::scene::gotoScene("interface.p_machine");
        EXPECT_FALSE(engine::film::isPlaying()) << "the film goes with its screen";
        // Goes 500 ms beyond the film's normal end. The landing opens its camp within 80 ms of
        // that end, so a leftover callback would have changed the scene by now.
        d.advance(engine::film::titleCardMs() + 500);
        EXPECT_EQ(d.scene(), "interface.p_machine");
    }
}

// The Jurassic camp's mist: one looping emitter drifting right, each cycle 5 s
// of waiting and 1 s of 20 puffs a second, in the layer between the book and
// the children; it stops with the camp.
TEST_F(AtTheCamp, TheJurassicMistDriftsInEverySixSeconds) {
    namespace particles = engine::particles;
    pref()->set("J_land", 1);
    pref()->set("brief_carte", 1);
    reenter(eras[1]);
    auto mist = particles::emitter("E_brume");
    ASSERT_TRUE(mist);
    EXPECT_FLOAT_EQ(mist.x(), -300);
    EXPECT_FLOAT_EQ(mist.y(), 500);
    EXPECT_FLOAT_EQ(mist.rotation(), 90);
    EXPECT_FALSE(mist.emitting()) << "started from a 0 ms timer";
    // Just before the 5 s wait is over; no puff may be born yet.
    at(4950);
    EXPECT_EQ(mist.liveCount(), 0u);
    at(6050);
    // One second at 20 a second gives 20 puffs; one more or less is allowed for where the frames
    // fall.
    EXPECT_NEAR(static_cast<double>(mist.liveCount()), 20, 1);
    mist.forEachParticle([](particles::Particle& p) {
        EXPECT_EQ(p.image->blend, engine::BlendMode::Screen);
        // Half of the 600 line to either side of the emitter's y of 500, with a hair for rounding.
        EXPECT_LT(std::abs(p.y - 500), 300.01f) << "born on a 600 line across the drift";
        EXPECT_GE(p.scale0, 2);
        EXPECT_LE(p.scale0, 2.7f);
        // The oldest puff was born at about 5 s and is some 1.05 s old here, so its alpha is near
        // 0.105, just under the limit.
        EXPECT_LE(p.image->alpha, 0.11f) << "from 0, rising 0.1 a second";
        // Turns the velocity into a compass angle: y grows downwards, so it is negated, making up
        // 0 degrees and right 90. A puff moving straight right gives atan2(1, 0), which is 90; up
        // to 5 degrees either way is allowed.
        float heading = std::atan2(p.vx, -p.vy) * 180 / 3.14159265f;
        EXPECT_NEAR(heading, 90, 5.01);
    });
    at(10900);
    EXPECT_NEAR(static_cast<double>(mist.liveCount()), 20, 1) << "kept off screen, nothing more in the wait";
    // The first puffs have faded out by 6 s of age (up to 0.5, then down 0.5 a second): the next cycle's remain.
    at(12050);
    EXPECT_NEAR(static_cast<double>(mist.liveCount()), 20, 1) << "the next cycle";
    // The second burst begins at 11 s, so its puffs are at most about 1050 ms old, while any left
    // from the first would be over 6 s.
    mist.forEachParticle([](particles::Particle& p) { EXPECT_LT(p.age, 1100); });

    // Drawn in front of the book and behind the children, the stone and the map zone.
    std::vector<const engine::DisplayObject*> order;
    engine::walk(engine::stage(), [&](engine::DisplayObject& o) { order.push_back(&o); });
    // An object that is not on the stage gets the list's length, and so ranks in front of
    // everything found.
    auto indexOf = [&](const engine::DisplayObject* o) {
        return std::find(order.begin(), order.end(), o) - order.begin();
    };
    // Keeps the last live puff visited; the puffs share one layer, so any of them can stand for
    // the mist.
    auto anyPuff = [&] {
        const engine::DisplayObject* p = nullptr;
        mist.forEachParticle([&](particles::Particle& q) { p = q.image.get(); });
        return p;
    }();
    EXPECT_LT(indexOf(image(book).get()), indexOf(anyPuff));
    EXPECT_LT(indexOf(anyPuff), indexOf(kids().get()));
    EXPECT_LT(indexOf(kids().get()), indexOf(image("images/jurassique/p1_pierre.png").get()));

    game::dispose_all::distroy();
    // Longer than a full 6 s cycle, so an emitter still running would have had time for another
    // burst.
    d.advance(7000);
    EXPECT_EQ(particles::count(), 0u) << "the tear-down ends the mist";
}

// The Cretaceous camp's sky and lake: two clouds drifting up and away to the
// right, a ripple sliding down the lake again and again, leaves falling from
// the left a second after the build.
TEST_F(AtTheCamp, TheCretaceousSkyAndLake) {
    pref()->set("C_land", 1);
    reenter(eras[2]);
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
    EXPECT_FLOAT_EQ(leaves.rotation(), 90);

    // Ripple and leaves both hold still through the first second: hidden at the top of its path,
    // and none born.
    at(900);
    EXPECT_FLOAT_EQ(ripple->alpha, 0);
    EXPECT_FLOAT_EQ(ripple->y, 1300);
    EXPECT_EQ(leaves.liveCount(), 0u) << "the leaves come after a second";
    at(1500);
    EXPECT_FLOAT_EQ(ripple->alpha, 0.8f);
    EXPECT_GT(ripple->y, 1300);
    EXPECT_GT(leaves.liveCount(), 0u);
    leaves.forEachParticle([](engine::particles::Particle& p) {
        EXPECT_LT(std::abs(p.y - 100), 400.01f) << "born on an upright line 800 long";
        EXPECT_GT(p.vx, 0) << "thrown to the right";
    });
    // Near the end of a slide, more than 180 below its start; by 4.5 s it must be back at 1300 and
    // hidden, ready for the next round.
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
    // At an even pace, 150 in 20 s means 1500 over the whole 200 s, and 10 upwards means 100. The
    // far cloud covers less ground sideways, 1100, but climbs more, 270.
    EXPECT_NEAR(nearCloud->x, 950 + 150, 2);
    EXPECT_NEAR(nearCloud->y, 80 - 10, 1);
    EXPECT_NEAR(farCloud->x, 1850 + 110, 2);
    EXPECT_NEAR(farCloud->y, 250 - 27, 1);
    EXPECT_GT(nearCloud->alpha, 0.95f);

    game::dispose_all::distroy();
    d.advance(2000);
    EXPECT_EQ(engine::particles::count(), 0u) << "the tear-down ends the leaves";
}
