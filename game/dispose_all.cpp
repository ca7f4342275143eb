/*
 * Holds the state that screens share during one launch, tears a scene down before the next, and
 * awards the medals. The state is plain globals that newLaunch resets together, while medals are
 * judged from saved boxes and the roster, so they don't depend on those globals.
 */
#include "game/dispose_all.hpp"

#include <initializer_list>

#include "engine/audio.hpp"
#include "engine/input.hpp"
#include "engine/storage.hpp"
#include "engine/transition.hpp"
#include "game/common/roster.hpp"
#include "game/initbox.hpp"
#include "game/interface/popup.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"
#include "game/settings.hpp"

namespace game::dispose_all {

const std::string& flurryID = settings::analyticsKey();
// Plain ints begin at zero, but newLaunch gives spineRes, particleRes, videoMem and sBrief other
// values, so it has to run before they are read.
int flagBiblio, flagPop, spineRes, particleRes;
std::optional<int> level, invMem;
int videoMem, wallMem, memVoice;
int perso, memMeteor, ancetreMem, triasMem, memTien, memPierre;
int soundMem1, soundMem2, soundMem3;
int memEat2, memStego, sBrief, flagActiv;
int memCre, memCre2, memTrice, memUtah, memAnky, flagActiv2, memFlight;
int flagShake;
int initRadar;
std::optional<double> Gx, Gy;
std::optional<int> deadB, dent, entre, empil, fracture, care, deadAllo, balance, careB;
std::optional<int> labFlag;
int gameDent;
std::optional<int> gameEmpile, gameAllo, Victory;
std::optional<double> xBig;
int memBird;

void newLaunch() {
    flagBiblio = flagPop = 0;
    spineRes = 1024;
    particleRes = 1536;
    level.reset();
    invMem.reset();
    videoMem = 1;
    wallMem = memVoice = 0;
    perso = memMeteor = ancetreMem = triasMem = memTien = memPierre = 0;
    soundMem1 = soundMem2 = soundMem3 = 0;
    memEat2 = memStego = flagActiv = 0;
    sBrief = 1;
    memCre = memCre2 = memTrice = memUtah = memAnky = flagActiv2 = memFlight = 0;
    flagShake = 0;
    initRadar = 0;
    Gx.reset();
    Gy.reset();
    // The list takes only optional<int> fields; Gx, Gy and xBig hold doubles and are reset on
    // their own.
    for (auto* f : {&deadB, &dent, &entre, &empil, &fracture, &care, &deadAllo, &balance, &careB, &labFlag, &gameEmpile,
                    &gameAllo, &Victory})
        f->reset();
    gameDent = 0;
    xBig.reset();
    memBird = 0;
}

void distroy() {
    engine::input::setMultitouch(false);
    interface::sfx::shutVoice();
    main::cancelAllTweens();
    main::cancelAllTimers();
    main::cancelAllTransitions();
    engine::transition::cancelAll();
    for (auto* slot : main::slots()) slot->clear();
    // Starts at 8 so that the lower channels keep playing across the scene change.
    for (int c = 8; c <= engine::audio::channelCount; ++c) engine::audio::fadeOut(c, 20);
    interface::sfx::letGoChannels();
    // The hook may be empty, and calling an empty std::function would throw.
    if (main::cleanupParticles) main::cleanupParticles();
}

namespace {
template <class Keys>
bool allAtOne(const engine::Box& box, const Keys& keys) {
    // A key absent from the box counts as 0 and fails the test, as does a value of 2; an empty key
    // list passes.
    for (auto k : keys)
        if (box.num(std::string(k), 0) != 1) return false;
    return true;
}

// Awards one medal when its rule holds and it is not won yet.
void award(engine::Box& inv, const char* medal, bool rule, const char* text, const char* picture) {
    // Any non-zero value counts as won, so repeated tests neither save nor show the pop-up again.
    if (!rule || inv.num(medal, 0) != 0) return;
    inv.set(medal, 1);
    // Saved before the pop-up opens, so the medal is already recorded while it shows.
    inv.save();
    interface::popup::openPop(text, picture);
}
}  // namespace

bool allObjectsFound() { return allAtOne(*engine::Box::open("inv"), initbox::objects); }
bool allDinosaursRecorded() { return common::roster::allMet(); }
bool allScenesVisited() {
    // Uses the box main already holds, and opens it by name when there is none yet.
    auto pref = main::pref ? main::pref : engine::Box::open("pref");
    return allAtOne(*pref, initbox::visitedFlags);
}

// The three awards are independent, so one call can grant several and open a pop-up for each.
void test_medaille() {
    auto inv = engine::Box::open("inv");
    award(*inv, "med_enquet", allObjectsFound(), "Bravo ! \n tu as gagné la médaille d'enquêteur",
          "images/trias/p7_medaille_enquet.png");
    award(*inv, "med_archeo", allDinosaursRecorded(), "Bravo ! \n tu as gagné la médaille d'archéologue",
          "images/trias/p7_medaille_archeo.png");
    award(*inv, "med_explo", allScenesVisited(), "Bravo ! \n tu as gagné la médaille d'explorateur",
          "images/trias/p7_medaille_explor.png");
}

}  // namespace game::dispose_all
