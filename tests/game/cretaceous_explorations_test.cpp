// The Cretaceous explorations, played through the test driver: the first lake
// shore's hadrosaurs (taps that go on to the zone behind, the Lambeosaurus's
// rest and cry, the walking Corythosaurus's label, the library hint), the
// second shore's dinosaurs with their once-per-launch lines, the egg and the
// map icon, the misty cliff by `memFlight`, the pterosaur clue scene, and the
// tyrannosaur nest by `indice_tyran` with its egg, clue and lesson; and what
// every find of these screens shares: one find for quick taps, medals kept,
// a medal test cancelled by leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/particles.hpp"
#include "engine/skeleton.hpp"
#include "engine/storage.hpp"
#include "game/cretace/cours_oeuf.hpp"
#include "game/dispose_all.hpp"
#include "game/initbox.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "era_screens.hpp"
#include "stage.hpp"

namespace sfx = game::interface::sfx;
namespace dispose_all = game::dispose_all;
using gametest::plays;

namespace {

// These names serve twice: the driver reports them as the current scene, and the game stores them
// under "varscreen" in the "pref" box as the place to resume from. One constant is therefore
// compared with both.
constexpr const char* shore1 = "cretace.cre_explo1";
constexpr const char* shore2 = "cretace.cre_explo2";
constexpr const char* cliff = "cretace.cre_flight_intro";
constexpr const char* clueScene = "cretace.cre_flight_end";
constexpr const char* nest = "cretace.cre_tyran_indice";
constexpr const char* map = "cretace.carte_cretace";
constexpr const char* flightBriefing = "cretace.cre_flightBrief";
constexpr const char* inventory = "interface.p_inv";

// Played sounds are matched by whole path, so a constant here must equal the path the screen plays
// letter for letter. The Lambeosaurus's cry, for instance, lies under the jura folder.
constexpr const char* findDino = "audio/interface/sfx/find_dino.mp3";
constexpr const char* findObject = "audio/interface/sfx/find_object.mp3";
constexpr const char* findIndice = "audio/interface/sfx/find_indice.mp3";
constexpr const char* clueVoice = "audio/voix_off/generique/findindice.mp3";
constexpr const char* endLine = "audio/voix_off/generique/fin_activite.mp3";
constexpr const char* lambeoCry = "audio/jura/sfx/cri_stego2.mp3";
constexpr const char* fight = "audio/cretace/sfx/trice_fight.mp3";
constexpr const char* raptorCry = "audio/cretace/sfx/utah.mp3";
constexpr const char* blip = "audio/interface/sfx/but_blip1.mp3";
constexpr const char* blip2 = "audio/interface/sfx/but_blip2.mp3";
constexpr const char* echo1 = "audio/interface/sfx/but_echo1.mp3";
constexpr const char* paper = "audio/interface/sfx/paper.mp3";
constexpr const char* woosh = "audio/interface/sfx/fast_woosh.mp3";
constexpr const char* robotClick = "audio/interface/sfx/robot_6.mp3";
constexpr const char* birth = "audio/cretace/sfx/birth.mp3";
constexpr const char* plate = "palette/label.png";
constexpr const char* mapIcon = "images/interface/icon_carte.png";
constexpr const char* shoreMusic = "audio/trias/music_explo.mp3";
constexpr const char* ambience1 = "audio/cretace/C_explo_ambiant2.mp3";
constexpr const char* ambience2 = "audio/cretace/C_explo_ambiant3.mp3";

constexpr const char* voices = "audio/voix_off/cretace/";
// Builds the full path from a bare file name, so the case tables can hold short names. It returns
// a std::string, which also makes comparisons with it go by text and not by pointer.
std::string voice(const char* file) { return std::string(voices) + file; }

using Point = gametest::Spot;
// The first shore: the Lambeosaurus's zone clear of the other two, and a
// point on the Parasaurolophus that lies over that zone too.
constexpr Point lambeoAt{450, 1100}, paraOverZone{715, 980}, arrow1{1980, 400};
// The second shore (a 4:3 display: no top offset).
constexpr Point pentaAt{300, 700}, triceAt{1000, 700}, utahAt{1800, 1000}, ankyAt{600, 1300}, troodAt{1040, 1300};
constexpr Point eggAt{1475, 1400}, iconAt{190, 1050}, arrow2{80, 500};
// The cliff: the Pteranodon's zone (drawn 100 higher), where the hand shows over it, the amber.
constexpr Point pteroAt{300, 450}, handAt{120, 300}, amberAt{1800, 1285};
// The clue scene and the nest.
constexpr Point pteroClue{1350, 1000}, pteroCard{1350, 800};
// The egg's zone where the clue card, once shown, does not cover it.
constexpr Point nestEgg{720, 1330}, nestClue{1100, 1220}, nestCard{1200, 900}, nestBook{100, 145},
    lessonClose{905, 180};
// The toolbar: its toggle, then its home button.
constexpr Point toggle = gametest::toolbar::toggle, homeButton = gametest::toolbar::home;

using gametest::playingNow;
using gametest::skeletonNamed;

// The animations a skeleton plays now and then, in order.
std::vector<std::string> track(const char* skeleton) {
    std::vector<std::string> out;
    auto s = skeletonNamed(skeleton);
    // A skeleton that is not on stage gives an empty track, so a test expecting moves fails on its
    // comparison instead of dereferencing null.
    if (!s) return out;
    // The animation under way comes first and the queued ones follow, so the result reads in
    // playing order. With nothing under way the track starts at the queue.
    if (auto& c = s->state().current()) out.push_back(c->animation);
    for (auto& e : s->state().queued()) out.push_back(e->animation);
    return out;
}
using Track = std::vector<std::string>;

// Whether the track ends with these animations (what a tap queued, whether or
// not the first of them has begun yet).
bool endsWith(const Track& t, const Track& tail) {
    // The size test has to come first: std::equal walks back over the whole tail, and a shorter
    // track would be read past its beginning. A track {"drink"} against {"dressUp", "drink"} stops
    // at 1 >= 2 and gives false. An empty tail matches any track.
    return t.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), t.rbegin());
}

// The game with the era map, the flight's briefing and the inventory as
// stand-ins, the Cretaceous bank loaded.
struct Cretaceous : gametest::EraScreen {
    // The options are handed through so that a derived fixture can run the same screens on another
    // display shape, as ShoreTwoOnAScreen does.
    explicit Cretaceous(engine::Options o = {}) : EraScreen({map, flightBriefing, inventory}, o) {}
    void SetUp() override { toEra("cretace", sfx::Bank::Cretace); }
    void tap(Point p) {
        d.tap(p.x, p.y);
        // One frame follows the tap so that its effects can be checked on the next line. Tests
        // that need two taps in one frame, or a position unchanged since the tap, call d.tap
        // directly.
        d.frames(1);
    }
    // A fresh adventure, its keys as a set-up wants them.
    // The toolbar comes in closed, so that it covers nothing.
    void fresh() {
        game::initbox::fire();
        game::main::pref->set("upMem", 1);
        game::main::pref->save();
        // The launch flags are plain variables and not box keys. Cases that depend on other flags,
        // such as memFlight or memTrice, set them themselves after this call and before entering
        // the screen.
        dispose_all::flagPop = 0;
    }
    void leaveByToolbar() {
        tap(toggle);
        // The toolbar gets 600 ms after its toggle before the home button is tapped at its place;
        // the 100 ms at the end let the change of scene happen.
        d.advance(600);
        tap(homeButton);
        d.advance(100);
    }
    // A box as the device holds it, once every save handed over is written.
    std::shared_ptr<engine::Box> saved(const char* name) { return gametest::onDisk(d, name); }
    // Writes one key and saves at once. The tests call it before entering a screen, so that the
    // screen finds the value on entry. Other keys stay as they are: marking the amber as taken
    // does not lower the object counter.
    static void set(const char* box, const char* key, double v) {
        auto b = engine::Box::open(box);
        b->set(key, v);
        b->save();
    }
};

}  // namespace

