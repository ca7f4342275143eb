/*
 * Assembles a shore where tap zones drive five animated dinosaurs. new_ reads two storage boxes,
 * one deciding whether the egg still lies there and one whether the map icon is due, and puts the
 * zones down before the skeletons. A tap goes from its zone to tapped, which works through one row
 * of the taps table: rest the zone, speak a line, start the reaction, record the find. The Visit
 * links the handlers to the skeletons and to the labels, which are added last to lie on top. The
 * shore is shifted by the screen's top offset, and the arrow back has to allow for that.
 */
#include "game/cretace/cre_explo2.hpp"

#include <algorithm>
#include <memory>

#include "engine/skeleton.hpp"
#include "engine/storage.hpp"
#include "engine/transition.hpp"
#include "game/common/completion_icon.hpp"
#include "game/common/discovery.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/fit.hpp"
#include "game/common/rows.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/cretace/cre_finds.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"

namespace game::cretace::cre_explo2 {

namespace {

namespace sfx = interface::sfx;
namespace kit = common::kit;
namespace discovery = common::discovery;
namespace completion = common::completion;
namespace transition = engine::transition;
using namespace common::explore;
using engine::Easing;
using kit::Picture;
using kit::Zone;

constexpr const char* screenPath = "cretace.cre_explo2";
constexpr const char* entryVoice = "audio/voix_off/cretace/c_explo2.mp3";

// The shore, back to front; it is shifted up by the screen's top offset.
constexpr Picture backdrop{"p2_decor", "images/cretace/p2_decor.jpg", 2048, 1536, 1024, 768};
constexpr Glint glints[] = {
    {.left = 0, .right = 800, .top = 830, .bottom = 850, .stretch = 0.7f, .minEveryMs = 1000, .maxEveryMs = 2000,
     .timer = "reflet1"},
    {.left = 0, .right = 800, .top = 850, .bottom = 850, .stretch = 0.7f, .minEveryMs = 1000, .maxEveryMs = 2000,
     .timer = "reflet2"},
};
constexpr Wave waves[] = {
    {.x = 60, .y = 1300, .rotation = 0, .dx = 70, .dy = -15, .everyMs = 3000, .timer = "vague1"},
    {.x = 60, .y = 1300, .rotation = 0, .dx = 100, .dy = -13, .everyMs = 2000, .timer = "vague2"},
};

// The five dinosaurs: their skeletons, and the zones behind them that take their taps.
enum Dino { Trice, Penta, Anky, Trood, Utah, dinoCount };
// Indexed by Dino, so the rows keep the enum's order. buildDinosaurs places them in that order
// too, which makes it the drawing order: a later row covers an earlier one.
constexpr Skeleton dinosaurs[dinoCount] = {
    {"triceratops", 1100, 840, 1.1f, 1.1f, "stand2", &main::spine_go2, 0.9},
    {"pentaceratops", 190, 860, 1, 1, "stand", &main::spine_go, 0.6},
    {"ankylosaurus", 612, 1262, 1.1f, 1.1f, "animation", &main::spine_go3, 1},
    {"troodon", 1050, 1262, 1.1f, 1.1f, "animation", &main::spine_go4, 0.9},
    {"utahraptor", 1820, 1200, 1, 1, "stand", &main::spine_go5, 0.8},
};
// An animation played once, then the standing one looping again.
struct Move {
    const char* once;
    const char* stand;
};
constexpr Move hornAttack[] = {{"attack2", "stand2"}, {"attack", "stand"}};  // the Triceratops's, the Pentaceratops's
constexpr Move raptorCry{"cri", "stand"};
constexpr float moveMix = 0.5f;

// A spoken line once per launch: cut the voice in play, load the line, play
// it after `delayMs`, and set the flag.
struct Line {
    int* flag;
    const char* field;
    const char* file;
    double delayMs;
};

// What a tap on a dinosaur's zone does, while the zone is armed; the record comes last.
enum class Reaction { None, Fight, Cry };
struct Tap {
    Dino dino;
    const char* zoneName;
    Zone zone;
    double restMs;  // 0: never disarmed
    Line line;      // no flag: no line
    Reaction reaction;
    const discovery::Dinosaur* find;
};
// Both horned dinosaurs use this line and its one flag, so whichever is tapped first speaks it and
// the other then stays silent.
constexpr Line hornedLine{&dispose_all::memTrice, "trice", "audio/voix_off/cretace/trice.mp3", 1500};
constexpr Tap taps[] = {
    {Penta, "zone_penta", {50, 650, 500, 450}, 5500, hornedLine, Reaction::Fight, &cre_finds::penta},
    {Trice, "zone_trice", {780, 650, 600, 360}, 5500, hornedLine, Reaction::Fight, &cre_finds::trice},
    {Utah, "zone_utah", {1600, 950, 500, 500}, 2500,
     {&dispose_all::memUtah, "utah", "audio/voix_off/cretace/utah.mp3", 600}, Reaction::Cry, &cre_finds::raptor},
    {Anky, "zone_anky", {400, 1150, 400, 400}, 0,
     {&dispose_all::memAnky, "anky", "audio/voix_off/cretace/anky.mp3", 500}, Reaction::None, &cre_finds::anky},
    {Trood, "zone_trood", {915, 1200, 250, 200}, 0, {}, Reaction::None, &cre_finds::trood},
};

constexpr Picture middle[] = {
    {"p2_herbe_front_tri", "images/cretace/p2_herbe_front_tri.png", 1058, 152, 824, 1020},
    {"p2_rock_trood", "images/cretace/p2_rock_trood.png", 296, 187, 1018, 1394},
    {"p2_tronc_front", "images/cretace/p2_tronc_front.png", 364, 318, 1866, 1275},
};
// The egg lies on the ground until it is taken.
constexpr Picture egg{"p2_oeuf", "images/cretace/p2_oeuf.png", 85, 91, 1519, 1411};
constexpr Zone eggZone{1375, 1300, 200, 200};
constexpr Picture clouds[] = {
    {"p1_nuag1", "images/cretace/p1_nuag1.png", 396, 216, 200, 316},
    {"p1_nuage2", "images/cretace/p1_nuage2.png", 489, 260, 500, 250},
    {"p1_nuage_low", "images/cretace/p1_nuage_low.png", 429, 174, 700, 200},
};
constexpr Arrow toFirstShore{.fromX = 230, .toX = 80, .y = 500, .mirrored = true, .delayMs = 0, .timeMs = 1000,
                             .target = "cretace.cre_explo1", .fromAlpha = 0.8f};
// The shore layer is raised by the top offset, so on a wide phone the arrow at
// 500 would sit above the visible top: it comes down just far enough to show
// whole, this far below the top.
constexpr float arrowSize = 145, arrowBelowTheTop = 20;
// The offset counts twice: once because the shore is raised by it, once because that much of the
// screen's top is out of sight. With an offset of 250 the limit is 500 + 20 + 72.5 = 592.5, so the
// arrow moves down from 500 to 592.5. With 200 the limit is 492.5 and the arrow stays at 500.
Arrow inSight(Arrow a) {
    const float highest = 2 * common::fit::topOffset() + arrowBelowTheTop + arrowSize / 2;
    a.y = std::max(a.y, highest);
    return a;
}
constexpr Picture front[] = {
    {"p2_sycotop", "images/cretace/p2_sycotop.png", 775, 470, 1660, 235},
    {"vague", "images/cretace/vague.png", 697, 218, 100, 1430, 0.5f},
    {"shadow_kid", "images/jurassique/shadow_kid.png", 232, 104, 170, 1500, 0.7f, 0.5f, 0.5f},
    {"shadow_kid", "images/jurassique/shadow_kid.png", 232, 104, 250, 1530, 0.7f, 0.5f, 0.5f},
};
constexpr Skeleton boy{"kid_boy_back34", 200, 1420, 0.3f, 0.3f, "animation", &main::spine_go6, 1, nullptr, true};
constexpr Skeleton girl{"kid_girl_back34", 290, 1430, -0.4f, 0.4f, "animation", &main::spine_go7, 1, nullptr, true};

// The far cloud goes beyond the left edge at 100 ms and sets out from there at 120 ms.
constexpr double farCloudMovedMs = 100, farCloudSetsOutMs = 120;
constexpr float farCloudStartX = -500;
struct Drift {
    const char* cloud;
    // These are end positions, not distances as on the first shore: p1_nuage_low starts at 700 and
    // has 1500 to cover to reach 2200.
    float toX, toY, scale;
    double ms, delayMs;
};
constexpr Drift drifts[] = {
    {"p1_nuag1", 200 + 2000, 316 - 100, 1, 200000, 0},
    {"p1_nuage2", farCloudStartX + 2000, 250 - 100, 1.5f, 300000, farCloudSetsOutMs},
    {"p1_nuage_low", 2200, 216, 1, 300000, 0},
};

// The map icon, once the eight dinosaurs of the two shores are recorded: the
// first time in a launch after the end-of-activity voice's cue, later at once.
constexpr completion::Icon mapIcon{.picture = completion::mapIcon(190, 1050),
                                   .firstOfLaunch = &dispose_all::flagActiv2,
                                   .voiceMs = 1500,
                                   .growDelayMs = 500,
                                   .growMs = 1000,
                                   .laterGrowMs = 1000,
                                   .target = "cretace.carte_cretace"};

struct Visit {
    engine::GroupPtr labels;
    std::shared_ptr<engine::Skeleton> dino[dinoCount];
    bool raptorCried = false;
};
using VisitPtr = std::shared_ptr<Visit>;

// The looping stand is added behind the single move, so the dinosaur goes back to standing by
// itself. A skeleton that is null is passed over.
void play(const std::shared_ptr<engine::Skeleton>& s, const Move& m) {
    if (!s) return;
    s->addAnimation(m.once, false, 0);
    s->addAnimation(m.stand, true, 0);
}

void say(const Line& l) {
    // The null test comes first because the Troodon's row has no flag to read. A line already
    // spoken leaves here before shutVoice, so a repeated tap does not cut off another voice. The
    // flag is set without waiting for the delay, so a second tap within those 1500 ms cannot start
    // the horned line again.
    if (!l.flag || *l.flag != 0) return;
    sfx::shutVoice();
    sfx::loadSound(l.field, l.file);
    sfx::playVoice(l.field, l.delayMs);
    *l.flag = 1;
}

void tapped(Visit& v, const Tap& t, const engine::ObjPtr& zone) {
    // Only the tapped zone rests. A fight moves both horned dinosaurs, yet the other one's zone
    // stays armed. The Ankylosaurus and the Troodon have 0 here and answer each tap.
    if (t.restMs > 0) rest(zone, t.restMs, t.zoneName);
    say(t.line);
    if (t.reaction == Reaction::Fight) {
        play(v.dino[Trice], hornAttack[0]);
        play(v.dino[Penta], hornAttack[1]);
        sfx::playSound("trice_fight");
    } else if (t.reaction == Reaction::Cry) {
        play(v.dino[Utah], raptorCry);
        // The raptor's animation plays on each tap that gets through, but its cry sounds once per
        // visit.
        if (!v.raptorCried) {
            v.raptorCried = true;
            sfx::playSound("utah_cri");
        }
    }
    discovery::recordDinosaur(v.labels, *t.find);
}

void armZones(const VisitPtr& visit, const engine::GroupPtr& shore) {
    for (const Tap& t : taps) {
        auto z = kit::zone(shore, t.zone, t.zoneName);
        // The row is captured by reference, which holds because taps has static storage and
        // outlives the screen. The zone is held weakly, as a handler owning its own zone would
        // keep it alive.
        z->onTap([w = std::weak_ptr(visit), wz = std::weak_ptr(z), &t](engine::TapEvent&) {
            auto v = w.lock();
            auto self = wz.lock();
            if (v && self) tapped(*v, t, self);
            return true;
        });
    }
}

void buildDinosaurs(Visit& v, const engine::GroupPtr& shore) {
    for (int d = 0; d < dinoCount; ++d) v.dino[d] = skeleton(shore, dinosaurs[d]);
    // The names here have to match those in hornAttack and raptorCry, or the blend would not apply
    // to the moves that play starts. Both ways are set because each move returns to the stand.
    v.dino[Trice]->setMixBothWays("stand2", "attack2", moveMix);
    v.dino[Penta]->setMixBothWays("stand", "attack", moveMix);
    v.dino[Utah]->setMixBothWays("stand", "cri", moveMix);
}

void driftClouds(const engine::GroupPtr& shore) {
    // The jump to -500 has to come before the drift takes over x, hence 100 ms here against a 120
    // ms delay in the table. From there the far cloud travels 2000, to 1500.
    kit::stashTimer("nuage", farCloudMovedMs, [w = std::weak_ptr(shore)] {
        if (auto s = w.lock())
            if (auto cloud = kit::child(s, "p1_nuage2")) cloud->x = farCloudStartX;
    });
    for (const auto& d : drifts)
        if (auto cloud = kit::child(shore, d.cloud))
            kit::stashTransition(d.cloud, cloud,
                                 {.x = d.toX, .y = d.toY, .xScale = d.scale, .yScale = d.scale, .time = d.ms,
                                  .delay = d.delayMs, .transition = Easing::Linear});
}

// The egg, taken once for good.
void armEgg(const VisitPtr& visit, const engine::GroupPtr& shore, const engine::ObjPtr& picture) {
    auto z = kit::zone(shore, eggZone, "zone_oeuf");
    // No picture means the egg was not placed because the inventory already holds it; the zone
    // then stays without a handler.
    if (!picture) return;
    z->onTap([w = std::weak_ptr(visit), wz = std::weak_ptr(z), wp = std::weak_ptr(picture)](engine::TapEvent&) {
        auto v = w.lock();
        if (auto self = wz.lock()) self->clearListeners();
        if (v) discovery::objectFound(v->labels, cre_finds::era, cre_finds::oeuf, wp.lock());
        return true;
    });
}

// Looks each dinosaur up in the library box, where a missing entry reads as 0. Both 1 and 2 count
// as recorded; the first entry with another value ends the search with false.
bool allRecorded(const engine::Box& biblio) {
    for (const char* k : cre_finds::shoreDinosaurs) {
        const double v = biblio.num(k, 0);
        if (v != 1 && v != 2) return false;
    }
    return true;
}

}  // namespace

engine::GroupPtr new_() {
    if (dispose_all::memCre2 == 0) {
        dispose_all::memCre2 = 1;
        kit::loadAndSay("c_explo2", entryVoice);
    }
    sfx::ensureMusic("music_explo");
    sfx::ensureAmbient("C_explo3");
    auto inv = engine::Box::open("inv");
    auto biblio = engine::Box::open("biblio");
    main::pref->set("C_explo2", 1);
    main::pref->set("varscreen", screenPath);
    main::pref->save();
    interface::robot::robot_cre_explo2();
    palette_iphone::callpal();

    auto visit = common::freshState<Visit>();
    auto root = std::make_shared<engine::Group>();
    auto shore = engine::display::newGroup(root);
    shore->y = -common::fit::topOffset();
    kit::place(shore, backdrop);
    for (const auto& g : glints) glint(shore, g);
    for (const auto& w : waves) wave(shore, w);
    // The zones go in before the dinosaurs and so lie behind them. The skeletons get no tap
    // handlers of their own here; the zones do the answering.
    armZones(visit, shore);
    buildDinosaurs(*visit, shore);
    for (const auto& p : middle) kit::place(shore, p);
    engine::ObjPtr eggPicture;
    if (inv->num(cre_finds::oeuf.key, 0) == 0) eggPicture = kit::place(shore, egg);
    for (const auto& c : clouds) kit::place(shore, c);
    driftClouds(shore);
    arrow(shore, inSight(toFirstShore));
    for (const auto& p : front) kit::place(shore, p);
    skeleton(shore, boy);
    skeleton(shore, girl);
    armEgg(visit, shore, eggPicture);

    // The icon goes on the root, so the shore's shift does not move it. The condition keeps hold
    // of the box and reads it when called, so finds made during this visit count as well.
    completion::icon(root, mapIcon, [biblio] { return allRecorded(*biblio); });
    visit->labels = engine::display::newGroup(root);
    return root;
}

}  // namespace game::cretace::cre_explo2
