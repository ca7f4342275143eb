/*
 * Builds a river scene from constant tables and then leaves it to timers, transitions and taps.
 * Entry first saves the player's progress, then starts the sounds, then stacks the pictures and
 * skeletons from back to front, since placing order is drawing order. Shortly afterwards a timer
 * adds the falling streaks and slips the foam band in low in that stack. The two tap zones live in
 * a display group of their own, outside the scene's root, so their callbacks, like the timers',
 * hold the root weakly and check it before drawing.
 */
#include "game/jurassique/jur_steg1.hpp"

#include <memory>

#include "engine/device.hpp"
#include "engine/particles.hpp"
#include "engine/storage.hpp"
#include "engine/transition.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/weather.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::jurassique::jur_steg1 {

namespace {

namespace sfx = interface::sfx;
namespace particles = engine::particles;
namespace weather = common::weather;
using namespace common::explore;
using common::kit::Picture;
using common::kit::place;
using common::kit::Zone;

constexpr const char* self = "jurassique.jur_steg1";

// The river, back to front (the foam band comes in above the background,
// the waterfall's particles above it, both under the river's mask).
constexpr Picture background{"p6_fondsteg1", "images/jurassique/p6_fondsteg1.jpg", 2048, 1536, 1024, 768};
constexpr Picture riverMask{"p6_maskriver", "images/jurassique/p6_maskriver.png", 2085, 812, 1042, 1158};
// The stegosaurs at two thirds of real time, the children in real time.
constexpr Skeleton adult{"stego_eat", 1400, 765, 1.05f, 1.05f, "stand", &main::spine_go, 1.5};
// The negative x scale mirrors the young one at about half the adult's size, so the same skeleton
// serves both. The closing 1.5 slows the animation to 1/1.5, the two thirds named above; the
// children leave it out.
constexpr Skeleton young{"stego_eat", 422, 800, -0.5f, 0.5f, "stand", &main::spine_go2, 1.5};
constexpr Picture water[] = {
    {"p6_mask_water", "images/jurassique/p6_mask_water.png", 160, 59, 952, 1150, 0.7f, 0.5f, 0.6f},
    {"steg2_maskwater", "images/jurassique/steg2_maskwater.png", 137, 45, 350, 945, 0.8f},
    {"steg2_maskwater", "images/jurassique/steg2_maskwater.png", 137, 45, 565, 955, 0.5f, 0.5f},
};
// Laid 50 left of the boy's x and 70 left of the girl's. They are placed before the children, who
// therefore stand on top of them; move a child and its shadow has to follow.
constexpr Picture shadows[] = {
    {"shadow_kid", "images/jurassique/shadow_kid.png", 232, 104, 350, 1400, 0.7f},
    {"shadow_kid", "images/jurassique/shadow_kid.png", 232, 104, 130, 1380, 0.7f},
};
constexpr Skeleton boy{"kid_boy_back34", 400, 1200, 0.8f, 0.8f, "animation", &main::spine_go3};
constexpr Skeleton girl{"kid_girl_back34", 200, 1150, -1, 1, "animation", &main::spine_go4};
constexpr Picture tree{"p6_arbr_mask", "images/jurassique/p6_arbr_mask.png", 167, 257, 200, 788};

// The next button slides in at 11.3 s; it takes no tap before it shows.
constexpr Arrow toBriefing{.fromX = 1600, .toX = 1900, .y = 1050, .mirrored = false, .delayMs = 11300,
                           .timeMs = 1500, .target = "jurassique.jur_stegBrief", .cleansParticles = true};
// The slide starts at 11300 ms and lasts 1500, so this sounds 200 ms into it. It is a separate
// timer and must be shifted along with the arrow's delay.
constexpr double buttonSoundMs = 11500;

// The adult's zone spans x 1000 to 1800 and the young one's 280 to 760. They don't overlap, so one
// tap meets at most one of them.
constexpr Zone adultZone{1000, 450, 800, 700};
constexpr Zone youngZone{280, 600, 480, 400};

// Either stegosaurus records it; the name settles to 0.8 and rises.
constexpr common::discovery::Dinosaur stegoRecord{
    "J_stego", "Stegosaurus",
    {.x = 1400, .y = 730, .centred = true, .alpha = 0.8f, .fadeInMs = 1000, .dy = -100, .moveMs = 4000,
     .fadeOutAfterMs = 3500, .fadeOutMs = 3000, .fadeOutEases = true}};

constexpr const char* voice = "audio/voix_off/jurassique/stego.mp3";
constexpr double cryMs = 6000;

// The waterfall's streaks and the foam band, built 100 ms after entry, once.
constexpr double streaksAfterMs = 100;
constexpr Picture streak{"chut_fak", "images/jurassique/chut_fak.png", 83, 192, 0, 0, 0.4f};
constexpr int streakCount = 7;
// Heights are relative to the group at y 280: a streak starts between 280 and 650 on the screen
// and falls to 880. The start limit of 370 must stay below 600, or a streak would rise instead.
constexpr float streaksX = 920, streaksY = 280, streakTopMax = 370, streakFallTo = 600;
constexpr double streakDelayMs = 200;
constexpr Picture foamStrip{"flot", "images/jurassique/flot.png", 250, 51, 0, 0, 1, 1.2f, 1.2f};
constexpr int foamCount = 30;
constexpr float bandX = 0, bandY = 1000, bandTurn = 5;
constexpr double foamShowMs = 10;

// Spray thrown up and left from the top of the falls, mist rising from its
// foot, foam drifting down the river; fewer on narrow displays.
constexpr const char* drop = "images/jurassique/p6_chutpart.png";
constexpr double forEver = 99999;
// Spray is visible from birth and fades later, while mist and foam start at alpha 0 and fade in,
// which hides the moment they appear. Spray and mist keep their particles when they leave the
// screen.
const weather::Type waterfallTypes[] = {
    {"spray",
     {.image = drop, .width = 32, .height = 32, .colorChange = {-40, -20, 0, 0}, .shape = particles::Shape::Line,
      .radius = 25, .lifeMs = 5000, .speed = 160, .speedVariation = 50, .speedChange = 0.6f, .spread = 10,
      .weight = 0.08f, .faceMotion = true, .removeOffScreen = false, .fadeOut = 0.4f, .fadeOutDelayMs = 2400}},
    {"mist",
     {.image = drop, .width = 32, .height = 32, .shape = particles::Shape::Line, .radius = 100, .lifeMs = 5000,
      .speed = 20, .speedVariation = 50, .spread = 30, .faceMotion = true, .removeOffScreen = false, .alpha = 0,
      .fadeIn = 0.6f, .fadeOut = 0.3f, .fadeOutDelayMs = 1500, .scale = 0.1f, .scaleVariation = 2, .scaleIn = 0.4f}},
    {"foam",
     {.image = "images/jurassique/flot.png", .width = 250, .height = 51, .shape = particles::Shape::Line,
      .radius = 80, .lifeMs = 5000, .speed = 20, .speedVariation = 50, .speedChange = 1.3f, .spread = 10,
      .alpha = 0, .fadeIn = 0.5f, .scale = 0.5f, .scaleVariation = 1, .scaleIn = 0.05f, .rotation = 5},
     "images/jurassique/flot@2.png"},
};
// Emitters refer to their type by its name, so these strings must match the names in the table
// above.
constexpr weather::Emitter waterfallEmitters[] = {
    {.name = "E_spray", .type = "spray", .x = 980, .y = 300, .direction = -35, .rate = 30, .narrowRate = 10,
     .durationMs = forEver},
    {.name = "E_mist", .type = "mist", .x = 900, .y = 820, .direction = 0, .rate = 30, .narrowRate = 5,
     .durationMs = forEver},
    {.name = "E_foam", .type = "foam", .x = 0, .y = 1000, .direction = 95, .rate = 40, .narrowRate = 10,
     .durationMs = forEver},
};

float randomIn(int lo, int hi) { return static_cast<float>(engine::device().random(lo, hi)); }

// Each streak gets its own start height and a fall of 3 to 4 s, so they don't move as one sheet.
// They fall once: after the 200 ms delay and at most 4 s, all are at alpha 0.
void streaks(const engine::GroupPtr& root) {
    auto g = engine::display::newGroup(root);
    g->x = streaksX;
    g->y = streaksY;
    for (int i = 0; i < streakCount; ++i) {
        auto s = place(g, common::kit::movedTo(streak, 0, randomIn(0, static_cast<int>(streakTopMax))));
        engine::transition::to(s, {.y = streakFallTo, .alpha = 0, .time = randomIn(3000, 4000),
                                   .delay = streakDelayMs});
    }
}

void foamBand(const engine::GroupPtr& root) {
    auto band = std::make_shared<engine::Group>();
    // The index counts from 1 and relies on the background being the root's first child. The band
    // takes second place and pushes the particle group up, so the particles and the river mask
    // stay over it.
    root->insert(2, band);  // just above the background
    band->x = bandX;
    band->y = bandY;
    band->rotation = bandTurn;
    band->isVisible = false;
    for (int i = 0; i < foamCount; ++i) {
        auto strip = place(band, common::kit::movedTo(foamStrip, randomIn(-1000, 1000), randomIn(0, 100)));
        strip->alpha = static_cast<float>(engine::device().random());
    }
    // The band stays hidden until its strips are all placed, then shows and moves in the same
    // callback. A strip starts between -1000 and 1000 and ends at 4000 or beyond, past the 2048
    // wide background, so the drift happens once. The capture is weak so that the timer doesn't
    // keep the band alive.
    common::kit::stashTimer("flot", foamShowMs, [w = std::weak_ptr(band)] {
        auto band = w.lock();
        if (!band) return;
        band->isVisible = true;
        for (const auto& strip : band->children())
            engine::transition::to(strip, {.x = randomIn(4000, 6000), .time = randomIn(6000, 7000)});
    });
}

// A record zone: the tap records the Stegosaurus, and goes on to what lies beneath.
void recordZone(const engine::GroupPtr& layer, const Zone& z, const char* name, const engine::GroupPtr& root) {
    // The zone isn't a child of root, so the tap checks that root still exists and hasn't been
    // removed before the name is drawn on it.
    common::kit::zone(layer, z, name)->onTap([w = std::weak_ptr(root)](engine::TapEvent&) {
        if (auto root = w.lock(); root && !root->isRemoved()) common::discovery::recordDinosaur(root, stegoRecord);
        return false;
    });
}

}  // namespace