// ---- the first lake shore ----

TEST_F(Cretaceous, ShoreOneEntryVoiceOncePerLaunchMusicAndAmbience) {
    // The mark notes how far the sound log has got, and plays() counts a file from there on, on
    // one channel if a number is given. Taking it before the entry makes the sounds of the entry
    // itself count.
    size_t m = gametest::mark();
    enter(shore1);
    at(100);
    EXPECT_EQ(plays(m, voice("c_explo1.mp3"), 5), 1) << "the line outlives the toolbar's cut";
    EXPECT_EQ(d.box("pref")->str("varscreen"), shore1);
    EXPECT_EQ(d.box("pref")->num("C_explo1"), 1);
    // The greeting has a flag in memory, memCre, beside the "C_explo1" key in the box. The end of
    // this test restarts the game and expects the line again, so it is the launch that decides and
    // not the stored key.
    EXPECT_EQ(dispose_all::memCre, 1);
    EXPECT_EQ(plays(m, shoreMusic), 1);
    EXPECT_EQ(plays(m, ambience1), 1);

    // To the second shore and back: the music goes on, the ambience switches each way.
    at(1100);  // the arrow has slid in
    // A new mark leaves out the sounds of the first entry. From here to the return, shore music
    // must count 0 plays, since it carries on across both changes, while each shore's ambience
    // counts one.
    m = gametest::mark();
    tap(arrow1);
    d.advance(100);
    ASSERT_EQ(d.scene(), shore2);
    EXPECT_EQ(plays(m, blip, 7), 1);
    EXPECT_EQ(plays(m, ambience2), 1);
    // The second shore's arrow also slides in, so the way back is tapped only after it has had
    // 1100 ms to arrive.
    d.advance(1100);
    tap(arrow2);
    d.advance(100);
    ASSERT_EQ(d.scene(), shore1);
    EXPECT_EQ(plays(m, shoreMusic), 0);
    EXPECT_EQ(plays(m, ambience1), 1);
    d.advance(500);
    EXPECT_EQ(plays(m, voice("c_explo1.mp3")), 0) << "once a launch";

    d.restart();
    // The restarted game has to be brought to the era again, with its sound bank, just as SetUp
    // did for the first launch.
    toEra("cretace", sfx::Bank::Cretace);
    m = gametest::mark();
    enter(shore1);
    at(100);
    EXPECT_EQ(plays(m, voice("c_explo1.mp3"), 5), 1) << "a new launch greets again";
}

TEST_F(Cretaceous, ShoreOneTapsRecordAndGoOnBehind) {
    struct Case {
        const char* name;
        Point at;
        double before;          // the tapped dinosaur's key before (the Lambeosaurus's at 0 otherwise)
        const char* key;
        bool lambeoReached;     // the zone behind reacts too (cry, dressUp, its record)
        const char* label;      // the tapped one's name shown after the tap, or none
        int records;
    };
    // The point (715, 980) lies on both the Parasaurolophus and the Lambeosaurus's zone, while
    // (760, 900) lies on the Parasaurolophus alone. The last number counts new records: two when
    // both are unmet, one when the Parasaurolophus was recorded before, none for a Lambeosaurus
    // already known, which still cries.
    const Case cases[] = {
        {"the Lambeosaurus's zone", lambeoAt, 0, "C_lambeo", true, "Lambeosaurus", 1},
        {"the Parasaurolophus over the zone", paraOverZone, 0, "C_para", true, "Parasaurolophus", 2},
        {"a recorded Lambeosaurus still rears up and cries", lambeoAt, 1, "C_lambeo", true, nullptr, 0},
        {"a recorded Parasaurolophus", paraOverZone, 2, "C_para", true, nullptr, 1},
        {"the Parasaurolophus clear of the zone", {760, 900}, 0, "C_para", false, "Parasaurolophus", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        set("biblio", c.key, c.before);
        enter(shore1);
        at(1000);
        size_t m = gametest::mark();
        tap(c.at);
        // A first meeting turns 0 into 2. A key already at 1 or 2 must keep its value, so a tap on
        // a dinosaur at 1 does not put it back to 2.
        EXPECT_EQ(d.box("biblio")->num(c.key), c.before == 0 ? 2 : c.before);
        EXPECT_EQ(plays(m, findDino), c.records);
        // Both sides are C strings, so one is wrapped in std::string to compare the letters and
        // not the addresses.
        if (c.key != std::string("C_lambeo")) {
            EXPECT_EQ(d.box("biblio")->num("C_lambeo"), c.lambeoReached ? 2 : 0) << "the same tap records the zone's";
        }
        const Track t = track("lambeosaurus");
        // Only the end of the track is compared, because the looping animation from before the tap
        // may still stand in front of the queued moves.
        EXPECT_EQ(endsWith(t, {"dressUp", "drink"}), c.lambeoReached);
        // The two waits bracket the delay: silence at 1.9 s, the cry by 2.1 s. A cry that came at
        // once or much later would fail one of the two checks.
        d.advance(1900);
        EXPECT_EQ(plays(m, lambeoCry), 0);
        d.advance(200);
        EXPECT_EQ(plays(m, lambeoCry), c.lambeoReached ? 1 : 0) << "the cry 2 s after the tap";
        if (c.label) {
            auto label = gametest::text(c.label);
            ASSERT_TRUE(label);
            EXPECT_NEAR(label->alpha, 0.8, 0.01) << "settled to 0.8 within a second";
        }
    }
}

TEST_F(Cretaceous, ShoreOneLambeosaurusRestsThreeSecondsAfterAnArmedTap) {
    enter(shore1);
    at(1000);
    size_t m = gametest::mark();
    struct Step {
        double after;  // ms since the first tap
        bool armed;
    };
    // The list proves that a tap during the rest does not prolong it. The tap at 0 rests the zone
    // until about 3000; had the one at 1500 restarted the rest, the zone would still be off at
    // 3100. From 3100 the rest lasts to about 6100, so 6200 is armed again: three cries in all.
    const Step steps[] = {{0, true}, {1500, false}, {2900, false}, {3100, true}, {4000, false}, {6200, true}};
    auto zone = gametest::named("zone_lambeo");
    ASSERT_TRUE(zone);
    const double first = engine::clock().now();
    int armedTaps = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.after);
        // The wait is worked out from the clock and not from the gap between steps, because each
        // tap runs frames of its own and the difference would add up over six steps.
        d.advance(first + s.after - engine::clock().now());
        EXPECT_EQ(zone->hitTestable, s.armed);
        tap(lambeoAt);
        EXPECT_FALSE(zone->hitTestable) << "resting";
        if (s.armed) ++armedTaps;
    }
    // The last armed tap comes at 6200 and its cry is due 2 s later, so the count has to wait for
    // it.
    d.advance(2100);
    EXPECT_EQ(plays(m, lambeoCry), armedTaps) << "a cry for each armed tap";
    EXPECT_EQ(plays(m, findDino), 1) << "recorded once";
}

TEST_F(Cretaceous, ShoreOneLeavingCancelsTheCry) {
    enter(shore1);
    at(1000);
    size_t m = gametest::mark();
    tap(lambeoAt);
    d.advance(1000);
    tap(arrow1);
    // The cry would be due 1 s after the change of shore. Waiting 2 s gives a timer that outlived
    // its screen the time to sound and be caught.
    d.advance(2000);
    EXPECT_EQ(d.scene(), shore2);
    EXPECT_EQ(plays(m, lambeoCry), 0);
}

