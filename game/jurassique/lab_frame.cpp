/*
 * Builds a labyrinth room by walking the step order in its table row. Steps shared by the rooms go
 * through `take`, which reads the row and writes to the preferences, the radar state or the
 * `Frame`; an `Own` step calls the next function the room handed to `build`. The `Frame` gathers
 * the pictures, emitters and children as they are made, so an own step finds only what earlier
 * steps have built. The fact panel and mini-map card helpers stand apart and are called by the
 * rooms themselves.
 */
#include "game/jurassique/lab_frame.hpp"

#include <string>

#include "engine/transition.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/robot_figure.hpp"
#include "game/interface/sfx.hpp"
#include "game/jurassique/radar.hpp"
#include "game/palette_iphone.hpp"

namespace game::jurassique::lab_frame {

namespace {

namespace sfx = interface::sfx;
namespace robot = interface::robot;
namespace weather = common::weather;
namespace particles = engine::particles;
namespace transition = engine::transition;
using engine::Easing;
using R = radar_rules::Room;
using enum Step;

// One track for the whole labyrinth, so walking from room to room does not start it again.
constexpr const char* labMusic = "lab_explo";

// ---- Step orders, one per room ----

constexpr Step entreOrder[] = {ResumePoint, VisitFlag, Save, Reset, Radar, Toolbar, Music, Voice, Robot,
                               Background, Own, RoomFlag, MistParticles, Own, Kids};
// No `Own` step here: functions passed to `build` for this room would not run.
constexpr Step deadBOrder[] = {ResumePoint, VisitFlag, Voice, Music, Save, Toolbar, Background, Shadows,
                               MistPicture, Kids, MistParticles, RoomFlag, Radar, Robot};
// The door room's own steps: the box "biblio" first, its looping sound after
// the music, its pictures around the mist, and last its puzzle and zones.
constexpr Step dentOrder[] = {Own, Voice, Music, Own, ResumePoint, VisitFlag, Save, Toolbar, Robot, RoomFlag, Radar,
                              Background, Own, MistPicture, Own, MistParticles, Kids, Own};
// No mist step, in keeping with the row's empty mist and null slot. The single own step falls
// before the children, so what it places is made ahead of them.
constexpr Step careOrder[] = {ResumePoint, VisitFlag, Voice, Music, Save, Toolbar, RoomFlag, Robot, Radar,
                              Background, Own, Kids};
// The rock-pile room builds its toolbar when its module loads, before these.
constexpr Step empilOrder[] = {ResumePoint, VisitFlag, Save, Voice, Music, Robot, Own, Background, Own,
                               MistParticles, Kids, RoomFlag, Radar, Own};
// The first own step runs before anything else, so the room can open what its later steps read.
// There is no `MistParticles`: this room's mist is the drifting picture alone.
constexpr Step fractureOrder[] = {Own, VisitFlag, ResumePoint, Save, Toolbar, Voice, Music, Robot, RoomFlag,
                                  Radar, Background, Own, Shadows, Own, MistPicture, Kids};
// The voice step may come first because it needs nothing from the `Frame`.
constexpr Step careBOrder[] = {Voice, Music, Own, ResumePoint, VisitFlag, Save, Toolbar, RoomFlag, Radar, Robot,
                               Background, Own, MistParticles, Own, Kids};
// The Ceratosaurus room's voice comes last, from its timer.
constexpr Step deadAlloOrder[] = {Music, Own, ResumePoint, VisitFlag, Save, Robot, Toolbar, RoomFlag, Radar, Own,
                                  Background, Own, MistPicture, Shadows, Kids, Own, Voice};
// Three own steps: after the background, between the shadows and the children, and after the
// children. Content goes in the one whose neighbours it must lie between.
constexpr Step balanceOrder[] = {ResumePoint, VisitFlag, Voice, Music, Save, Toolbar, RoomFlag, Robot, Radar,
                                 Background, Own, Shadows, Own, Kids, Own};

// ---- Backgrounds ----

constexpr kit::Picture background(const char* name, const char* path) { return {name, path, 2048, 1536, 1024, 768}; }

// ---- Mist ----

// Mist particles are the mist picture, born on a line 80 units either side of
// their emitter at alpha 0 and living 80 s.
constexpr const char* mistImage = "images/jurassique/p8_brume.png";
// The picture's own size, shared by the particles and the drifting pictures; each use scales it.
constexpr float mistWidth = 2049, mistHeight = 214;
using particles::Shape;

const weather::Type entreMist[] = {
    {"brume_entre",
     {.image = mistImage, .width = mistWidth, .height = mistHeight, .shape = Shape::Line, .radius = 80,
      .lifeMs = 80000, .speed = 30, .speedVariation = 100, .spread = 10, .alpha = 0, .fadeIn = 0.5f, .scale = 0.7f,
      .scaleVariation = 0.5f}}};
// The one emitter in these tables that sets `loops` to false; the other four keep the default.
constexpr weather::Emitter entreEmitters[] = {
    {.name = "E_brume", .type = "brume_entre", .x = 20, .y = 800, .direction = 90, .loops = false, .rate = 2,
     .durationMs = 4000, .delayMs = 500}};

const weather::Type deadBMist[] = {
    {"brume_deadB",
     {.image = mistImage, .width = mistWidth, .height = mistHeight, .shape = Shape::Line, .radius = 80,
      .lifeMs = 80000, .speed = 50, .speedVariation = 100, .spread = 20, .alpha = 0, .fadeIn = 0.5f, .scale = 0.7f,
      .scaleVariation = 0.5f}}};
// Direction 90 sends the mist to the right from x 20, just inside the left edge. The rock pile's
// emitter does the reverse with -90 from x 2200.
constexpr weather::Emitter deadBEmitters[] = {
    {.name = "E_brume", .type = "brume_deadB", .x = 20, .y = 1200, .direction = 90, .rate = 1, .durationMs = 1500,
     .delayMs = 500}};

const weather::Type dentMist[] = {
    {"brume_dent",
     {.image = mistImage, .width = mistWidth, .height = mistHeight, .shape = Shape::Line, .radius = 80,
      .lifeMs = 80000, .speed = 70, .speedVariation = 100, .spread = 20, .alpha = 0, .fadeIn = 0.5f, .scale = 0.7f,
      .scaleVariation = 0.5f}}};
constexpr weather::Emitter dentEmitters[] = {
    {.name = "E_brume", .type = "brume_dent", .x = 20, .y = 1300, .direction = 90, .rate = 1, .durationMs = 1500,
     .delayMs = 500}};

// Beyond the right edge, inside the rock pile, blowing left and rising a little.
const weather::Type empilMist[] = {
    {"brume_empil",
     {.image = mistImage, .width = mistWidth, .height = mistHeight, .shape = Shape::Line, .radius = 100,
      .lifeMs = 80000, .speed = 50, .speedVariation = 20, .spread = 10, .weight = -0.001f, .alpha = 0,
      .fadeIn = 0.3f, .fadeOut = 0.2f, .fadeOutDelayMs = 2500, .scale = 0.2f, .scaleVariation = 0.3f}}};
constexpr weather::Emitter empilEmitters[] = {
    {.name = "E_brume", .type = "brume_empil", .x = 2200, .y = 750, .direction = -90, .rate = 1,
     .durationMs = 1000, .delayMs = 500}};

const weather::Type careBMist[] = {
    {"brume_careB",
     {.image = mistImage, .width = mistWidth, .height = mistHeight, .shape = Shape::Line, .radius = 80,
      .lifeMs = 80000, .speed = 20, .speedVariation = 60, .spread = 20, .alpha = 0, .fadeIn = 0.7f, .fadeOut = 0.2f,
      .fadeOutDelayMs = 2500, .scale = 0.7f, .scaleVariation = 0.5f}}};
constexpr weather::Emitter careBEmitters[] = {
    {.name = "E_brume", .type = "brume_careB", .x = 100, .y = 800, .direction = 90, .rate = 1, .durationMs = 1500,
     .delayMs = 500}};

// Starts at alpha 0 and shows only as its drift fades it in. At twice its size it is 4098 wide, so
// around x 500 it reaches from -1549 to 2549 and covers the 2048-wide screen; at the drift's end,
// x 1500, it reaches from -549 to 3549 and still does.
constexpr kit::Picture mistPicture{"p8_brume", mistImage, mistWidth, mistHeight, 500, 1150, 0, 2, 2};
constexpr Drift deadBDrift[] = {{mistPicture, 1, 2000, 1500, 2, 2, 10000}};
// The same drift as the one above, faded in over 1 s instead of 2 s.
constexpr Drift dentDrift[] = {{mistPicture, 1, 1000, 1500, 2, 2, 10000}};
// Grows from its own size to double while it moves right. Its left edge goes from 1000 - 1024.5 =
// -24.5 to 2000 - 2049 = -49, so it stays off the screen although the centre moves 1000 units.
constexpr Drift fractureDrift[] = {{kit::Picture{"p8_brume", mistImage, mistWidth, mistHeight, 1000, 1150, 0, 1, 1},
                                    1, 500, 2000, 2, 2, 15000}};
constexpr const char* fogImage = "images/jurassique/p13_brouillard.png";
// The fog works the other way round from the mist: it starts visible and fades to 0 over the same
// time as it drifts, so it is gone when the movement ends. The second picture is mirrored, and its
// target scale is negative too; a positive one would squeeze it through zero width on the way. The
// third has a stash name, so its drift can be reached later.
constexpr Drift deadAlloFog[] = {
    {{"p13_brouillard", fogImage, 1874, 202, 900, 700, 0.64f}, 0, 30000, 2500, 1.5f, 1.5f, 30000},
    {{"p13_brouillard", fogImage, 1874, 202, 1000, 950, 0.2f, -1, 1}, 0, 50000, 2500, -1.5f, 1, 50000},
    {{"p13_brouillard", fogImage, 1874, 202, 1300, 850, 0.3f}, 0, 30000, -1500, 1.5f, 1.5f, 30000, "brouillard"},
};

// ---- Children and their shadows ----

constexpr const char* shadowImage = "images/jurassique/shadow_kid.png";
// A negative `xScale` mirrors the shadow, and its size widens or narrows it; the height stays the
// same.
constexpr kit::Picture shadow(float x, float y, float alpha = 1, float xScale = 1) {
    return {"shadow_kid", shadowImage, 232, 104, x, y, alpha, xScale, 1};
}
// One wide shadow serves both children. It is centred at 840, midway between 720 and 960, and is
// 232 * 1.6 = 371 wide, so it reaches from about 654 to 1026.
constexpr kit::Picture deadBShadows[] = {shadow(840, 1495, 1, -1.6f)};
// In this list and the two below, each shadow has its child's x and lies 20 units lower, as with
// the boy at 860, 1480 and his shadow at 860, 1500. A child moved in the room table needs its
// shadow moved here.
constexpr kit::Picture fractureShadows[] = {shadow(860, 1500), shadow(1120, 1515)};
constexpr kit::Picture deadAlloShadows[] = {shadow(1400, 1470, 0.7f), shadow(1650, 1490, 0.7f)};
constexpr kit::Picture balanceShadows[] = {shadow(1100, 1480), shadow(1350, 1500)};

constexpr const char* boy = "kid_boy_back34";
constexpr const char* girl = "kid_girl_back34";
constexpr const char* girlFront = "kid_girl_bk_front";
constexpr float kidScale = 0.8f;

// A child: never the "set@2" pictures, looping "animation" from its own slot.
constexpr common::explore::Skeleton kid(const char* name, main::Slot* slot, float x, float y, bool mirrored = false) {
    // Only the horizontal scale changes sign, so a mirrored child turns round on the spot and
    // keeps its height.
    return {name, x, y, mirrored ? -kidScale : kidScale, kidScale, "animation", slot, 1, nullptr, true};
}

// A missing "labBrief" reads as 0, so the entrance's line is said until something stores another
// value. These conditions are functions, not values, because the table is built once and they must
// be asked at each entry.
bool labBriefZero() { return main::pref->num("labBrief", 0) == 0; }
bool doorShut() { return dispose_all::gameDent == 0; }
// An empty value means the rock has not fallen; whatever value is stored, even a zero, counts as
// fallen.
bool rockOnItsLedge() { return !dispose_all::gameAllo.has_value(); }

// `row` indexes this table by room id, so the rows must follow the order of the
// `radar_rules::Room` enum. A misplaced row would give one room the pictures and steps of another,
// while its screen name would still follow the id written in it. The two children of a row need
// different slots, and each row needs a robot builder, since it is called without a null check.
const Room nine[radar_rules::roomCount] = {
    {R::DeadB, "J_deadB", background("p19_fond_deadb", "images/jurassique/p19_fond_deadb.jpg"),
     {"lab_bloque", "audio/voix_off/jurassique/lab_bloque.mp3"}, robot::robot_lab_deadB, deadBDrift,
     {deadBMist, deadBEmitters}, &main::main, deadBShadows,
     {{kid(boy, &main::spine_go2, 720, 1480), kid(girl, &main::spine_go3, 960, 1500)}}, deadBOrder},
    {R::Dent, "J_dent", background("p12_fon_labdent", "images/jurassique/p12_fon_labdent.jpg"),
     {"lab_porte", "audio/voix_off/jurassique/lab_porte.mp3", 0, doorShut}, robot::robot_lab_dent, dentDrift,
     {dentMist, dentEmitters}, &main::main, {},
     {{kid(boy, &main::spine_go2, 800, 1480), kid(girlFront, &main::spine_go3, 1050, 1500)}},
     dentOrder},
    {R::Entre, "J_entre", background("p8_fond_lab_entr", "images/jurassique/p8_fond_lab_entr.jpg"),
     {"lab_entre1", "audio/voix_off/jurassique/lab_entre_1.mp3", 0, labBriefZero}, robot::robot_lab_entre, {},
     {entreMist, entreEmitters}, &main::main, {},
     {{kid(boy, &main::spine_go2, 860, 1480), kid(girl, &main::spine_go3, 1110, 1500)}}, entreOrder},
    {R::Care, "J_carefour", background("p9_fon_lab_carf", "images/jurassique/p9_fon_lab_carf.jpg"),
     {"lab_carefour", "audio/voix_off/jurassique/lab_perdu.mp3", 1500}, robot::robot_lab_entre, {}, {}, nullptr, {},
     {{kid(boy, &main::spine_go2, 1320, 1480, true), kid(girl, &main::spine_go3, 1080, 1500, true)}},
     careOrder},
    {R::Empil, "J_empil", background("p10_fond_empile", "images/jurassique/p10_fond_empile.jpg"),
     {"lab_caillou", "audio/voix_off/jurassique/lab_caillou.mp3"}, robot::robot_empil, {},
     {empilMist, empilEmitters}, nullptr, {},
     // The children stand on the right, clear of the falling rock and the feather.
     {{kid(boy, &main::spine_go2, 1680, 1480), kid(girl, &main::spine_go3, 1890, 1500)}}, empilOrder},
    {R::Fracture, "J_fractur", background("p18_fond_fracture", "images/jurassique/p18_fond_fracture.jpg"),
     {"lab_bloque", "audio/voix_off/jurassique/lab_bloque.mp3"}, robot::robot_lab_fracture, fractureDrift, {},
     nullptr, fractureShadows,
     {{kid(boy, &main::spine_go, 860, 1480), kid(girl, &main::spine_go2, 1120, 1495)}},
     fractureOrder},
    {R::DeadAllo, "J_deadAllo", background("p13_dead_fond", "images/jurassique/p13_dead_fond.jpg"),
     {"lab_cera", "audio/voix_off/jurassique/lab_cera.mp3", 0, rockOnItsLedge, 3500, "newTimer_voic"},
     robot::robot_Allo, deadAlloFog, {}, nullptr, deadAlloShadows,
     {{kid(boy, &main::spine_go2, 1400, 1450), kid(girl, &main::spine_go3, 1650, 1470)}},
     deadAlloOrder},
    {R::Balance, "J_balanc", background("p17_fon_lab_balanc", "images/jurassique/p17_fon_lab_balanc.jpg"),
     {"lab_balanc", "audio/voix_off/jurassique/lab_balanc.mp3"}, robot::robot_balanc, {}, {}, nullptr,
     balanceShadows,
     {{kid(boy, &main::spine_go2, 1100, 1460), kid(girlFront, &main::spine_go3, 1350, 1480)}},
     balanceOrder},
    {R::CareB, "J_careB", background("p14_fond_carrb", "images/jurassique/p14_fond_carrb.jpg"),
     {"lab_careb", "audio/voix_off/jurassique/lab_careb.mp3", 700}, robot::robot_lab_careB, {},
     {careBMist, careBEmitters}, &main::main, {},
     {{kid(boy, &main::spine_go2, 1260, 1470, true), kid(girl, &main::spine_go3, 1500, 1490)}},
     careBOrder},
};

// ---- The steps ----

// After a walk to a side room of block 1 in this launch, the entrance starts
// the labyrinth over; solved puzzles stay solved.
void resetLabyrinth() {
    // The state is a copy: nothing changes for the rest of the game until `toShared` writes it
    // back, and the early return leaves it untouched.
    auto state = radar_rules::State::fromShared();
    if (state.labFlag != 1) return;
    radar_rules::startOver(state);
    state.toShared();
}

// Reads the shared state afresh, changes this room's flag and the block's radar value, and writes
// it back whole, so the other rooms' flags are kept.
void setRoomFlag(const Room& r) {
    auto state = radar_rules::State::fromShared();
    const auto& room = radar_rules::rooms[r.id];
    state.setFlag(r.id, 1);
    state.initRadar = radar_rules::initRadarOf(room.block);
    state.toShared();
}

// Says the line now or sets a timer for it. A row without a field, or whose condition fails, stays
// silent and sets no timer.
void say(const VoiceLine& v) {
    if (!v.field || (v.when && !v.when())) return;
    // Two kinds of waiting: `delayMs` is handed on with a file loaded at once, as the crossroads
    // does with 1500, while `loadAfterMs` puts off the loading itself, as the Ceratosaurus room
    // does with 3500.
    if (v.loadAfterMs > 0) {
        std::string field = v.field, file = v.file;
        double delay = v.delayMs;
        // What the room was waiting for may have come meanwhile: the
        // Ceratosaurus room's hint is not said once its rock has fallen.
        kit::stashTimer(v.timer ? v.timer : "voice", v.loadAfterMs, [field, file, delay, when = v.when] {
            if (when && !when()) return;
            kit::loadAndSay(field, file, delay);
        });
        return;
    }
    kit::loadAndSay(v.field, v.file, v.delayMs);
}

// Places each picture in its starting state and runs two transitions on it, one for alpha and one
// for position and scale. They are apart because their times differ: the door room's mist fades in
// within 1 s but moves for 10 s.
void drift(Frame& f) {
    for (const auto& d : f.room.mistPictures) {
        auto im = kit::place(f.layer, d.picture);
        transition::to(im, {.alpha = d.alphaTo, .time = d.alphaMs, .transition = Easing::OutQuad});
        engine::transition::Params move{.x = d.toX, .xScale = d.toXScale, .yScale = d.toYScale, .time = d.moveMs,
                                        .transition = Easing::OutQuad};
        if (d.stash)
            kit::stashTransition(d.stash, im, move);
        else
            transition::to(im, move);
        // Kept in the table's order, so a later own step can pick a picture by its index in the
        // row.
        f.mistPictures.push_back(im);
    }
}

// Until this step runs, both entries of `f.kids` are null, so an own step that handles the
// children has to come after it.
void kids(Frame& f) {
    for (size_t i = 0; i < f.room.kids.size(); ++i) f.kids[i] = common::explore::skeleton(f.layer, f.room.kids[i]);
}

void take(Step s, Frame& f) {
    const Room& r = f.room;
    switch (s) {
        // This and the visit flag only change the preferences in memory. In each of the nine
        // orders `Save` comes after both, so one save stores the two together.
        case ResumePoint: main::pref->set("varscreen", scene(r)); break;
        case VisitFlag: main::pref->set(r.visitFlag, 1); break;
        case Save: main::pref->save(); break;
        case Reset: resetLabyrinth(); break;
        case Voice: say(r.voice); break;
        case Music: sfx::ensureMusic(labMusic); break;
        case Toolbar: palette_iphone::callpal(); break;
        case RoomFlag: setRoomFlag(r); break;
        case Radar: radar::radar(); break;
        case Robot: r.robot(); break;
        case Background:
            f.background = kit::place(f.layer, r.background);
            // An own step may run before this one, as in the rock-pile and door rooms; sending the
            // background to the back keeps it behind anything already in the layer.
            f.background->toBack();
            break;
        case Shadows:
            for (const auto& p : r.shadows) f.shadows.push_back(kit::place(f.layer, p));
            break;
        case MistPicture: drift(f); break;
        case Kids: kids(f); break;
        case MistParticles:
            // An own step that wants the mist in a layer of its own must set `mistLayer` before
            // this step.
            f.emitters = weather::start(f.mistLayer ? f.mistLayer : f.layer, r.mist, r.mistSlot);
            break;
        // Not reached from `build`, which handles own steps itself.
        case Own: break;
    }
}

}  // namespace

std::span<const Room> rooms() { return nine; }
// No range check: the id must be one of the nine rooms.
const Room& row(radar_rules::Room id) { return nine[id]; }
const char* scene(const Room& r) { return radar_rules::rooms[r.id].scene; }

// Matches the row's nth `Own` step with the nth function given. With fewer functions the remaining
// own steps do nothing; with more, the extra ones never run. The dead end of block 2, for
// instance, has three own steps and gives three functions.
engine::GroupPtr build(const Room& r, std::initializer_list<OwnStep> own) {
    // The `Frame` lives only for this call. A listener or timer set in an own step must copy the
    // pointers it needs out of it, not keep a reference to it.
    Frame f{r, std::make_shared<engine::Group>(), nullptr, nullptr, nullptr, {}, {}, {}, {}};
    // The layer is the root at first; an own step that swaps it moves the pictures of all later
    // steps, while the root is still what is returned.
    f.layer = f.root;
    auto next = own.begin();
    for (Step s : r.order) {
        if (s != Step::Own) {
            take(s, f);
            continue;
        }
        if (next != own.end()) (*next++)(f);
    }
    return f.root;
}

// Rectangle first, then text, so the text lies on top. Both hang in one group, and its alpha hides
// or shows them together.
engine::GroupPtr factPanel(const engine::GroupPtr& parent, const Fact& fact) {
    auto g = engine::display::newGroup(parent);
    g->name = factPanelName;
    const auto& p = fact.panel;
    kit::rect(g, fact.panel, {0, 0, 0, 150});
    // The column is centred by half the spare width: for the lizard's fact, 1020 + (530 - 490) / 2
    // = 1040, with the text 20 units below the panel's top.
    auto text = engine::display::newText(g, fact.text, p.left + (p.width - fact.column) / 2, p.top + 20,
                                         interface::robot::figure::systemFont, 33, fact.column, 0,
                                         engine::TextAlign::Center);
    text->setTextColor(255, 255, 255);
    g->alpha = 0;
    return g;
}

void factZone(const engine::GroupPtr& parent, const Fact& fact, const engine::GroupPtr& panel) {
    auto z = kit::zone(parent, fact.zone, factZoneName);
    // The weak pointer keeps the zone from holding the panel alive; if the panel is gone, a tap
    // only clicks.
    kit::onTapDo(z, [w = std::weak_ptr(panel)] {
        sfx::playSound("but_blip1", 0);
        if (auto p = w.lock()) transition::to(p, {.alpha = 1, .time = 500, .transition = Easing::OutQuad});
    });
}

// A null card is accepted and ignored, but `blockChange` is called unchecked and must be a real
// function.
void miniMapCard(const engine::ObjPtr& card, void (*blockChange)()) {
    if (!card) return;
    card->onTap([blockChange](engine::TapEvent& e) {
        // Disarmed before anything else, so a quick second tap cannot change the block twice.
        e.target->onTap(nullptr);
        sfx::playSound("but_echo6", 0);
        kit::stashTimer("foot", 1500, [] { sfx::playSound("footsteps", 0); });
        // Has to come before the card's own line, which it would otherwise cut off.
        sfx::shutVoice();
        kit::loadAndSay("lab_minicarte", "audio/voix_off/jurassique/lab_minicarte.mp3");
        blockChange();
        return true;
    });
}

}  // namespace game::jurassique::lab_frame
