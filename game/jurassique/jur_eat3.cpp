/*
 * Builds the meadow screen anew at each entry: new_() saves the visit, starts the sounds, then
 * stacks the scene from the constants into a root group and returns it. Children added later are
 * drawn in front, so the order of the calls in new_() is the depth of the scene. A tap on a zone
 * passes the shared Visit's label group and a dinosaur's record to the discovery step. The
 * completion icon tests the keys of those same two records, J_diplo and J_apato, so a key changed
 * in one place must change in the other.
 */
#include "game/jurassique/jur_eat3.hpp"

#include <memory>

#include "engine/particles.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "game/common/completion_icon.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/pterosaur_sheet.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/jur_finds.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::jurassique::jur_eat3 {

namespace {

namespace sfx = interface::sfx;
namespace particles = engine::particles;
namespace weather = common::weather;
namespace discovery = common::discovery;
namespace completion = common::completion;
using namespace common::explore;
using common::kit::Picture;
using common::kit::place;
using common::kit::Zone;
using common::kit::zone;

// The meadow, back to front.
constexpr Picture meadow{"p5_fond_eat3", "images/jurassique/p5_fond_eat3.jpg", 2048, 1389, 1024, 697};
// The completion icon, above the herd.
constexpr completion::Icon mapIcon = jur_finds::explorationDone(1720, 500);
// The grazing Diplodocus stands over its two zones, the Apatosaurus over its
// own, and two distant Diplodocus graze on the horizon between them, clear
// of the completion icon.
constexpr Skeleton diplodocus{"diplo_eat2", 1250, 1280, 1, 1, "animation", &main::spine_go};
constexpr Skeleton apatosaurus{"brontosaure", 420, 880, 1.02f, 1.02f, "animation", &main::spine_go2};
constexpr Skeleton farDiplodocus{"diplo_far", 1000, 520, 1, 1, "animation", &main::spine_go3};
// The same skeleton as the one before it, but smaller, higher up and on its other animation, so it
// looks farther away and is not a plain copy of its neighbour.
constexpr Skeleton fartherDiplodocus{"diplo_far", 760, 470, 0.7f, 0.7f, "animation2", &main::spine_go4};
// The leaves hang in the top corners; the grass tufts hide the Diplodocus'
// feet and the muzzle it lowers into the grass on the left.
constexpr Picture leaves[] = {
    {"p5_fuille_mask", "images/jurassique/p5_fuille_mask.png", 256, 256, 120, 110},
    {"p5_fuille_mask", "images/jurassique/p5_fuille_mask.png", 256, 256, 1930, 130, 1, 1.2f, 1.2f, 20},
};
constexpr Picture grass[] = {
    {"p5_herb_top", "images/jurassique/p5_herb_top.png", 256, 256, 1250, 1290},
    {"p5_herb_tete", "images/jurassique/p5_herb_tete.png", 256, 256, 450, 1200},
};
// With equal start and end x, no delay and no duration, this arrow stands in place from the start
// instead of sliding in.
constexpr Arrow toTreetop{.fromX = 80, .toX = 80, .y = 300, .mirrored = true, .delayMs = 0, .timeMs = 0,
                          .target = "jurassique.jur_eat2", .alpha = 0.7f, .entrance = Entrance::Stands};
constexpr Skeleton children{"kid_eat_final", 1780, 1360, 1, 1, "animation", &main::spine_go5};

// Each zone is left, top, width, height. The first covers the body, x 900 to 1600 and y 500 to
// 1280, where the skeleton's feet are; the second covers the lowered neck and meets it at x 900.
constexpr Zone diplodocusZones[] = {{900, 500, 700, 780}, {200, 930, 700, 300}};
// Ends at y 880, above the Diplodocus' neck zone that starts at 930, so no tap can fall in both.
constexpr Zone apatosaurusZone{20, 480, 800, 400};

// The negative dy makes the name rise, here from y 980 to 880.
constexpr discovery::Dinosaur diplodocusRecord{
    "J_diplo", "Diplodocus",
    {.x = 1100, .y = 980, .centred = true, .fadesIn = true, .alpha = 0.8f, .fadeInMs = 1000, .dy = -100,
     .moveMs = 4000, .fadeOutAfterMs = 2500, .fadeOutMs = 3000, .fadeOutEases = true}};
constexpr discovery::Dinosaur apatosaurusRecord{
    "J_apato", "Apatosaurus",
    {.x = 300, .y = 650, .centred = true, .fadesIn = true, .alpha = 0.8f, .fadeInMs = 1000, .dy = -80,
     .moveMs = 4000, .fadeOutAfterMs = 2800, .fadeOutMs = 3000, .fadeOutEases = true}};

constexpr const char* greeting = "audio/voix_off/jurassique/eat2_4.mp3";
constexpr double callEveryMs = 10000;

// A faint flock far away: upright pterosaurs crossing from the left edge.
const weather::Type flockTypes[] = {
    {"pterod_far",
     {.image = {}, .width = 241, .height = 244, .sheet = common::pterosaurs::sheet(),
      .sequence = common::pterosaurs::flight, .shape = particles::Shape::Line, .radius = 150, .lifeMs = 20000,
      .speed = 100, .speedVariation = 50, .removeOffScreen = true, .alpha = 0, .fadeIn = 2, .scale = 0.2f}},
};
// Four birds a second for 4000 ms gives about 16 birds, once, after a wait of one second. Unlike a
// held emitter, it needs no start call of its own.
constexpr weather::Emitter flockEmitters[] = {
    {.name = "E_ptero_far", .type = "pterod_far", .x = 0, .y = 100, .direction = 90, .loops = false, .rate = 4,
     .durationMs = 4000, .delayMs = 1000, .alpha = 0.2f},
};

// A key that was never written reads as 0 and counts as not recorded; 1 and 2 both count as
// recorded.
bool recorded(const engine::Box& biblio, const char* key) {
    const double v = biblio.num(key, 0);
    return v == 1 || v == 2;
}

struct Visit {
    engine::GroupPtr labels;
};

}  // namespace

