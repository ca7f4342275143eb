// The labyrinth room frame: what every one of the nine rooms is built of —
// its resume point and visit flag, its voice line, the labyrinth music, the
// toolbar, its room flag and the radar, its robot, its background, its mist
// and the two children — as one table of nine rows, each with the order in
// which that room takes the steps. A room's own content joins its row at the
// row's `Own` steps, in order:
//
//   engine::GroupPtr new_() {
//       auto s = common::freshState<Visit>();
//       return lab_frame::build(lab_frame::row(radar_rules::Care), {
//           [s](lab_frame::Frame& f) { ... the salamander, its fact ... },
//       });
//   }
//
// Two rules hold in every row's order: the resume point is written before
// the radar is built, and the room flag is set before it too, but in the
// entrance, which sets it after its radar (and clears the labyrinth state
// first while `labFlag` is 1).
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "engine/display.hpp"
#include "engine/skeleton.hpp"
#include "game/common/explore_scene.hpp"
#include "game/common/rows.hpp"
#include "game/common/weather.hpp"
#include "game/jurassique/radar_rules.hpp"
#include "game/main.hpp"

namespace game::jurassique::lab_frame {

namespace kit = common::kit;

enum class Step {
    ResumePoint,    // `varscreen` = the room's screen
    VisitFlag,      // the room's visit flag of "pref" = 1
    Save,           // "pref" saved
    Reset,          // while `labFlag` is 1: the nine room flags and `initRadar` back to 0
    Voice,          // the room's line, where its condition holds
    Music,          // the labyrinth music, unless it plays already
    Toolbar,        // the adventure toolbar
    RoomFlag,       // the room flag = 1 and `initRadar` = the block's value
    Radar,          // the mini-map
    Robot,          // the room's robot builder
    Background,     // the room's picture, at the back
    Shadows,        // the children's shadows
    MistPicture,    // the mist (or fog) pictures and their drifts
    Kids,           // the boy and the girl
    MistParticles,  // the mist's emitters, updated from the slot `main`
    Own,            // the room's own content, the next of the functions the room gives
};

// The room's spoken line.
struct VoiceLine {
    const char* field = nullptr;  // none: the room says nothing
    const char* file = nullptr;
    double delayMs = 0;
    bool (*when)() = nullptr;     // said only while this holds (none: at every entry), at the step and,
                                  // for a line said from a timer, again when the timer runs
    double loadAfterMs = 0;       // loaded and said from a timer this long after the step (0: at once)...
    const char* timer = nullptr;  // ...stashed under this name
};

// A mist or fog picture: where and how it starts, what it fades to and how
// it drifts (both out-quadratic).
struct Drift {
    kit::Picture picture;
    float alphaTo;
    double alphaMs;
    float toX, toXScale, toYScale;
    double moveMs;
    const char* stash = nullptr;  // the drift's name in the transition stash, if any
};


struct Room {
    radar_rules::Room id;  // its screen, block, side and room flag
    const char* visitFlag;
    kit::Picture background;
    VoiceLine voice;
    engine::GroupPtr (*robot)();
    std::span<const Drift> mistPictures;
    common::weather::Weather mist;
    main::Slot* mistSlot;  // updates the mist's particles (none: the room's own frame work does)
    std::span<const kit::Picture> shadows;
    std::array<common::explore::Skeleton, 2> kids;  // their own pictures only, looping "animation"
    std::span<const Step> order;
};

// The nine rows, in the radar's room order.
std::span<const Room> rooms();
const Room& row(radar_rules::Room id);
const char* scene(const Room& r);

// What the steps have built so far, for the room's own steps.
struct Frame {
    const Room& room;
    engine::GroupPtr root;       // the room's root group
    engine::GroupPtr layer;      // where the frame's pictures go: the root, unless an own step changes it
    engine::GroupPtr mistLayer;  // where the mist's emitters go (none: `layer`)
    std::shared_ptr<engine::Image> background;
    std::vector<std::shared_ptr<engine::Image>> mistPictures, shadows;
    std::vector<engine::particles::Emitter> emitters;
    std::array<std::shared_ptr<engine::Skeleton>, 2> kids;
};
using OwnStep = std::function<void(Frame&)>;

// Builds the room: its row's steps in order, the room's own functions at its
// `Own` steps. Returns the root group.
engine::GroupPtr build(const Room& r, std::initializer_list<OwnStep> own = {});

// ---- The fact corners of the entrance and the block-2 centre ----

// A fact: a hidden panel (a black rectangle at fill alpha 150 with the white
// text in a column, from its top centre) and the hit zone that shows it.
struct Fact {
    kit::Zone panel;
    const char* text;
    float column;
    kit::Zone zone;
};
inline constexpr const char* factPanelName = "fact_panel";
inline constexpr const char* factZoneName = "fact_zone";

// The panel, hidden, in `parent`.
engine::GroupPtr factPanel(const engine::GroupPtr& parent, const Fact& f);
// The zone in `parent`: each tap clicks `but_blip1` and fades the panel in
// (out-quadratic, 500 ms); it then stays shown.
void factZone(const engine::GroupPtr& parent, const Fact& f, const engine::GroupPtr& panel);

// ---- The mini-map cards of the door room and the rock-pile room ----

// Arms the card's one tap: the click `but_echo6` at once and the footsteps
// 1500 ms later (timer "foot"), the voice in play stopped and the card's
// line `lab_minicarte` said, then `blockChange` (the radar's `bloc2` or
// `bloc4`, which opens the next block's centre 6 s later). The card, at
// alpha 0 until its room shows it, takes no tap before.
void miniMapCard(const engine::ObjPtr& card, void (*blockChange)());

}  // namespace game::jurassique::lab_frame
