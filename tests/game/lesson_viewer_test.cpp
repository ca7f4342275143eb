// The lesson viewer and its five lessons, opened from a lesson book the way
// the era screens open them: paging, replaying a clip, closing and re-opening,
// and leaving the screen with a lesson open.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>

#include <unistd.h>

#include "engine/film.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "game/common/lesson_viewer.hpp"
#include "game/cretace/cours_extinction.hpp"
#include "game/cretace/cours_oeuf.hpp"
#include "game/dispose_all.hpp"
#include "game/jurassique/cours_descendant.hpp"
#include "game/trias/cours_trias.hpp"
#include "launch.hpp"

namespace fs = std::filesystem;
namespace lv = game::common::lesson_viewer;
using engine::GroupPtr;

namespace {

// One lesson as the tests expect it: how it is opened and what each page must show. `media` and
// `fragments` run in parallel, entry 0 for page 1, and `media.size()` is also the page count
// expected in the mark, so the two lists must keep the same length. `coursGroup` points at the
// lesson module's own variable and not at a panel, because each opening puts another panel there.
struct LessonCase {
    const char* name;
    void (*opener)();
    GroupPtr* coursGroup;
    const char* event;
    std::vector<const char*> media;      // per page: the clip or the picture
    std::vector<const char*> fragments;  // per page: words of its text
    bool video;
};

// Six pages, so its marks run from "1/6" to "6/6". It shares its `coursGroup` with the volcano
// lesson, and the two differ in opener, event and pages.
const LessonCase tremblement{"tremblement", game::trias::cours_trias::coursTremblement,
                             &game::trias::cours_trias::coursGroup, "cours tremblement",
                             {"video/phase1_open.mp4", "video/phase1_tectonique.mp4", "video/phase2_plaques.mp4",
                              "video/phase3_coeur.mp4", "video/phase4_subduction1.mp4",
                              "video/phase4_subduction2.mp4"},
                             {"Pangée.", "déchirée", "sept grandes plaques", "noyau", "manteau", "montagnes"},
                             true};
const LessonCase volcan{"volcan", game::trias::cours_trias::coursVolcan, &game::trias::cours_trias::coursGroup,
                        "cours volcan",
                        {"video/volcan1_fissure.mp4", "video/volcan2_fissure2.mp4", "video/volcan3_eruption.mp4",
                         "video/volcan4_rouge.mp4", "video/volcan5_gris.mp4"},
                        {"au bord des plaques", "chambre magmatique", "Pourquoi", "volcan rouge", "volcan gris"},
                        true};
const LessonCase oiseaux{"oiseaux", game::jurassique::cours_descendant::coursFire,
                         &game::jurassique::cours_descendant::coursGroup, "cours Oiseaux",
                         {"images/cours/descendant_1.jpg", "images/cours/descendant_2.jpg",
                          "images/cours/descendant_3.jpg"},
                         {"premiers oiseaux", "Eh oui", "- les tortues"},
                         false};
const LessonCase extinction{"extinction", game::cretace::cours_extinction::coursFire,
                            &game::cretace::cours_extinction::coursGroup, "cours Extinction",
                            {"images/cretace/cours_extinction_1.jpg", "images/cretace/cours_extinction_2.jpg"},
                            {"astéroïde", "en Inde"},
                            false};
const LessonCase oeuf{"oeuf", game::cretace::cours_oeuf::coursFire, &game::cretace::cours_oeuf::coursGroup,
                      "cours Oeuf",
                      {"images/cretace/cours_oeuf1.jpg", "images/cretace/cours_oeuf2.jpg"},
                      {"très variés", "coquille"},
                      false};

// The lesson the test screen offers, and the taps that reach the screen itself.
const LessonCase* offered = &tremblement;
// Counted by the floor of the test screen. A tap that a lesson object or the book keeps leaves it
// unchanged, which is how the tests tell a live zone from a hidden one.
int screenTaps = 0;

// Used both to place the book and to tap it, so the two cannot drift apart.
constexpr float bookX = 250, bookY = 150;

// The game with one more screen: a floor that counts the taps reaching it and
// one lesson book over the offered lesson.
void bootWithLessonScreen() {
    game::boot();
    // The builder reads `offered` when the scene is built, not when it is added here, so a test
    // must choose its lesson before it goes to "test.lesson".
    engine::runtime().scenes.add("test.lesson", {nullptr, [] {
        auto root = std::make_shared<engine::Group>();
        // Added before the book, so that the book lies above it and takes its own taps; the floor
        // gets what nothing above it has kept.
        auto floor = engine::display::newRect(root, 0, 0, 2048, 1536);
        floor->onTap([](engine::TapEvent&) {
            ++screenTaps;
            return true;
        });
        // The picture stays the same whichever lesson is offered. Its path holds neither "cours"
        // nor a leading "video/", so the book does not match those tests in
        // `lessonObjectsOnScreen`.
        auto book = engine::display::newImage(root, "images/trias/livre_tremblement.png", 141, 141, bookX, bookY);
        lv::LessonBook::offer(book, root, offered->opener, *offered->coursGroup);
        return root;
    }});
}

// Every lesson clip, made from the test film, in a small assets folder of this run.
struct ClipAssets {
    // The process id keeps test processes that run side by side from writing to or removing each
    // other's folder.
    fs::path dir = fs::temp_directory_path() / ("lesson_clips_" + std::to_string(::getpid()));
    ClipAssets() {
        fs::create_directories(dir / "video");
        // Each clip keeps its relative path, such as "video/volcan4_rouge.mp4", below the folder,
        // which is why "video" is created first. Overwriting matters when an earlier process with
        // the same id left its folder behind: the copy would throw otherwise.
        for (auto* c : {&tremblement, &volcan})
            for (auto* clip : c->media)
                fs::copy_file(std::string(DINO_TEST_DIR) + "/fixtures/film_3s.mp4", dir / clip,
                              fs::copy_options::overwrite_existing);
    }
    // The overload with an error code is used because an exception leaving a destructor would end
    // the program.
    ~ClipAssets() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
};

std::string clipAssets() {
    // Built at the first call, shared by the later tests of the process and removed at its exit,
    // so the copying is done once.
    static ClipAssets clips;
    return clips.dir.string();
}

engine::Options withClips() {
    engine::Options o;
    o.assetsDir = clipAssets();
    return o;
}

// The fixture of the viewer tests. A test calls `start` with a lesson, then taps by position and
// reads the result from the live panel. The panel and clip are looked up afresh at each call, so a
// test that needs an earlier one after a re-opening must keep its own pointer.
struct LessonScreen : ::testing::Test {
    // Empty until `start`, because the launch needs the lesson and options of the test. A second
    // `start` destroys the running launch and makes a new one.
    std::optional<harness::TestDriver> d;