engine::GroupPtr new_() {
    engine::Box::open("biblio");
    // Progress is written before anything is built or played, so it holds even if the player
    // leaves at once.
    main::pref->set("varscreen", self);
    main::pref->set("J_steg1", 1);
    main::pref->save();
    palette_iphone::callpal();

    sfx::loadSound("stego", voice);
    sfx::playVoice("stego");
    common::kit::stashTimer("cry", cryMs, [] { sfx::playSound("cri_stego"); });
    sfx::playAmbient("stego_ambiant");
    sfx::ensureMusic("music_explo");

    auto root = std::make_shared<engine::Group>();
    place(root, background);
    // This group is placed between the background and the mask so that the mask covers the lower
    // part of the falls and the foam.
    weather::start(engine::display::newGroup(root), {waterfallTypes, waterfallEmitters});
    place(root, riverMask);
    skeleton(root, adult);
    skeleton(root, young);
    for (const auto& p : water) place(root, p);
    for (const auto& p : shadows) place(root, p);
    // Placed before the children and the tree, so they are drawn over the button wherever they
    // meet it.
    arrow(root, toBriefing);
    common::kit::stashTimer("newTimer_sound", buttonSoundMs, [] { sfx::playSound("but_echo1"); });
    skeleton(root, boy);
    skeleton(root, girl);
    place(root, tree);
    common::kit::stashTimer("faeke", streaksAfterMs, [w = std::weak_ptr(root)] {
        auto root = w.lock();
        if (!root || root->isRemoved()) return;
        streaks(root);
        foamBand(root);
    });

    // Made on the display and not in root, so the zones lie above the whole scene and don't go
    // away merely because root does.
    auto zones = engine::display::newGroup();
    recordZone(zones, adultZone, adultZoneName, root);
    recordZone(zones, youngZone, youngZoneName, root);
    return root;
}

}  // namespace game::jurassique::jur_steg1
