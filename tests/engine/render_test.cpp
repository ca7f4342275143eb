// The render walk, drawn by the software renderer into small pictures and
// compared with reviewed references (tests/engine/render_refs, +-1 a channel).
// DINO_UPDATE_REFS=1 rewrites the references from the current drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/display_internal.hpp"
#include "engine/log.hpp"
#include "engine/probe.hpp"
#include "engine/render/fonts.hpp"
#include "engine/render/geometry.hpp"
#include "engine/render/render.hpp"
#include "harness/test_driver.hpp"

namespace fs = std::filesystem;
using namespace engine;
using namespace harness;
using render::PixelImage;

namespace {

// Draws small scenes with the software renderer and checks them by sampled pixels, by bounds of
// the lit area or against a stored reference picture. Most tests use a fixture that makes an asset
// folder and a headless driver; they put objects on the stage, and render::snapshot then draws it
// and returns the pixels, so whatever a test sets must be set before that call. Counts of
// textures, draw calls and logged lines are read after the drawing they describe. The plain tests
// at the end need no driver: they call the window mapping, the font lookup and the triangle
// clipping directly.
const std::string refDir = std::string(DINO_TEST_DIR) + "/engine/render_refs/";

PixelImage solid(int w, int h, std::array<uint8_t, 4> c) {
    PixelImage p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    // Pixels are packed four bytes each with no padding between rows, so i % 4 is the channel:
    // byte 5 is the green of the second pixel.
    for (size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = c[i % 4];
    return p;
}

// A picture whose quarters show which way it is turned: red, green / blue, white.
PixelImage quarters(int n) {
    PixelImage p{n, n, std::vector<uint8_t>(static_cast<size_t>(n) * n * 4)};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* q = &p.rgba[(static_cast<size_t>(y) * n + x) * 4];
            // The halves split at n / 2: with n = 16, columns 0 to 7 are left and 8 to 15 right.
            // An odd n gives the extra column and row to the right and bottom.
            bool right = x >= n / 2, bottom = y >= n / 2;
            std::array<uint8_t, 4> c = !bottom ? (right ? std::array<uint8_t, 4>{0, 255, 0, 255}
                                                        : std::array<uint8_t, 4>{255, 0, 0, 255})
                                               : (right ? std::array<uint8_t, 4>{255, 255, 255, 255}
                                                        : std::array<uint8_t, 4>{0, 0, 255, 255});
            std::copy(c.begin(), c.end(), q);
        }
    return p;
}

// Bounding box of the pixels brighter than black.
struct Box {
    // The box starts inside out, so the first lit pixel sets all four sides through min and max.
    // x1 stays at -1 when nothing was lit, which is what empty() tests. Both corners are
    // inclusive: a single lit pixel gives x0 == x1.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
};
// A pixel counts as lit when its red, green and blue add up to more than the threshold; alpha is
// ignored. With 40, a grey of 13 (sum 39) is still dark and a grey of 14 (sum 42) is lit.
Box litBox(const PixelImage& img, int threshold = 40) {
    Box b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            if (p[0] + p[1] + p[2] > threshold) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
        }
    return b;
}

::testing::AssertionResult matchesReference(const PixelImage& img, const std::string& name) {
    std::string ref = refDir + name + ".png";
    // Only the presence of the variable counts, so DINO_UPDATE_REFS=0 rewrites the references too.
    // In this mode nothing is compared and the check passes, so the new pictures have to be looked
    // at by hand.
    if (std::getenv("DINO_UPDATE_REFS")) {
        render::writePng(img, ref);
        return ::testing::AssertionSuccess() << "rewrote " << ref;
    }
    auto want = render::readPng(ref);
    // The name depends on the reference alone, so a later failing run replaces the drawing left by
    // an earlier one.
    std::string got = (fs::temp_directory_path() / ("got-" + name + ".png")).string();
    if (!want) {
        render::writePng(img, got);
        return ::testing::AssertionFailure() << "no reference " << ref << " (drawing left in " << got << ")";
    }
    // Sizes are compared first because the loop below reads both pictures at the same x and y; a
    // smaller reference would be read past its end.
    if (want->width != img.width || want->height != img.height)
        return ::testing::AssertionFailure() << name << ": size " << img.width << "x" << img.height << ", reference "
                                             << want->width << "x" << want->height;
    int bad = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            for (int c = 0; c < 4; ++c)
                if (std::abs(int(img.at(x, y)[c]) - int(want->at(x, y)[c])) > 1) {
                    // bad++ yields the old count, so the position is kept for the first differing
                    // pixel only, going row by row from the top. The break leaves just the channel
                    // loop: a pixel wrong in three channels counts once.
                    if (!bad++) firstX = x, firstY = y;
                    break;
                }
    if (!bad) return ::testing::AssertionSuccess();
    render::writePng(img, got);
    return ::testing::AssertionFailure() << name << ": " << bad << " pixels differ, first at (" << firstX << ", "
                                         << firstY << "); drawing left in " << got;
}