engine::GroupPtr new_() {
    auto biblio = engine::Box::open("biblio");
    main::pref->set("varscreen", "jurassique.jur_eat3");
    main::pref->set("J_eat3", 1);
    // One save after both values are set writes them together.
    main::pref->save();
    sfx::ensureMusic("music_explo");
    sfx::playAmbient("J_explo");
    common::kit::loadAndSay("eat2_4", greeting);
    sfx::playSound("diplo1");
    // The call has already sounded once at entry, so the first repeat comes 10 s later. The timer
    // is stashed under a name so that it can be reached after this function returns.
    main::timerStash["newTimer_diplo"] =
        engine::timer::performWithDelay(callEveryMs, [] { sfx::playSound("diplo1"); }, 0);
    palette_iphone::callpal();

    auto v = common::freshState<Visit>();
    auto root = std::make_shared<engine::Group>();
    place(root, meadow);
    interface::robot::robot_eat3();
    // The test is passed as a function that reads the box when it is called, so it can see a
    // dinosaur recorded after the screen was built. The lambda holds its own copy of the box
    // handle, which outlives this function.
    completion::icon(root, mapIcon,
                     [biblio] { return recorded(*biblio, "J_diplo") && recorded(*biblio, "J_apato"); });
    skeleton(root, diplodocus);
    skeleton(root, apatosaurus);
    skeleton(root, farDiplodocus);
    skeleton(root, fartherDiplodocus);
    for (const auto& p : leaves) place(root, p);
    // The grass must come after the skeletons, or the feet and muzzle it hides would show in front
    // of it.
    for (const auto& p : grass) place(root, p);
    arrow(root, toTreetop);
    skeleton(root, children);
    // Both zones share one record, so body and neck count as the same animal.
    for (const auto& z : diplodocusZones)
        zone(root, z, "zone_diplo")->onTap(common::tapOn(v, [](Visit& v) {
            discovery::recordDinosaur(v.labels, diplodocusRecord);
        }));
    zone(root, apatosaurusZone, "zone_apato")->onTap(common::tapOn(v, [](Visit& v) {
        discovery::recordDinosaur(v.labels, apatosaurusRecord);
    }));
    // The handlers read this group at the tap, not when they are attached, so it can be made after
    // them. Made this late, it keeps the names in front of the scenery.
    v->labels = engine::display::newGroup(root);
    // The flock's layer is the front of the root group.
    weather::start(engine::display::newGroup(root), {flockTypes, flockEmitters});
    return root;
}

}  // namespace game::jurassique::jur_eat3
