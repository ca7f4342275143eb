/*
 * Builds the scene that follows the flight and offers the pterosaur clue only while the inventory
 * lacks it. A tap on the clue lying on the ground goes to the shared discovery step, which
 * receives the scene, the ground picture and the card through the Visit. The mist's group is made
 * before the toolbar and the robot, but its weather starts only once the scene is complete.
 */
#include "game/cretace/cre_flight_end.hpp"

#include <memory>

#include "engine/services.hpp"
#include "engine/skeleton.hpp"
#include "engine/storage.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/common/weather.hpp"
#include "game/cretace/cre_finds.hpp"
#include "game/cretace/cre_sky.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::cretace::cre_flight_end {

namespace {

namespace sfx = interface::sfx;
namespace kit = common::kit;
namespace weather = common::weather;
using common::explore::Skeleton;
using kit::Picture;

constexpr const char* screenPath = "cretace.cre_flight_end";
constexpr const char* entryVoice = "audio/voix_off/generique/gen_indice.mp3";

// The scene, back to front. Both children come from one folder, always at full size.
constexpr Picture background{"p4_fond", "images/cretace/p4_fond.jpg", 2048, 1536, 1024, 768};
constexpr const char* kidsFolder = "data/kid_indice_flight/";
constexpr Skeleton watchingKid{"kid_indice_flight", 660, 625, 1, 1, "animation", &main::spine_go, 1, kidsFolder,
                               true};
// Takes main::spine_go2 because the watching child's row already uses main::spine_go.
constexpr Skeleton talkingKid{"kid_indice_chute", 655, 615, 1, 1, "animation", &main::spine_go2, 1.1, kidsFolder,
                              true};
constexpr float talkMix = 0.1f;
// Lies at 1350, 1000, so the card, placed at 1350, 980 by its row, comes up almost over it.
constexpr Picture groundClue{"p4_indice_flight", "images/cretace/p4_indice_flight.png", 244, 170, 1350, 1000};

// The mist drifts in from the left over the whole scene.
const weather::Type mistTypes[] = {cre_sky::mist(200, 2)};
constexpr weather::Emitter mistEmitters[] = {cre_sky::mistEmitter};

// What the clue's tap needs later. The handler reads these fields when the tap comes, so the card
// can be filled in after the handler is attached; groundClue stays null when the clue is already
// held.
struct Visit {
    engine::GroupPtr root, card;
    engine::ObjPtr groundClue;
};

}  // namespace

engine::GroupPtr new_() {
    engine::analytics::init(dispose_all::flurryID);
    sfx::ensureMusic("lab_explo");
    // Spoken on every entry, even when the clue has been taken.
    kit::loadAndSay("indice", entryVoice);
    auto inv = engine::Box::open("inv");
    main::pref->set("varscreen", screenPath);
    main::pref->set("C_flightEnd", 1);
    main::pref->save();
    // The mist lies over the scene, under the toolbar and the robot.
    auto mist = engine::display::newGroup();
    palette_iphone::callpal();
    interface::robot::robot_flightEnd();

    auto visit = common::freshState<Visit>();
    auto root = visit->root = std::make_shared<engine::Group>();
    kit::place(root, background);
    common::explore::skeleton(root, watchingKid);
    common::explore::talkOnce(*common::explore::skeleton(root, talkingKid), talkMix);
    // A key not yet in the box reads as 0, so the clue lies there until it is recorded; after that
    // neither picture nor handler is made.
    if (inv->num(cre_finds::ptero.key, 0) == 0) {
        visit->groundClue = kit::place(root, groundClue);
        visit->groundClue->onTap(common::tapOn(visit, [](Visit& v) {
            common::discovery::clueFound(v.root, cre_finds::era, cre_finds::ptero, v.groundClue, v.card);
        }));
    }
    // Built whether or not the clue is still on the ground, and after the children and the ground
    // clue so that it is drawn in front of them.
    visit->card = common::discovery::clueDisplay(root, cre_finds::ptero);
    weather::start(mist, {mistTypes, mistEmitters});
    return root;
}

}  // namespace game::cretace::cre_flight_end
