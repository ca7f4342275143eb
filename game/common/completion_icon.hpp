// The completion icon of an exploration: the map icon that comes into view
// once the screen's activity is done (its dinosaurs recorded, its finds
// taken) and leads back to the era map. Each screen gives its own row: where
// the icon stands, the once-per-launch flag that makes the first completion
// of a launch wait for the end-of-activity voice, and its timings.
//
//   constexpr completion::Icon meadowIcon{
//       .picture = completion::mapIcon(1720, 500, true), .firstOfLaunch = &dispose_all::flagActiv,
//       .voiceMs = 2500, .robotSound = "robot_6", .robotSoundMs = 5000, .growDelayMs = 5000, .growMs = 500,
//       .laterGrowMs = 500, .click = "but_blip1", .target = "jurassique.carte_jurassique"};
//   completion::icon(root, meadowIcon, [biblio] { return recorded(*biblio, "J_diplo") && ...; });
#pragma once

#include <functional>
#include <memory>

#include "engine/display.hpp"
#include "game/common/rows.hpp"

namespace game::common::completion {

inline constexpr const char* endOfActivityVoice = "audio/voix_off/generique/fin_activite.mp3";

// The map icon at half size and alpha 0, centred on (x, y); mirrored when `mirrored`.
constexpr kit::Picture mapIcon(float x, float y, bool mirrored = false) {
    return {"icon_carte", "images/interface/icon_carte.png", 162, 159, x, y, 0, mirrored ? -0.5f : 0.5f, 0.5f};
}

struct Icon {
    kit::Picture picture;       // the icon as it waits, invisible, at its start scale
    // The first completion of a launch sets this flag to 1 and plays the
    // voice; later ones (the flag at 1) grow the icon at once, silently.
    // Null: every completion is a first one (the Triassic river's).
    int* firstOfLaunch = nullptr;
    double voiceMs = 0;              // the end-of-activity voice, this long after the completion
    const char* robotSound = nullptr;  // a sound of the service this long after it, or none
    double robotSoundMs = 0;
    double growDelayMs = 0;          // the icon grows to alpha 1 and full size after this long...
    double growMs = 500;             // ...over this long (out-quadratic)
    double laterGrowMs = 500;        // a later completion grows it at once, over this long
    float pulseTo = 0;               // once grown it pulses to this scale and back, 400 ms each way (0: it stands)
    const char* click = nullptr;     // the click its tap plays on the click channel, or none
    const char* target = nullptr;    // the screen its tap opens, after the tear-down, from a 0 ms timer
};

// The stash names of the completion's two timers.
inline constexpr const char* voiceTimer = "completion_voice";
inline constexpr const char* soundTimer = "completion_sound";

// Puts the icon into `parent`, invisible, and has the slot `chronoTime` test
// `done` every frame from the next one. On the first frame it holds, the slot
// is emptied (the completion comes at most once a visit), the icon comes in
// as the row says and is armed: it takes one tap, once it shows, which writes
// the era map's toolbar states and leaves for the row's target.
std::shared_ptr<engine::Image> icon(const engine::GroupPtr& parent, const Icon& row, std::function<bool()> done);

}  // namespace game::common::completion
