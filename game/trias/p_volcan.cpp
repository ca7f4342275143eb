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
#include "game/common/lesson_viewer.hpp"
#include "game/common/screen_kit.hpp"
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
using engine::Easing;
using engine::GroupPtr;
using engine::ObjPtr;

constexpr const char* screenPath = "trias.p_volcan";

// ---- The landscape, back to front ----

struct Picture {
    const char* path;
    float width, height, x, y;  // centre
    float alpha = 1;
};

enum Layer { Fond, MaskVolcan, RectangleLav, Ava, MaskLava, NuageLoin, NuageMilieu, NuageMilieu2, NuageVolcan,
             NuageFront, ConeLumiere, layerCount };

constexpr std::array<Picture, layerCount> layers{{
    {"images/trias/p15_fond_volcan.jpg", 2048, 1389, 1024, 694},  // the landscape with the volcano
    {"images/trias/p15_mask_volcan.png", 1342, 536, 1377, 725},
    {"images/trias/p15_rectangle_lav.png", 1274, 625, 1410, 71, 250.f / 255},  // the lava that slides down
    {"images/trias/p15_ava.png", 0, 0, 0, 0},
    // In front of the lava, which shows only through its open parts.
    {"images/trias/p15_mask_lava.png", 1284, 885, 1406, 442},
    {"images/trias/p15_nuage_loin.png", 0, 0, 0, 0},
    {"images/trias/p15_nuage_milieu.png", 0, 0, 0, 0},
    {"images/trias/p15_nuage_milieu.png", 354, 163, 747, 198},
    {"images/trias/p15_nuage_volcan.png", 604, 188, 1691, 674},
    {"images/trias/p15_nuage_front.png", 5, 37, 2045, 198},
    {"images/trias/p15_cone_lumiere.png", 233, 115, 1301, 452, 250.f / 255},
}};

// The cracks, shown one after the other from the lower left towards the volcano.
struct Crack {
    Picture picture;
    double afterS;
    const char* stash;
};
constexpr Crack cracks[] = {
    {{"images/trias/p15_fracture1.png", 313, 86, 156, 1094}, 0.1, "gt_fr1"},
    {{"images/trias/p15_fracture2.png", 622, 118, 311, 1054}, 0.25, "gt_fr2"},
    {{"images/trias/p15_fracture3.png", 227, 61, 310, 994}, 0.5, "gt_fr3"},
    {{"images/trias/p15_fracture4.png", 149, 33, 357, 960}, 0.75, "gt_fr4"},
    {{"images/trias/p15_fracture5.png", 284, 78, 512, 980}, 1, "gt_fr5"},
    {{"images/trias/p15_fracture6.png", 227, 36, 521, 947}, 1.25, "gt_fr6"},
    {{"images/trias/p15_fracture7.png", 140, 113, 570, 889}, 1.5, "gt_fr7"},
    {{"images/trias/p15_fracture8.png", 154, 51, 656, 902}, 1.75, "gt_fr8"},
    {{"images/trias/p15_fracture9.png", 195, 53, 785, 903}, 2, "gt_fr9"},
    {{"images/trias/p15_fracture10.png", 117, 56, 808, 873}, 2.25, "gt_fr10"},
    {{"images/trias/p15_fracture11.png", 192, 56, 846, 841}, 2.5, "gt_fr11"},
};
constexpr double crackFadeS = 0.25;

constexpr Picture stonePicture{"images/trias/p15_pierre_ponce.png", 91, 91, 1200, -100};  // above the top edge
constexpr Picture stoneCover{"images/trias/mask_pierre.png", 113, 60, 175, 970};  // ground in front of the landed stone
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
struct Shadow {
    float x, y, scale, rotation;
};
constexpr const char* shadowPicture = "images/jurassique/shadow_kid.png";
constexpr float shadowWidth = 232, shadowHeight = 104, shadowGrey = 170;
constexpr Shadow shadows[] = {{280, 1370, 0.9f, 0}, {560, 1335, 1, -25}};
constexpr float kidsScale = 0.8f, kidsDx = 200, kidsDy = -15;

