#include "game/jurassique/lab_indice.hpp"

#include <memory>

#include "engine/particles.hpp"
#include "engine/services.hpp"
#include "engine/skeleton.hpp"
#include "engine/storage.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/weather.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/falls_spray.hpp"
#include "game/jurassique/jur_finds.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::jurassique::lab_indice {

namespace {

namespace particles = engine::particles;
namespace weather = common::weather;
namespace discovery = common::discovery;
using namespace common::explore;
using common::kit::Picture;
using common::kit::place;

// The cave lies in a layer drawn 150 units higher than its own coordinates,
// under the clue's card; the places below are the layer's.
constexpr float layerRise = 150;

// The cave, back to front: the rock frames the way out on the left, the clue
// lies on the ground in the middle, and the children stand on the right in
// their shadow.
// The cave's back fills the screen: the layer's rise leaves no band uncovered below it.
constexpr Picture cave{"p15_fond_ind", "images/jurassique/p15_fond_ind.jpg", 2048, 1536, 1024, 768 + layerRise};
constexpr Picture rockFrame{"p15_rock_maske", "images/jurassique/p15_rock_maske.png", 920, 1169, 460, 952};
constexpr Picture clue{names::clue, "images/jurassique/p15_indice.png", 356, 248, 1127, 1412};
constexpr Picture shadow{"p15_shadow", "images/jurassique/p15_shadow.png", 575, 382, 1650, 1520};
// The children's skeleton lies in the flight's folder, with no small set.
constexpr Skeleton children{.name = "kid_indice_chute", .x = 1650, .y = 1560, .xScale = 1, .yScale = 1,
                            .animation = "animation", .slot = &main::spine_go, .folder = "data/kid_indice_flight/",
                            .ownPicturesOnly = true};
// Twenty clouds of spray, faint, drifting every way out of the cave.
constexpr float cloudsX = 200, cloudsY = 400;
constexpr weather::Drift clouds{.puff = falls_spray::cloud, .count = 20, .x = {0, 1000}, .y = {0, 800},
                                .toX = {-800, 800}, .toY = {-800, 800}, .byOffset = true, .alpha = 0.4f,
                                .turnTo = 40, .ms = {8000, 15000}};

constexpr const char* greeting = "audio/voix_off/generique/gen_indice.mp3";

// The light through the falls, slanting 8 degrees to the right, and the mist
// rising in the cave.
const weather::Type beamTypes[] = {{"faisceau_grotte", falls_spray::beams(280, 200)}};
constexpr weather::Emitter beamEmitters[] = {
    {.name = "E_faisceau_grotte", .type = "faisceau_grotte", .x = 650, .y = 700, .direction = 8, .rate = 15,
     .durationMs = 99999},
};
const weather::Type mistTypes[] = {
    {"vapor_grotte", falls_spray::mist({.image = falls_spray::puff, .width = 350, .height = 280, .shape = particles::Shape::Disc, .radius = 500, .speed = 50,
                                        .speedVariation = 20, .fadeIn = 0.2f, .scale = 2, .scaleVariation = 0.2f})},
};
constexpr weather::Emitter mistEmitters[] = {
    {.name = "E_vapor_grotte", .type = "vapor_grotte", .x = 800, .y = 800, .rate = 2, .durationMs = 99999},
};

}  // namespace

engine::GroupPtr new_() {
    engine::analytics::init(dispose_all::flurryID);
    engine::Box::open("inv");
    main::pref->set("J_indic", 1);
    main::pref->save();
    palette_iphone::callpal();
    common::kit::loadAndSay("indice", greeting);
    main::pref->set("varscreen", "jurassique.lab_indice");
    main::pref->save();

    auto root = std::make_shared<engine::Group>();
    auto scene = engine::display::newGroup(root);
    scene->y = -layerRise;
    place(scene, cave);
    weather::start(engine::display::newGroup(scene), {beamTypes, beamEmitters});
    weather::startOverEverything({mistTypes, mistEmitters}, names::mist);
    place(scene, rockFrame);
    auto cluePicture = place(scene, clue);
    place(scene, shadow)->blend = engine::BlendMode::Multiply;
    talkOnce(*skeleton(scene, children));  // they talk once
    auto cloudLayer = engine::display::newGroup(scene);
    cloudLayer->x = cloudsX;
    cloudLayer->y = cloudsY;
    weather::drift(cloudLayer, clouds);

    // The card waits on top of the cave, unseen, until the clue is taken.
    auto card = discovery::clueDisplay(root, jur_finds::raft);
    // Taken once, whatever follows: the step writes nothing once the clue is held.
    cluePicture->onTap([c = std::weak_ptr(cluePicture), card = std::weak_ptr(card), root = std::weak_ptr(root)](
                           engine::TapEvent&) {
        auto picture = c.lock();
        if (picture) picture->clearListeners();
        if (auto r = root.lock()) discovery::clueFound(r, jur_finds::era, jur_finds::raft, picture, card.lock());
        return true;
    });
    return root;
}

}  // namespace game::jurassique::lab_indice