TEST_F(Cretaceous, ShoreOneCorythosaurusLabelFollowsItsWalk) {
    struct Case {
        double tapAt;
        float labelX;  // where the name shows; -1: 300 right of the walk at the tap
    };
    // The walk covers 930 in 8 s and then stops: about 116 at 1000 ms, 581 at 5000, and 930 at
    // 9000. The name stands 300 to the right, so the last case expects 930 + 300 = 1230.
    const Case cases[] = {{1000, -1}, {5000, -1}, {9000, 1230}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapAt);
        fresh();
        enter(shore1);
        at(c.tapAt);
        auto corytho = skeletonNamed("corythosaurus");
        ASSERT_TRUE(corytho);
        // The walk moves the group that holds the skeleton, so the distance is read from the
        // parent.
        const float walked = corytho->parent()->x;
        EXPECT_NEAR(walked, std::min(930.0, 930 * c.tapAt / 8000), 5);
        float x, y;
        gametest::centreOf(corytho, x, y);
        // This taps without the fixture's extra frame, since the animal keeps moving and the label
        // is compared with the position read just before, to within 2.5.
        d.tap(x, y);
        auto label = gametest::text("corythosaurus");
        ASSERT_TRUE(label) << "recorded under its own name";
        // The walk goes on by a frame while the tap lands.
        EXPECT_NEAR(label->x, c.labelX < 0 ? walked + 300 : c.labelX, 2.5);
        EXPECT_EQ(d.box("biblio")->num("C_corytho"), 2);
        if (c.tapAt > 8000) {
            d.advance(3000);
            EXPECT_EQ(playingNow("corythosaurus"), "drink") << "it drinks once it has walked";
        }
    }
}

TEST_F(Cretaceous, ShoreOneLibraryHintOnceAVisitWhileTheLibraryWasNeverOpened) {
    struct Case {
        const char* name;
        double biblio;  // of "pref"
        bool hint;
    };
    const Case cases[] = {{"never opened", 0, true}, {"opened once", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        set("pref", "biblio", c.biblio);
        // The second round shows that the limit is one hint a visit and not one a launch. The two
        // keys go back to 0 each time so that both taps of the round are new finds.
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(visit);
            set("biblio", "C_lambeo", 0);
            set("biblio", "C_para", 0);
            enter(shore1);
            at(3500);  // the toolbar has closed by itself
            // Cleared just before the tap, so that a 1 read afterwards can only come from this
            // find and not from the entry or an earlier round.
            dispose_all::flagPop = 0;
            tap(lambeoAt);
            EXPECT_EQ(dispose_all::flagPop, c.hint ? 1 : 0);
            d.advance(900);
            EXPECT_FALSE(d.isShown(plate));
            d.advance(200);
            EXPECT_EQ(d.isShown(plate), c.hint) << "the plate over the library button 1 s later";
            auto plates = gametest::onStage<engine::Image>(engine::Kind::Image,
                                                           [](engine::Image& i) { return i.path == plate; });
            // By now more than 4 s have passed since the first tap, so the Lambeosaurus's rest of
            // 3 s is over. The next tap records the Parasaurolophus, a second find that could
            // bring a second plate if the visit did not hold it back.
            d.advance(3000);
            tap(paraOverZone);
            d.advance(1500);
            auto after = gametest::onStage<engine::Image>(engine::Kind::Image,
                                                          [](engine::Image& i) { return i.path == plate; });
            // The two counts are compared with each other, so the check also holds where no hint
            // is due: none before and none after.
            EXPECT_EQ(after.size(), plates.size()) << "one plate a visit";
        }
    }
}

// ---- the water of both shores ----

TEST_F(Cretaceous, WavesRollInAndGlintsFlashWhereTheirShoreSays) {
    struct Case {
        const char* screen;
        float waveX, waveY, waveTurn, waveDx, waveDy;  // the first wave, every 3 s
        double glintBy;                                // the first glint has flashed by then
        float left, right, top, bottom;                // where it may show
    };
    // In the first row the wave starts at (1024, 1300), turned by -7, and drifts by (70, -7) to
    // (1094, 1293). In the second it goes from (60, 1300) to (130, 1285) without a turn.
    const Case cases[] = {
        {shore1, 1024, 1300, -7, 70, -7, 1550, 1900, 2000, 880, 900},
        {shore2, 60, 1300, 0, 70, -15, 2050, 0, 800, 830, 850},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        enter(c.screen);
        auto wave = gametest::allNamed("vague").front();
        // The waves tick every 3 s, so 2950 is just before the first one. At 3500 the wave is half
        // a second on its way, and at 4050 it has finished its drift of about a second.
        at(2950);
        EXPECT_FLOAT_EQ(wave->alpha, 0) << "unseen until its first tick";
        at(3500);
        EXPECT_FLOAT_EQ(wave->rotation, c.waveTurn);
        EXPECT_GT(wave->alpha, 0.2);
        EXPECT_GT(wave->x, c.waveX);
        at(4050);
        EXPECT_NEAR(wave->x, c.waveX + c.waveDx, 0.5);
        EXPECT_NEAR(wave->y, c.waveY + c.waveDy, 0.5);
        EXPECT_LT(wave->alpha, 0.5) << "fading out from 800 ms after the tick";
        // This is the time of the next tick. The wave has to be as good as invisible by then,
        // before a new round begins.
        at(6000);
        EXPECT_LT(wave->alpha, 0.05);

        // The screen is entered afresh because the glint is due at about 1.5 or 2 s, and the wave
        // checks have already run the clock to 6 s.
        enter(c.screen);
        auto glint = gametest::allNamed("p1_reflet").front();
        EXPECT_FLOAT_EQ(glint->alpha, 0);
        at(c.glintBy);
        // The spot is checked against a band and not a point, as the glint may show anywhere
        // within its shore's range.
        EXPECT_GE(glint->x, c.left);
        EXPECT_LE(glint->x, c.right);
        EXPECT_GE(glint->y, c.top);
        EXPECT_LE(glint->y, c.bottom);
    }
}

// ---- the second lake shore ----

namespace {
struct ShoreTwoTap {
    const char* name;
    Point at;
    // Holding the address lets one table both set the flag before the entry and read it after the
    // tap, whichever variable it is. Null stands for a dinosaur without a line, and each use tests
    // for that.
    int* flag;                 // its line's once-per-launch flag, or none
    int flagBefore;
    const char* line;          // the line heard, or none
    double lineMs;
    const char* sound;         // heard at once, or none
    Track penta, trice, utah;  // the skeletons' tracks after the tap
    const char* key;
    const char* label;
    float labelSize;
};
}  // namespace