    // The order matters: the lesson is chosen before the scene is built, the menu is reached
    // before the scene is changed, and one frame runs before the first tap. The tap count is
    // cleared last, so a test counts from zero even after an earlier launch.
    void start(const LessonCase& lesson, engine::Options opts = withClips()) {
        offered = &lesson;
        engine::setLogQuiet(true);
        d.emplace(bootWithLessonScreen, opts);
        gametest::toMenu(*d);
        engine::scene::gotoScene("test.lesson");
        d->frames(1);
        screenTaps = 0;
    }
    // The quiet setting lives outside the fixture and would otherwise carry over to later tests.
    ~LessonScreen() override { engine::setLogQuiet(false); }

    GroupPtr panel() const { return *offered->coursGroup; }
    void tapBook() { d->tap(bookX, bookY); }
    // The point lies 30 units inside the zone's corner. `shift()` is added to the vertical
    // position only, so the tap follows the zone on screens with a top offset.
    void tapCloseZone() { d->tap(lv::closeLeft + 30, lv::closeTop + 30 + lv::shift()); }
    void tapReplayZone() { d->tap(lv::replayLeft + 30, lv::replayTop + 30 + lv::shift()); }
    // The arrows of the offered lesson, found on the panel by name.
    void tapArrow(const char* name) {
        // The centre is taken from the arrow's bounds in content coordinates at the time of the
        // tap, so it holds at any shift or scale of the panel. Returning straight after the tap
        // also avoids walking on through children that the tap may have changed.
        for (auto& ch : panel()->children())
            if (ch->name == name) {
                auto b = ch->contentBounds();
                d->tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
                return;
            }
        FAIL() << "no arrow " << name;
    }
    // Null for a picture lesson, so callers check `video` or know that their lesson has clips
    // before they use the result.
    std::shared_ptr<engine::film::VideoView> view() const {
        for (auto& ch : panel()->children())
            if (auto v = std::dynamic_pointer_cast<engine::film::VideoView>(ch)) return v;
        return nullptr;
    }
    // Everything of the lessons on screen.
    int lessonObjectsOnScreen() const {
        int n = 0;
        // The walk starts from the whole stage and not from the panel, so an object left behind
        // outside the panel, or after the panel is gone, is counted too.
        engine::walk(engine::stage(), [&](engine::DisplayObject& o) {
            auto* img = dynamic_cast<engine::Image*>(&o);
            bool lessonPicture = img && (img->path == lv::panelPicture || img->path == lv::arrowPicture ||
                                         img->path.rfind("video/", 0) == 0 || img->path.find("cours") != std::string::npos);
            if (lessonPicture && harness::onScreen(o)) ++n;
        });
        return n;
    }
};

// What the panel shows: the page of its mark, and whether text and media belong to that page.
struct Shown {
    std::string mark, text;
    std::vector<std::string> visiblePictures;
};
// Sorts the panel's children by kind. A text made up of digits, a slash and digits, such as "2/6",
// is the mark; another text is taken as the page's words, the last one winning if there are
// several. Pictures count only while visible, so a hidden page picture still on the panel does not
// appear in the result.
Shown shownOn(const GroupPtr& panel) {
    Shown s;
    static const std::regex markForm(R"(\d+/\d+)");
    for (auto& ch : panel->children()) {
        if (auto t = std::dynamic_pointer_cast<engine::Text>(ch))
            (std::regex_match(t->text(), markForm) ? s.mark : s.text) = t->text();
        else if (auto img = std::dynamic_pointer_cast<engine::Image>(ch);
                 img && img->path.find("cours") != std::string::npos && img->path != lv::arrowPicture &&
                 img->isVisible)
            s.visiblePictures.push_back(img->path);
    }
    return s;
}

// Shared by the arrows and the replay zone; the close zone has a sound of its own.
const std::string arrowClick = "audio/interface/sfx/but_percu8.mp3";

}  // namespace