// Cloud drifts (linear; an endless one starts again from the layer's first place).
struct Drift {
    Layer layer;
    float toX, toY;
    double seconds;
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

struct Book {
    Picture picture;  // x is where it waits before sliding in
    float shownX;
    const char* caption;
    float captionBox;  // 0: one line
    float captionX;    // centre once slid in
    void (*opener)();
};
constexpr float bookSlide = 150, bookSize = 141, captionSize = 28;
const Book tremblementBook{{"images/trias/livre_tremblement.png", bookSize, bookSize, 250, 150}, 400,
                          "Les tremblements \nde terre ", 420, 700, cours_trias::coursTremblement};
const Book volcanBook{{"images/trias/livre_volcan.png", bookSize, bookSize, 250, 300}, 400,
                       "Les volcans ", 0, 580, cours_trias::coursVolcan};

struct Icon {
    Picture picture;
    const char* caption;
    float captionBox;
};
constexpr Icon tremblementIcon{{"images/trias/p15_icone_tremb.png", 143, 143, 370, 700},
                              "Déclenche un tremblement de terre ! ", 300};
constexpr Icon volcanIcon{{"images/trias/p15_icone_volcan.png", 143, 143, 800, 700},
                            "Déclenche\n une éruption ! ", 200};
constexpr float iconCaptionGap = 10;

// Timings of the guided first flow, in ms from entry or from the event's tap.
constexpr double earthquakeIconAt = 5000;
constexpr double secondLineAt = 300;
constexpr double eruptionIconAt = 4500, eruptionCaptionAfter = 200;
constexpr double earthquakeBookAt = 5300;
constexpr double volcanoBookAt = 4000;
constexpr double iconGrowMs = 500, captionFadeMs = 700, iconFadeMs = 400, bookSlideMs = 1500;
constexpr double bookScaleMs = 250, openBookScale = 1.2, dimMs = 2500;
constexpr float dimmed = 0.2f;

constexpr const char* volcan1 = "audio/voix_off/trias/volcan1.mp3";
constexpr const char* volcan2 = "audio/voix_off/trias/volcan2.mp3";
constexpr const char* volcan3 = "audio/voix_off/trias/volcan3.mp3";

// ---- Particles ----

// A particle type in the particle facility's own terms.
struct Particles {
    const char* image;
    float width, height;
    float speed, speedVariation, spread;
    float alpha, alphaVariation, fadeIn, fadeOut;
    double fadeOutDelayMs;
    float scale, scaleVariation, scaleIn, scaleOut;
    double scaleOutDelayMs;
    float rotationVariation, spin, weight;
    particles::Shape shape;
    float radius;
    double lifeMs;
};
struct Emission {
    const char* emitter;
    const char* type;
    float x, y, direction;
    bool loops;
    double rate, durationMs, delayMs;
    Particles settings;
};
const Emission bombs{"E1", "Test", 1260, 380, 20, true, 40, 2000, 1000,
                     {"images/trias/p15_lave_shot.png", 100, 93, 200, 300, 90, 0, 0, 0.7f, 1, 2500, 0.2f, 0.5f, 0,
                      0, 0, 360, 100, 0.2f, particles::Shape::Disc, 100, 4000}};
const Emission smoke{"Smoke1", "SmokeParticles", 1330, 440, 20, true, 3, 9999, 0,
                     {"images/trias/p15_cloud.png", 350, 280, 100, 20, 35, 0, 0, 0.5f, 0.3f, 2500, 1, 0.2f, 0.2f,
                      0.01f, 2500, 360, 10, -0.007f, particles::Shape::Point, 0, 7000}};
const Emission dust{"fracture", "FractureParticles", 50, 1050, 0, false, 7, 2500, 0,
                    {"images/jurassique/dust.png", 350, 280, 300, 80, 20, 0, 0, 0.5f, 2, 1200, 1, 1, 0.1f, 0.8f,
                     2500, 360, 10, -0.007f, particles::Shape::Point, 0, 5000}};
constexpr float dustToX = 940, dustToY = 800;
constexpr double dustMoveMs = 3500;

// The smoke once the eruption runs: red, darkening as it rises, swelling and spreading.
void eruptionSmoke(particles::ParticleType& t) {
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
constexpr Move lava[] = {
    {RectangleLav, 1407, 582, 20, 0.1, Easing::Linear, "gt_linear_lav_bloc"},
    {Ava, 729, 308, 10, 15, Easing::OutQuad, "gt_show_lava"},
};

constexpr double stoneFallAfter = 10000, stoneFallMs = 2500;
constexpr const char* puffPicture = "images/jurassique/dust.png";
constexpr int puffCount = 10;
constexpr float puffX = 200, puffY = 930, puffWidth = 350, puffHeight = 280;

constexpr double shakeLegS = 0.05, shakeAfterS = 0.1;
constexpr int shakeLegs = 100;
constexpr float shakeBy = 15;

constexpr double rumbleFadeMs = 500;

// ---- The visit ----

struct Visit {
    GroupPtr root, landscape, particleGroup;
    std::array<std::shared_ptr<engine::Image>, layerCount> layer;
    std::vector<std::shared_ptr<engine::Image>> cracks;
    std::shared_ptr<engine::Image> stone;
    ObjPtr earthquakeBook, earthquakeCaption, volcanoBook, volcanoCaption;
    ObjPtr earthquakeIcon, earthquakeIconCaption, eruptionIcon, eruptionIconCaption;
    std::shared_ptr<engine::Rect> closeZone;
    bool earthquakeLesson = false, volcanoLesson = false;  // never both
    bool erupting = false;  // read every frame
    particles::Emitter dust;
    int rumbleChannel = 0;  // the ambience channel of the rumble, 0 before the eruption
};
std::shared_ptr<Visit> visit;

int volcanCours() { return static_cast<int>(engine::Box::open("game")->num("volcanCours", 0)); }
bool stoneFound() { return engine::Box::open("inv")->num("pierre", 0) != 0; }

float topOffset() { return static_cast<float>(engine::device().screenOriginY()); }

std::shared_ptr<engine::Image> place(const GroupPtr& parent, const Picture& p) {
    auto im = engine::display::newImage(parent, p.path, p.width, p.height, p.x, p.y);
    im->alpha = p.alpha;
    return im;
}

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
void later(const char* stash, double ms, void (*fn)(Visit&)) {
    main::timerStash[stash] = engine::timer::performWithDelay(ms, [fn] {
        if (visit) fn(*visit);
    });
}

// ---- Building ----

void buildKids(const GroupPtr& landscape) {
    auto group = engine::display::newGroup(landscape);
    for (const Shadow& s : shadows) {
        auto sh = engine::display::newImage(group, shadowPicture, shadowWidth, shadowHeight, s.x, s.y);
        sh->tint = engine::Color{shadowGrey, shadowGrey, shadowGrey, 255};
        sh->xScale = sh->yScale = s.scale;
        sh->rotation = s.rotation;
    }
    for (const Kid& k : kids) {
        auto kid = engine::newSkeleton(group, k.skeleton);  // the same pictures on every display
        kid->x = k.x;
        kid->y = k.y;
        kid->setAnimation(kidsAnimation, true);
        common::kit::advanceEachFrame(kid, *k.slot);
    }
    group->setReferencePoint(engine::RefPoint::Center);
    group->xScale = group->yScale = kidsScale;
    group->x += kidsDx;
    group->y += kidsDy;
}

void buildLandscape(Visit& v) {
    v.landscape = engine::display::newGroup(v.root);
    for (int i = 0; i < layerCount; ++i) v.layer[i] = place(v.landscape, layers[i]);
    for (const Crack& c : cracks) {
        auto im = place(v.landscape, c.picture);
        im->alpha = 0;
        v.cracks.push_back(im);
    }
    v.stone = place(v.landscape, stonePicture);
    v.stone->name = "pierre";
    place(v.landscape, stoneCover);
    buildKids(v.landscape);
}

// A book waits to the left, hidden, until it slides in; `shown` puts it in place at once.
void buildBook(Visit& v, const Book& b, ObjPtr& book, ObjPtr& text, bool shown) {
    float y = b.picture.y + topOffset();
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

void scaleBook(const ObjPtr& book, double scale) {
    if (book)
        transition::to(book, {.xScale = static_cast<float>(scale), .yScale = static_cast<float>(scale),
                              .time = bookScaleMs, .transition = Easing::OutQuad});
}

void fadeParticles(float alpha) {
    transition::to(visit->particleGroup, {.alpha = alpha, .time = dimMs, .transition = Easing::OutQuad});
}

// The lesson close zone: the open lesson fades out and is removed 251 ms later.
void closeWithZone() {
    if (!visit) return;
    Visit& v = *visit;
    if (!v.earthquakeLesson && !v.volcanoLesson) return;
    sfx::playSound("but_blip2");
    v.closeZone->isVisible = false;
    scaleBook(v.earthquakeBook, 1);
    scaleBook(v.volcanoBook, 1);
    fadeParticles(1);
    v.earthquakeLesson = v.volcanoLesson = false;
    lesson_viewer::fadeAndRemove(cours_trias::coursGroup, 1);
}

// A tap on a book: the other lesson closes at once, then this one opens, or
// closes at once when it was open.
void tapBook(bool earthquake) {
    if (!visit) return;
    Visit& v = *visit;
    bool& mine = earthquake ? v.earthquakeLesson : v.volcanoLesson;
    bool& other = earthquake ? v.volcanoLesson : v.earthquakeLesson;
    const ObjPtr& myBook = earthquake ? v.earthquakeBook : v.volcanoBook;
    const ObjPtr& otherBook = earthquake ? v.volcanoBook : v.earthquakeBook;
    sfx::playSound("paper");
    if (other) {
        other = false;
        scaleBook(otherBook, 1);
        lesson_viewer::removeNow(cours_trias::coursGroup);
    }
    if (!mine) {
        mine = true;
        scaleBook(myBook, openBookScale);
        fadeParticles(dimmed);
        (earthquake ? tremblementBook : volcanBook).opener();
        // The toolbar stays usable over the earthquake lesson.
        if (earthquake && palette_iphone::menuGroup) palette_iphone::menuGroup->toFront();
        v.closeZone->isVisible = true;
    } else {
        mine = false;
        scaleBook(myBook, 1);
        fadeParticles(1);
        lesson_viewer::removeNow(cours_trias::coursGroup);
        v.closeZone->isVisible = false;
    }
}

// ---- The stone ----

void puff() {
    auto& d = engine::device();
    for (int i = 0; i < puffCount; ++i) {
        auto p = engine::display::newImage(visit->root, puffPicture, puffWidth, puffHeight,
                                           puffX + static_cast<float>(d.random(0, 50)),
                                           puffY + static_cast<float>(d.random(0, 50)));
        p->xScale = p->yScale = 0.5f;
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
    if (stoneFound()) return;
    transition::to(v.stone, {.x = stoneGroundX, .y = stoneGroundY, .rotation = stoneGroundRotation,
                                  .time = stoneFallMs, .transition = Easing::InExpo, .onComplete = [] {
                                      sfx::playSound("roc1");
                                      if (visit) puff();
                                  }});
}

void armStone(Visit& v) {
    if (stoneFound()) {
        v.stone->isVisible = false;
        return;
    }
    if (dispose_all::memPierre == 1) {
        v.stone->x = stoneGroundX;
        v.stone->y = stoneGroundY;
        v.stone->rotation = stoneGroundRotation;
    }
    v.stone->onTap([](engine::TapEvent&) {
        if (!visit) return true;
        visit->stone->clearListeners();
        common::discovery::objectFound(visit->root, trias_finds::era, trias_finds::pierre, visit->stone);
        return true;
    });
}

// ---- The two events ----

void earthquake() {
    if (!visit) return;
    Visit& v = *visit;
    v.earthquakeIcon->clearListeners();
    sfx::playSound("openwall");
    main::transitionStash["newTransition_ic"] = transition::to(v.earthquakeIcon, {.alpha = 0, .time = iconFadeMs});
    transition::to(v.earthquakeIconCaption, {.alpha = 0, .time = iconFadeMs});

    if (volcanCours() == 0) {
        later("newTimer_voice", secondLineAt, [](Visit&) {
            sfx::shutVoice();
            sfx::loadSound("volcan2", volcan2);
            sfx::playVoice("volcan2");
        });
        v.eruptionIcon->xScale = v.eruptionIcon->yScale = 0.5f;
        later("newTimer_snd1", eruptionIconAt, [](Visit& v) {
            sfx::playSound("but_echo1");
            transition::to(v.eruptionIcon, {.xScale = 1, .yScale = 1, .alpha = 1, .time = iconGrowMs,
                                                 .transition = Easing::OutQuad});
            transition::to(v.eruptionIconCaption, {.alpha = 1, .time = captionFadeMs,
                                                        .delay = eruptionCaptionAfter, .transition = Easing::OutQuad});
        });
        later("newTimer_dzz2", earthquakeBookAt, [](Visit& v) {
            bookSounds();
            slideIn(v.earthquakeBook, v.earthquakeCaption, tremblementBook);
        });
    }

    // Dust runs along the line of the cracks while it rises.
    v.dust = particles::newEmitter(dust.emitter, nullptr, dust.x, dust.y, dust.direction, dust.loops);
    v.dust.attach(dust.type, dust.rate, dust.durationMs, dust.delayMs);
    v.dust.start();
    transition::to(v.dust.marker(), {.x = dustToX, .y = dustToY, .time = dustMoveMs, .transition = Easing::OutQuad});

    for (size_t i = 0; i < std::size(cracks); ++i)
        main::gtStash[cracks[i].stash] = tween::to(v.cracks[i], {.alpha = 1, .time = crackFadeS, .delay = cracks[i].afterS});

    // The landscape shakes 15 units right and back, and ends where it was.
    main::gtStash["gt_linear_tremblem"] =
        tween::to(v.landscape, {.x = v.landscape->x + shakeBy, .time = shakeLegS, .delay = shakeAfterS,
                                .easing = Easing::OutQuad, .repeat = shakeLegs, .reflect = true});
}

void eruption() {
    if (!visit) return;
    Visit& v = *visit;
    v.eruptionIcon->clearListeners();
    v.rumbleChannel = sfx::switchB ? 4 : 3;  // the channel playAmbientFull takes next
    sfx::playAmbientFull("eruption");

    if (volcanCours() == 0) {
        sfx::shutVoice();
        sfx::loadSound("volcan3", volcan3);
        sfx::playVoice("volcan3");
        later("newTimer_dzz", volcanoBookAt, [](Visit& v) {
            bookSounds();
            slideIn(v.volcanoBook, v.volcanoCaption, volcanBook);
        });
    }
    auto game = engine::Box::open("game");
    game->set("volcanCours", 1);
    game->save();

    if (v.earthquakeLesson) closeWithZone();

    main::transitionStash["icvolc"] = transition::to(v.eruptionIcon, {.alpha = 0, .time = iconFadeMs});
    main::transitionStash["txtvolc"] = transition::to(v.eruptionIconCaption, {.alpha = 0, .time = iconFadeMs});

    for (const Move& m : lava)
        main::gtStash[m.stash] =
            tween::to(v.layer[m.layer], {.x = m.toX, .y = m.toY, .time = m.seconds, .delay = m.afterS, .easing = m.easing});

    particles::emitter(bombs.emitter).start();

    if (!stoneFound()) {
        dispose_all::memPierre = 1;
        later("dropStone", stoneFallAfter, fall);
    }
    v.erupting = true;
}

// ---- Particles and the frame ----

particles::ParticleType typeOf(const Particles& p) {
    particles::ParticleType t;
    t.image = p.image;
    t.width = p.width;
    t.height = p.height;
    t.speed = p.speed;
    t.speedVariation = p.speedVariation;
    t.spread = p.spread;
    t.alpha = p.alpha;
    t.alphaVariation = p.alphaVariation;
    t.fadeIn = p.fadeIn;
    t.fadeOut = p.fadeOut;
    t.fadeOutDelayMs = p.fadeOutDelayMs;
    t.scale = p.scale;
    t.scaleVariation = p.scaleVariation;
    t.scaleIn = p.scaleIn;
    t.scaleOut = p.scaleOut;
    t.scaleOutDelayMs = p.scaleOutDelayMs;
    t.rotationVariation = p.rotationVariation;
    t.spin = p.spin;
    t.weight = p.weight;
    t.shape = p.shape;
    t.radius = p.radius;
    t.lifeMs = p.lifeMs;
    t.faceMotion = false;
    t.removeOffScreen = false;
    return t;
}

particles::Emitter emitterOf(const Emission& e, const GroupPtr& group) {
    auto em = particles::newEmitter(e.emitter, group, e.x, e.y, e.direction, e.loops);
    em.attach(e.type, e.rate, e.durationMs, e.delayMs);
    return em;
}

void everyFrame() {
    particles::update();
    if (!visit) return;
    if (visit->erupting)
        if (auto* t = particles::type(smoke.type)) eruptionSmoke(*t);
    // The dust emitter runs once and goes when its last grain has gone.
    if (visit->dust && !visit->dust.emitting() && visit->dust.liveCount() == 0) visit->dust.remove();
}

void startParticles(const Visit& v) {
    for (const Emission* e : {&bombs, &smoke, &dust}) particles::newType(e->type, typeOf(e->settings));
    emitterOf(bombs, v.particleGroup);
    emitterOf(smoke, v.particleGroup).start();
    // The frame work and the rumble end together with the screen.
    auto h = engine::addFrameListener(everyFrame);
    main::main.hold([h, mine = std::weak_ptr(visit)]() mutable {
        engine::removeFrameListener(h);
        if (auto v = mine.lock()) {
            endRumble(*v);
            if (visit == v) visit.reset();
        }
    });
}

void startClouds(Visit& v) {
    for (const Drift& d : drifts)
        main::gtStash[d.stash] =
            tween::to(v.layer[d.layer], {.x = d.toX, .y = d.toY, .time = d.seconds, .delay = d.afterS, .repeat = d.repeat});
}

}  // namespace

void load() { visit.reset(); }

engine::GroupPtr new_() {
    sfx::ensureMusic("music_volcan");
    main::pref->set("varscreen", screenPath);
    main::pref->set("T_volcan", 1);
    main::pref->save();

    bool guided = volcanCours() == 0;
    if (guided) {
        sfx::loadSound("volcan1", volcan1);
        sfx::playVoice("volcan1");
    }
    interface::robot::robot_volcan();
    palette_iphone::callpal();

    visit = std::make_shared<Visit>();
    Visit& v = *visit;
    v.root = std::make_shared<engine::Group>();
    buildLandscape(v);
    buildBook(v, tremblementBook, v.earthquakeBook, v.earthquakeCaption, !guided);
    buildBook(v, volcanBook, v.volcanoBook, v.volcanoCaption, !guided);
    buildIcon(v, tremblementIcon, v.earthquakeIcon, v.earthquakeIconCaption, !guided);
    buildIcon(v, volcanIcon, v.eruptionIcon, v.eruptionIconCaption, !guided);
    v.particleGroup = engine::display::newGroup(v.root);
    v.closeZone = lesson_viewer::newCloseZone(v.root);

    v.earthquakeBook->onTap([](engine::TapEvent&) {
        tapBook(true);
        return true;
    });
    v.volcanoBook->onTap([](engine::TapEvent&) {
        tapBook(false);
        return true;
    });
    v.closeZone->onTap([](engine::TapEvent&) {
        closeWithZone();
        return true;
    });
    v.earthquakeIcon->onTap([](engine::TapEvent&) {
        earthquake();
        return true;
    });
    v.eruptionIcon->onTap([](engine::TapEvent&) {
        eruption();
        return true;
    });

    armStone(v);
    startParticles(v);
    startClouds(v);
    cours_trias::load();

    if (guided) {
        v.earthquakeIcon->xScale = v.earthquakeIcon->yScale = 0.5f;
        later("newTimer_snd2", earthquakeIconAt, [](Visit& v) {
            sfx::playSound("but_echo1");
            // It grows a little past its size.
            transition::to(v.earthquakeIcon, {.xScale = 1.1f, .yScale = 1.1f, .alpha = 1, .time = iconGrowMs,
                                                   .transition = Easing::OutQuad});
            transition::to(v.earthquakeIconCaption,
                           {.alpha = 1, .time = captionFadeMs, .transition = Easing::OutQuad});
        });
    }
    return v.root;
}

}  // namespace game::trias::p_volcan
