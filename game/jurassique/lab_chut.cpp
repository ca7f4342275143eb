#include "game/jurassique/lab_chut.hpp"

#include <memory>

#include "engine/particles.hpp"
#include "engine/storage.hpp"
#include "game/common/completion_icon.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/jur_finds.hpp"
#include "game/jurassique/falls_spray.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::jurassique::lab_chut {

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

// The falls, back to front. A light beam shines down the falls; the lip of
// the falls, the cliff on the right and a cycad in the foreground frame them.
constexpr Picture falls{"p11_fond_chute", "images/jurassique/p11_fond_chute.jpg", 2048, 1536, 1024, 768};
constexpr Picture beam{"chut_faisco", "images/jurassique/chut_faisco.png", 156, 895, 300, 700};
constexpr Picture fallsFrame{"mask_chut", "images/jurassique/mask_chut.png", 820, 240, 400, 110};
constexpr Picture cliff{"p11_falaise", "images/jurassique/p11_falaise.png", 560, 760, 1760, 420, 1, 1.05f, 1.1f};
constexpr Picture cycad{"p11_cyca", "images/jurassique/p11_cyca.png", 520, 460, 250, 1320};
constexpr Picture tooth{names::tooth, "images/jurassique/p11_dent.png", 126, 92, 1928, 1207};
constexpr completion::Icon mapIcon = jur_finds::explorationDone(1720, 700);
// The children, seen from behind, always with the pictures of their own
// folders; their layer stands 300 to the left and 100 lower.
constexpr float childrenDx = -300, childrenDy = 100;
constexpr Skeleton boy{.name = "kid_boy_back34", .x = 1320, .y = 1330, .xScale = -0.9f, .yScale = 0.9f,
                       .animation = "animation", .slot = &main::spine_go2, .ownPicturesOnly = true};
constexpr Skeleton girl{.name = "kid_girl_back34", .x = 1540, .y = 1350, .xScale = 1.1f, .yScale = 1.1f,
                        .animation = "animation", .slot = &main::spine_go3, .ownPicturesOnly = true};
constexpr Zone fallsZone{150, 220, 500, 800};

// Seven clouds of spray drifting up and away from the foot of the falls.
constexpr float cloudsX = 200, cloudsY = 1000;
constexpr weather::Drift clouds{.puff = falls_spray::cloud, .count = 7, .x = {0, 500}, .y = {0, 200}, .toX = {-300, 1200},
                                .toY = {-400, -100}, .turnTo = 180, .ms = {10000, 15000}};

constexpr const char* searchLine = "audio/voix_off/generique/gen_cherchons.mp3";
constexpr const char* fallsLine = "audio/voix_off/jurassique/chut1.mp3";
constexpr double searchLineMs = 2000, caveMs = 4200;

// The beams down the falls and the spray rising from their foot.
const weather::Type beamTypes[] = {{"faisceau_chute", falls_spray::beams(200, 500)}};
constexpr weather::Emitter beamEmitters[] = {
    {.name = "E_faisceau_chute", .type = "faisceau_chute", .x = 300, .y = 700, .rate = 9, .durationMs = 99999},
};
const weather::Type mistTypes[] = {
    {"vapor_chute",
     falls_spray::mist({.image = falls_spray::puff, .width = 350, .height = 280, .shape = particles::Shape::Line, .radius = 500, .speed = 30, .speedVariation = 20,
                        .weight = falls_spray::rising(4.9f), .fadeIn = 0.15f, .scale = 1, .scaleVariation = 0.2f})},
};
constexpr weather::Emitter mistEmitters[] = {
    {.name = "E_vapor_chute", .type = "vapor_chute", .x = 400, .y = 1150, .rate = 2, .durationMs = 99999},
};

bool held(const engine::Box& inv, const char* key) { return inv.num(key, 0) == 1; }

struct Visit {
    engine::GroupPtr labels;
};

}  // namespace

engine::GroupPtr new_() {
    auto inv = engine::Box::open("inv");
    main::pref->set("varscreen", "jurassique.lab_chut");
    main::pref->set("J_chut", 1);
    main::pref->save();
    palette_iphone::callpal();
    sfx::ensureMusic("music_explo");
    sfx::playAmbient("chute");
    interface::robot::robot_chut();
    common::kit::stashTimer("newTimer_cherchons", searchLineMs,
                            [] { common::kit::loadAndSay("cherchons", searchLine); });

    auto v = common::freshState<Visit>();
    auto root = std::make_shared<engine::Group>();
    place(root, falls);
    place(root, beam);
    // The particles' layers go with the screen: the beams' in the root group,
    // the mist's over everything, the toolbar and the robot included.
    weather::start(engine::display::newGroup(root), {beamTypes, beamEmitters});
    weather::startOverEverything({mistTypes, mistEmitters}, names::mist);
    place(root, fallsFrame);
    place(root, cliff);
    place(root, cycad);
    auto toothPicture = place(root, tooth);
    toothPicture->isVisible = !held(*inv, "dent");
    completion::icon(root, mapIcon, [inv] { return held(*inv, "indice_rado") && held(*inv, "dent"); });
    auto children = engine::display::newGroup(root);
    children->x = childrenDx;
    children->y = childrenDy;
    skeleton(children, boy);
    skeleton(children, girl);
    auto fallsArea = common::kit::zone(root, fallsZone, names::falls);
    auto cloudLayer = engine::display::newGroup(root);
    cloudLayer->x = cloudsX;
    cloudLayer->y = cloudsY;
    weather::drift(cloudLayer, clouds);
    v->labels = engine::display::newGroup(root);

    if (!held(*inv, "dent"))
        toothPicture->onTap(common::tapOn(v, [w = std::weak_ptr(toothPicture)](Visit& v) {
            if (auto t = w.lock()) discovery::objectFound(v.labels, jur_finds::era, jur_finds::tooth, t);
        }));
    // The way behind the falls, while the raft clue is still to be found.
    if (!held(*inv, "indice_rado"))
        fallsArea->onTap([w = std::weak_ptr(fallsArea)](engine::TapEvent&) {
            if (auto self = w.lock()) self->clearListeners();  // one tap
            common::kit::loadAndSay("chut", fallsLine);
            common::kit::stashTimer("newTimer_grotte", caveMs,
                                    [] { common::kit::leaveNow("jurassique.lab_indice"); });
            return true;
        });
    return root;
}

}  // namespace game::jurassique::lab_chut