// ---- Paging ----

struct PagingCase {
    // `taps` and `pages` must be equally long: `pages[i]` is the page expected after `taps[i]`,
    // starting from page 1.
    const LessonCase* lesson;
    const char* taps;          // N next, P previous
    std::vector<int> pages;    // the page after each tap
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of `PagingCase`.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.lesson->name << " " << c.taps; }

struct Paging : LessonScreen, ::testing::WithParamInterface<PagingCase> {};

TEST_P(Paging, ArrowsTurnPagesAndEveryTapClicks) {
    const PagingCase& c = GetParam();
    start(*c.lesson);
    tapBook();
    // Long enough for the panel to finish growing, so the arrows are tapped at their final place.
    d->advance(600);
    ASSERT_TRUE(panel());
    const int count = static_cast<int>(c.lesson->media.size());
    int page = 1;
    for (size_t i = 0; c.taps[i]; ++i) {
        SCOPED_TRACE(std::string("tap ") + std::to_string(i + 1) + " " + c.taps[i]);
        // Read before the tap, to tell a clip that plays on from one that was started again. A
        // picture lesson has no view to ask.
        double before = c.lesson->video ? view()->positionMs() : 0;
        // Marked anew for each tap, so the count below is this tap's clicks and not the sum so
        // far. A tap that turns no page must click as well.
        size_t m = gametest::mark();
        tapArrow(c.taps[i] == 'N' ? "but_coursR" : "but_coursL");
        const int expected = c.pages[i];
        EXPECT_EQ(gametest::plays(m, arrowClick), 1);
        Shown s = shownOn(panel());
        EXPECT_EQ(s.mark, std::to_string(expected) + "/" + std::to_string(count));
        EXPECT_NE(s.text.find(c.lesson->fragments[expected - 1]), std::string::npos) << s.text;
        if (c.lesson->video) {
            EXPECT_EQ(view()->path, c.lesson->media[expected - 1]);
            EXPECT_TRUE(view()->isPlaying());
            // A tap back on page 1 leaves the page at 1, and the clip must then be further on than
            // before the tap. A tap forward from page 6 to page 1 is a change of page, so there
            // the clip must be near zero.
            if (expected != page) EXPECT_LT(view()->positionMs(), 40);      // the new clip from its start
            else EXPECT_GT(view()->positionMs(), before);                   // the same clip plays on
        } else {
            EXPECT_EQ(s.visiblePictures, std::vector<std::string>{c.lesson->media[expected - 1]});
        }
        page = expected;
        // Lets the clip run well past the 40 ms limit, so a clip that failed to restart at the
        // next page would be noticed.
        d->advance(300);
    }
    EXPECT_EQ(screenTaps, 0);  // the arrows keep their taps
}