// Gives each test its own asset folder and a fresh driver reading from it. Tests may write more
// pictures, but each must be written before the drawing that needs it.
class Render : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep the folders apart when several test processes
        // run at the same time.
        assets_ = fs::temp_directory_path() / ("dino-render-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(assets_ / "images");
        setLogQuiet(true);
        Options o;
        o.assetsDir = assets_.string();
        driver_ = std::make_unique<TestDriver>(nullptr, o);
        // Lines logged while the driver started are dropped here, so linesContaining counts only
        // what the test itself caused.
        clearLoggedLines();
        writePicture("images/quarters.png", quarters(16));
    }
    void TearDown() override {
        // The driver goes before its folder, so the engine never runs on assets that have been
        // deleted. The error_code form of remove_all keeps a failed removal from throwing out of
        // the teardown.
        driver_.reset();
        std::error_code ec;
        fs::remove_all(assets_, ec);
    }
    void writePicture(const std::string& rel, const PixelImage& p) {
        fs::create_directories((assets_ / rel).parent_path());
        // A failing ASSERT returns from this helper only; the calling test goes on, marked as
        // failed. ASSERT also requires the helper to return void.
        ASSERT_TRUE(render::writePng(p, (assets_ / rel).string()));
    }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    int linesContaining(const std::string& part) {
        int n = 0;
        for (auto& l : loggedLines())
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    fs::path assets_;
    std::unique_ptr<TestDriver> driver_;
};

// 160 x 120 pixels of the whole content space: 12.8 units a pixel.
PixelImage small() { return render::snapshot(160, 120); }

TEST_F(Render, TransformsAndReferencePoints) {
    auto s = stage();
    // Plain, turned a quarter clockwise, mirrored, and turned about its top-left corner.
    display::newImage(s, "images/quarters.png", 256, 256, 256, 256);
    display::newImage(s, "images/quarters.png", 256, 256, 768, 256)->rotation = 90;
    display::newImage(s, "images/quarters.png", 256, 256, 1280, 256)->xScale = -1;
    auto corner = display::newImage(s, "images/quarters.png", 256, 256, 1792, 256);
    // The pivot has to move to the corner before the turn. Turned 45 degrees about that corner,
    // the picture's diagonal points straight down, so a pixel just below the pivot, (131, 13), is
    // in the red quarter.
    corner->setReferencePoint(RefPoint::TopLeft);
    corner->rotation = 45;
    // A scaled, turned group with an off-centre pivot.
    auto g = display::newGroup(s);
    g->x = 1024;
    g->y = 1100;
    g->xScale = 0.5f;
    g->yScale = 1.5f;
    g->rotation = -30;
    display::newImage(g, "images/quarters.png", 256, 256, 200, 0);
    // Unlike newImage, newRect takes the top-left corner, here in the group's own coordinates, so
    // the rectangle spans x -500 to -200 and is then scaled and turned with the group.
    auto r = display::newRect(g, -500, -100, 300, 200);
    r->setFillColor(255, 200, 0);
    PixelImage img = small();
    // The plain picture: red top-left quarter, white bottom-right quarter.
    EXPECT_GT(img.at(16, 16)[0], 200);
    EXPECT_LT(img.at(16, 16)[1], 50);
    EXPECT_GT(img.at(23, 23)[2], 200);
    // Turned 90 degrees clockwise: the red quarter is now top right.
    EXPECT_GT(img.at(63, 16)[0], 200);
    EXPECT_LT(img.at(63, 16)[2], 50);
    // Mirrored: green on the left.
    EXPECT_GT(img.at(96, 16)[1], 200);
    EXPECT_LT(img.at(96, 16)[0], 50);
    // The corner pivot stays at the picture's old top-left corner (1664, 128).
    EXPECT_GT(img.at(131, 13)[0], 150);
    EXPECT_TRUE(matchesReference(img, "transforms"));
}

