/*
 * Plays two events on one landscape: the earthquake icon cracks and shakes the ground, and the
 * eruption icon sets off lava, bombs, red smoke and, after a while, a falling stone. new_ builds
 * the scene and asks volcanCours whether to guide: at 0 the icons and books stay hidden and come
 * in by timers, the eruption's icon after the earthquake's tap; otherwise they stand ready at
 * once. One Visit carries the state, and taps, timers and the frame listener reach it without
 * owning it. The landscape is a group of its own, so the shake leaves the books, icons and crater
 * particles still.
 */
#include "game/trias/p_volcan.hpp"

#include <array>
#include <memory>

#include "engine/audio.hpp"
#include "engine/clock.hpp"
#include "engine/device.hpp"
#include "engine/particles.hpp"
#include "engine/skeleton.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "engine/tween.hpp"
#include "game/common/discovery.hpp"
#include "game/common/fit.hpp"
#include "game/common/lesson_viewer.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"
#include "game/trias/cours_trias.hpp"
#include "game/trias/trias_finds.hpp"

namespace game::trias::p_volcan {

namespace {

namespace sfx = interface::sfx;
namespace particles = engine::particles;
namespace tween = engine::tween;
namespace transition = engine::transition;
namespace lesson_viewer = common::lesson_viewer;
namespace weather = common::weather;
using engine::Easing;
using engine::GroupPtr;
using engine::ObjPtr;

constexpr const char* screenPath = "trias.p_volcan";

// ---- The landscape, back to front ----

using common::kit::Picture;
using common::kit::place;

// Indexes both `layers` and Visit::layer, and the drift and lava tables name their targets by it,
// so an enumerator and its row must keep the same position. Since buildLandscape places the rows
// in this order, it also sets the depth; layerCount stays last because it sizes both arrays.
enum Layer { Fond, MaskVolcan, RectangleLav, Ava, MaskLava, NuageLoin, NuageMilieu, NuageMilieu2, NuageVolcan,
             NuageFront, ConeLumiere, layerCount };

constexpr std::array<Picture, layerCount> layers{{
    {"p15_fond_volcan", "images/trias/p15_fond_volcan.jpg", 2048, 1389, 1024, 694},  // the landscape with the volcano
    {"p15_mask_volcan", "images/trias/p15_mask_volcan.png", 1342, 536, 1377, 725},
    // The lava that slides down.
    {"rectangle_lav", "images/trias/p15_rectangle_lav.png", 1274, 625, 1410, 71, 250.f / 255},
    {"p15_ava", "images/trias/p15_ava.png"},
    // In front of the lava, which shows only through its open parts.
    {"p15_mask_lava", "images/trias/p15_mask_lava.png", 1284, 885, 1406, 442},
    {"p15_nuage_loin", "images/trias/p15_nuage_loin.png"},
    {"p15_nuage_milieu", "images/trias/p15_nuage_milieu.png"},
    {"p15_nuage_milieu2", "images/trias/p15_nuage_milieu.png", 354, 163, 747, 198},
    {"p15_nuage_volcan", "images/trias/p15_nuage_volcan.png", 604, 188, 1691, 674},
    {"p15_nuage_front", "images/trias/p15_nuage_front.png", 5, 37, 2045, 198},
    {"cone_lumiere", "images/trias/p15_cone_lumiere.png", 233, 115, 1301, 452, 250.f / 255},
}};

// The cracks, shown one after the other from the lower left towards the volcano.
struct Crack {
    // Each row gives its picture an alpha of 0, so a crack is in place from the build on and
    // becomes visible in earthquake().
    Picture picture;
    double afterS;
    const char* stash;
};
constexpr Crack cracks[] = {
    {{"p15_fracture1", "images/trias/p15_fracture1.png", 313, 86, 156, 1094, 0}, 0.1, "gt_fr1"},
    {{"p15_fracture2", "images/trias/p15_fracture2.png", 622, 118, 311, 1054, 0}, 0.25, "gt_fr2"},
    {{"p15_fracture3", "images/trias/p15_fracture3.png", 227, 61, 310, 994, 0}, 0.5, "gt_fr3"},
    {{"p15_fracture4", "images/trias/p15_fracture4.png", 149, 33, 357, 960, 0}, 0.75, "gt_fr4"},
    {{"p15_fracture5", "images/trias/p15_fracture5.png", 284, 78, 512, 980, 0}, 1, "gt_fr5"},
    {{"p15_fracture6", "images/trias/p15_fracture6.png", 227, 36, 521, 947, 0}, 1.25, "gt_fr6"},
    {{"p15_fracture7", "images/trias/p15_fracture7.png", 140, 113, 570, 889, 0}, 1.5, "gt_fr7"},
    {{"p15_fracture8", "images/trias/p15_fracture8.png", 154, 51, 656, 902, 0}, 1.75, "gt_fr8"},
    {{"p15_fracture9", "images/trias/p15_fracture9.png", 195, 53, 785, 903, 0}, 2, "gt_fr9"},
    {{"p15_fracture10", "images/trias/p15_fracture10.png", 117, 56, 808, 873, 0}, 2.25, "gt_fr10"},
    {{"p15_fracture11", "images/trias/p15_fracture11.png", 192, 56, 846, 841, 0}, 2.5, "gt_fr11"},
};
// From the second crack on, the fade is as long as the step between delays, so one crack is
// complete as the next begins: the second runs from 0.25 to 0.5 s, the third from 0.5 to 0.75 s,
// and the last ends at 2.75 s.
constexpr double crackFadeS = 0.25;

// The stone waits above the top edge; the cover is the ground in front of the landed stone.
constexpr Picture stonePicture{"pierre", "images/trias/p15_pierre_ponce.png", 91, 91, 1200, -100};
constexpr Picture stoneCover{"mask_pierre", "images/trias/mask_pierre.png", 113, 60, 175, 970};
// The landed stone reaches from y 904.5 to 995.5 and the cover from 940 to 1000, so the stone's
// lower part sits behind the cover's picture. Moving one of them means moving the other.
constexpr float stoneGroundX = 190, stoneGroundY = 950, stoneGroundRotation = 180;

// The children at the lower left, looping their animation.
struct Kid {
    const char* skeleton;
    float x, y;
    main::Slot* slot;
};
const Kid kids[] = {
    {"kid_girl_left", 300, 1180, &main::spine_go3},
    {"kid_boy_appui", 550, 1200, &main::spine_go4},
};
constexpr const char* kidsAnimation = "animation";
constexpr Picture shadows[] = {
    {"shadow_kid", "images/jurassique/shadow_kid.png", 232, 104, 280, 1370, 1, 0.9f, 0.9f},
    {"shadow_kid", "images/jurassique/shadow_kid.png", 232, 104, 560, 1335, 1, 1, 1, -25},
};
constexpr float shadowGrey = 170;
constexpr float kidsScale = 0.8f, kidsDx = 200, kidsDy = -15;

// Cloud drifts (linear; an endless one starts again from the layer's first place).
struct Drift {
    Layer layer;
    float toX, toY;
    double seconds;
    // Counts passes, so 1 is a single run: NuageMilieu2 crosses once to x -173, while the other
    // clouds use tween::endless.
    int repeat;
    double afterS;
    const char* stash;
};
constexpr Drift drifts[] = {
    {NuageFront, -468, 78, 100, tween::endless, 0.1, "gt_nuage_front"},
    {NuageLoin, -280, 257, 240, tween::endless, 3, "gt_nuage_loin"},
    {NuageMilieu, -566, 117, 180, tween::endless, 15, "gt_nuage_milieu"},
    {NuageMilieu2, -173, 198, 80, 1, 0.1, "gt_nuagemilieu2"},
};

// ---- The controls, outside the shake ----

// A lesson book waits at the picture's x, hidden, until it slides in to `shownX`.
struct Book {
    Picture picture;
    float shownX;
    const char* caption;
    float captionBox;  // 0: one line
    float captionX;    // centre once slid in
    void (*opener)();
};
// bookSlide equals shownX minus the picture's x for both books, 400 - 250 = 150, so a book and its
// caption cover the same distance side by side. The earthquake's caption, for instance, waits at
// 700 - 150 = 550. A change to a book's x or shownX needs the matching change here.
constexpr float bookSlide = 150, bookSize = 141, captionSize = 28;
const Book tremblementBook{{"livre_tremblement", "images/trias/livre_tremblement.png", bookSize, bookSize, 250, 150},
                           400, "Les tremblements \nde terre ", 420, 700, cours_trias::coursTremblement};
const Book volcanBook{{"livre_volcan", "images/trias/livre_volcan.png", bookSize, bookSize, 250, 300}, 400,
                      "Les volcans ", 0, 580, cours_trias::coursVolcan};

struct Icon {
    Picture picture;
    const char* caption;
    float captionBox;
};
constexpr Icon tremblementIcon{{"p15_icone_tremb", "images/trias/p15_icone_tremb.png", 143, 143, 370, 700},
                               "Déclenche un tremblement de terre ! ", 300};
constexpr Icon volcanIcon{{"p15_icone_volcan", "images/trias/p15_icone_volcan.png", 143, 143, 800, 700},
                          "Déclenche\n une éruption ! ", 200};
constexpr float iconCaptionGap = 10;

// Timings of the guided first flow, in ms from entry or from the event's tap.
constexpr double earthquakeIconAt = 5000;
constexpr double secondLineAt = 300;
constexpr double eruptionIconAt = 4500, eruptionCaptionAfter = 200;
// Comes after the shake, which ends 5.1 s after the tap, and after the eruption icon has grown to
// full size at 4500 + 500 = 5000 ms.
constexpr double earthquakeBookAt = 5300;
constexpr double volcanoBookAt = 4000;
constexpr double iconGrowMs = 500, captionFadeMs = 700, iconFadeMs = 400, bookSlideMs = 1500;
constexpr double dimMs = 2500;
constexpr float dimmed = 0.2f;

constexpr const char* volcan1 = "audio/voix_off/trias/volcan1.mp3";
constexpr const char* volcan2 = "audio/voix_off/trias/volcan2.mp3";
constexpr const char* volcan3 = "audio/voix_off/trias/volcan3.mp3";

// ---- Particles ----

// The lava bombs, the smoke over the crater and the dust along the cracks.
const weather::Type particleTypes[] = {
    {"Test",
     {.image = "images/trias/p15_lave_shot.png", .width = 100, .height = 93, .shape = particles::Shape::Disc,
      .radius = 100, .lifeMs = 4000, .speed = 200, .speedVariation = 300, .spread = 90, .weight = 0.2f,
      .removeOffScreen = false, .alpha = 0, .fadeIn = 0.7f, .fadeOut = 1, .fadeOutDelayMs = 2500, .scale = 0.2f,
      .scaleVariation = 0.5f, .rotationVariation = 360, .spin = 100}},
    {"SmokeParticles",
     {.image = "images/trias/p15_cloud.png", .width = 350, .height = 280, .lifeMs = 7000, .speed = 100,
      .speedVariation = 20, .spread = 35, .weight = -0.007f, .removeOffScreen = false, .alpha = 0, .fadeIn = 0.5f,
      .fadeOut = 0.3f, .fadeOutDelayMs = 2500, .scale = 1, .scaleVariation = 0.2f, .scaleIn = 0.2f,
      .scaleOut = 0.01f, .scaleOutDelayMs = 2500, .rotationVariation = 360, .spin = 10}},
    {"FractureParticles",
     {.image = "images/jurassique/dust.png", .width = 350, .height = 280, .lifeMs = 5000, .speed = 300,
      .speedVariation = 80, .spread = 20, .weight = -0.007f, .removeOffScreen = false, .alpha = 0, .fadeIn = 0.5f,
      .fadeOut = 2, .fadeOutDelayMs = 1200, .scale = 1, .scaleVariation = 1, .scaleIn = 0.1f, .scaleOut = 0.8f,
      .scaleOutDelayMs = 2500, .rotationVariation = 360, .spin = 10}},
};
// The bombs wait for the eruption; the smoke rises from the build on.
constexpr weather::Emitter craterEmitters[] = {
    {.name = "E1", .type = "Test", .x = 1260, .y = 380, .direction = 20, .rate = 40, .durationMs = 2000,
     .delayMs = 1000, .held = true},
    {.name = "Smoke1", .type = "SmokeParticles", .x = 1330, .y = 440, .direction = 20, .rate = 3,
     .durationMs = 9999},
};
constexpr const char* bombs = "E1";
constexpr const char* smoke = "SmokeParticles";
// The dust of the earthquake, on the stage, once.
constexpr weather::Emitter dustEmitter[] = {
    {.name = "fracture", .type = "FractureParticles", .x = 50, .y = 1050, .loops = false, .rate = 7,
     .durationMs = 2500},
};
// The marker travels for 3.5 s but the dust is emitted for 2.5 s. Under OutQuad about 92 percent
// of the way is done by then, so the last grains appear near x 867 and y 820.
constexpr float dustToX = 940, dustToY = 800;
constexpr double dustMoveMs = 3500;

// The smoke once the eruption runs: red, darkening as it rises, swelling and spreading.
void eruptionSmoke(particles::ParticleType& t) {
    // Changes the registered type in place, so the crater's running emitter needs no restart. The
    // values are assigned, not added up, so repeating the call on each frame gives the same
    // result.
    t.color = {255, 0, 0, 255};
    t.colorChange = {-80, -80, -80, 0};
    t.scaleIn = 0.8f;
    t.spread = 100;
    t.speed = 150;
}

// ---- The eruption's lava and the stone ----

struct Move {
    Layer layer;
    float toX, toY;
    double seconds, afterS;
    Easing easing;
    const char* stash;
};
// RectangleLav slides 511 units down, from y 71 to 582, and arrives 20.1 s after the tap. Ava sets
// out at 15 s, while the first still moves, and settles at 25 s.
constexpr Move lava[] = {
    {RectangleLav, 1407, 582, 20, 0.1, Easing::Linear, "gt_linear_lav_bloc"},
    {Ava, 729, 308, 10, 15, Easing::OutQuad, "gt_show_lava"},
};

constexpr double stoneFallAfter = 10000, stoneFallMs = 2500;
constexpr int puffCount = 10;
constexpr float puffX = 200, puffY = 930;
constexpr Picture puffPicture{"dust", "images/jurassique/dust.png", 350, 280, puffX, puffY, 1, 0.5f, 0.5f};

constexpr double shakeLegS = 0.05, shakeAfterS = 0.1;
// One leg goes out and the next comes back, so the number must be even for the landscape to end at
// its starting place. 100 legs of 0.05 s make 5 s of shaking, or 5.1 s with the delay.
constexpr int shakeLegs = 100;
constexpr float shakeBy = 15;

constexpr double rumbleFadeMs = 500;

// ---- The visit ----

struct Visit {
    GroupPtr root, landscape, particleGroup;
    std::array<std::shared_ptr<engine::Image>, layerCount> layer;
    // In the order of the `cracks` table, since earthquake() pairs the two by index.
    std::vector<std::shared_ptr<engine::Image>> cracks;
    std::shared_ptr<engine::Image> stone;
    ObjPtr earthquakeBook, earthquakeCaption, volcanoBook, volcanoCaption;
    ObjPtr earthquakeIcon, earthquakeIconCaption, eruptionIcon, eruptionIconCaption;
    std::shared_ptr<lesson_viewer::LessonBook> books;  // book 0 the earthquake's, 1 the volcano's
    bool erupting = false;  // read every frame
    // Empty until the earthquake. Emission stops after 2.5 s and the grains live about 5 s, so
    // everyFrame removes it some 7.5 s after the tap.
    particles::Emitter dust;
    int rumbleChannel = 0;  // the ambience channel of the rumble, 0 before the eruption
};
using VisitPtr = std::shared_ptr<Visit>;
// Follows from offerLessons, which hands over the earthquake's book first and adds the volcano's
// second.
constexpr size_t earthquakeLesson = 0;

// 0, or no stored value, means the guided flow. eruption() stores 1, so later visits start with
// icons and books in place.
int volcanCours() { return static_cast<int>(engine::Box::open("game")->num("volcanCours", 0)); }
// Read afresh on each call, because the stone can be picked up while the screen is open.
bool stoneFound() { return engine::Box::open("inv")->num("pierre", 0) != 0; }

ObjPtr caption(const GroupPtr& parent, const char* text, float boxWidth, engine::TextAlign align) {
    return engine::display::newText(parent, text, 0, 0, main::biblioFontBold, captionSize, boxWidth, 0, align);
}

// The rumble ends with the screen, and whatever ambience it faded out is no
// longer playing, so the next screen starts its own again.
void endRumble(Visit& v) {
    if (v.rumbleChannel == 0) return;
    engine::audio::fadeOut(v.rumbleChannel, rumbleFadeMs);
    v.rumbleChannel = 0;
    sfx::ambimem = nullptr;
}

// A stashed timer whose work acts on the visit only while it lasts.
void later(const VisitPtr& v, const char* stash, double ms, void (*fn)(Visit&)) {
    // `fn` is a plain function pointer, so a lambda passed here can capture nothing and must take
    // what it needs from the Visit. Timers pending together need different stash keys, or the
    // older handle is overwritten.
    main::timerStash[stash] = engine::timer::performWithDelay(ms, common::later(v, fn));
}

// ---- Building ----

void buildKids(const GroupPtr& landscape) {
    auto group = engine::display::newGroup(landscape);
    for (const Picture& s : shadows) place(group, s)->tint = engine::Color{shadowGrey, shadowGrey, shadowGrey, 255};
    for (const Kid& k : kids) {
        auto kid = engine::newSkeleton(group, k.skeleton);  // the same pictures on every display
        kid->x = k.x;
        kid->y = k.y;
        kid->setAnimation(kidsAnimation, true);
        common::kit::advanceEachFrame(kid, *k.slot);
    }
    // Set before the scaling, so the children shrink towards the middle of their group. The shift
    // is added, not assigned, because the group already has a position of its own.
    group->setReferencePoint(engine::RefPoint::Center);
    group->xScale = group->yScale = kidsScale;
    group->x += kidsDx;
    group->y += kidsDy;
}

void buildLandscape(Visit& v) {
    v.landscape = engine::display::newGroup(v.root);
    for (int i = 0; i < layerCount; ++i) v.layer[i] = place(v.landscape, layers[i]);
    for (const Crack& c : cracks) v.cracks.push_back(place(v.landscape, c.picture));
    // Stone first, then its cover, so the cover hides the stone's foot; the children come last and
    // stand in front of both.
    v.stone = place(v.landscape, stonePicture);
    place(v.landscape, stoneCover);
    buildKids(v.landscape);
}

// A book waits to the left, hidden, until it slides in; `shown` puts it in place at once.
void buildBook(Visit& v, const Book& b, ObjPtr& book, ObjPtr& text, bool shown) {
    // Book and caption share the same shifted y; slideIn changes only x and alpha, so the height
    // set here remains.
    float y = b.picture.y + common::fit::topOffset();
    book = place(v.root, b.picture);
    book->y = y;
    text = caption(v.root, b.caption, b.captionBox, engine::TextAlign::Left);
    text->y = y;
    book->x = shown ? b.shownX : b.picture.x;
    text->x = shown ? b.captionX : b.captionX - bookSlide;
    book->alpha = text->alpha = shown ? 1 : 0;
}

void buildIcon(Visit& v, const Icon& i, ObjPtr& icon, ObjPtr& text, bool shown) {
    icon = place(v.root, i.picture);
    // The text box starts half its width left of the icon's centre, which centres it below the
    // picture. For the earthquake: x = 370 - 150 = 220 and y = 700 + 71.5 + 10 = 781.5.
    auto t = engine::display::newText(v.root, i.caption, i.picture.x - i.captionBox / 2,
                                      i.picture.y + i.picture.height / 2 + iconCaptionGap, main::biblioFontBold,
                                      captionSize, i.captionBox, 0, engine::TextAlign::Center);
    text = t;
    icon->alpha = text->alpha = shown ? 1 : 0;
}

void slideIn(const ObjPtr& book, const ObjPtr& text, const Book& b) {
    transition::to(book, {.x = b.shownX, .alpha = 1, .time = bookSlideMs, .transition = Easing::OutBounce});
    transition::to(text, {.x = b.captionX, .alpha = 1, .time = bookSlideMs, .transition = Easing::OutBounce});
}

void bookSounds() {
    sfx::playSound("fastWoosh");
    sfx::playSound("robot_6");
}

// ---- Lessons ----

void fadeParticles(Visit& v, float alpha) {
    transition::to(v.particleGroup, {.alpha = alpha, .time = dimMs, .transition = Easing::OutQuad});
}

// The two books over the lessons of the volcano: an open lesson dims the
// particles, and the toolbar stays usable over the earthquake lesson.
void offerLessons(const VisitPtr& visit) {
    Visit& v = *visit;
    v.books = lesson_viewer::LessonBook::offer(v.earthquakeBook, v.root, tremblementBook.opener,
                                               cours_trias::coursGroup);
    v.books->addBook(v.volcanoBook, volcanBook.opener);
    // The Visit owns the book object that holds these callbacks, so a strong pointer here would
    // close a cycle and neither would be freed.
    std::weak_ptr<Visit> w = visit;
    v.books->onOpen = [w](size_t book) {
        auto v = w.lock();
        if (!v) return;
        fadeParticles(*v, dimmed);
        if (book == earthquakeLesson && palette_iphone::menuGroup) palette_iphone::menuGroup->toFront();
    };
    v.books->onClose = [w] {
        if (auto v = w.lock()) fadeParticles(*v, 1);
    };
}

// ---- The stone ----

void puff(const GroupPtr& root) {
    auto& d = engine::device();
    for (int i = 0; i < puffCount; ++i) {
        // Start points lie within 50 units right of and below 200, 930, and the targets spread
        // from x 300 to 1000 and y -70 to 530, so the cloud opens up and to the right.
        auto p = place(root, common::kit::movedTo(puffPicture, puffX + static_cast<float>(d.random(0, 50)),
                                                  puffY + static_cast<float>(d.random(0, 50))));
        float toX = puffX + static_cast<float>(d.random(100, 800));
        float toY = puffY + static_cast<float>(d.random(-1000, -400));
        float turn = static_cast<float>(d.random(0, 180));
        double ms = d.random(3000, 5000);
        main::transitionStash["vap"] =
            transition::to(p, {.x = toX, .y = toY, .xScale = 2, .yScale = 2, .rotation = turn, .alpha = 0,
                               .time = ms, .transition = Easing::OutQuad,
                               .onComplete = [w = std::weak_ptr(p)] {
                                   if (auto q = w.lock()) q->removeSelf();
                               }});
    }
}

// The fall, slow then fast, to the ground; it lands with a thud and a puff of
// dust even when the stone lies there already or has been found meanwhile.
void fall(Visit& v) {
    // Asked again here because 10 s have passed since the tap: a stone lying there from an earlier
    // eruption may have been collected in between.
    if (stoneFound()) return;
    transition::to(v.stone, {.x = stoneGroundX, .y = stoneGroundY, .rotation = stoneGroundRotation,
                             .time = stoneFallMs, .transition = Easing::InExpo,
                             .onComplete = [w = std::weak_ptr(v.root)] {
                                 sfx::playSound("roc1");
                                 if (auto root = w.lock()) puff(root);
                             }});
}

// Puts the stone in one of three states: already owned, it is hidden and gets no tap; dropped by
// an earlier eruption, it lies on the ground; otherwise it waits above the edge. The last two
// share one listener, so the fall need not add any.
void armStone(const VisitPtr& visit) {
    Visit& v = *visit;
    if (stoneFound()) {
        v.stone->isVisible = false;
        return;
    }
    if (dispose_all::memPierre == 1) {
        v.stone->x = stoneGroundX;
        v.stone->y = stoneGroundY;
        v.stone->rotation = stoneGroundRotation;
    }
    v.stone->onTap(common::tapOn(visit, [](Visit& v) {
        // Cleared first, so a second tap cannot report the same find twice.
        v.stone->clearListeners();
        common::discovery::objectFound(v.root, trias_finds::era, trias_finds::pierre, v.stone);
    }));
}

// ---- The two events ----

void earthquake(const VisitPtr& visit) {
    Visit& v = *visit;
    // One earthquake per visit: the icon fades but stays in the scene, so its listener has to go.
    v.earthquakeIcon->clearListeners();
    sfx::playSound("openwall");
    main::transitionStash["newTransition_ic"] = transition::to(v.earthquakeIcon, {.alpha = 0, .time = iconFadeMs});
    transition::to(v.earthquakeIconCaption, {.alpha = 0, .time = iconFadeMs});

    // The guided steps, timed from this tap: the second voice at 0.3 s, the eruption's icon at 4.5
    // s, the earthquake's book at 5.3 s. Later visits skip them, since icons and books are shown
    // from the build on.
    if (volcanCours() == 0) {
        later(visit, "newTimer_voice", secondLineAt, [](Visit&) {
            sfx::shutVoice();
            sfx::loadSound("volcan2", volcan2);
            sfx::playVoice("volcan2");
        });
        v.eruptionIcon->xScale = v.eruptionIcon->yScale = 0.5f;
        later(visit, "newTimer_snd1", eruptionIconAt, [](Visit& v) {
            sfx::playSound("but_echo1");
            transition::to(v.eruptionIcon, {.xScale = 1, .yScale = 1, .alpha = 1, .time = iconGrowMs,
                                            .transition = Easing::OutQuad});
            transition::to(v.eruptionIconCaption, {.alpha = 1, .time = captionFadeMs, .delay = eruptionCaptionAfter,
                                                   .transition = Easing::OutQuad});
        });
        later(visit, "newTimer_dzz2", earthquakeBookAt, [](Visit& v) {
            bookSounds();
            slideIn(v.earthquakeBook, v.earthquakeCaption, tremblementBook);
        });
    }

    // Dust runs along the line of the cracks while it rises.
    v.dust = weather::start(nullptr, {{}, dustEmitter}, nullptr).front();
    transition::to(v.dust.marker(), {.x = dustToX, .y = dustToY, .time = dustMoveMs, .transition = Easing::OutQuad});

    for (size_t i = 0; i < std::size(cracks); ++i)
        main::gtStash[cracks[i].stash] =
            tween::to(v.cracks[i], {.alpha = 1, .time = crackFadeS, .delay = cracks[i].afterS});

    // The landscape shakes 15 units right and back, and ends where it was.
    main::gtStash["gt_linear_tremblem"] =
        tween::to(v.landscape, {.x = v.landscape->x + shakeBy, .time = shakeLegS, .delay = shakeAfterS,
                                .easing = Easing::OutQuad, .repeat = shakeLegs, .reflect = true});
}

void eruption(const VisitPtr& visit) {
    Visit& v = *visit;
    v.eruptionIcon->clearListeners();
    // Must be read before the call below, since it works out the channel from the state before
    // playing. endRumble needs the number to fade the right one.
    v.rumbleChannel = sfx::switchB ? 4 : 3;  // the channel playAmbientFull takes next
    sfx::playAmbientFull("eruption");

    // Tested before the value is stored as 1 a few lines down; in the other order the voice and
    // the book's slide would not come on the first eruption.
    if (volcanCours() == 0) {
        sfx::shutVoice();
        sfx::loadSound("volcan3", volcan3);
        sfx::playVoice("volcan3");
        later(visit, "newTimer_dzz", volcanoBookAt, [](Visit& v) {
            bookSounds();
            slideIn(v.volcanoBook, v.volcanoCaption, volcanBook);
        });
    }
    auto game = engine::Box::open("game");
    game->set("volcanCours", 1);
    game->save();

    if (v.books->openBook() == earthquakeLesson) v.books->close();

    main::transitionStash["icvolc"] = transition::to(v.eruptionIcon, {.alpha = 0, .time = iconFadeMs});
    main::transitionStash["txtvolc"] = transition::to(v.eruptionIconCaption, {.alpha = 0, .time = iconFadeMs});

    for (const Move& m : lava)
        main::gtStash[m.stash] = tween::to(
            v.layer[m.layer], {.x = m.toX, .y = m.toY, .time = m.seconds, .delay = m.afterS, .easing = m.easing});

    particles::emitter(bombs).start();

    if (!stoneFound()) {
        // Set at the tap, not at the landing: a player who leaves within the 10 s finds the stone
        // on the ground next time, while this value is kept.
        dispose_all::memPierre = 1;
        later(visit, "dropStone", stoneFallAfter, fall);
    }
    v.erupting = true;
}

// ---- Particles and the frame ----

void everyFrame(const std::weak_ptr<Visit>& w) {
    particles::update();
    auto v = w.lock();
    if (!v) return;
    if (v->erupting)
        if (auto* t = particles::type(smoke)) eruptionSmoke(*t);
    // The dust emitter runs once and goes when its last grain has gone.
    if (v->dust && !v->dust.emitting() && v->dust.liveCount() == 0) v->dust.remove();
}

void startParticles(const VisitPtr& visit) {
    weather::start(visit->particleGroup, {particleTypes, craterEmitters}, nullptr);
    // The frame work and the rumble end together with the screen.
    std::weak_ptr<Visit> w = visit;
    auto h = engine::addFrameListener([w] { everyFrame(w); });
    main::main.hold([h, w]() mutable {
        engine::removeFrameListener(h);
        if (auto v = w.lock()) endRumble(*v);
    });
}

void startClouds(Visit& v) {
    for (const Drift& d : drifts)
        main::gtStash[d.stash] = tween::to(
            v.layer[d.layer], {.x = d.toX, .y = d.toY, .time = d.seconds, .delay = d.afterS, .repeat = d.repeat});
}

}  // namespace

engine::GroupPtr new_() {
    sfx::ensureMusic("music_volcan");
    main::pref->set("varscreen", screenPath);
    main::pref->set("T_volcan", 1);
    main::pref->save();

    // Read once, so the whole build follows one answer: the opening voice, what is hidden and the
    // timer at the end.
    bool guided = volcanCours() == 0;
    if (guided) {
        sfx::loadSound("volcan1", volcan1);
        sfx::playVoice("volcan1");
    }
    interface::robot::robot_volcan();
    palette_iphone::callpal();

    auto visit = common::freshState<Visit>();
    Visit& v = *visit;
    v.root = std::make_shared<engine::Group>();
    buildLandscape(v);
    buildBook(v, tremblementBook, v.earthquakeBook, v.earthquakeCaption, !guided);
    buildBook(v, volcanBook, v.volcanoBook, v.volcanoCaption, !guided);
    buildIcon(v, tremblementIcon, v.earthquakeIcon, v.earthquakeIconCaption, !guided);
    buildIcon(v, volcanIcon, v.eruptionIcon, v.eruptionIconCaption, !guided);
    // Created after the books and icons, so smoke and bombs pass in front of them.
    v.particleGroup = engine::display::newGroup(v.root);
    // Comes after both buildBook calls, because it hands their objects to the viewer.
    offerLessons(visit);

    // The visit owns the icon, so a strong capture would be a cycle. The lock gives the handler a
    // shared pointer for as long as it runs.
    v.earthquakeIcon->onTap([w = std::weak_ptr(visit)](engine::TapEvent&) {
        if (auto v = w.lock()) earthquake(v);
        return true;
    });
    v.eruptionIcon->onTap([w = std::weak_ptr(visit)](engine::TapEvent&) {
        if (auto v = w.lock()) eruption(v);
        return true;
    });

    armStone(visit);
    startParticles(visit);
    startClouds(v);
    cours_trias::load();

    if (guided) {
        // The icon grows from half size to 1.1 times its 143 units, about 157, starting 5 s after
        // entry; its caption fades in alongside with no delay.
        v.earthquakeIcon->xScale = v.earthquakeIcon->yScale = 0.5f;
        later(visit, "newTimer_snd2", earthquakeIconAt, [](Visit& v) {
            sfx::playSound("but_echo1");
            // It grows a little past its size.
            transition::to(v.earthquakeIcon, {.xScale = 1.1f, .yScale = 1.1f, .alpha = 1, .time = iconGrowMs,
                                              .transition = Easing::OutQuad});
            transition::to(v.earthquakeIconCaption, {.alpha = 1, .time = captionFadeMs, .transition = Easing::OutQuad});
        });
    }
    return v.root;
}

}  // namespace game::trias::p_volcan