// The cases cover both ends: forward from the last page wraps to page 1, while back from page 1
// stays. In "PNNNNNNP" the first P stays on 1, five N reach 6, the sixth wraps to 1 and the last P
// stays there. The index in the test name keeps the two tremblement cases apart, as names must be
// unique.
INSTANTIATE_TEST_SUITE_P(
    Lessons, Paging,
    ::testing::Values(PagingCase{&tremblement, "PNNNNNNP", {1, 2, 3, 4, 5, 6, 1, 1}},
                      PagingCase{&tremblement, "NNNNNPPN", {2, 3, 4, 5, 6, 5, 4, 5}},
                      PagingCase{&volcan, "NNNNNN", {2, 3, 4, 5, 1, 2}},
                      PagingCase{&oiseaux, "PNNPNNP", {1, 2, 3, 2, 3, 1, 1}},
                      PagingCase{&extinction, "NNPNP", {2, 1, 1, 2, 1}},
                      PagingCase{&oeuf, "PNN", {1, 2, 1}}),
    [](const auto& info) { return std::string(info.param.lesson->name) + std::to_string(info.index); });

// ---- Opening ----

TEST_F(LessonScreen, EachLessonLogsItsEventAtEveryOpeningAndStartsOnPageOne) {
    // Each round launches the game again, so no lesson starts with a panel left by the one before.
    for (auto* lesson : {&tremblement, &volcan, &oiseaux, &extinction, &oeuf}) {
        SCOPED_TRACE(lesson->name);
        start(*lesson);
        tapBook();
        d->advance(600);
        Shown s = shownOn(panel());
        EXPECT_EQ(s.mark, "1/" + std::to_string(lesson->media.size()));
        EXPECT_NE(s.text.find(lesson->fragments[0]), std::string::npos);
        if (lesson->video) {
            EXPECT_EQ(view()->path, lesson->media[0]);
            EXPECT_TRUE(view()->isPlaying());
        } else {
            EXPECT_EQ(s.visiblePictures, std::vector<std::string>{lesson->media[0]});
            EXPECT_EQ(view(), nullptr);
        }
        // Leaves page 1 first; otherwise the mark after the second opening could not show that the
        // reading starts over.
        tapArrow("but_coursR");
        tapBook();  // closed at once
        tapBook();  // a fresh reading
        d->advance(600);
        EXPECT_EQ(shownOn(panel()).mark, "1/" + std::to_string(lesson->media.size()));
        // Two openings give two events. The page turn and the closing in between must not add one.
        EXPECT_EQ(std::count(d->events().begin(), d->events().end(), lesson->event), 2);
    }
}