// Pictures, texts and placeholders scaled far past the screen (a pinch gone
// wild, a zoom tween run away) are drawn like any other, never a crash: the
// software renderer's triangles overflowed at about 20 screens across.
TEST_F(Render, ObjectsScaledFarPastTheScreenStillDraw) {
    struct Case {
        const char* what;
        float scale, rotation;
    };
    // The picture is 16 units wide, so a scale of 1000 makes it 16000 units, about 8 screens of
    // 2048 across; 1e5 makes it about 780 screens and -2e4 about 156.
    const Case cases[] = {
        {"a thousand times", 1000, 0},
        {"a thousand times and turned", 1000, 30},
        {"a hundred thousand times and turned", 1e5f, 30},
        {"a hundred times a screen, mirrored", -2e4f, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one driver, so the stage is emptied before each. child() counts from 1,
        // and removing the first child until none is left avoids walking a list that shrinks.
        auto s = stage();
        while (s->numChildren()) s->child(1)->removeSelf();
        // A quarter of the picture would already cover the screen a thousand times.
        auto pic = display::newImage(s, "images/quarters.png", 16, 16, 1024, 768);
        auto text = display::newText(s, "Bonjour", 900, 700, "Helvetica", 40);
        auto missing = display::newImage(s, "images/nowhere.png", 100, 100, 1024, 768);
        for (auto& o : std::initializer_list<ObjPtr>{pic, text, missing}) {
            o->xScale = c.scale;
            // Only the x scale keeps its sign, so the negative case is mirrored left to right and
            // not upside down.
            o->yScale = std::fabs(c.scale);
            o->rotation = c.rotation;
        }
        // These two calls leave the text at the very back, the placeholder above it and the
        // picture on top. All three are still drawn, but the middle pixel shows the picture.
        missing->toBack();
        text->toBack();
        PixelImage img = small();
        // The picture's own colours fill the middle of the screen.
        auto mid = img.at(80, 60);
        // The four quarters meet at the screen's centre, so any of them may land on this pixel.
        // Each has at least one channel at 255, hence the test on the brightest channel.
        EXPECT_GT(std::max({mid[0], mid[1], mid[2]}), 200);
    }
}

// Large pictures turned a little (a full-screen background tilted by a quake,
// a banner stretched past the screen and swaying) draw whole at full size: the
// software renderer used to read outside their texture and kill the game
// (whether the stray read faults depends on what lies past the texture: the
// sanitizer build always stops on it).
TEST_F(Render, LargeTurnedPicturesDrawAtFullSize) {
    struct Case {
        const char* what;
        int w, h;           // the picture's pixels
        float drawnW, drawnH, rotation;
    };
    const Case cases[] = {
        {"a banner stretched past both edges, swaying", 1354, 358, 2495, 330, 0.33f},
        {"a full-screen background tilted", 2048, 1536, 2048, 1536, 1},
        {"a full-screen background turned further", 2048, 1536, 2200, 1650, 12},
        {"a wide title turned by a hair", 1631, 222, 1631, 222, 0.00002f},
        {"a background turned a quarter", 2048, 1536, 1536, 2048, 90},
        {"a zoomed picture standing straight, cut to the screen", 1354, 358, 12000, 3000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = stage();
        while (s->numChildren()) s->child(1)->removeSelf();
        // Named by width alone, which is enough because the cases sharing a width also share
        // height and colour: the file is rewritten with the same picture.
        std::string file = "images/large-" + std::to_string(c.w) + ".png";
        writePicture(file, solid(c.w, c.h, {40, 200, 90, 255}));
        auto pic = display::newImage(s, file, c.drawnW, c.drawnH, 1024, 768);
        pic->rotation = c.rotation;
        pic->alpha = 0.85f;  // blended, as the crash needed
        // At full size one pixel is one content unit, so the picture is cut and blended at the
        // size the cases describe. A smaller snapshot would shrink the triangles.
        PixelImage img = render::snapshot(2048, 1536);
        auto mid = img.at(1024, 768);
        // Over the black background 0.85 alpha leaves about 170 of the green 200 and 34 of the red
        // 40, so the limits of 150 and 100 leave room for rounding.
        EXPECT_GT(mid[1], 150);
        EXPECT_LT(mid[0], 100);
        // Near the picture's left end too, where the cut pieces meet.
        auto left = img.at(300, 768);
        // x = 300 is inside the picture in each case: the narrowest one, 1631 units centred at
        // 1024, starts at about 208.
        EXPECT_GT(left[1], 150);
    }
}

TEST_F(Render, AlphaTintAndBlendModes) {
    auto s = stage();
    // The backdrop covers only the top half of the screen, so the blended rectangles lie on blue
    // 160 while the shapes further down lie on black.
    auto bg = display::newRect(s, 0, 0, 2048, 768);
    bg->setFillColor(0, 0, 160);
    struct Case {
        BlendMode blend;
        float alpha, fillAlpha;
        Color fill;
    };
    const Case cases[] = {
        {BlendMode::Normal, 1, 255, {255, 0, 0, 255}},    {BlendMode::Normal, 0.5f, 255, {255, 0, 0, 255}},
        {BlendMode::Normal, 1, 128, {255, 0, 0, 255}},    {BlendMode::Normal, 0.5f, 128, {255, 0, 0, 255}},
        {BlendMode::Add, 1, 255, {200, 100, 0, 255}},     {BlendMode::Multiply, 1, 255, {255, 128, 255, 255}},
        {BlendMode::Screen, 1, 255, {200, 100, 0, 255}},  {BlendMode::Normal, 0, 255, {255, 255, 255, 255}},
    };
    float x = 0;
    for (const Case& c : cases) {
        // Each case has a slot of 256 units, which is 20 pixels, with 16 units of blue left on
        // either side of its rectangle.
        auto r = display::newRect(s, x + 16, 256, 224, 512);
        // The alpha in the case's colour is replaced by fillAlpha, so that fill alpha and object
        // alpha can be varied apart.
        r->fill = {c.fill.r, c.fill.g, c.fill.b, c.fillAlpha};
        r->alpha = c.alpha;
        r->blend = c.blend;
        x += 256;
    }
    // A tinted picture, a stroked rounded rectangle, a stroked circle, a line, in a half-transparent group.
    auto g = display::newGroup(s);
    g->alpha = 0.5f;
    display::newImage(g, "images/quarters.png", 384, 384, 256, 1150)->tint = Color{255, 128, 0, 255};
    auto rr = display::newRoundedRect(g, 600, 900, 500, 400, 100);
    rr->setFillColor(0, 200, 0);
    rr->setStrokeColor(255, 255, 255);
    rr->strokeWidth = 30;
    // The circle and the line are children of the stage, not of the group, so they are drawn
    // without its half alpha.
    auto c = display::newCircle(s, 1500, 1150, 200);
    c->setFillColor(255, 0, 255);
    c->setStrokeColor(255, 255, 0);
    c->strokeWidth = 40;
    auto l = display::newLine(s, 1750, 850, 2000, 1450);
    l->strokeWidth = 40;
    PixelImage img = small();
    // Slot i is 20 pixels wide, so i * 20 + 10 is its middle; row 40 is at 512 units, the middle
    // of the rectangles' height (256 to 768).
    auto px = [&](int i) { return img.at(i * 20 + 10, 40); };
    EXPECT_NEAR(px(0)[0], 255, 1);
    EXPECT_NEAR(px(1)[0], 128, 2);  // half alpha over blue
    EXPECT_NEAR(px(1)[2], 80, 2);
    // 0.5 times 128 / 255 is about 0.25, and a quarter of red 255 is 64.
    EXPECT_NEAR(px(3)[0], 64, 2);  // object alpha times fill alpha
    EXPECT_NEAR(px(4)[0], 200, 1);  // add: blue stays
    EXPECT_NEAR(px(4)[2], 160, 1);
    EXPECT_NEAR(px(5)[2], 160, 1);  // multiply by (255,128,255): blue stays, black stays
    EXPECT_NEAR(px(5)[0], 0, 1);
    EXPECT_EQ(px(7)[2], 160);  // alpha 0 draws nothing
    EXPECT_TRUE(matchesReference(img, "alpha_blend"));
}

TEST_F(Render, ScreenFallsBackToAddOnTheSoftwareRenderer) {
    auto s = stage();
    display::newRect(s, 0, 0, 2048, 1536)->setFillColor(100, 100, 100);
    auto r = display::newRect(s, 0, 0, 2048, 1536);
    r->setFillColor(100, 50, 0);
    r->blend = BlendMode::Screen;
    PixelImage img = render::snapshot(8, 6);
    // Adding gives 100 + 100 = 200 here and 100 + 50 = 150 for green. A true screen blend would
    // give about 161 and 130, so these values tell the two apart.
    EXPECT_NEAR(img.at(4, 3)[0], 200, 1);
    EXPECT_NEAR(img.at(4, 3)[1], 150, 1);
    EXPECT_NEAR(img.at(4, 3)[2], 100, 1);
}

TEST_F(Render, MasksCutGroupsToTheirShape) {
    auto s = stage();
    // A round window on a picture, in a turned group (the fact card's globe).
    auto globe = display::newGroup(s);
    globe->x = 512;
    globe->y = 768;
    globe->rotation = 20;
    display::newImage(globe, "images/quarters.png", 900, 900);
    // The last value chooses the shape: true for an ellipse, false for a rectangle. 600 units
    // across make a radius of about 23 pixels around the group's centre at pixel (40, 60).
    globe->setMask({"images/mask_round.png", 600, 600, 0, 0, 1, 1, true});
    // A rectangular mask off the group's centre, with a masked group inside (the masks meet).
    auto map = display::newGroup(s);
    map->x = 1536;
    map->y = 768;
    // The mask is centred 100 units left of the group, at 1536 - 100 = 1436, and 400 wide, so it
    // lets through x 1236 to 1636.
    map->setMask({"images/mask_rect.png", 400, 800, -100, 0, 1, 1, false});
    display::newRect(map, -400, -400, 800, 800)->setFillColor(0, 255, 255);
    auto inner = display::newGroup(map);
    // This ellipse spans 1486 to 1886 at its widest, but the outer mask ends at 1636. Red can
    // therefore show only between 1486 and 1636, where both masks let it through.
    inner->setMask({"", 400, 400, 150, 0, 1, 1, true});
    display::newRect(inner, -400, -400, 800, 800)->setFillColor(255, 0, 0);
    PixelImage img = small();
    // Inside the ellipse and outside it along the picture's diagonal.
    EXPECT_GT(img.at(40, 60)[0] + img.at(40, 60)[1] + img.at(40, 60)[2], 200);
    EXPECT_EQ(img.at(40 - 28, 60 - 28)[0] + img.at(40 - 28, 60 - 28)[1], 0);
    // The rectangle shows from x 1236 to 1636 only.
    EXPECT_EQ(img.at(1200 / 12.8, 60)[1], 0);
    EXPECT_GT(img.at(1300 / 12.8, 60)[1], 200);
    EXPECT_EQ(img.at(1700 / 12.8, 60)[1], 0);
    EXPECT_TRUE(matchesReference(img, "masks"));
}

TEST_F(Render, MissingPictureIsAPlaceholderWithOneLine) {
    auto s = stage();
    // No such file is written. Two images of different sizes share the path, so the single line
    // expected below is per path, not per object.
    display::newImage(s, "images/manoir/porte.png", 800, 600, 1024, 768);
    display::newImage(s, "images/manoir/porte.png", 200, 150, 200, 200);
    // A valid picture is written first and then cut and overwritten with text, so the file exists
    // and opens but does not decode, unlike the missing one above.
    writePicture("images/broken.png", quarters(4));
    { std::ofstream(assets_ / "images/broken.png", std::ios::trunc) << "not a picture"; }
    display::newImage(s, "images/broken.png", 300, 300, 1800, 300);
    PixelImage img = render::snapshot(256, 192);
    render::snapshot(256, 192);  // drawn twice, reported once
    EXPECT_EQ(linesContaining("porte.png"), 1);
    EXPECT_EQ(linesContaining("broken.png"), 1);
    // The panel fills the picture's size: 800 units are 100 pixels here.
    const uint8_t* inside = img.at(128 - 45, 96);
    // The panel is 100 pixels wide around x = 128, so it covers 78 to 178: 45 pixels left of the
    // centre is inside it, 52 is outside.
    EXPECT_GT(inside[0] + inside[1] + inside[2], 150);
    EXPECT_EQ(img.at(128 - 52, 96)[0], 0);
    EXPECT_TRUE(matchesReference(img, "placeholder"));
}

TEST_F(Render, WrappedCentredTextStaysInItsBox) {
    auto s = stage();
    const float left = 524, top = 300, boxW = 1000;
    auto t = display::newText(s, "Objet trouvé ! La Bibliothèque attend l'apprenti d'enquêteur.", left, top,
                              "AvenirNext-Medium", 80, boxW, 0, TextAlign::Center);
    PixelImage img = render::snapshot(512, 384);  // 4 units a pixel
    Box b = litBox(img);
    ASSERT_FALSE(b.empty());
    // Wrapped: more than one line, never wider than its box, centred in it.
    EXPECT_GT(t->height(), 80 * 2);
    // One pixel is 4 units, so the margin of 4 allows one pixel of smoothing at the edges.
    EXPECT_GE(b.x0 * 4, left - 4);
    EXPECT_LE(b.x1 * 4, left + boxW + 4);
    // Centring is allowed 24 units, or 6 pixels, because the lit box follows the ink of the widest
    // lines and letters have uneven space at their sides.
    EXPECT_NEAR((b.x0 + b.x1) / 2.0 * 4, left + boxW / 2, 24);
    EXPECT_GE(b.y0 * 4, top - 4);
    EXPECT_LE(b.y1 * 4, top + t->height() + 4);
    // The ink must fill most of the measured height, which fails if the text is measured as
    // several lines but only the first is drawn.
    EXPECT_GT((b.y1 - b.y0) * 4, t->height() * 0.6);
}

TEST_F(Render, AccentedLettersHaveTheirAccents) {
    // An accented letter reaches higher than the bare one: its accent is drawn.
    auto topOf = [&](const std::string& word) {
        auto s = stage();
        while (s->numChildren()) s->child(1)->removeSelf();
        display::newText(s, word, 100, 100, "Helvetica", 200);
        // y grows downwards, so a smaller y0 means taller ink. An accented letter that drew
        // nothing would give 1 << 30 and fail the comparisons below.
        return litBox(render::snapshot(512, 384)).y0;
    };
    EXPECT_LT(topOf("\xC3\xA8"), topOf("e"));        // è
    EXPECT_LT(topOf("\xC3\xAA"), topOf("e"));        // ê
    EXPECT_LT(topOf("\xC3\xA9"), topOf("e"));        // é
    for (const char* word : {"Bibliothèque", "Objet trouvé !", "d'enquêteur"}) {
        auto s = stage();
        while (s->numChildren()) s->child(1)->removeSelf();
        display::newText(s, word, 100, 100, "Lobster", 120);
        EXPECT_FALSE(litBox(render::snapshot(512, 384)).empty()) << word;
    }
}

TEST_F(Render, TextSizesComeFromTheFonts) {
    auto s = stage();
    // Nothing is drawn in this test: the sizes have to be known as soon as the text is made, since
    // layout reads them before any frame.
    auto narrow = display::newText(s, "iiiiiiii", 0, 0, "Helvetica", 40);
    auto wide = display::newText(s, "WWWWWWWW", 0, 0, "Helvetica", 40);
    EXPECT_LT(narrow->width() * 2, wide->width());
    // Forced breaks make lines.
    auto two = display::newText(s, "un\ndeux", 0, 0, "Helvetica", 40);
    auto one = display::newText(s, "un", 0, 0, "Helvetica", 40);
    EXPECT_NEAR(two->height(), one->height() * 2, 1);
}

TEST_F(Render, EmbossedTextHasHighlightAndShadow) {
    auto s = stage();
    display::newRect(s, 0, 0, 2048, 1536)->setFillColor(128, 128, 128);
    auto t = display::newEmbossedText(s, "Fouille", 200, 200, "Helvetica-Bold", 300);
    // The text takes the colour of its background, so its face is invisible and any pixel far from
    // 128 must come from the highlight or the shadow.
    t->setTextColor(128, 128, 128);
    PixelImage img = render::snapshot(512, 384);
    int light = 0, dark = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            if (img.at(x, y)[0] > 200) ++light;
            if (img.at(x, y)[0] < 60) ++dark;
        }
    EXPECT_GT(light, 20);
    EXPECT_GT(dark, 20);
}

TEST_F(Render, PicturesAreSharedAndFreedWithTheLastImage) {
    auto s = stage();
    auto a = display::newImage(s, "images/quarters.png", 100, 100, 100, 100);
    auto b = display::newImage(s, "images/quarters.png", 100, 100, 300, 100);
    writePicture("images/other.png", solid(2, 2, {0, 255, 0, 255}));
    auto c = display::newImage(s, "images/other.png", 100, 100, 500, 100);
    small();
    // Three images but two textures, since a and b name the same file.
    EXPECT_EQ(render::offscreenTextures(), 2);
    a->removeSelf();
    // b still uses the texture. The test keeps its pointers to the removed images throughout, so a
    // texture is freed when the last image using it leaves the stage, not when the object is
    // destroyed.
    EXPECT_EQ(render::offscreenTextures(), 2);
    b->removeSelf();
    EXPECT_EQ(render::offscreenTextures(), 1);
    c->removeSelf();
    EXPECT_EQ(render::offscreenTextures(), 0);
}

TEST_F(Render, At2VariantFollowsTheDisplayConfiguration) {
    writePicture("images/sky.png", solid(2, 2, {255, 0, 0, 255}));
    writePicture("images/sky@2.png", solid(2, 2, {0, 0, 255, 255}));
    writePicture("images/sea.png", solid(2, 2, {0, 255, 0, 255}));  // no "@2" file: the plain one
    struct Case {
        std::optional<double> at2From;
        int pixelWidth, pixelHeight;
        bool wantAt2;
    };
    // The outcomes fit a threshold on pixels per content unit: 640 x 960 gives 0.42 on one side
    // and 0.47 on the other, both above 0.4, while 320 x 480 gives 0.21 and 0.23. Without a
    // threshold the plain file is used even at full size.
    const Case cases[] = {{std::nullopt, 1536, 2048, false}, {0.4, 640, 960, true}, {0.4, 320, 480, false}};
    for (const Case& c : cases) {
        auto& dev = driver_->rt().device;
        dev.pixelWidth = c.pixelWidth;
        dev.pixelHeight = c.pixelHeight;
        dev.setConfig({ScaleMode::ZoomEven, c.at2From});
        auto s = stage();
        auto sky = display::newImage(s, "images/sky.png", 1024, 1536, 512, 768);
        auto sea = display::newImage(s, "images/sea.png", 1024, 1536, 1536, 768);
        PixelImage img = render::snapshot(8, 6);
        // The plain file is red and the "@2" one blue, so the blue channel alone says which was
        // loaded. Pixel 2 of 8 lies in the left half, where the sky is.
        EXPECT_EQ(img.at(2, 3)[2], c.wantAt2 ? 255 : 0) << c.pixelWidth;
        EXPECT_EQ(img.at(6, 3)[1], 255) << c.pixelWidth;
        // Both leave the stage before the next case, so their textures are freed and the files are
        // chosen again under the new configuration.
        sky->removeSelf();
        sea->removeSelf();
    }
}

TEST_F(Render, FilmFramesUploadWhenTheirVersionChanges) {
    // The path is empty: the pixels come from the dynamic texture, and the last check makes sure
    // the empty path is not reported as a missing picture.
    auto im = display::newImage(stage(), "", 2048, 1536, 1024, 768);
    im->dynamicTexture = std::make_shared<DynamicTexture>();
    auto& d = *im->dynamicTexture;
    d.width = 2;
    d.height = 2;
    d.rgba = solid(2, 2, {255, 0, 0, 255}).rgba;
    d.version = 1;
    EXPECT_EQ(render::snapshot(4, 3).at(2, 1)[0], 255);
    // New pixels under an unchanged version are not uploaded, so the old red frame must still
    // show. Whoever fills a frame has to raise the version after writing the pixels.
    d.rgba = solid(2, 2, {0, 255, 0, 255}).rgba;  // not yet published
    EXPECT_EQ(render::snapshot(4, 3).at(2, 1)[0], 255);
    d.version = 2;
    PixelImage img = render::snapshot(4, 3);
    EXPECT_EQ(img.at(2, 1)[0], 0);
    EXPECT_EQ(img.at(2, 1)[1], 255);
    EXPECT_EQ(linesContaining("placeholder"), 0);
}

class Triangle : public CustomDrawable {
public:
    std::vector<Mesh> meshes;
    // Replaces whatever the list held with a copy of the test's meshes.
    void buildMeshes(std::vector<Mesh>& out) const override { out = meshes; }
};

TEST_F(Render, CustomMeshesAreDrawnAndBadIndicesSkipped) {
    auto tri = std::make_shared<Triangle>();
    Mesh m;
    m.texture = "images/quarters.png";
    // Each vertex is x, y, u, v and a colour, with positions relative to the object. Stopping u
    // and v at 0.49 keeps the triangle on the red top-left quarter, which ends at 0.5.
    m.vertices = {{-500, -500, 0, 0, {255, 255, 255, 255}}, {500, -500, 0.49f, 0, {255, 255, 255, 255}},
                  {-500, 500, 0, 0.49f, {255, 255, 255, 255}}};
    m.indices = {0, 1, 2};
    Mesh bad = m;
    // There are only vertices 0 to 2, so index 7 points past the end. This mesh must be skipped
    // without stopping the good one before it.
    bad.indices = {0, 1, 7};
    tri->meshes = {m, bad};
    tri->x = 1024;
    tri->y = 768;
    display::add(stage(), tri);
    PixelImage img = render::snapshot(16, 12);
    // A pixel is 128 units here, so the centre of (6, 4) is 192 units left of and above the
    // object's origin, inside the triangle; (10, 8) is 320 right and below, past its slanted side.
    EXPECT_GT(img.at(6, 4)[0], 200);  // red corner of the picture
    EXPECT_EQ(img.at(10, 8)[0], 0);   // the other half stays black
}

TEST_F(Render, DrawCallsFollowTextureAndBlendChanges) {
    writePicture("images/other.png", solid(2, 2, {0, 255, 0, 255}));
    auto s = stage();
    struct Case {
        std::vector<std::pair<const char*, BlendMode>> images;
        int drawCalls;
    };
    // Neighbours in drawing order share a call when texture and blend mode are both the same. The
    // second case needs three calls because the two equal pictures are not brought together across
    // the one between them: that would change the order of drawing.
    const Case cases[] = {
        {{{"images/quarters.png", BlendMode::Normal}, {"images/quarters.png", BlendMode::Normal},
          {"images/quarters.png", BlendMode::Normal}}, 1},
        {{{"images/quarters.png", BlendMode::Normal}, {"images/other.png", BlendMode::Normal},
          {"images/quarters.png", BlendMode::Normal}}, 3},
        {{{"images/quarters.png", BlendMode::Normal}, {"images/quarters.png", BlendMode::Add},
          {"images/quarters.png", BlendMode::Add}}, 2},
    };
    for (const Case& c : cases) {
        auto g = display::newGroup(s);
        float x = 100;
        for (auto& [path, blend] : c.images) {
            // x grows before it is passed, so the pictures are centred at 250, 400 and 550 and, at
            // 100 wide, do not overlap.
            display::newImage(g, path, 100, 100, x += 150, 300)->blend = blend;
        }
        small();
        EXPECT_EQ(render::offscreenStats().drawCalls, c.drawCalls);
        g->removeSelf();
    }
    // Off screen and hidden objects cost nothing.
    display::newImage(s, "images/quarters.png", 100, 100, -500, 300);
    // The statistics describe the last drawing only, so the zero below is not affected by the
    // calls counted in the cases.
    display::newImage(s, "images/quarters.png", 100, 100, 500, 300)->isVisible = false;
    small();
    EXPECT_EQ(render::offscreenStats().drawCalls, 0);
}

TEST_F(Render, ScreenshotWritesTheWholeContentSpace) {
    // The rectangle ends exactly at 2048 x 1536, so finding it in the file shows that the bottom
    // right corner was not cut off.
    display::newRect(stage(), 2000, 1500, 48, 36)->setFillColor(255, 255, 0);
    auto& pr = probes();
    ASSERT_TRUE(pr.screenshot);
    // The test does not make the "shots" folder: the screenshot has to create it.
    std::string file = (assets_ / "shots" / "end.png").string();
    ASSERT_TRUE(pr.screenshot(file));
    auto img = render::readPng(file);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 2048);
    EXPECT_EQ(img->height, 1536);
    EXPECT_EQ(img->at(2020, 1520)[0], 255);
    EXPECT_EQ(img->at(1990, 1520)[0], 0);
}

