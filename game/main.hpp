// Start-up and the globals every screen shares: the box "pref", the fonts,
// the three stashes and the per-frame slots.
//
// A screen keeps each timer, transition and tween that must not outlive it in
// a stash under a name of its choosing:
//
//     main::timerStash["test"] = engine::timer::performWithDelay(500, dispose_all::test_medaille);
//
// A second entry under a name replaces the first, which then runs on outside
// the stash (the sound service keeps its own delayed plays in reach: see
// interface/sfx.hpp). Per-frame work that must stop with the screen goes into a slot:
//
//     main::spine_go.set([] { robot->update(); });
//
// The scene tear-down (dispose_all::distroy) empties the stashes and the slots.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/clock.hpp"
#include "engine/display.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "engine/tween.hpp"

namespace game::main {

// The box "pref", opened once at start-up for the whole launch.
extern std::shared_ptr<engine::Box> pref;

// Fonts.
inline constexpr const char* labelFont = "AvenirNext-MediumItalic";  // dinosaur names
inline constexpr int labelSize = 50;
inline constexpr const char* infoFont = "AvenirNext-Medium";  // pop-ups and body texts
inline constexpr const char* biblioFont = "Helvetica";        // fact cards
inline constexpr const char* biblioFontBold = "Helvetica-Bold";

// Stashes: named timers, transitions and tweens.
template <class Handle>
using Stash = std::map<std::string, Handle>;

extern Stash<engine::TimerHandle> timerStash;
extern Stash<engine::TransitionHandle> transitionStash;
extern Stash<engine::TweenHandle> gtStash;

void cancelAllTimers();       // cancels every stashed timer, then empties the stash
void cancelAllTransitions();  // cancels every stashed transition, then empties the stash
void cancelAllTweens();       // pauses every stashed tween (it stays where it stopped), then empties the stash

// A per-frame slot: holds at most one listener that the scene tear-down removes.
class Slot {
public:
    // Installs `everyFrame` as a per-frame listener; the listener the slot
    // held before is removed first.
    void set(std::function<void()> everyFrame);
    // Holds a listener registered with another facility (the physics world's
    // collisions): `unregister` removes it.
    void hold(std::function<void()> unregister);
    // Removes the listener and empties the slot.
    void clear();
    bool empty() const { return !remove_; }
    explicit operator bool() const { return !empty(); }
    // Forgets the listener without touching the engine (its launch has ended).
    void drop() { remove_ = nullptr; }

private:
    std::function<void()> remove_;
};

// The per-frame slots. `main` is a screen's general per-frame work (particle
// updates, game loops), `chronoTime` game clocks that count frames,
// `spine_go`..`spine_go7` skeletal animations, `attackGo` the stegosaurus
// fight's attack counter, `Collision` the tyrannosaur race's collision listener.
extern Slot main, chronoTime, spine_go, spine_go2, spine_go3, spine_go4, spine_go5, spine_go6, spine_go7, attackGo;
extern Slot Collision;
// All eleven, in the order the tear-down clears them.
std::array<Slot*, 11> slots();

// The tyrannosaur race's tutorial hand, set by the race each time it is built;
// null until then. The medal pop-up hides it.
extern engine::ObjPtr icon_hand;

// The panel of the briefing or the result pop-up last built, held weakly:
// it goes with its screen.
extern std::weak_ptr<engine::Group> popGroup;

// The toolbar module the screen on show holds: the adventure toolbar
// (palette_iphone) or the home toolbar (palette_acceuil); none at launch.
enum class Toolbar { None, Adventure, Home };
extern Toolbar palette;

// The particle-effects facility's clean-up of every emitter and particle, run
// by the scene tear-down (start-up sets it to engine::particles::cleanUp).
extern std::function<void()> cleanupParticles;

// Start-up: the install notice, the boxes and the first-run defaults, the
// facilities, the stashes, the sound service and its banks, then the first
// scene "initialisation".
void start();

}  // namespace game::main