TEST_F(LessonScreen, PanelGrowsIntoPlaceAndAMissingClipIsAPlaceholder) {
    engine::Options noClips;  // the real assets are not here
    start(tremblement, noClips);
    tapBook();
    // One frame in, the panel must still be faint and small, which shows that it grows from its
    // start values instead of appearing whole.
    d->frames(1);
    EXPECT_LT(panel()->alpha, 0.2f);
    EXPECT_LT(panel()->xScale, 0.92f);
    d->advance(500);
    EXPECT_FLOAT_EQ(panel()->alpha, 1);
    EXPECT_FLOAT_EQ(panel()->xScale, 1);
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->path, "video/phase1_open.mp4");
    EXPECT_FALSE(view()->isPlaying());
    EXPECT_TRUE(harness::onScreen(*view()));  // drawn as a missing picture of its size
    // Pages turn without the clip files too: the view takes the next path although nothing plays.
    tapArrow("but_coursR");
    EXPECT_EQ(view()->path, "video/phase1_tectonique.mp4");
}

// ---- Replay zone ----

TEST_F(LessonScreen, ReplayZoneSeeksTheClipToItsStartAndPlaysIt) {
    start(volcan);
    tapBook();
    d->advance(1500);
    // The position has kept up with the 1500 ms advanced, so the small value after the replay tap
    // comes from a seek and not from a clip that hardly ran.
    EXPECT_GT(view()->positionMs(), 1400);
    size_t m = gametest::mark();
    tapReplayZone();
    EXPECT_EQ(gametest::plays(m, arrowClick), 1);
    EXPECT_LT(view()->positionMs(), 40);
    EXPECT_EQ(view()->path, "video/volcan1_fissure.mp4");
    d->advance(4000);  // a clip plays once, then stays
    EXPECT_FALSE(view()->isPlaying());
    // From a finished clip, seeking alone would leave it still; the zone must start it as well.
    tapReplayZone();
    EXPECT_TRUE(view()->isPlaying());
    EXPECT_LT(view()->positionMs(), 40);
    EXPECT_EQ(screenTaps, 0);
}

TEST_F(LessonScreen, PictureLessonHasNoReplayZoneAndThePanelLetsTapsThrough) {
    start(oiseaux);
    tapBook();
    d->advance(600);
    tapArrow("but_coursR");
    // Set after the arrow tap, whose own click would otherwise be counted below.
    size_t m = gametest::mark();
    tapReplayZone();          // the lower half of the side tab
    d->tap(1100, 900);        // the text
    d->tap(1436, 437);        // the picture
    // One for each of the three taps: neither the panel, its text nor its picture keeps a tap.
    EXPECT_EQ(screenTaps, 3);
    EXPECT_EQ(gametest::plays(m, arrowClick), 0);
    EXPECT_EQ(shownOn(panel()).mark, "2/3");
}

// ---- Closing ----

