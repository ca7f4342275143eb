// The shared state of a launch (never saved), the scene tear-down and the medal test.
//
// Fields without a start value are std::optional: compared with a number
// while unset, they count as unequal (`if (dispose_all::level == 2)`).
#pragma once

#include <optional>
#include <string>

namespace game::dispose_all {

// Runtime core and home screens.
extern const std::string& flurryID;  // the usage-analytics key, for engine::analytics::init
extern int flagBiblio;     // 1 while the libraries and cards were entered from the summary menu
extern int flagPop;        // 1 while the adventure toolbar is open or opening
extern int spineRes;       // display pixel width below which skeletons take their "set@2" images
extern int particleRes;    // display pixel width below which the games attach fewer particles
extern std::optional<int> level;   // difficulty 1..3 chosen in a game briefing
extern std::optional<int> invMem;  // 1: the inventory's victory button sent the player to the time machine
extern int videoMem;
extern int wallMem, memVoice;

// Robot guide and the eras' screens: mostly once-per-launch flags.
extern int perso, memMeteor, ancetreMem, triasMem, memTien, memPierre;
extern int soundMem1, soundMem2, soundMem3;
extern int memEat2, memStego, sBrief, flagActiv;
extern int memCre, memCre2, memTrice, memUtah, memAnky, flagActiv2, memFlight;
extern int flagShake;

// The labyrinth.
extern int initRadar;
extern std::optional<double> Gx, Gy;
extern std::optional<int> deadB, dent, entre, empil, fracture, care, deadAllo, balance, careB;
extern std::optional<int> labFlag;
extern int gameDent;
extern std::optional<int> gameEmpile, gameAllo, Victory;
extern std::optional<double> xBig;
extern int memBird;

// The scene tear-down, run right before asking for the next screen: multitouch
// off; the voice stopped; stashed tweens paused, stashed timers and
// transitions cancelled, then every transition; the eleven per-frame slots
// emptied; effect channels 8 to 32 faded out over 20 ms (music, ambience and
// clicks play on) and every channel a screen held let go; every particle
// cleaned up. Removes no display object.
void distroy();

// The medal test, run from main::timerStash["test"] 500 ms after a find:
// investigator (all eight objects at 1), archaeologist (all 28 dinosaurs at 1
// or 2), explorer (all 28 scenes visited), in that order, each awarded once
// with its pop-up.
void test_medaille();

// The three medal rules, for the inventory, which applies them itself.
bool allObjectsFound();
bool allDinosaursRecorded();
bool allScenesVisited();

// Every field back to its start value: a new launch.
void newLaunch();

}  // namespace game::dispose_all
