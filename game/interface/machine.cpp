/*
 * Builds the time machine's cockpit and takes the player from the controls to the next era's
 * landing. machine_go places the pictures into one shared Machine, wires the taps and then picks a
 * first briefing or a panel that is lit at once. On the first visit each step opens the next: note
 * button, note sheet, lever, lit panel, jump button. The choice of era travels through the saved
 * keys "epoch" and "ship_pos", written just before the screen changes. Two flags in Machine,
 * jumpArmed and jumping, decide whether the button and the era labels still react.
 */
#include "game/interface/machine.hpp"

#include <array>
#include <map>
#include <memory>

#include "engine/audio.hpp"
#include "engine/device.hpp"
#include "engine/particles.hpp"
#include "engine/scene.hpp"
#include "engine/storage.hpp"
#include "game/common/fit.hpp"
#include "game/common/screen_kit.hpp"
#include "game/common/screen_state.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/robot.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/palette_iphone.hpp"
#include "game/common/weather.hpp"

namespace game::interface::machine {

// Handle of the delay that onLever starts for the robot's bubble. It has external linkage, unlike
// the helpers in the unnamed namespace below, so it can be reached by name from elsewhere.
engine::TimerHandle timerRobot;

namespace {

using common::kit::Picture;
using engine::Easing;
namespace display = engine::display;
namespace particles = engine::particles;
namespace kit = common::kit;

// In order: the era's key, its label picture on the panel, the screen a jump leads to, and the
// camp stored in "ship_pos". "manoir" is not an era here, so eraOf returns null for it. Callbacks
// and eraOf hand out references and pointers into this array, which is sound because it lives as
// long as the program.
constexpr Era eras[] = {
    {"trias", "txt_trias", "trias.trias_Tlanding", "trias_camps"},
    {"jurassique", "txt_jurassique", "jurassique.jur_landing", "jur_camps"},
    {"cretace", "txt_cretace", "cretace.cre_landing", "cre_camps"},
};
constexpr const char* crashFilm = "cretace.cre_accident_cut";

// The screen group, back to front; the window view's file is chosen at build.
constexpr Picture window{"fond_epoch", "", 1578, 1015, 1010, 559};
constexpr Picture warpRing{"circleWarp", "images/machine/circlewarp.png", 386, 388, 1024, 550, 0};
constexpr float smokeX = 1024, smokeY = 600;
// Placed in this order, so a later entry covers an earlier one. The right highlight and triangle
// reuse the left files, mirrored by the -1. The parts that onLever brings in start small or low
// and transparent, and laterVisit must set those same values by hand.
constexpr Picture panelBack[] = {
    {"highlight_lat", "images/trias/p4_highlight_lat.png", 363, 268, 473, 565, 0},
    {"highlight_right", "images/trias/p4_highlight_lat.png", 363, 268, 1530, 560, 0, -1},
    {"highlight_centr", "images/trias/p4_highlight_centr.png", 410, 195, 1015, 505, 0},
    {"triangle_latera", "images/trias/p4_triangle_latera.png", 145, 95, 506, 663, 0},
    {"triangle_centra", "images/trias/p4_triangle_centra.png", 149, 85, 1028, 597, 0},
    {"triangle_right", "images/trias/p4_triangle_latera.png", 145, 95, 1515, 663, 0, -1},
    {"fond_interface", "images/trias/p4_fond_interface.png", 1690, 353, 1014, 800, 0},
    {"txt_trias", "images/trias/p4_txt_trias.png", 257, 264, 456, 510, 0, 0.5f, 0.5f},
    {"txt_cretace", "images/trias/p4_txt_cretace.png", 227, 266, 1553, 503, 0, 0.5f, 0.5f},
    {"txt_jurassique", "images/trias/p4_txt_jurassique.png", 308, 229, 1027, 454, 0, 0.5f, 0.5f},
    {"bouton", "images/trias/p4_bouton.png", 266, 267, 1025, 782, 0, 0.2f, 0.2f},
    {"fond", "images/trias/p4_fond.png", 2048, 1536, 1024, 768},
    {"lumieres", "images/trias/p4_lumieres.png", 2257, 1232, 1059, 652, 0},
    {"but_note", "images/trias/p4_but_note.png", 191, 194, 1900, 200, 0},  // y below the top offset
};
constexpr float kidsX = 1000, kidsY = 1020;
// Placed after the children's skeleton, so these cover it.
constexpr Picture panelFront[] = {
    {"fauteil", "images/trias/p4_fauteil.png", 1614, 549, 1020, 1287},
    {"note", "images/trias/p4_note.png", 1451, 1284, 1007, 768, 0, 0.5f, 0.5f},
    {"but_levier", "images/rado/p1_bouton_right.png", 176, 176, 827, 1050, 0, 0.85f, 0.85f, 90},
    {"triangle", "images/trias/p4_triangle.png", 43, 38, 992, 976, 0},
    {"bloc_front", "images/machine/bloc_front.png", 1701, 212, 1035, 1450},
};
// The lever picture takes no tap itself: this rectangle does, and it stays hidden until
// onNoteSheet has brought the lever in.
constexpr kit::Zone leverZone{600, 900, 400, 500};

// The parts that fade out when a jump starts.
constexpr std::array<const char*, 11> jumpFades = {
    "txt_trias", "txt_jurassique", "txt_cretace", "highlight_lat", "highlight_centr", "highlight_right",
    "triangle_latera", "triangle_centra", "triangle_right", "fond_interface", "bouton"};

// An era as chosen on the panel: label alphas (Triassic, Jurassic, Cretaceous), its highlight and triangle.
struct Presentation {
    std::string_view epoch;
    // Same order as labelNames, since present() pairs the two by index.
    float labels[3];
    const char* highlight;
    float highlightAlpha;
    const char* triangle;
};
constexpr Presentation presentations[] = {
    {"trias", {1, 0.5f, 0.5f}, "highlight_lat", 1, "triangle_latera"},
    {"jurassique", {0.5f, 1, 0.5f}, "highlight_centr", 0.7f, "triangle_centra"},
    {"cretace", {0.5f, 0.5f, 1}, "highlight_right", 1, "triangle_right"},
};
// These three lists name all the parts that present() sets, so a picture named in a presentation
// must also stand here, or it would never light.
constexpr const char* labelNames[3] = {"txt_trias", "txt_jurassique", "txt_cretace"};
constexpr const char* highlights[3] = {"highlight_lat", "highlight_centr", "highlight_right"};
constexpr const char* triangles[3] = {"triangle_latera", "triangle_centra", "triangle_right"};

// The first visit's briefing, from the build.
constexpr double robotSoundAt = 2000, robotLineAt = 3000, noteSlideAt = 11000, noteLineAt = 11500;
constexpr float noteButtonTurned = -20, noteButtonToX = 1650;
// The first counts from the build, the second from the tap that closes the note sheet.
constexpr double noteSheetArmAt = 1700, leverAfterNote = 7000;
// The power-up, from the lever tap.
constexpr double hudAt = 1200, dingsAt[3] = {1600, 2000, 2600}, powerLineAt = 3000, robotBubbleAt = 5000;
// The jump, from its start.
constexpr double jumpLineAt = 55, sceneChangeAt = 10000, panelFadeMs = 1500;
// Ring n (0 to 2) starts its fade at 6500 + 500n and its growth at 6700 + 500n. The last ring
// therefore grows from 7700 to 9700 ms, just inside the 10000 ms at which the screen changes;
// longer timings would be cut off.
constexpr double ringFadeAt = 6500, ringGrowAt = 6700, ringStep = 500, ringFadeMs = 200, ringGrowMs = 2000;

// For example "manoir" and "machine_brief1" give "audio/voix_off/manoir/machine_brief1.mp3".
std::string voiceFile(std::string_view folder, std::string_view name) {
    return "audio/voix_off/" + std::string(folder) + "/" + std::string(name) + ".mp3";
}

// A spoken line: the name it is handed to the kit under, then the folder and file that pathOf
// joins. Name and file may differ, as in brief4.
struct Line {
    const char* field;
    const char* folder;
    const char* file;
};
constexpr Line brief1{"machine_brief1", "manoir", "machine_brief1"};
constexpr Line robBrief{"rob_machinebrief", "manoir", "rob_machinebrief"};
constexpr Line brief2{"machine_brief2", "manoir", "machine_brief2"};
constexpr Line brief3{"machine_brief3", "manoir", "machine_brief3"};
constexpr Line brief4{"machine_brief4", "manoir", "machine_brief4b"};
constexpr Line brief5{"machine_brief5", "manoir", "machine_brief5"};
constexpr Line jumpLines[2] = {{"avant", "generique", "gen_avant"}, {"go", "generique", "gen_go"}};

std::string pathOf(const Line& l) { return voiceFile(l.folder, l.file); }

// Dereferences main::pref without a check, so the box must be open before this screen is built.
engine::Box& pref() { return *main::pref; }

// The screen on show.
struct Machine {
    // The pictures of panelBack and panelFront by name. The transparent comparator lets operator[]
    // search with a string_view without building a string.
    std::map<std::string, std::shared_ptr<engine::Image>, std::less<>> parts;
    std::shared_ptr<engine::Rect> leverZone;
    std::shared_ptr<engine::Skeleton> kids;
    std::array<std::shared_ptr<engine::Image>, 3> rings;
    particles::Emitter smoke;
    std::optional<std::string> selected;  // the era tapped on the panel
    // Set once the jump button has fully appeared, cleared by warp(). Until then a tap on the
    // button does nothing.
    bool jumpArmed = false;
    bool jumping = false;  // a jump has started: nothing on the panel reacts any more