TEST_F(LessonScreen, CloseZoneFadesThePanelOutAndReopeningWithin251MsKeepsTheNewPanel) {
    engine::Options tall = withClips();
    tall.pixelWidth = 1080;  // a phone: the panel and the zone come down with the top offset
    tall.pixelHeight = 2340;
    start(tremblement, tall);
    tapCloseZone();  // hidden while no lesson is open
    EXPECT_EQ(screenTaps, 1);

    tapBook();
    d->advance(600);
    // Kept because `panel()` gives the new panel once the book is tapped again.
    GroupPtr first = panel();
    tapArrow("but_coursR");
    size_t m = gametest::mark();
    tapCloseZone();
    EXPECT_EQ(gametest::plays(m, "audio/interface/sfx/but_blip2.mp3"), 1);
    EXPECT_EQ(screenTaps, 1);
    d->advance(100);
    EXPECT_FALSE(first->isRemoved());
    EXPECT_LT(first->alpha, 1);

    // A fading lesson already counts as closed, so this tap opens a new reading instead of closing
    // the old one.
    tapBook();  // opens again while the first panel still fades
    GroupPtr second = panel();
    ASSERT_NE(second, first);
    // Now 300 ms after the close tap, past the 251 ms at which the first panel goes. The end of
    // its fade must remove that panel alone, although the lesson's variable already holds the
    // second.
    d->advance(200);
    EXPECT_TRUE(first->isRemoved());
    EXPECT_FALSE(second->isRemoved());
    d->advance(1000);
    EXPECT_FLOAT_EQ(second->alpha, 1);
    EXPECT_EQ(shownOn(second).mark, "1/6");
    EXPECT_EQ(view()->path, "video/phase1_open.mp4");
    EXPECT_TRUE(view()->isPlaying());

    tapCloseZone();  // the zone is live again for the new reading
    d->advance(300);
    EXPECT_TRUE(second->isRemoved());
    EXPECT_EQ(lessonObjectsOnScreen(), 0);
}

TEST_F(LessonScreen, BookTapDuringTheAppearanceRemovesThePanelAtOnce) {
    start(extinction);
    tapBook();
    d->advance(200);
    GroupPtr p = panel();
    // Unlike the close zone, the book closes without a fade: the panel is gone within the tap,
    // even at 200 ms of its growth.
    tapBook();
    EXPECT_TRUE(p->isRemoved());
    EXPECT_EQ(lessonObjectsOnScreen(), 0);
    tapCloseZone();  // hidden again with the book closed
    EXPECT_EQ(screenTaps, 1);
}

// ---- Leaving the screen ----

struct Leaving : LessonScreen, ::testing::WithParamInterface<double> {};

// Runs once with the lesson open and twice with it closing. The clip and panel are held from
// before the change of screen, so their end state can be asked after the lesson has let go of
// them.
TEST_P(Leaving, NothingOfTheLessonStaysOnTheNextScreen) {
    const double closingFor = GetParam();  // < 0: still open
    start(tremblement);
    tapBook();
    d->advance(300);  // the panel still grows in
    auto clip = view();
    GroupPtr p = panel();
    // The further 500 ms let the panel finish growing, so the close starts from a full panel. A
    // value of 0 leaves right after the tap, and 150 leaves in the middle of the 251 ms fade.
    if (closingFor >= 0) {
        d->advance(500);
        tapCloseZone();
        d->advance(closingFor);
    }
    // Without something on screen here, the zeros below would prove nothing.
    EXPECT_GT(lessonObjectsOnScreen(), 0);
    // The clean-up runs before the next scene is entered, while the lesson's screen is still the
    // current one.
    game::dispose_all::distroy();
    engine::scene::gotoScene("interface.p_menu");
    d->frames(1);
    EXPECT_TRUE(p->isRemoved());
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(lessonObjectsOnScreen(), 0);
    // Gives a leftover timer or transition the time to fire; it must not bring anything back.
    d->advance(1000);
    EXPECT_EQ(lessonObjectsOnScreen(), 0);
}

// Below zero stands for a lesson still open. The tests are named open, closing1 and closing2, the
// numbers being the positions in the list.
INSTANTIATE_TEST_SUITE_P(OpenOrClosing, Leaving, ::testing::Values(-1.0, 0.0, 150.0),
                         [](const auto& info) {
                             return info.param < 0 ? std::string("open") : "closing" + std::to_string(info.index);
                         });