TEST_F(Cretaceous, ShoreTwoTapsByTheLaunchFlags) {
    // What each track ends with: a looping stand, or the moves a tap queued.
    const Track stand{"stand"}, stand2{"stand2"};
    // The two horned dinosaurs fight each other, so a tap on either one must queue moves on both
    // skeletons. They also share one line and one flag, memTrice, which is why the first two rows
    // name the same variable.
    const Track pentaFight{"attack", "stand"}, triceFight{"attack2", "stand2"};
    const ShoreTwoTap cases[] = {
        {"the Pentaceratops, first of the launch", pentaAt, &dispose_all::memTrice, 0, "trice.mp3", 1500, fight,
         pentaFight, triceFight, stand, "C_penta", "Pentaceratops", 50},
        {"the Triceratops, the line heard already", triceAt, &dispose_all::memTrice, 1, nullptr, 0, fight,
         pentaFight, triceFight, stand, "C_trice", "Triceratops", 50},
        {"the Utahraptor", utahAt, &dispose_all::memUtah, 0, "utah.mp3", 600, raptorCry, stand, stand2,
         {"cri", "stand"}, "C_raptor", "Utahraptor", 50},
        {"the Ankylosaurus", ankyAt, &dispose_all::memAnky, 0, "anky.mp3", 500, nullptr, stand, stand2, stand,
         "C_anky", "Ankylosaurus", 50},
        {"the Ankylosaurus, its line heard already", ankyAt, &dispose_all::memAnky, 1, nullptr, 0, nullptr, stand,
         stand2, stand, "C_anky", "Ankylosaurus", 50},
        {"the Troodon, smaller", troodAt, nullptr, 0, nullptr, 0, nullptr, stand, stand2, stand, "C_trood",
         "Troodon", 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        dispose_all::memCre2 = 0;  // the entry line plays: it is cut by a new line
        // Set before the entry and checked after the tap: the flag must end at 1 whether the line
        // was new (0) or had been heard already (1).
        if (c.flag) *c.flag = c.flagBefore;
        enter(shore2);
        at(1000);
        size_t m = gametest::mark();
        tap(c.at);
        EXPECT_EQ(d.box("biblio")->num(c.key), 2);
        EXPECT_EQ(plays(m, findDino), 1);
        // Comparing pointers is enough here, because the table takes its sounds from these same
        // constants. A null sound matches neither, so both counts must be 0.
        EXPECT_EQ(plays(m, fight), c.sound == fight ? 1 : 0);
        EXPECT_EQ(plays(m, raptorCry), c.sound == raptorCry ? 1 : 0);
        EXPECT_TRUE(endsWith(track("pentaceratops"), c.penta)) << "Pentaceratops";
        EXPECT_TRUE(endsWith(track("triceratops"), c.trice)) << "Triceratops";
        EXPECT_TRUE(endsWith(track("utahraptor"), c.utah)) << "Utahraptor";
        if (c.flag) {
            EXPECT_EQ(*c.flag, 1);
        }
        // A new line cuts the entry line at once.
        EXPECT_EQ(gametest::find(m, "fadeOut", 5).has_value(), c.line != nullptr);
        // The line starts after a delay of its own. For the Triceratops's 1500 ms the log is
        // silent at 1400 and has the line by 1550. Rows without a line skip this and are covered
        // by the loop further down, which expects no play.
        if (c.line) {
            d.advance(c.lineMs - 100);
            EXPECT_EQ(plays(m, voice(c.line), 5), 0);
            d.advance(150);
            EXPECT_EQ(plays(m, voice(c.line), 5), 1);
        }
        d.advance(2000);
        // All three lines are counted, not just the expected one, so a tap that sets off another
        // dinosaur's line fails too. The names are compared as text.
        for (const char* l : {"trice.mp3", "utah.mp3", "anky.mp3"})
            EXPECT_EQ(plays(m, voice(l)), c.line && std::string(c.line) == l ? 1 : 0) << l;
        auto label = gametest::text(c.label);
        ASSERT_TRUE(label);
        EXPECT_FLOAT_EQ(label->size, c.labelSize);
        EXPECT_FALSE(d.isShown(plate)) << "no library hint on this shore";
    }
}

TEST_F(Cretaceous, ShoreTwoZonesRestOrNot) {
    struct Case {
        const char* name;
        Point first, second;
        double gapMs;
        int fights, raptorCries, lines;  // over both taps
        Track penta;                     // how its track ends, right after quick taps
    };
    // A Pentaceratops tap rests its zone for 5.5 s: a second at 3000 is ignored, one at 5600
    // starts a new fight. The Triceratops has a rest of its own, so tapping it 100 ms later gives
    // a second fight and queues the moves twice. The Utahraptor's second tap, at 2600, still
    // brings no second cry.
    const Case cases[] = {
        {"the Pentaceratops twice within 5.5 s", pentaAt, pentaAt, 3000, 1, 0, 1, {"attack", "stand"}},
        {"the Pentaceratops twice, 5.5 s apart", pentaAt, pentaAt, 5600, 2, 0, 1, {"stand"}},
        {"the Pentaceratops then the Triceratops", pentaAt, triceAt, 100, 2, 0, 1,
         {"attack", "stand", "attack", "stand"}},
        {"the Utahraptor twice, 2.5 s apart: it cries once a visit", utahAt, utahAt, 2600, 0, 1, 1, {"stand"}},
        {"the Ankylosaurus never rests, its line once", ankyAt, ankyAt, 100, 0, 0, 1, {"stand"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // All three lines are made new again for each row, so the sum over both taps shows whether
        // a line repeats: it must be 1 in every row.
        dispose_all::memTrice = dispose_all::memUtah = dispose_all::memAnky = 0;
        enter(shore2);
        at(1000);
        size_t m = gametest::mark();
        tap(c.first);
        d.advance(c.gapMs);
        tap(c.second);
        EXPECT_EQ(plays(m, fight), c.fights);
        EXPECT_EQ(plays(m, raptorCry), c.raptorCries);
        // After a longer gap the queued moves have begun to play out and the track no longer tells
        // what the taps added, so it is compared only for the 100 ms rows.
        if (c.gapMs < 1000) {
            EXPECT_TRUE(endsWith(track("pentaceratops"), c.penta));
        }
        d.advance(2000);
        int lines = 0;
        for (const char* l : {"trice.mp3", "utah.mp3", "anky.mp3"}) lines += plays(m, voice(l));
        EXPECT_EQ(lines, c.lines);
    }
    // The next visit, the Utahraptor cries again.
    size_t m = gametest::mark();
    // The flag memUtah is not cleared here, unlike in the loop. The cry is tied to the visit and
    // the spoken line to the launch, so the cry alone is expected back.
    enter(shore2);
    at(1000);
    tap(utahAt);
    EXPECT_EQ(plays(m, raptorCry), 1);
}

TEST_F(Cretaceous, ShoreTwoCompletionIcon) {
    struct Case {
        const char* name;
        bool troodonRecordedAtEntry;  // the seven others are
        int flagActiv2;
        bool voice;
        double growsFrom, grownAt;  // ms after the completion
    };
    // While flagActiv2 is 0 the voice is due and the icon waits 500 ms, then takes a second to
    // grow: 500 to 1500. Once the flag is 1 there is no voice and the icon grows at once, from 0
    // to 1000.
    const Case cases[] = {
        {"all eight at entry, first of the launch", true, 0, true, 500, 1500},
        {"all eight at entry, later in the launch", true, 1, false, 0, 1000},
        {"the Troodon recorded here completes it", false, 0, true, 500, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Seven keys are set to 1 and the Troodon's to 2 or 0. Both 1 and 2 count as recorded for
        // the completion, which the first two rows prove by having the icon at the entry.
        for (const char* k : {"C_lambeo", "C_corytho", "C_para", "C_penta", "C_trice", "C_raptor", "C_anky"})
            set("biblio", k, 1);
        set("biblio", "C_trood", c.troodonRecordedAtEntry ? 2 : 0);
        dispose_all::flagActiv2 = c.flagActiv2;
        size_t m = gametest::mark();
        enter(shore2);
        double completed = 0;  // the frame the icon's entrance starts, from the entry
        if (!c.troodonRecordedAtEntry) {
            at(2000);
            EXPECT_EQ(dispose_all::flagActiv2, 0);
            EXPECT_FALSE(d.isShown(mapIcon));
            d.tap(troodAt.x, troodAt.y);  // the record, then the next frame
            // Later times are counted from the completion, while at() counts from the entry. This
            // offset joins the two: a completion at 2010 ms puts "1450 after it" at 3460. It stays
            // 0 when the screen opens already complete.
            completed = engine::clock().now() - entered;
        }
        auto since = [&](double ms) { at(completed + ms); };
        since(50);
        EXPECT_EQ(dispose_all::flagActiv2, 1);
        auto icon = gametest::image(mapIcon);
        ASSERT_TRUE(icon);
        since(c.growsFrom > 0 ? c.growsFrom - 50 : 20);
        EXPECT_EQ(icon->alpha > 0, c.growsFrom == 0);
        since(1450);
        // The end line is due at 1500, so it must be missing at 1450 and present at 1600, unless
        // this is a later visit of the launch.
        EXPECT_EQ(plays(m, endLine, 5), 0);
        since(1600);
        EXPECT_EQ(plays(m, endLine, 5), c.voice ? 1 : 0) << "1.5 s after the completion";
        since(c.grownAt + 50);
        EXPECT_FLOAT_EQ(icon->alpha, 1);
        EXPECT_FLOAT_EQ(icon->xScale, 1);

        // One tap, consumed: the map's states, no click, the Pentaceratops's zone behind untouched.
        m = gametest::mark();
        // The icon lies over the Pentaceratops's zone. A tap that passed through would start the
        // fight sound, and a second tap that was not swallowed could act twice, so both are tried
        // and the log must stay clear of them.
        tap(iconAt);
        tap(iconAt);
        d.advance(100);
        EXPECT_EQ(d.scene(), map);
        EXPECT_EQ(plays(m, blip, 7), 0);
        EXPECT_EQ(plays(m, fight), 0);
        gametest::expectToolbar(*d.box("pref"), {.ave = 1, .inv = 1, .carte = 0, .machine = 1, .biblio = 1});
    }
}

TEST_F(Cretaceous, ShoreTwoIconWaitsForAllEight) {
    // Seven of the eight are recorded and "C_lambeo" is left out. It belongs to the other shore,
    // which shows that completion looks at both shores together.
    for (const char* k : {"C_corytho", "C_para", "C_penta", "C_trice", "C_raptor", "C_anky", "C_trood"})
        set("biblio", k, 1);
    dispose_all::flagActiv2 = 0;
    enter(shore2);
    at(5000);
    EXPECT_FALSE(d.isShown(mapIcon)) << "the first shore's Lambeosaurus is missing";
    EXPECT_EQ(dispose_all::flagActiv2, 0);
    tap(iconAt);
    d.advance(100);
    EXPECT_EQ(d.scene(), shore2) << "a hidden icon takes no tap";
    EXPECT_EQ(d.box("biblio")->num("C_penta"), 1) << "the tap went to the zone behind";
}

TEST_F(Cretaceous, ShoreTwoEggTakenOnceForGood) {
    struct Case {
        const char* name;
        double objectsBefore, objectsAfter;
        double inven;  // of "pref": 0 until the inventory was opened
    };
    // The first two rows differ by "inven", which decides the hint: at 0 the plate comes, at 1 it
    // does not. The third starts the counter at 0, where taking the egg must not bring it to -1.
    const Case cases[] = {
        {"the inventory never opened", 2, 1, 0},
        {"the inventory opened before", 2, 1, 1},
        {"a damaged save's counter at 0 stays there", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        set("inv", "cre_objet", c.objectsBefore);
        set("pref", "inven", c.inven);
        enter(shore2);
        at(3500);
        dispose_all::flagPop = 0;
        ASSERT_TRUE(d.isShown("images/cretace/p2_oeuf.png"));
        size_t m = gametest::mark();
        // The second tap lands on the same place while the egg is going. One sound and one step of
        // the counter, 2 to 1, show that it was not taken twice.
        tap(eggAt);
        tap(eggAt);
        EXPECT_EQ(plays(m, findObject), 1);
        EXPECT_EQ(d.box("inv")->num("oeuf"), 1);
        EXPECT_EQ(d.box("inv")->num("cre_objet"), c.objectsAfter);
        EXPECT_TRUE(d.textShown("Objet trouvé"));
        EXPECT_EQ(dispose_all::flagPop, c.inven == 0 ? 1 : 0);
        d.advance(1900);
        EXPECT_FALSE(d.isShown(plate));
        d.advance(200);
        EXPECT_EQ(d.isShown(plate), c.inven == 0) << "\"Inventaire\" 2 s later";
        EXPECT_FALSE(d.isShown("images/cretace/p2_oeuf.png"));

        // The next visit: no egg, its place does nothing.
        enter(shore2);
        at(500);
        // Here the image must not exist at all, which is stricter than not being shown: a hidden
        // egg could still take the tap that follows.
        EXPECT_FALSE(gametest::image("images/cretace/p2_oeuf.png"));
        m = gametest::mark();
        tap(eggAt);
        EXPECT_EQ(plays(m, findObject), 0);
        EXPECT_EQ(d.box("inv")->num("cre_objet"), c.objectsAfter);
    }
}

// On every shape of screen the arrow back to the first shore shows whole in
// the visible band, on the left, and takes the child back there.
struct ShoreTwoOnAScreen : Cretaceous, ::testing::WithParamInterface<gametest::ScreenShape> {
    // GetParam() can be used in the constructor because googletest sets the parameter before it
    // creates the fixture. The shape must be known this early, as the options go to the base
    // class.
    ShoreTwoOnAScreen() : Cretaceous(gametest::on(GetParam())) {}
};

TEST_P(ShoreTwoOnAScreen, TheArrowBackShowsInSight) {
    enter(shore2);
    at(1100);
    auto arrow = gametest::named("bouton_LR");
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(gametest::inSightAboveTheToolbar(arrow));
    EXPECT_LT(arrow->contentBounds().xMax, 200) << "on the left";
    // The arrow is tapped where it actually stands and not at the fixed point used elsewhere,
    // since its place depends on the shape of the screen.
    gametest::tapOn(d, arrow);
    d.advance(100);
    EXPECT_EQ(d.scene(), shore1);
}

// The third argument names each run after its shape, so a failure tells on which screen it
// happened. Googletest wants these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, ShoreTwoOnAScreen, ::testing::ValuesIn(gametest::screenShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the misty cliff ----

TEST_F(Cretaceous, CliffIntroductionAndHandByMemFlight) {
    struct Case {
        int memFlight;
        // This list and the next run in step: entry i of one is due at entry i of the other. A
        // line added here needs its time added there, or the loop reads past the end.
        std::vector<const char*> lines;  // on the voice channel, with their times
        std::vector<double> lineMs;
        double handMs;
        bool lineOnClickChannel;  // the hand's tap
    };
    // With memFlight at 0 two lines play, at 0 and 6000 ms, the hand waits until 14300, and
    // tapping it starts the second introduction on channel 7. At 1 that introduction plays on
    // entry instead, the hand comes at 3000, and its tap adds no line.
    const Case cases[] = {
        {0, {"rob_flightintro.mp3", "flightintro1.mp3"}, {0, 6000}, 14300, true},
        {1, {"flightintro2.mp3"}, {0}, 3000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memFlight);
        fresh();
        dispose_all::memFlight = c.memFlight;
        size_t m = gametest::mark();
        enter(cliff);
        EXPECT_EQ(d.box("pref")->str("varscreen"), cliff);
        EXPECT_EQ(d.box("pref")->num("C_flightIntro"), 1);
        for (size_t i = 0; i < c.lines.size(); ++i) {
            at(c.lineMs[i] + 50);
            EXPECT_EQ(plays(m, voice(c.lines[i]), 5), 1) << c.lines[i];
            // For a line that comes later, the first play found on the voice channel must be the
            // opening line. This checks the order, which counting the plays alone would not.
            if (c.lineMs[i] > 0) {
                EXPECT_EQ(gametest::find(m, "play", 5)->file, voice(c.lines[0]));
            }
        }
        auto hand = gametest::image("images/interface/icon_hand.png");
        ASSERT_TRUE(hand);
        // Looked at 50 ms before and after its time, the hand goes from unseen to appearing,
        // together with its sound. By 600 ms it has settled at full alpha, turned by 120 and
        // scaled to 0.9.
        at(c.handMs - 50);
        EXPECT_FLOAT_EQ(hand->alpha, 0);
        EXPECT_EQ(plays(m, echo1), 0);
        at(c.handMs + 50);
        EXPECT_GT(hand->alpha, 0);
        EXPECT_EQ(plays(m, echo1), 1);
        at(c.handMs + 600);
        EXPECT_FLOAT_EQ(hand->alpha, 1);
        EXPECT_NEAR(hand->rotation, 120, 0.01);
        EXPECT_NEAR(hand->xScale, 0.9, 0.01);

        m = gametest::mark();
        tap(handAt);
        tap(handAt);
        d.advance(100);
        EXPECT_EQ(d.scene(), flightBriefing);
        EXPECT_EQ(plays(m, voice("flightintro2.mp3"), 7), c.lineOnClickChannel ? 1 : 0);
        EXPECT_EQ(gametest::playing(7) == voice("flightintro2.mp3"), c.lineOnClickChannel)
            << "the line goes on over the briefing";
        // Tapping the hand leaves the flag at 1 in both rows, and that is what gives the short
        // introduction on the next visit.
        EXPECT_EQ(dispose_all::memFlight, 1);
        EXPECT_EQ(d.box("biblio")->num("C_ptera"), 0) << "the hand took the tap";
    }
}

TEST_F(Cretaceous, CliffLeftBeforeTheHandKeepsTheLongIntroduction) {
    dispose_all::memFlight = 0;
    enter(cliff);
    // At 2 s the hand of the long introduction is still far off, as it comes at 14.3 s. The flag
    // must stay 0, because it is the hand and not the entry that marks the introduction as heard.
    at(2000);
    leaveByToolbar();
    EXPECT_EQ(dispose_all::memFlight, 0);
    size_t m = gametest::mark();
    enter(cliff);
    at(100);
    EXPECT_EQ(plays(m, voice("rob_flightintro.mp3"), 5), 1);
}

TEST_F(Cretaceous, CliffBeforeTheHandShowsItsPlaceIsThePteranodons) {
    struct Case {
        const char* name;
        double before;  // C_ptera
        bool records;
    };
    const Case cases[] = {{"met", 0, true}, {"recorded", 2, false}, {"its card opened", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        set("biblio", "C_ptera", c.before);
        // The short introduction brings the hand at 3000, so at 1000 the taps still find the
        // Pteranodon's zone beneath its place.
        dispose_all::memFlight = 1;
        enter(cliff);
        at(1000);
        size_t m = gametest::mark();
        // Counting the changes of scene proves more than looking at the current one: a tap that
        // left and came back would go unnoticed otherwise.
        size_t changes = engine::runtime().scenes.history().size();
        tap(handAt);
        tap(pteroAt);
        EXPECT_EQ(engine::runtime().scenes.history().size(), changes);
        EXPECT_EQ(d.box("biblio")->num("C_ptera"), c.records ? 2 : c.before);
        // Expected in all three rows, also in the two where the tap records nothing new.
        EXPECT_EQ(d.box("pref")->num("go_biblio"), 1);
        EXPECT_EQ(plays(m, findDino), 0) << "the Pteranodon is recorded silently";
        d.advance(1000);
        auto label = gametest::text("Pteranodon");
        EXPECT_EQ(label != nullptr, c.records);
        if (label) {
            EXPECT_FLOAT_EQ(label->size, 45);
            EXPECT_NEAR(label->alpha, 0.8, 0.01);
        }
    }
}

TEST_F(Cretaceous, CliffAmber) {
    struct Case {
        const char* name;
        double before;  // ambre
    };
    const Case cases[] = {{"lying there", 0}, {"taken before", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        set("inv", "ambre", c.before);
        enter(cliff);
        at(1000);
        EXPECT_EQ(d.isShown("images/cretace/p3_ambre.png"), c.before == 0);
        size_t m = gametest::mark();
        tap(amberAt);
        tap(amberAt);
        EXPECT_EQ(plays(m, findObject), c.before == 0 ? 1 : 0);
        EXPECT_EQ(d.box("inv")->num("ambre"), 1);
        // A fresh adventure starts with two objects to find. Taking the amber leaves 1; in the
        // other row the set-up wrote the amber's key alone, so the counter still reads 2.
        EXPECT_EQ(d.box("inv")->num("cre_objet"), c.before == 0 ? 1 : 2);
        EXPECT_EQ(d.textShown("Objet trouvé"), c.before == 0);
        EXPECT_EQ(d.box("pref")->num("go_inv"), 1) << "the refresh starts the pulse and writes 1";
    }
}

// ---- the pterosaur clue scene ----

TEST_F(Cretaceous, ClueSceneEntryAndItsClue) {
    fresh();
    size_t m = gametest::mark();
    // The events recorded so far are skipped in the later count, so that an earlier one of the
    // same name cannot pass for this find's.
    size_t events = d.events().size();
    enter(clueScene);
    at(100);
    EXPECT_EQ(plays(m, "audio/voix_off/generique/gen_indice.mp3", 5), 1) << "the entry line outlives the toolbar";
    EXPECT_EQ(d.box("pref")->str("varscreen"), clueScene);
    EXPECT_EQ(d.box("pref")->num("C_flightEnd"), 1);
    EXPECT_TRUE(engine::particles::emitter("E_brume")) << "the mist";
    at(1000);
    tap(pteroClue);
    EXPECT_EQ(std::count(d.events().begin() + static_cast<long>(events), d.events().end(), "indice pteranodon"), 1);
    auto pref = d.box("pref");
    EXPECT_EQ(pref->str("varscreen"), "cretace.cre_camps") << "the camp at once";
    // The value in memory is checked above and the one on the device here. The camp has to be
    // written at the find itself, not on leaving, to be the resume point even if the game stops on
    // this screen.
    EXPECT_EQ(saved("pref")->str("varscreen"), "cretace.cre_camps");
    EXPECT_EQ(pref->str("ship_pos"), "temp") << "the inventory brings the ship to the camp";
    EXPECT_EQ(d.box("inv")->num("cre_indice"), 1);
    EXPECT_EQ(d.box("inv")->num("indice_ptero"), 1);
    EXPECT_EQ(d.box("inv")->num("indicefound"), 1);
    EXPECT_EQ(plays(m, findIndice), 1);
    // Two delays run from the same tap. The voice is due at 2.5 s, hence the looks at 2.4 and 2.6;
    // the inventory button's pulse at 4 s, hence the looks at 3.8 and 4.0 further down.
    d.advance(2400);
    EXPECT_EQ(plays(m, clueVoice, 5), 0);
    d.advance(200);
    EXPECT_EQ(plays(m, clueVoice, 5), 1);
    constexpr const char* pulseClick = "audio/interface/sfx/but_percu9.mp3";
    d.advance(1200);
    EXPECT_EQ(plays(m, pulseClick, 7), 0);
    d.advance(200);
    EXPECT_EQ(plays(m, pulseClick, 7), 1) << "the inventory button at state 2 at 4 s, then its pulse";
    tap(pteroCard);
    d.advance(100);
    EXPECT_EQ(d.scene(), inventory);
    // The same box handle is read after the change of scene. Opening the inventory through the
    // card has put the inventory button back to 0 and left the adventure button at 1.
    EXPECT_EQ(pref->num("go_inv"), 0);
    EXPECT_EQ(pref->num("go_ave"), 1);
}

TEST_F(Cretaceous, ClueSceneLeftWithinFourSecondsOfTheClue) {
    struct Case {
        const char* name;
        bool byTheCard;
    };
    for (const Case& c : {Case{"by the card", true}, Case{"by the toolbar", false}}) {
        SCOPED_TRACE(c.name);
        fresh();
        enter(clueScene);
        at(1000);
        tap(pteroClue);
        // At 700 ms neither the voice nor the change of the button at 4 s has come, so both are
        // still pending when the scene is left.
        d.advance(700);
        if (c.byTheCard) {
            tap(pteroCard);
            d.advance(100);
        } else {
            leaveByToolbar();
        }
        EXPECT_NE(d.scene(), clueScene);
        // Five seconds more go past the 4 s mark, where a timer that had not been cancelled would
        // write state 2 into the box.
        d.advance(5000);
        EXPECT_EQ(d.box("pref")->num("go_inv"), c.byTheCard ? 0 : 1) << "no state 2 from the scene left";
        EXPECT_EQ(d.box("inv")->num("indicefound"), 1) << "until the inventory opens";
        EXPECT_EQ(d.box("pref")->str("varscreen"), "cretace.cre_camps");
    }
}

TEST_F(Cretaceous, ClueSceneWithTheClueTaken) {
    set("inv", "indice_ptero", 1);
    enter(clueScene);
    at(500);
    EXPECT_FALSE(gametest::image("images/cretace/p4_indice_flight.png"));
    size_t events = d.events().size();
    // Both the clue's place and the card's are tapped. With the clue already taken neither may
    // react, and the event count and the scene must stay as they were.
    tap(pteroClue);
    tap(pteroCard);
    d.advance(100);
    EXPECT_EQ(d.scene(), clueScene) << "only the toolbar leads away";
    EXPECT_EQ(d.events().size(), events);
}

TEST_F(Cretaceous, ClueSceneChildTalksOnceThenLoopsAgain) {
    enter(clueScene);
    at(100);
    // The first child speaks once and then goes over to its loop; the second loops from the start
    // and never has a line queued.
    EXPECT_TRUE(endsWith(track("kid_indice_chute"), {"dialogue", "animation"}));
    EXPECT_EQ(track("kid_indice_flight"), Track({"animation"}));
    at(5000);
    auto s = skeletonNamed("kid_indice_chute");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->state().current());
    EXPECT_EQ(s->state().current()->animation, "animation");
    // A looping animation with nothing queued behind it cannot return to the dialogue by itself,
    // so these two checks together prove it was said once.
    EXPECT_TRUE(s->state().current()->loop);
    EXPECT_TRUE(s->state().queued().empty()) << "the dialogue once";
}

// ---- the tyrannosaur nest ----

TEST_F(Cretaceous, NestByTheClue) {
    struct Case {
        double indiceTyran;
        const char* line;
        Track kidsAt100;  // the children's track just after the 25 ms queue
        bool groundClue;
        const char* hint;
    };
    // With the clue still there the long line plays, the children's track starts with "lili_1",
    // and the hint names both the clue and the egg. Once taken, the first move and the clue's
    // sentence drop out. The texts are matched exactly, including the leading space and the line
    // break.
    const Case cases[] = {
        {0, "tyran_oeuf.mp3", {"lili_1", "stand1", "lili_2", "stand1"}, true,
         " Il y a un indice à récupérer,\net un des oeufs va peut-être éclore !"},
        {1, "tyran_oeuf_short.mp3", {"stand1", "lili_2", "stand1"}, false, " Un des oeufs va peut-être éclore !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        fresh();
        set("inv", "indice_tyran", c.indiceTyran);
        size_t m = gametest::mark();
        enter(nest);
        EXPECT_EQ(d.box("pref")->str("varscreen"), nest);
        EXPECT_EQ(d.box("pref")->num("C_tyranIndice"), 1);
        // Read straight after the entry, before any waiting: the talking moves are queued 25 ms
        // later, so at first the children just stand.
        EXPECT_EQ(track("kid_tyran_end"), Track({"stand1"}));
        at(100);
        EXPECT_EQ(plays(m, voice(c.line), 5), 1);
        EXPECT_EQ(track("kid_tyran_end"), c.kidsAt100);
        EXPECT_EQ(gametest::image("images/cretace/p5_indice.png") != nullptr, c.groundClue);
        EXPECT_TRUE(gametest::text(c.hint)) << "the robot's hint, chosen before anything was written";
        EXPECT_EQ(track("oeuf"), Track({"neutre"}));
        // The egg wobbles between its two turns.
        auto egg = skeletonNamed("oeuf")->parentPtr();
        // Both extremes start at 0, which lies between the egg's turns of -2 and 1, so neither
        // starting value can hide a turn that was not reached. The 120 frames are there to cover
        // both ends.
        float lowest = 0, highest = 0;
        for (int i = 0; i < 120; ++i) {
            d.frames(1);
            lowest = std::min(lowest, egg->rotation);
            highest = std::max(highest, egg->rotation);
        }
        EXPECT_NEAR(highest, 1, 0.05);
        EXPECT_NEAR(lowest, -2, 0.05);
    }
}

TEST_F(Cretaceous, NestHatchClueAndLessonInEitherOrder) {
    struct Case {
        const char* name;
        bool clueFirst;
    };
    for (const Case& c : {Case{"hatch, lesson, clue", false}, Case{"clue, then the egg", true}}) {
        SCOPED_TRACE(c.name);
        fresh();
        enter(nest);
        at(1000);
        size_t m = gametest::mark();
        size_t events = d.events().size();
        // In the second order the clue is taken before the egg is touched, and from then on the
        // egg must not hatch. Every check below therefore has two values, with silence and
        // "neutre" for this row.
        if (c.clueFirst) tap(nestClue);
        // Two taps in a row must give one birth sound, so a hatching egg does not start again.
        tap(nestEgg);
        tap(nestEgg);
        EXPECT_EQ(plays(m, birth), c.clueFirst ? 0 : 1);
        EXPECT_EQ(playingNow("oeuf"), c.clueFirst ? "neutre" : "open");
        // The hatching is followed by time: the book's sound comes at about 1 s, between the looks
        // at 0.9 and 1.1, and by 1.6 s the egg has gone from "open" to "stand". The book is at its
        // place, x = 100, when looked at after 3.1 s.
        d.advance(900);
        EXPECT_EQ(plays(m, woosh), 0);
        d.advance(200);
        EXPECT_EQ(plays(m, woosh), c.clueFirst ? 0 : 1);
        EXPECT_EQ(plays(m, robotClick), c.clueFirst ? 0 : 1);
        d.advance(500);
        EXPECT_EQ(playingNow("oeuf"), c.clueFirst ? "neutre" : "stand");
        d.advance(1500);
        auto book = gametest::image("images/cretace/livre_naissance.png");
        ASSERT_TRUE(book);
        EXPECT_FLOAT_EQ(book->alpha, c.clueFirst ? 0 : 1);
        if (!c.clueFirst) {
            EXPECT_NEAR(book->x, 100, 0.5);
            EXPECT_NEAR(gametest::named("legende_livre")->x, 395, 0.5);
        }
        tap(nestBook);
        d.advance(300);
        EXPECT_EQ(plays(m, paper), c.clueFirst ? 0 : 1);
        EXPECT_EQ(std::count(d.events().begin() + static_cast<long>(events), d.events().end(), "cours Oeuf"),
                  c.clueFirst ? 0 : 1);
        auto panel = game::cretace::cours_oeuf::coursGroup;
        // The row is tested before the pointer, and the pointer before it is used. The group is a
        // global and may be null when no lesson was ever opened.
        const bool lessonOpen = !c.clueFirst && panel && !panel->isRemoved();
        EXPECT_EQ(lessonOpen, !c.clueFirst);
        // In the first order the clue is taken while the lesson is open over the scene. It must
        // still be found, and once, without closing the lesson.
        if (!c.clueFirst) tap(nestClue);
        d.advance(1000);
        EXPECT_EQ(std::count(d.events().begin() + static_cast<long>(events), d.events().end(), "indice tyranosaure"),
                  1);
        EXPECT_EQ(d.box("inv")->num("indice_tyran"), 1);
        EXPECT_EQ(d.box("inv")->num("cre_indice"), 1);
        // The other clue scene writes the camp at the find itself. Here the key must still hold
        // the nest, so the two clues cannot share that step.
        EXPECT_EQ(d.box("pref")->str("varscreen"), nest) << "the inventory brings the resume point to the camp";
        if (lessonOpen) {
            EXPECT_FALSE(panel->isRemoved()) << "the lesson stays open over the scene";
        }
    }
    // The next visit offers the egg again.
    set("inv", "indice_tyran", 0);
    enter(nest);
    at(500);
    size_t m = gametest::mark();
    tap(nestEgg);
    EXPECT_EQ(plays(m, birth), 1);
}

TEST_F(Cretaceous, NestLessonBookOpensClosesAndItsCloseZone) {
    enter(nest);
    at(500);
    tap(nestEgg);
    // The book needs this wait to come in after the hatching; a tap before then would not open the
    // lesson.
    d.advance(2600);
    size_t m = gametest::mark();
    // The book twice: open, then closed at once without a fade.
    tap(nestBook);
    d.advance(300);
    auto panel = game::cretace::cours_oeuf::coursGroup;
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isRemoved());
    tap(nestBook);
    // Checked right after the tap's single frame, so a fade of any length would fail. Closing by
    // the book is immediate, unlike closing by the zone below.
    EXPECT_TRUE(panel->isRemoved());
    tap(lessonClose);
    EXPECT_EQ(plays(m, blip2), 0) << "the close zone does nothing while no lesson is open";
    // Open again, then the close zone: the panel fades and goes 251 ms later.
    tap(nestBook);
    d.advance(300);
    // The group is fetched again, because the earlier pointer still refers to the panel that was
    // removed.
    panel = game::cretace::cours_oeuf::coursGroup;
    tap(lessonClose);
    EXPECT_EQ(plays(m, blip2), 1);
    // The panel is looked at on both sides of the 251 ms: after 150 it is still there and partly
    // faded, after 300 it is gone.
    d.advance(150);
    EXPECT_FALSE(panel->isRemoved());
    EXPECT_LT(panel->alpha, 1);
    d.advance(150);
    EXPECT_TRUE(panel->isRemoved());
    // Left with the lesson open: nothing of it stays.
    tap(nestBook);
    d.advance(300);
    // Taken before leaving, so that this very panel can still be asked afterwards whether it was
    // removed, whatever the global holds by then.
    panel = game::cretace::cours_oeuf::coursGroup;
    leaveByToolbar();
    EXPECT_TRUE(panel->isRemoved());
}

TEST_F(Cretaceous, NestCardWithinFourSecondsOfTheClue) {
    enter(nest);
    at(500);
    tap(nestClue);
    d.advance(1000);
    tap(nestCard);
    d.advance(100);
    EXPECT_EQ(d.scene(), inventory);
    // Together with the second before the card, this passes the 4 s at which state 2 would have
    // been written.
    d.advance(4000);
    EXPECT_EQ(d.box("pref")->num("go_inv"), 0) << "the pending state 2 was cancelled";
    EXPECT_EQ(d.box("pref")->str("varscreen"), nest);
    EXPECT_EQ(d.box("inv")->num("indicefound"), 1);
}

// ---- what every find of these screens shares ----

namespace {
// One row describes a find completely: where to go, when and where to tap, and what must change.
// The tests below loop over the table, so a new find added there is covered by them without
// further code.
struct Find {
    const char* name;
    const char* screen;
    Point at;
    double atMs;              // when the find is tapped, from the entry
    const char* box;          // where its key lies
    const char* key;
    double keyBefore;
    // The dinosaurs complete "med_archeo" and the objects "med_enquet". The two clues have null
    // here, and the medal test passes over them.
    const char* medal;        // the medal it completes, with every other find made
    const char* counter;      // the era counter it lowers, or none
};
const Find finds[] = {
    {"the Lambeosaurus", shore1, lambeoAt, 1000, "biblio", "C_lambeo", 0, "med_archeo", nullptr},
    {"the Troodon", shore2, troodAt, 1000, "biblio", "C_trood", 0, "med_archeo", nullptr},
    {"the egg", shore2, eggAt, 1000, "inv", "oeuf", 0, "med_enquet", "cre_objet"},
    {"the Pteranodon", cliff, pteroAt, 1000, "biblio", "C_ptera", 0, "med_archeo", nullptr},
    {"the amber", cliff, amberAt, 1000, "inv", "ambre", 0, "med_enquet", "cre_objet"},
    {"the pterosaur clue", clueScene, pteroClue, 1000, "inv", "indice_ptero", 0, nullptr, "cre_indice"},
    {"the tyrannosaur clue", nest, nestClue, 1000, "inv", "indice_tyran", 0, nullptr, "cre_indice"},
};

// Every dinosaur met and every object found but the one a case finds.
void everythingBut(const Find& f) {
    auto biblio = engine::Box::open("biblio");
    for (auto k : game::initbox::dinosaurs) biblio->set(std::string(k), 1);
    biblio->save();
    auto inv = engine::Box::open("inv");
    for (auto k : game::initbox::objects) inv->set(std::string(k), 1);
    inv->save();
    // The order matters: all keys are set first and this one is put back last, which makes it the
    // single thing missing. The box is opened again by name because it can be either of the two.
    engine::Box::open(f.box)->set(f.key, f.keyBefore);
    engine::Box::open(f.box)->save();
}
}  // namespace

TEST_F(Cretaceous, TwoQuickTapsMakeOneFind) {
    for (const auto& f : finds) {
        SCOPED_TRACE(f.name);
        fresh();
        dispose_all::memFlight = 1;
        enter(f.screen);
        at(f.atMs);
        // Read after the entry and before the taps, so the check is on the step of exactly one and
        // not on a starting value.
        const double counterBefore = f.counter ? d.box("inv")->num(f.counter) : 0;
        size_t m = gametest::mark();
        // No frame runs between these two taps, which is stricter than calling tap() twice: the
        // second comes before the screen has had a frame to put the find away.
        d.tap(f.at.x, f.at.y);
        d.tap(f.at.x, f.at.y);
        d.frames(1);
        // A dinosaur's key becomes 2 when met, while an object or a clue is marked with 1.
        EXPECT_EQ(d.box(f.box)->num(f.key), std::string(f.box) == "biblio" ? 2 : 1);
        if (f.counter) {
            EXPECT_EQ(d.box("inv")->num(f.counter), counterBefore - 1);
        }
        // At most one and not exactly one, because the Pteranodon is recorded without a sound.
        EXPECT_LE(plays(m, findDino) + plays(m, findObject) + plays(m, findIndice), 1);
    }
}

TEST_F(Cretaceous, MedalTestsOfTheFinds) {
    for (const auto& f : finds) {
        if (!f.medal) continue;
        for (bool leaves : {false, true}) {
            SCOPED_TRACE(std::string(f.name) + (leaves ? ", left at once" : ", staying"));
            fresh();
            everythingBut(f);
            dispose_all::memFlight = 1;
            enter(f.screen);
            at(f.atMs);
            tap(f.at);
            if (leaves) {
                // The medal test is due 500 ms after the find. Leaving at 300 must cancel it, and
                // the second that follows would show one that ran all the same.
                d.advance(300);
                enter(map);
            }
            d.advance(1000);
            // Read from the device, so an award held in memory alone would not pass. Medals are
            // kept in the "inv" box, even the one earned through dinosaurs in "biblio".
            EXPECT_EQ(saved("inv")->num(f.medal), leaves ? 0 : 1)
                << (leaves ? "leaving within 500 ms cancels the find's medal test" : "awarded 500 ms after the find");
        }
    }
}

TEST_F(Cretaceous, AMedalWonBetweenTwoFindsOfAScreenStaysWon) {
    // The Troodon completes the library; the egg, found after the medal, saves the same box.
    auto biblio = engine::Box::open("biblio");
    for (auto k : game::initbox::dinosaurs) biblio->set(std::string(k), 1);
    biblio->set("C_trood", 0);
    biblio->save();
    enter(shore2);
    at(1000);
    tap(troodAt);
    d.advance(1200);
    ASSERT_EQ(d.box("inv")->num("med_archeo"), 1);
    // The pop-up lies over the shore, so it is closed and given half a second to go before the egg
    // is tapped.
    d.tap(1000, 700);  // the medal pop-up's close zone
    d.advance(500);
    tap(eggAt);
    d.advance(1000);
    // The danger covered here is a screen that keeps the values of "inv" from its entry and writes
    // them all back with the egg: the medal would then return to 0. Both keys must be on the
    // device together.
    auto inv = saved("inv");
    EXPECT_EQ(inv->num("oeuf"), 1);
    EXPECT_EQ(inv->num("med_archeo"), 1) << "the shore's own writes keep the medal";
}
