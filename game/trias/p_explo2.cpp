/*
 * Saves the river as resume point, starts its sound, has trias_explo_2 build its layer, then
 * returns a root with the background and two animals. Each head is a picture of its own over the
 * body, so a tween can turn it alone.
 */
#include "game/trias/p_explo2.hpp"

#include "engine/tween.hpp"
#include "game/common/rows.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/trias/trias_explo_2.hpp"

namespace game::trias::p_explo2 {

namespace {

namespace sfx = interface::sfx;
namespace tween = engine::tween;
using common::kit::Picture;
using common::kit::place;

constexpr Picture background{"p17_fond", "images/trias/p17_fond.jpg", 2048, 1536, 1024, 768};
constexpr Picture mouse{"p17_souris", "images/trias/p17_souris.png", 200, 135, 111, 952};
constexpr Picture mouseHead{"p17_tete_souris", "images/trias/p17_tete_souris.png", 64, 51, 211, 916};
constexpr Picture placerias{"p17_placeria_2", "images/trias/p17_placeria_2.png", 511, 224, 750, 915};
constexpr Picture placeriasHead{"p17_tete_place2", "images/trias/p17_tete_place2.png", 93, 92, 806, 876};

constexpr const char* greeting = "audio/voix_off/trias/t_explo2.mp3";

// Turns to `degrees` and back, 3 s each way, without end, from 2 s on.
engine::TweenHandle nod(const engine::ObjPtr& head, float degrees) {
    return tween::to(head, {.rotation = degrees, .time = 3, .delay = 2, .repeat = tween::endless, .reflect = true});
}

}  // namespace

engine::GroupPtr new_() {
    main::pref->set("varscreen", "trias.p_explo2");
    main::pref->set("T_explo2", 1);
    main::pref->save();
    sfx::ensureMusic("music_explo");
    sfx::ensureAmbient("T_explo");
    // The greeting plays while memTien is 0 and sets it to 1, so coming back to the river stays
    // quiet as long as that value is kept.
    if (dispose_all::memTien == 0) {
        dispose_all::memTien = 1;
        sfx::loadSound("t_explo2", greeting);
        sfx::playVoice("t_explo2");
    }

    trias_explo_2::explo2();

    auto root = std::make_shared<engine::Group>();
    place(root, background);
    place(root, mouse);
    auto head = place(root, mouseHead);
    // Makes the head turn about its left edge, at x 211 - 32 = 179, where it overlaps the body,
    // which reaches to x 211. It is set before nod starts the tween.
    head->setReferencePoint(engine::RefPoint::CenterLeft);
    place(root, placerias);
    auto placeHead = place(root, placeriasHead);
    main::gtStash["gt_rotat_souris"] = nod(head, 10);
    main::gtStash["gt_rotat_tete_plac"] = nod(placeHead, 15);
    return root;
}

}  // namespace game::trias::p_explo2