    // An unknown name yields a shared null pointer and adds no entry, unlike the map's own
    // operator[]. Callers that dereference at once rely on the name being in the panel arrays.
    const std::shared_ptr<engine::Image>& operator[](std::string_view name) const {
        static const std::shared_ptr<engine::Image> none;
        auto it = parts.find(name);
        return it == parts.end() ? none : it->second;
    }
};
using MachinePtr = std::shared_ptr<Machine>;

// The jump's particles: stars, spheres and clouds from one looping emitter, stopped until a jump.
const common::weather::Type smokeTypes[] = {
    {"star",
     {.image = "images/trias/p4_star.png", .width = 128, .height = 128, .lifeMs = 5000, .speed = 20,
      .speedChange = 3, .spread = 360, .removeOffScreen = false, .alpha = 0, .fadeIn = 0.3f, .fadeOut = 0.2f,
      .fadeOutDelayMs = 2000, .scale = 0.2f, .scaleVariation = 0.15f, .scaleIn = 0.2f, .rotationVariation = 360}},
    {"sfer",
     {.image = "images/trias/p4_sfer.png", .width = 133, .height = 133, .color = {220, 150, 200, 255},
      .colorChange = {-50, -100, -80, 0}, .lifeMs = 5000, .speed = 100, .speedChange = 2, .spread = 360,
      .faceMotion = true, .removeOffScreen = false, .alpha = 0, .fadeIn = 0.3f, .scale = 0.2f,
      .scaleVariation = 1, .scaleIn = 2, .rotationVariation = 360}},
    {"Clouds2",
     {.image = "images/trias/p4_sfer.png", .width = 256, .height = 256, .blend = engine::BlendMode::Add,
      .color = {220, 150, 255, 255}, .colorChange = {-50, -100, -80, 0}, .shape = particles::Shape::Ring,
      .radius = 10, .lifeMs = 9000, .speed = 150, .spread = 360, .removeOffScreen = false, .alpha = 0,
      .fadeIn = 0.2f, .fadeOut = 1, .fadeOutDelayMs = 5000, .scale = 0.25f, .scaleVariation = 1, .scaleIn = 1.5f}},
};
// The three entries share one name, and only the first gives the position and the held flag.
// smoke() keeps the first emitter returned, which is the one warp() starts.
constexpr common::weather::Emitter smokeEmitter[] = {
    {.name = "Smoke1", .type = "star", .x = smokeX, .y = smokeY, .rate = 15, .durationMs = 9999, .held = true},
    {.name = "Smoke1", .type = "sfer", .rate = 7, .durationMs = 9999},
    {.name = "Smoke1", .type = "Clouds2", .rate = 3, .durationMs = 9999},
};

void smoke(Machine& m, const engine::GroupPtr& group) {
    m.smoke = common::weather::start(group, {smokeTypes, smokeEmitter}).front();
}

// The era presentation: the chosen era's label bright, its highlight and triangle lit, the others dim or dark.
void present(Machine& m, std::string_view epoch, double ms) {
    // An era without a presentation leaves the panel as it stands. For "jurassique" the labels go
    // to 0.5, 1 and 0.5, highlight_centr to 0.7, triangle_centra to 1, and the other highlights
    // and triangles to 0.
    const Presentation* p = nullptr;
    for (auto& q : presentations)
        if (q.epoch == epoch) p = &q;
    if (!p) return;
    auto set = [&](const char* name, float alpha) {
        auto& o = m[name];
        if (!o) return;
        // Zero time writes the alpha directly, with no transition, so laterVisit shows the panel
        // already lit.
        if (ms <= 0) {
            o->alpha = alpha;
            return;
        }
        engine::transition::to(o, {.alpha = alpha, .time = ms, .transition = Easing::OutExpo});
    };
    for (int i = 0; i < 3; ++i) set(labelNames[i], p->labels[i]);
    // The string_view makes this compare the text; two plain const char* would compare addresses.
    for (auto* h : highlights) set(h, h == std::string_view(p->highlight) ? p->highlightAlpha : 0.f);
    for (auto* t : triangles) set(t, t == std::string_view(p->triangle) ? 1.f : 0.f);
}


// The pointer arrow swings to and fro, endlessly, shown or not.
void swing(const std::shared_ptr<engine::Image>& arrow) {
    // 992 is the x at which the arrow is placed, so the swing goes out and comes back to its
    // start. onLever and laterVisit only have to raise its alpha.
    kit::pingPong(arrow, {.x = 1071, .time = 1200}, {.x = 992, .time = 1200});
}

// A jump's common part: the panel fades, the smoke rises, three warp rings open.
void warp(const MachinePtr& m) {
    // Set before anything else: from here on onJump, onLabel and armJump all return early, so a
    // second tap cannot start a second jump or relight the fading panel.
    m->jumping = true;
    m->jumpArmed = false;
    for (auto* name : jumpFades) {
        auto& o = (*m)[name];
        // Stops what still runs on the part, such as the button's endless pulse or a label's
        // change of brightness, which would otherwise work alongside the fade.
        engine::transition::cancel(o);
        engine::transition::to(o, {.alpha = 0, .time = panelFadeMs, .transition = Easing::OutExpo});
    }
    if (auto& lever = (*m)["but_levier"]) {
        engine::transition::cancel(lever);
        engine::transition::to(lever, {.alpha = 0, .time = panelFadeMs, .transition = Easing::OutExpo});
    }
    m->smoke.start();
    for (int n = 0; n < 3; ++n) {
        auto& ring = m->rings[n];
        ring->xScale = ring->yScale = 0.1f;
        // The stash names run from warp1 to warp6: ring 0 takes 1 and 2, ring 2 takes 5 and 6.
        // Each needs its own name, as fade and growth of one ring overlap.
        kit::stashTransition("warp" + std::to_string(2 * n + 1), ring,
                             {.alpha = 1, .time = ringFadeMs, .delay = ringFadeAt + ringStep * n,
                              .transition = Easing::InExpo});
        kit::stashTransition("warp" + std::to_string(2 * n + 2), ring,
                             {.xScale = 8, .yScale = 8, .time = ringGrowMs, .delay = ringGrowAt + ringStep * n,
                              .transition = Easing::InExpo});
    }
}

// random gives 1 or 2, shifted here to index 0 or 1.
const Line& randomJumpLine() { return jumpLines[engine::device().random(1, 2) - 1]; }

// The era jump: the machine fades out its sounds, hums and leaves for the era's landing 10 s later.
void eraJump(const MachinePtr& m, const Era& era, bool firstTrip) {
    for (int c = 1; c <= 4; ++c) engine::audio::fadeOut(c, 2500);
    engine::audio::fadeOut(5, 50);
    sfx::playMusic("timeJump");
    // The first trip says its own line; later jumps one of two at random.
    const Line& said = firstTrip ? brief5 : randomJumpLine();
    // The capture by reference outlives this function safely in terms of lifetime: both choices
    // are constants at namespace scope, and the conditional yields a reference to one of them, not
    // a copy.
    kit::stashTimer("newTimervoice", jumpLineAt, [&said] { kit::sayLine(said.field, pathOf(said)); });
    // allCluesJump needs both flags at 1, so clearing invMem here keeps the next entry from
    // jumping by itself unless it is set again.
    dispose_all::videoMem = 1;
    dispose_all::invMem = 0;
    warp(m);
    kit::stashTimer("timer_go", sceneChangeAt,
                    [landing = std::string(era.landing)] { common::kit::leaveNow(landing); });
}

void onJump(const MachinePtr& m) {
    if (!m->jumpArmed || m->jumping) return;
    // The era to compare with the chosen one. "manoir" here means that no trip has been made yet.
    const std::string epochMem = pref().str("epochMem");
    const bool firstTrip = epochMem == "manoir";
    if (firstTrip && robot::briefWipe) robot::briefWipe();
    pref().set("go_machine", 1);
    pref().set("go_ave", 0);
    pref().save();
    // A tapped label is stored only now, so trying several labels leaves the saved era alone. With
    // no label tapped, "epoch" stays as the lever or laterVisit left it.
    if (m->selected) {
        if (auto* e = eraOf(*m->selected)) {
            pref().set("ship_pos", std::string(e->camp));
            pref().set("epoch", std::string(e->epoch));
            pref().save();
        }
    }
    auto* era = eraOf(pref().str("epoch"));
    // Choosing the era held in "epochMem" starts no jump and leaves the button armed. With "trias"
    // there and "cretace" tapped, "ship_pos" becomes "cre_camps" and the jump leads to
    // "cretace.cre_landing". On the first trip "manoir" matches no era, so it goes ahead whichever
    // era is chosen.
    if (era && era->epoch != epochMem) eraJump(m, *era, firstTrip);
}

void onLabel(const MachinePtr& m, const Era& era) {
    if (m->jumping) return;
    sfx::playSound("but_echo6", 0);
    present(*m, era.epoch, 1500);
    m->selected = std::string(era.epoch);
}

void armJump(const MachinePtr& m) {
    if (!m->jumping) m->jumpArmed = true;
}

// The lever powers the machine up: the panel lights up on the Triassic.
void onLever(const MachinePtr& m) {
    // Hiding the zone and dropping its handler makes the lever work once; a second tap would
    // restart the sounds and the whole power-up.
    m->leverZone->isVisible = false;
    m->leverZone->onTap(nullptr);
    pref().set("epoch", "trias");
    sfx::playMusic("machine");
    sfx::playSound("power", 0);
    sfx::playSound("clic_meca", 0);
    if (m->kids) {
        m->kids->setAnimation("launch", false);
        // Queued behind "launch": the children return to their looping stance when it ends.
        m->kids->addAnimation("stand", true, 0);
    }
    kit::stashTimer("newTimer_snd1", hudAt, [] { sfx::playSound("hud", 0); });
    for (int i = 0; i < 3; ++i)
        kit::stashTimer("newTimer_snd" + std::to_string(i + 2), dingsAt[i], [] { sfx::playSound("hud_ding", 0); });
    // A missing key counts as 1. Clearing it here, at the lever, means that a player who leaves
    // earlier hears the briefing again, while later entries go to laterVisit.
    if (pref().num("brief", 1) == 1) {
        kit::loadAndSay(brief4.field, pathOf(brief4), powerLineAt);
        pref().set("brief", 0);
    }
    pref().save();

    auto& M = *m;
    auto to = [](const std::shared_ptr<engine::Image>& o, engine::transition::Params tw) {
        if (!o) return;
        tw.transition = Easing::OutExpo;
        engine::transition::to(o, std::move(tw));
    };
    to(M["lumieres"], {.alpha = 1, .time = 5000});
    to(M["triangle"], {.alpha = 1, .time = 5000});
    // The panel slides up from y 800 to 568, the position laterVisit sets directly.
    to(M["fond_interface"], {.y = 568, .alpha = 1, .time = 4000, .delay = 1000});
    to(M["txt_trias"], {.xScale = 1, .yScale = 1, .alpha = 1, .time = 2000, .delay = 2000});
    to(M["txt_jurassique"], {.xScale = 1, .yScale = 1, .alpha = 0.5f, .time = 2000, .delay = 2500});
    to(M["txt_cretace"], {.xScale = 1, .yScale = 1, .alpha = 0.5f, .time = 2000, .delay = 3000});
    to(M["highlight_lat"], {.alpha = 1, .time = 2300, .delay = 3000});
    to(M["triangle_latera"], {.xScale = 1, .yScale = 1, .alpha = 1, .time = 2300, .delay = 3000});
    // The callback belongs to a transition on a picture that Machine holds, so a strong pointer
    // would let the two keep each other alive.
    std::weak_ptr<Machine> weak = m;
    // The button is complete 5300 ms after the lever tap (3000 of delay, 2300 of fade), and only
    // then can it jump. The pulse waits too, since it drives the same scale.
    to(M["bouton"], {.xScale = 1, .yScale = 1, .alpha = 1, .time = 2300, .delay = 3000, .onComplete = [weak] {
                         auto mm = weak.lock();
                         if (!mm || mm->jumping) return;
                         armJump(mm);
                         kit::pulse((*mm)["bouton"], 0.9f, 500);  // the jump button pulses, endlessly
                     }});
    to(M["but_levier"], {.alpha = 0, .time = 1000, .delay = 2000});
    timerRobot = engine::timer::performWithDelay(robotBubbleAt, [] {
        if (robot::machineBrief) robot::machineBrief();
    });
}

// The note sheet closes, and the lever comes into view a while later.
void onNoteSheet(const MachinePtr& m) {
    auto& M = *m;
    M["note"]->onTap(nullptr);  // read once
    sfx::playSound("but_blip2", 150);
    M["but_note"]->isVisible = false;
    // A quick tap can come while the sheet is still opening: that opening stops here, or it would
    // bring the sheet back over the cockpit once the close is done.
    engine::transition::cancel(M["note"]);
    engine::transition::to(M["note"], {.xScale = 0.8f, .yScale = 0.8f, .alpha = 0, .time = 500,
                                       .transition = Easing::OutExpo});
    kit::loadAndSay(brief3.field, pathOf(brief3));
    kit::stashTimer("newTimer_levier", leverAfterNote, [m] {
        sfx::playSound("but_echo4", 0);
        auto lever = (*m)["but_levier"];
        engine::transition::to(lever, {.alpha = 1, .time = 500, .transition = Easing::OutExpo});
        // From 1050 the lever drops to 1080, then settles at 1020. The alpha runs as a separate
        // transition, so that it does not wait for this second move.
        engine::transition::to(lever, {.y = 1080, .time = 500, .transition = Easing::OutExpo, .onComplete = [lever] {
                                           engine::transition::to(lever, {.y = 1020, .time = 500,
                                                                          .transition = Easing::OutExpo});
                                       }});
        // The lever can be tapped as soon as it starts to appear, without waiting for the end of
        // its move.
        m->leverZone->isVisible = true;
    });
}

void onNoteButton(const MachinePtr& m) {
    auto& M = *m;
    M["but_note"]->onTap(nullptr);  // it fades away: a second quick tap opens nothing more
    sfx::playSound("paper", 0);
    // Shrinks the sheet by the share of the height that the top offset takes: a height of 1536 and
    // an offset of 96 give 0.9375.
    const float fit = static_cast<float>((display::contentHeight - common::fit::topOffset()) / display::contentHeight);
    engine::transition::to(M["note"], {.xScale = fit, .yScale = fit, .rotation = 0, .alpha = 1, .time = 1000,
                                       .transition = Easing::OutExpo});
    engine::transition::to(M["but_note"], {.xScale = 1, .yScale = 1, .rotation = 0, .alpha = 0, .time = 200,
                                           .transition = Easing::OutExpo});
    if (robot::briefWipe) robot::briefWipe();
}

void firstVisit(const MachinePtr& m) {
    // The opening lines run on fixed delays: robot sound at 2 s, its line at 3 s, the note button
    // sliding from x 1900 to 1650 at 11 s, then the second line at 11.5 s while the button
    // straightens from -20 degrees. After that the player's taps lead on, through onNoteButton.
    auto note = (*m)["but_note"];
    sfx::playSound("but_dong4", 0);
    kit::loadAndSay(brief1.field, pathOf(brief1));
    note->rotation = noteButtonTurned;
    sfx::playSound("robot_4", robotSoundAt);
    kit::loadAndSay(robBrief.field, pathOf(robBrief), robotLineAt);
    kit::stashTimer("newTimer_swoosh", noteSlideAt, [note] {
        sfx::playSound("fastWoosh", 0);
        sfx::playSound("robot_6", 0);
        kit::stashTransition("btn_note", note, {.x = noteButtonToX, .alpha = 1, .time = 500,
                                                .transition = Easing::OutExpo});
    });
    kit::stashTimer("newTimer_voice", noteLineAt, [note] {
        kit::loadAndSay(brief2.field, pathOf(brief2));
        kit::stashTransition("btn_note2", note, {.rotation = 0, .time = 800, .transition = Easing::OutExpo});
    });
}

void laterVisit(const MachinePtr& m) {
    auto& M = *m;
    // No note and no lever on this path: the lever's zone stays hidden, and the panel is set
    // straight to the state the power-up ends in.
    M["but_note"]->isVisible = false;
    sfx::ensureMusic("machine");
    engine::audio::fade(3, 500, 0.1);
    engine::audio::fade(4, 500, 0.1);
    // After the adventure is won ("manoir" with the victory) the machine stands
    // on the Triassic. Any other later visit that names no era (a box lost or
    // damaged) would leave the child with no panel and no toolbar: it stands
    // on the Triassic too.
    if (!eraOf(pref().str("epoch"))) {
        pref().set("epoch", "trias");
        pref().save();
    }
    auto epoch = pref().str("epoch");
    // The panel at once, on the era of `epoch`.
    M["lumieres"]->alpha = 1;
    M["triangle"]->alpha = 1;
    M["fond_interface"]->y = 568;
    M["fond_interface"]->alpha = 1;
    for (auto* l : labelNames) M[l]->xScale = M[l]->yScale = 1;
    // Uses the epoch after the repair above, so a presentation is found.
    present(M, epoch, 0);
    auto& b = M["bouton"];
    b->xScale = b->yScale = 1;
    b->alpha = 1;
    std::weak_ptr<Machine> weak = m;
    // Arming goes through a completion callback here as well. If allCluesJump starts in the same
    // entry, the order does not matter: warp() clears the flag, and armJump refuses once jumping
    // is set.
    engine::transition::to(b, {.alpha = 1, .time = 0, .onComplete = [weak] {
                                   if (auto mm = weak.lock()) armJump(mm);
                               }});
}

// With all four clues, sent here by the inventory: the machine jumps by itself to the crash.
void allCluesJump(const MachinePtr& m) {
    // Used up here, so that coming back to the machine does not launch this jump again.
    dispose_all::invMem = 0;
    warp(m);
    sfx::playSound("timeJump", 500);
    const Line& said = randomJumpLine();
    kit::loadAndSay(said.field, pathOf(said));
    kit::stashTimer("jump", sceneChangeAt, [] { common::kit::leaveNow(crashFilm); });
}

}  // namespace

// The result points into the constant table: never free it, and test it for null, which stands for
// "manoir", an empty key or an unknown one.
const Era* eraOf(std::string_view epoch) {
    for (auto& e : eras)
        if (e.epoch == epoch) return &e;
    return nullptr;
}

std::string windowView(std::string_view epoch, std::string_view varscreen) {
    struct View {
        std::string_view key, file;
    };
    static constexpr View byEpoch[] = {{"manoir", "p4_fond_manor.jpg"},
                                       {"trias", "p4_fond_trias.jpg"},
                                       {"jurassique", "p4_fond_jura.jpg"},
                                       {"cretace", "p4_fond_cretace.jpg"}};
    static constexpr View byResumePoint[] = {{"cretace.cre_tyran_indice", "fond_tyran.jpg"},
                                             {"cretace.cre_tyranBrief", "fond_tyran.jpg"},
                                             {"cretace.cre_accident_landing", "fond_arma.jpg"},
                                             {"trias.p_volcan", "fond_volcan.jpg"}};
    // The manor is the fallback. The era's view replaces it, then a known resume point replaces
    // that, whatever the era: "cretace" with "cretace.cre_tyranBrief" gives
    // "images/machine/fond_tyran.jpg".
    std::string_view file = byEpoch[0].file;
    for (auto& v : byEpoch)
        if (v.key == epoch) file = v.file;
    for (auto& v : byResumePoint)
        if (v.key == varscreen) file = v.file;
    return "images/machine/" + std::string(file);
}

void machine_go() {
    auto robotFigure = robot::robot_machine();

    sfx::ambimem = nullptr;
    engine::audio::fadeOut(3, 500);
    engine::audio::fadeOut(4, 500);

    auto inv = engine::Box::open("inv");
    // Read before laterVisit may change it, so the window shows the era the player came from. On a
    // first visit from the manor no era matches, and the toolbar is left out.
    const std::string epoch = pref().str("epoch");
    engine::GroupPtr toolbar;
    if (eraOf(epoch)) {
        toolbar = palette_iphone::callpal();
        main::palette = main::Toolbar::Adventure;
    }

    auto m = common::freshState<Machine>();
    auto group = display::newGroup();
    group->name = "machine";
    Picture view = window;
    const std::string viewFile = windowView(epoch, pref().str("varscreen"));
    // The path is a view that owns no text, so viewFile must stay alive until place() has run.
    view.path = viewFile;
    kit::place(group, view);
    for (auto& ring : m->rings) ring = kit::place(group, warpRing);
    // The smoke has a group of its own, created at this point to lie over the rings and under the
    // panel.
    smoke(*m, display::newGroup(group));
    for (auto& p : panelBack) m->parts[std::string(p.name)] = kit::place(group, p);
    m->parts["but_note"]->y += common::fit::topOffset();
    m->kids = kit::standingSkeleton(group, "kid_machine", kidsX, kidsY, main::spine_go);
    m->kids->setMixBothWays("stand", "launch", 0.5f);
    for (auto& p : panelFront) m->parts[std::string(p.name)] = kit::place(group, p);
    m->leverZone = kit::zone(group, leverZone, "leverZone");
    m->leverZone->isVisible = false;

    swing((*m)["triangle"]);

    std::weak_ptr<Machine> weak = m;
    // Wraps a handler so that a tap does nothing once the Machine is gone, and so that the tap
    // does not keep it alive.
    auto with = [weak](void (*fn)(const MachinePtr&)) {
        return [weak, fn] {
            if (auto mm = weak.lock()) fn(mm);
        };
    };
    kit::onTapDo((*m)["but_note"], with(onNoteButton));
    kit::onTapDo(m->leverZone, with(onLever));
    for (auto& e : eras)
        kit::onTapDo((*m)[e.label], [weak, &e] {
            if (auto mm = weak.lock()) onLabel(mm, e);
        });
    kit::onTapDo((*m)["bouton"], with(onJump));
    // The sheet takes taps 1.7 s after the build, well before the note button slides in at 11 s,
    // so it can be closed as soon as it opens.
    kit::stashTimer("tempo", noteSheetArmAt, [weak, with] {
        if (auto mm = weak.lock()) kit::onTapDo((*mm)["note"], with(onNoteSheet));
    });

    if (pref().num("brief", 1) == 1)
        firstVisit(m);
    else
        laterVisit(m);

    // Must come after laterVisit: that call lights the panel, and would bring it back over the
    // fade that warp() starts.
    if (inv->getBool("allfound").value_or(false) && dispose_all::invMem == 1 && dispose_all::videoMem == 1)
        allCluesJump(m);

    // The robot and the toolbar stay in front of the cockpit and take their taps.
    kit::raiseToTop(robotFigure);
    kit::raiseToTop(toolbar);
}

}  // namespace game::interface::machine