TEST(RenderMapping, ScaleModesAndTheirInverse) {
    struct Case {
        ScaleMode mode;
        int w, h;
        float sx, sy, ox, oy;
    };
    // ZoomEven takes the larger of the two factors. For 1136 x 640 these are 0.555 and 0.417, so
    // the content becomes 852 pixels high and oy is (640 - 852) / 2 = -106: half of the excess is
    // cut at the top, half at the bottom.
    const Case cases[] = {
        {ScaleMode::ZoomEven, 1024, 768, 0.5f, 0.5f, 0, 0},
        // A wide phone: one factor fills the width, the top and bottom are cut off.
        {ScaleMode::ZoomEven, 1136, 640, 1136 / 2048.f, 1136 / 2048.f, 0, (640 - 1536 * 1136 / 2048.f) / 2},
        {ScaleMode::ZoomStretch, 1136, 640, 1136 / 2048.f, 640 / 1536.f, 0, 0},
        // A tall window: the sides are cut off.
        {ScaleMode::ZoomEven, 800, 800, 800 / 1536.f, 800 / 1536.f, (800 - 2048 * 800 / 1536.f) / 2, 0},
    };
    for (const Case& c : cases) {
        Device d;
        d.config.scaleMode = c.mode;
        render::Mapping m = render::mappingFor(d, c.w, c.h);
        EXPECT_NEAR(m.sx, c.sx, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(m.sy, c.sy, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(m.ox, c.ox, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(m.oy, c.oy, 1e-2) << c.w << "x" << c.h;
        // The excess is cut evenly on both sides, so the window's centre must come back as the
        // content's centre in every mode.
        render::Point p = render::toContent(m, c.w / 2.0f, c.h / 2.0f);
        EXPECT_NEAR(p.x, 1024, 0.1);
        EXPECT_NEAR(p.y, 768, 0.1);
    }
}

TEST(RenderFonts, GameFontNamesResolveToInstalledFamilies) {
    struct Case {
        const char* name;
        const char* family;
        bool bold, italic;
    };
    // The part after the dash gives the style and is dropped from an unknown family name:
    // "Nowhere-Font" looks for "Nowhere". DemiBold counts as bold, Medium does not.
    const Case cases[] = {
        {"Lobster", "Lobster Two", false, false},
        {"Helvetica", "Liberation Sans", false, false},
        {"Helvetica-Bold", "Liberation Sans", true, false},
        {"AvenirNext-Medium", "Liberation Sans", false, false},
        {"AvenirNext-MediumItalic", "Liberation Sans", false, true},
        {"AvenirNext-DemiBold", "Liberation Sans", true, false},
        {"Nowhere-Font", "Nowhere", false, false},
    };
    for (const Case& c : cases) {
        auto f = render::fontCandidates(c.name);
        // At least two candidates are needed: the wanted family comes first and DejaVu Sans closes
        // the list as the last resort.
        ASSERT_GE(f.size(), 2u);
        EXPECT_EQ(f[0].family, c.family) << c.name;
        EXPECT_EQ(f[0].bold, c.bold) << c.name;
        EXPECT_EQ(f[0].italic, c.italic) << c.name;
        EXPECT_EQ(f.back().family, "DejaVu Sans");
    }
    // An assets folder that does not exist leaves only the system's fonts, so these checks need
    // the Lobster, Liberation and DejaVu fonts installed.
    render::FontLibrary lib("/nonexistent-assets");
    EXPECT_NE(lib.resolve("Lobster").path.find("lobster"), std::string::npos);  // Debian's "Lobster Two"
    EXPECT_NE(lib.resolve("Helvetica-Bold").path.find("LiberationSans-Bold"), std::string::npos);
    EXPECT_NE(lib.resolve("AvenirNext-MediumItalic").path.find("LiberationSans-Italic"), std::string::npos);
    EXPECT_NE(lib.resolve("Nowhere-Font").path.find("DejaVuSans"), std::string::npos);
}

TEST(RenderFonts, TheAssetsFontsFolderComesFirst) {
    fs::path dir = fs::temp_directory_path() / ("dino-fonts-" + std::to_string(::getpid()));
    fs::create_directories(dir / "fonts");
    // The file holds DejaVu Sans under the name Lobster.ttf, so the font is found by its file
    // name, ahead of the installed Lobster Two.
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "fonts" / "Lobster.ttf",
                  fs::copy_options::overwrite_existing);
    render::FontLibrary lib(dir.string());
    EXPECT_EQ(lib.resolve("Lobster").path, (dir / "fonts" / "Lobster.ttf").string());
    fs::remove_all(dir);
}

// A font of the assets that does not open (cut short, not a font) gives way
// to the system's font for that name, as a missing one does: its texts are
// drawn, and one line says so.
TEST(RenderFonts, AFontFileThatDoesNotOpenGivesWayToTheSystemOne) {
    for (const char* bytes : {"", "not a font at all", "\x00\x01\x00\x00\x00\x0c"}) {
        fs::path dir = fs::temp_directory_path() / ("dino-fonts-" + std::to_string(::getpid()));
        fs::create_directories(dir / "fonts");
        { std::ofstream(dir / "fonts" / "Lobster.ttf", std::ios::binary) << bytes; }
        // Cleared for each file, so that exactly one line is expected from each new library.
        clearLoggedLines();
        render::FontLibrary lib(dir.string());
        EXPECT_NE(lib.font("Lobster", 60), nullptr);
        // A second size of the same name must also get the system's font, without trying the bad
        // file and reporting it again.
        EXPECT_NE(lib.font("Lobster", 40), nullptr);
        EXPECT_NE(lib.resolve("Lobster").path.find("lobster"), std::string::npos) << lib.resolve("Lobster").path;
        EXPECT_FALSE(lib.resolve("Lobster").fromAssets);
        // This stops the test if nothing was logged, because the next check reads the first line.
        ASSERT_EQ(loggedLines().size(), 1u);
        EXPECT_NE(loggedLines()[0].find("using the system's font for \"Lobster\""), std::string::npos) << loggedLines()[0];
        fs::remove_all(dir);
    }
}

TEST(RenderGeometry, ClippingKeepsTheInsideOfATriangle) {
    using render::Vert;
    // Each vertex is x, y, four colour bytes, then u and v. The right-angled triangle has legs of
    // 10, so its area is 50.
    std::vector<Vert> tri = {{0, 0, 255, 0, 0, 255, 0, 0}, {10, 0, 0, 255, 0, 255, 1, 0}, {0, 10, 0, 0, 255, 255, 0, 1}};
    auto area = [](const std::vector<Vert>& p) {
        double a = 0;
        // The shoelace sum over the outline, the last point joined to the first. Its sign depends
        // on the winding, so the absolute value is taken; an empty outline gives 0.
        for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
        return std::fabs(a) / 2;
    };
    std::vector<Vert> out;
    // Either winding of the clip outline.
    render::clipToConvex(tri, {{0, 0}, {5, 0}, {5, 10}, {0, 10}}, out);
    // Cutting at x = 5 removes a corner triangle with legs of 5, area 12.5, and leaves 37.5.
    EXPECT_NEAR(area(out), 50 - 12.5, 1e-3);
    render::clipToConvex(tri, {{0, 10}, {5, 10}, {5, 0}, {0, 0}}, out);
    EXPECT_NEAR(area(out), 50 - 12.5, 1e-3);
    // u runs from 0 to 1 while x runs from 0 to 10, so a corner made by the cut at x = 5 must
    // carry u = 0.5.
    for (auto& v : out) EXPECT_NEAR(v.u, v.x / 10, 1e-4);  // attributes follow the cut
    // This outline lies wholly outside the triangle. The result must be empty although out still
    // held the last polygon, so each call replaces what was there.
    render::clipToConvex(tri, {{20, 20}, {30, 20}, {30, 30}}, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
