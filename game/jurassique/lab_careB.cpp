/*
 * Fills one labyrinth room through three steps given to the lab frame: the sounds, then the tap
 * zone, then the runners, their dust and the rock in front. The steps share a Visit, in which the
 * second step leaves the zone and the root group; the timer started by the third makes the zone
 * answer taps, so it relies on the second having run. From then on a tap on the zone records the
 * dinosaur.
 */
#include "game/jurassique/lab_careB.hpp"

#include <memory>

#include "engine/storage.hpp"
#include "engine/transition.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/jur_finds.hpp"
#include "game/jurassique/lab_frame.hpp"

namespace game::jurassique::lab_careB {

namespace {

namespace sfx = interface::sfx;
namespace kit = common::kit;
namespace transition = engine::transition;
using engine::Easing;

constexpr kit::Zone othnieliaZone{500, 1000, 400, 200};
// The zone is deaf until then. At 800 ms the first runner, which needs 1300, is still on its way
// and the second has just set off at 700, so a tap can count before either stands.
constexpr double armedAfterMs = 800;

// The two Othnielia run in from beyond the left edge, the second a little
// later, from further left and at 1000/1300 of the speed; each stands once there.
struct Runner {
    // The last of these is a distance, not a target: the first runner stops at -200 + 800 = 600,
    // the second at -300 + 500 = 200.
    float fromX, y, by;
    double delayMs;
    main::Slot* slot;
    // Milliseconds that one second of animation lasts; runIn divides by 1000, so 1300 becomes 1.3,
    // and a larger value is slower. It leaves the group's slide alone, which takes runMs for both.
    double msPerSecond;
    const char* stash;
};
constexpr Runner runners[] = {
    {-200, 1190, 800, 0, &main::spine_go, 1000, "oni1"},
    {-300, 1240, 500, 700, &main::spine_go4, 1300, "oni2"},
};
constexpr double runMs = 1300;
constexpr float standToRun = 0.2f, runToStand = 0.5f;

// The dust they raise, near the ground at the left: each puff shows at its
// time, rises 400 units over 2 s and fades out.
struct Puff {
    kit::Picture picture;
    // Both count from the call of raiseDust, not from each other. The second puff shows at 800,
    // starts fading at 1700 and is gone at 2700, just before its rise ends at 2800.
    double atMs, fadeOutAtMs;
};
constexpr const char* dustImage = "images/jurassique/dust.png";
constexpr Puff puffs[] = {
    {{"dust", dustImage, 500, 350, 320, 1260, 0}, 0, 1500},
    {{"dust", dustImage, 500, 350, 480, 1230, 0}, 800, 1700},
    {{"dust", dustImage, 500, 350, 200, 1280, 0}, 1000, 1500},
    {{"dust", dustImage, 500, 300, 380, 1120, 0}, 1300, 1800},
};
constexpr float dustRise = 400;
constexpr double dustShowMs = 50, dustRiseMs = 2000, dustFadeMs = 1000;

constexpr kit::Picture frontRock{"p14_roc_avant", "images/jurassique/p14_roc_avant.png", 620, 330, 310, 1371};

struct Visit {
    std::shared_ptr<engine::Rect> zone;
    engine::GroupPtr root;
};

// The group slides while the skeleton stays at x 0 inside it, playing its run on the spot. The end
// of the slide switches it to standing; the callback holds the skeleton weakly, so one that is
// already gone is skipped.
void runIn(const engine::GroupPtr& parent, const Runner& r) {
    auto group = engine::display::newGroup(parent);
    group->x = r.fromX;
    auto oni = common::explore::skeleton(group, {"onithelia", 0, r.y, 1, 1, "run", r.slot, r.msPerSecond / 1000});
    oni->setMix("stand", "run", standToRun);
    oni->setMix("run", "stand", runToStand);
    kit::stashTransition(r.stash, group,
                         {.x = r.fromX + r.by, .time = runMs, .delay = r.delayMs, .onComplete = [w = std::weak_ptr(oni)] {
                              if (auto o = w.lock()) o->setAnimation("stand", true);
                          }});
}

void raiseDust(const engine::GroupPtr& parent) {
    for (const auto& p : puffs) {
        auto d = kit::place(parent, p.picture);
        d->blend = engine::BlendMode::Screen;
        // The puff is placed with alpha 0, and two of its transitions drive alpha, so the showing
        // must end before the fade begins: the tightest rows leave 500 ms between the two starts,
        // against 50 ms of showing.
        transition::to(d, {.alpha = 1, .time = dustShowMs, .delay = p.atMs});
        transition::to(d, {.y = p.picture.y - dustRise, .time = dustRiseMs, .delay = p.atMs,
                           .transition = Easing::OutQuad});
        transition::to(d, {.alpha = 0, .time = dustFadeMs, .delay = p.fadeOutAtMs, .transition = Easing::OutQuad});
    }
}

// The listener stays on after a tap, so each further tap calls recordDinosaur again. The root is
// held weakly, so the listener doesn't keep the screen's group alive.
void arm(Visit& v) {
    v.zone->onTap([root = std::weak_ptr(v.root)](engine::TapEvent&) {
        if (auto r = root.lock()) common::discovery::recordDinosaur(r, jur_finds::othnielia);
        return true;
    });
}

}  // namespace

engine::GroupPtr new_() {
    auto visit = common::freshState<Visit>();
    return lab_frame::build(
        lab_frame::row(radar_rules::CareB),
        {
            [](lab_frame::Frame&) {
                sfx::playSound("footsteps_quick", 0);
                sfx::loadSound("othni", "audio/jura/sfx/othni.mp3");
                sfx::playSoundFade("othni", -1, 0, 0);
                engine::Box::open("biblio");
            },
            [visit](lab_frame::Frame& f) {
                visit->root = f.root;
                visit->zone = kit::zone(f.layer, othnieliaZone, "othnielia_zone");
            },
            [visit](lab_frame::Frame& f) {
                // Placed from back to front: the dust over the runners, the rock over both.
                for (const auto& r : runners) runIn(f.layer, r);
                raiseDust(f.layer);
                kit::place(f.layer, frontRock);
                kit::stashTimer("newTimer_bird", armedAfterMs, common::later(visit, arm));
            },
        });
}

}  // namespace game::jurassique::lab_careB
