/*
 * Builds and animates the sea around the dive: bubbles, light beams, ridges, particles, radar
 * rings and swimming reptiles. Bubbles, beams, ridges and reptiles each have a build function that
 * places them and a start function that sets them moving, and the build has to run first. Constant
 * tables drive both and are matched to the built objects by index. Handles of running animations
 * and timers go into main's stashes under string keys. Ridges and reptiles repeat by starting the
 * next run when one completes, through weak pointers that keep nothing alive.
 */
#include "game/trias/ssmarin_scenery.hpp"

#include <string>

#include "engine/clock.hpp"
#include "engine/device.hpp"
#include "engine/particles.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "engine/tween.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/weather.hpp"
#include "game/dispose_all.hpp"
#include "game/main.hpp"
#include "game/trias/trias_finds.hpp"

namespace game::trias::ssmarin_scenery {

namespace {

using engine::Easing;
using engine::PathPoint;
namespace tween = engine::tween;

// Bubbles: three bezier segments each, run endlessly from their start.
struct Bubble {
    common::kit::Picture picture;  // where it waits, hidden
    double seconds;
    Easing easing;
    double delay;
    float endScale;
    // Key of the tween's handle in main::gtStash. It has to differ from the other keys in use
    // there, or one handle would replace another.
    const char* stash;
    // Four points a segment: start, two controls, end. The end of one segment is repeated as the
    // start of the next, as with (1514, 646) at indexes 3 and 4 of the first bubble; moving a
    // joint means changing both copies, or the bubble jumps.
    std::array<PathPoint, 12> path;
};
constexpr float bubbleW = 36, bubbleH = 37, bubbleX = 1261, bubbleY = 467, bubbleStartScale = 0.3f;
constexpr common::kit::Picture bubblePicture(const char* name, const char* path) {
    return {name, path, bubbleW, bubbleH, bubbleX, bubbleY, 0};
}
const std::array<Bubble, 4> bubbles{{
    {bubblePicture("bulle1", "images/trias/p14_bulle.png"), 3, Easing::OutQuad, 0.5, 1, "gt_path_bul1",
     {{{1135, 627}, {1135, 627}, {1398, 561}, {1514, 646}, {1514, 646}, {1633, 733}, {1684, 819}, {1782, 869},
       {1782, 869}, {1974, 967}, {2182, 901}, {2182, 901}}}},
    {bubblePicture("bulle2", "images/trias/p14_bulle2.png"), 1.5, Easing::InQuad, 1, 1, "gt_path_bull2",
     {{{1056, 443}, {1056, 443}, {1205, 537}, {1343, 475}, {1343, 475}, {1482, 412}, {1498, 333}, {1587, 304},
       {1587, 304}, {1752, 251}, {2074, 312}, {2074, 312}}}},
    {bubblePicture("bulle3", "images/trias/p14_bulle3.png"), 1, Easing::OutQuad, 0.1, 1, "gt_path_bull3",
     {{{968, 582}, {968, 582}, {918, 671}, {805, 708}, {805, 708}, {691, 746}, {556, 684}, {445, 722},
       {445, 722}, {334, 760}, {65, 1003}, {65, 1003}}}},
    {bubblePicture("bulle4", "images/trias/p14_bulle4.png"), 1.5, Easing::OutQuad, 1.2, 1.5f, "gt_path_bull4",
     {{{975, 490}, {975, 490}, {901, 432}, {775, 416}, {775, 416}, {649, 401}, {614, 407}, {505, 345},
       {505, 345}, {396, 283}, {238, 51}, {238, 51}}}},
}};

// Light beams: endless back-and-forth, in-out quadratic. They hang from the
// top of the window, spread across it.
struct Beam {
    common::kit::Picture picture;  // hanging from its top edge
    double seconds, delay;
    float alpha, rotation;
    const char* stash;
};
constexpr float beamY = 0, beamRestAlpha = 59.0f / 255;
constexpr common::kit::Picture beamPicture(const char* name, const char* path, float w, float h, float x) {
    // The picture is placed by its centre, so half its height is added to put its top edge at
    // beamY: a beam 571 high gets y 285.5.
    return {name, path, w, h, x, beamY + h / 2, beamRestAlpha};
}
// The last two beams share one picture and one name, so their stash keys are what tells them
// apart. The fourth swings the other way, to -15 degrees.
constexpr std::array<Beam, 4> beams{{
    {beamPicture("p14_fasiceau1", "images/trias/p14_fasiceau1.png", 328, 571, 520), 8, 0.5, 1, 15, "gt_linear_915"},
    {beamPicture("p14_fasiceau2", "images/trias/p14_fasiceau2.png", 446, 559, 880), 8, 0.1, 1, 15, "gt_faisceau2"},
    {beamPicture("p14_fasiceau3", "images/trias/p14_fasiceau3.png", 358, 512, 1240), 6, 0.1, 0.7f, 15, "gt_faisco3"},
    {beamPicture("p14_fasiceau3", "images/trias/p14_fasiceau3.png", 358, 512, 1560), 8, 0.1, 0.8f, -15, "gt_faisco4"},
}};
// Filled by buildBeams and read by startBeams, which takes no argument. These are owning pointers,
// so the images stay in memory until the next build replaces them.
std::array<std::shared_ptr<engine::Image>, 4> beamPictures;

// Ridges: a 5 s rush to (1069, 2000) at scale 7 by 3, a 2 s fade-in, after the ridge's delay.
struct Ridge {
    common::kit::Picture picture;  // where it rises from, hidden
    double delay;
    const char* moveStash;
    const char* fadeStash;
};
constexpr float ridgeX = 1069, ridgeEndY = 2000, ridgeScaleX = 0.8f, ridgeScaleY = 0.5f;
constexpr common::kit::Picture mountain1{"p14_mountain1", "images/trias/p14_mountain1.png", 1626, 371, ridgeX, 665,
                                         0, ridgeScaleX, ridgeScaleY};
constexpr common::kit::Picture mountain2{"p14_mountain2", "images/trias/p14_mountain2.png", 1354, 358, ridgeX, 645,
                                         0, ridgeScaleX, ridgeScaleY};
// The delay is waited out again before each rush, not just the first, so the ridges repeat at
// different intervals: the first every 0.7 + 5 = 5.7 s, the fifth every 4.5 + 5 = 9.5 s. Their
// spacing therefore keeps changing as the dive goes on.
constexpr std::array<Ridge, 5> ridges{{
    {mountain1, 0.7, "mountain1_go", "mountain1_fade"},
    {mountain2, 1.5, "mountain2_go", "mountain2_fade"},
    {mountain1, 2.5, "mountain3_go", "mountain3_fade"},
    {mountain2, 3.5, "mountain4_go", "mountain4_fade"},
    {mountain1, 4.5, "mountain5_go", "mountain5_fade"},
}};
constexpr float ridgeEndScaleX = 7, ridgeEndScaleY = 3;
constexpr double ridgeMoveS = 5, ridgeFadeS = 2;

// Radar rings.
constexpr float ringRadius = 20, ringFrom = 0.2f, ringTo = 3;
// Milliseconds here, whereas the bubble, beam and ridge tables count in seconds. The fade begins
// at 1000 ms, 500 ms before the growth ends.
constexpr double ringGrowMs = 1500, ringFadeMs = 1000, ringFadeDelay = 1000, secondRingMs = 3000;

// Puts the ridge back at its starting place, size and zero alpha, then starts two tweens with the
// same delay. The fade-in takes 2 s of the 5 s move, so the ridge is fully visible for the last 3
// s. The entry is captured by reference in the completion callback, so it must come from the
// static table and not from a temporary.
void rush(const std::shared_ptr<engine::Image>& im, const Ridge& r, std::function<bool()> stopped) {
    im->x = ridgeX;
    im->y = r.picture.y;
    im->xScale = ridgeScaleX;
    im->yScale = ridgeScaleY;
    im->alpha = 0;
    std::weak_ptr<engine::Image> w = im;
    main::gtStash[r.fadeStash] =
        tween::to(im, {.alpha = 1, .time = ridgeFadeS, .delay = r.delay, .easing = Easing::InOutQuad});
    main::gtStash[r.moveStash] = tween::to(
        im, {.y = ridgeEndY, .xScale = ridgeEndScaleX, .yScale = ridgeEndScaleY, .time = ridgeMoveS,
             .delay = r.delay, .easing = Easing::InOutQuad, .onComplete = [w, &r, stopped] {
                 // The stop test runs between rushes: a rush already under way finishes, and then
                 // no other follows. A ridge image that no longer exists ends the chain too.
                 auto im = w.lock();
                 if (im && !stopped()) rush(im, r, stopped);
             }});
}

// A ring grows from its rest and fades out as it grows, again and again.
void pulse(const std::shared_ptr<engine::Circle>& ring, float restAlpha, const char* growStash,
           const char* fadeStash) {
    common::kit::cycle(ring, {.xScale = ringFrom, .yScale = ringFrom, .alpha = restAlpha},
                       {{growStash, {.xScale = ringTo, .yScale = ringTo, .time = ringGrowMs}},
                        {fadeStash, {.alpha = 0, .time = ringFadeMs, .delay = ringFadeDelay}}});
}

// The fill is fully transparent, so just the outline shows. The ring stays hidden at alpha 0 until
// pulse gives it its rest alpha.
std::shared_ptr<engine::Circle> ring(const engine::GroupPtr& parent, float x, float y) {
    auto c = engine::display::newCircle(parent, x, y, ringRadius);
    c->setFillColor(0, 0, 0, 0);
    c->setStrokeColor(0, 252, 255, 100);
    c->strokeWidth = 1;
    c->alpha = 0;
    return c;
}

// The random source takes whole numbers, so the bounds lose any fraction and the result is a whole
// number.
float between(float lo, float hi) {
    return static_cast<float>(engine::device().random(static_cast<int>(lo), static_cast<int>(hi)));
}


// One link of an endless chain: pick one of the three reptiles, wait 1 to 5 s, let it cross, and
// schedule the next link when the crossing completes. A single chain thus has one reptile crossing
// at a time, and the same one may come twice running. The callbacks hold the parade weakly, so the
// chain ends once its owner lets it go.
void scheduleNext(const std::shared_ptr<Parade>& p) {
    int i = engine::device().random(1, 3) - 1;
    const Reptile& r = reptiles[static_cast<size_t>(i)];
    std::weak_ptr<Parade> wp = p;
    main::timerStash[r.waitTimer] = engine::timer::performWithDelay(engine::device().random(1000, 5000), [wp, i] {
        auto p = wp.lock();
        if (!p) return;
        const Reptile& r = reptiles[static_cast<size_t>(i)];
        auto& g = p->groups[static_cast<size_t>(i)];
        // Returning here schedules nothing further, so a removed group ends the whole chain and
        // not just this reptile's turn.
        if (g->isRemoved()) return;
        // A negative horizontal scale flips the art. The sign goes on both the start and the end
        // scale: the mixosaurus runs from -0.2 to -1.2, whereas a positive end would squash it
        // through zero and turn it round in mid-crossing.
        float sign = r.mirrored ? -1.0f : 1.0f;
        g->x = r.startX;
        g->y = between(r.startYLo, r.startYHi);
        g->xScale = sign * r.startScale;
        g->yScale = r.startScale;
        // The previous crossing left the group at its end rotation, 20 degrees for two of the
        // three, so it is levelled before a new start.
        g->rotation = 0;
        g->alpha = 0;
        // The fade-in is a transition of its own because it lasts 500 ms while the crossing takes
        // 7 to 10 s. They change different properties and so can run together.
        main::transitionStash[r.alphaTransition] = engine::transition::to(g, {.alpha = 1, .time = 500});
        main::transitionStash[r.moveTransition] = engine::transition::to(
            g, {.x = r.endX, .y = between(r.endYLo, r.endYHi), .xScale = sign * r.endScale, .yScale = r.endScale,
                .rotation = r.endRotation, .time = r.crossingMs, .onComplete = [wp] {
                    if (auto p = wp.lock()) scheduleNext(p);
                }});
    });
}

}  // namespace

// The position in this table ties a reptile to its group, its skeleton and its frame slot in
// buildParade, and scheduleNext draws from exactly three. Adding an entry means extending those
// places as well.
const std::array<Reptile, 3> reptiles{{
    {&trias_finds::notho, "nothosaurus", -1024, -768, -500, 500, 1000, 0.5f, 10000, 3000, 500, 700, 1.2f, 0,
     false, "nothoAlpha", "notho", "dino1"},
    {&trias_finds::mixo, "mixosaurus", -1024, -500, 2500, 300, 800, 0.2f, 8000, -500, 700, 800, 1.2f, 20, true,
     "mixoAlpha", "mixo", "dino2"},
    {&trias_finds::plesio, "plesiosaurus", -1024, -500, -500, 300, 800, 0.2f, 7000, 3000, 700, 800, 1.5f, 20,
     false, "plesioGo", "plesio", "dino3"},
}};

Bubbles buildBubbles(const engine::GroupPtr& root) {
    Bubbles out;
    for (size_t i = 0; i < bubbles.size(); ++i) {
        out[i] = common::kit::place(root, bubbles[i].picture);
    }
    return out;
}

// Each bubble is made small and transparent before its tween is created, so that it grows and
// fades in along the path. The pictures must be in table order, as buildBubbles returns them.
void startBubbles(const Bubbles& b) {
    for (size_t i = 0; i < bubbles.size(); ++i) {
        const Bubble& d = bubbles[i];
        b[i]->alpha = 0;
        b[i]->xScale = b[i]->yScale = bubbleStartScale;
        main::gtStash[d.stash] =
            tween::to(b[i], {.xScale = d.endScale, .yScale = d.endScale, .alpha = 1, .time = d.seconds,
                             .delay = d.delay, .easing = d.easing, .repeat = tween::endless,
                             .path = {d.path.begin(), d.path.end()}});
    }
}

void buildBeams(const engine::GroupPtr& parent) {
    for (size_t i = 0; i < beams.size(); ++i) {
        const Beam& b = beams[i];
        auto im = common::kit::place(parent, b.picture);
        // Makes the top edge the pivot, so that the beam swings from there like a hanging lamp
        // instead of turning about its middle.
        im->setReferencePoint(engine::RefPoint::TopCenter);
        beamPictures[i] = im;
    }
}

void startBeams() {
    for (size_t i = 0; i < beams.size(); ++i) {
        const Beam& b = beams[i];
        if (!beamPictures[i]) continue;
        // With reflect the tween runs back to the resting alpha and angle after each pass, so the
        // light swells and fades without a jump.
        main::gtStash[b.stash] =
            tween::to(beamPictures[i], {.rotation = b.rotation, .alpha = b.alpha, .time = b.seconds, .delay = b.delay,
                                        .easing = Easing::InOutQuad, .repeat = tween::endless, .reflect = true});
    }
}

Ridges buildRidges(const engine::GroupPtr& parent) {
    Ridges out;
    // Drawn back to front: the fifth ridge first.
    for (size_t k = ridges.size(); k-- > 0;) {
        const Ridge& r = ridges[k];
        out[k] = common::kit::place(parent, r.picture);
    }
    return out;
}

// The stop test is copied into each ridge's chain and called long after this function returns, so
// whatever it captures must remain valid until then.
void startRidges(const Ridges& r, std::function<bool()> stopped) {
    for (size_t i = 0; i < ridges.size(); ++i) rush(r[i], ridges[i], stopped);
}

// Clouds of bubbles in the middle of the sea, and ammonites rising from the lower left.
const common::weather::Type seaTypes[] = {
    {"Cloud",
     {.image = "images/trias/p14_marin_cloud.png", .width = 128, .height = 128, .color = {115, 120, 200, 255},
      .lifeMs = 5000, .speed = 150, .spread = 360, .removeOffScreen = false, .alpha = 0, .fadeIn = 0.3f,
      .fadeOut = 0.2f, .fadeOutDelayMs = 2000, .scale = 0.3f, .scaleVariation = 0.15f, .scaleIn = 2,
      .rotationVariation = 360}},
    {"ammoPart",
     {.image = "images/trias/ammo.png", .width = 184, .height = 86, .shape = engine::particles::Shape::Disc,
      .radius = 500, .lifeMs = 5000, .speed = 200, .speedVariation = 150, .speedChange = 0.5f, .spread = 60,
      .weight = -0.1f, .removeOffScreen = true, .alpha = 0.2f, .alphaVariation = 0.2f, .fadeIn = 0.2f,
      .fadeOut = 0.2f, .fadeOutDelayMs = 2000, .scale = 0, .scaleVariation = 1, .scaleIn = 0.3f,
      .rotationVariation = 20, .spin = -2}},
};
// The cloud emitter is given 99999 ms, about 100 s, without looping. The ammonites come as a burst
// of half a second, 8 s after the start, from a point left of the screen's edge.
constexpr common::weather::Emitter seaEmitters[] = {
    {.name = "E1", .type = "Cloud", .x = 1024, .y = 500, .loops = false, .rate = 2, .durationMs = 99999},
    {.name = "ammo", .type = "ammoPart", .x = -200, .y = 220, .direction = 120, .rate = 80, .durationMs = 500,
     .delayMs = 8000},
};

void buildParticles(const engine::GroupPtr& parent) {
    common::weather::start(parent, {seaTypes, seaEmitters}, nullptr);
}

// Both rings share one centre and differ in strength and start: the first pulses at once from
// alpha 0.5, the second from 0.2 after 3 s. The timer holds the second ring weakly and does
// nothing if it has gone by then.
void startRadarRings(const engine::GroupPtr& parent, float x, float y) {
    auto first = ring(parent, x, y);
    auto second = ring(parent, x, y);
    pulse(first, 0.5f, "p0", "p1");
    std::weak_ptr<engine::Circle> w = second;
    main::timerStash["circle"] = engine::timer::performWithDelay(secondRingMs, [w] {
        if (auto r = w.lock()) pulse(r, 0.2f, "p01", "p11");
    });
}

// Builds the groups and skeletons and hooks up their frame updates, but moves nothing across the
// sea; startParade does that. The group carries position, scale and fade for a crossing, while the
// skeleton inside it keeps a fixed offset and plays its looped animation.
std::shared_ptr<Parade> buildParade(const engine::GroupPtr& sea) {
    auto p = std::make_shared<Parade>();
    engine::SkeletonOptions opts;
    opts.smallSetBelow = dispose_all::spineRes;
    for (size_t i = 0; i < reptiles.size(); ++i) {
        const Reptile& r = reptiles[i];
        auto g = engine::display::newGroup(sea);
        g->name = r.find->key;
        g->alpha = 0;  // no taps before its first crossing
        auto s = engine::newSkeleton(g, r.skeleton, opts);
        // The skeleton's art lies away from its root point; a stand-in for a
        // missing file swims on the group's own point instead.
        if (s->loaded()) {
            s->x = r.offsetX;
            s->y = r.offsetY;
        }
        s->setAnimation("animation", true);
        p->groups[i] = g;
        p->skeletons[i] = s;
    }
    main::Slot* slots[] = {&main::spine_go2, &main::spine_go3, &main::spine_go4};
    for (size_t i = 0; i < reptiles.size(); ++i) {
        std::weak_ptr<engine::Skeleton> w = p->skeletons[i];
        // The skeletons advance by a fixed step on each call, also while their group waits hidden,
        // so a reptile enters at an arbitrary point of its swimming loop. The slots hold weak
        // pointers and therefore don't prolong a skeleton's life.
        slots[i]->set([w] {
            if (auto s = w.lock()) s->updateMs(engine::Clock::frameMs);
        });
    }
    return p;
}

// Call it once for a parade: each call begins another chain, and two chains could move the same
// group at once.
void startParade(const std::shared_ptr<Parade>& p) { scheduleNext(p); }

// Needs the groups from buildParade. The callback receives the table entry itself, whose static
// storage keeps the captured pointer valid for as long as the listener exists.
void armParade(const std::shared_ptr<Parade>& p, std::function<void(const Reptile&)> tapped) {
    for (size_t i = 0; i < reptiles.size(); ++i) {
        const Reptile* r = &reptiles[i];
        p->groups[i]->onTap([r, tapped](engine::TapEvent&) {
            tapped(*r);
            // Reports the tap as handled, so that it does not go on to objects beneath the
            // reptile.
            return true;
        });
    }
}

}  // namespace game::trias::ssmarin_scenery
