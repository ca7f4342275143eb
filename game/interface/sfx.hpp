// The sound service: the channel plan, the volumes, the sound banks and every
// loaded sound as a named field.
//
//   1, 2    music, used in turn (playMusic)        musicVolume
//   3, 4    ambience, used in turn (playAmbient)   ambiantVolume, or 1 (playAmbientFull)
//   5       spoken lines (playVoice, shutVoice)    voiceVolume
//   6       nothing                                voiceVolume
//   7       toolbar and button clicks (playPal)    fxVolume
//   8, 9    nothing                                fxVolume
//   10      one repeated effect (playSoundFade)    `sound` of "pref" at each play
//   11..32  effects on a free channel (playSound)  fxVolume
//
// Screens name sounds by field: sfx::playSound("fastWoosh"), or load their
// own lines into a field first: sfx::loadSound("land1", "audio/voix_off/trias/land1.mp3").
// Playing a field that holds nothing (never loaded, or released) does nothing.
// Music and ambience are started the screens' way with ensureMusic/ensureAmbient:
// only when `paramem` (`ambimem`) differs, which is then written.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio.hpp"

namespace game::interface::sfx {

using engine::SoundPtr;

// A sound to play: a field of the service, by name, or a loaded sound.
// It is looked up when the play happens, so a delayed play of a field that
// has been released meanwhile plays nothing.
class SoundRef {
public:
    SoundRef(const char* field) : field_(field) {}
    SoundRef(std::string field) : field_(std::move(field)) {}
    SoundRef(const SoundPtr& sound) : sound_(sound), direct_(true) {}
    SoundPtr get() const;

private:
    std::string field_;
    std::weak_ptr<engine::Sound> sound_;
    bool direct_ = false;
};

// Fields of the service.
extern double musicVolume, ambiantVolume, voiceVolume, fxVolume;
extern bool switch_;  // music: true, the next one goes to channel 2
extern bool switchA;  // playAmbient: true, the next one goes to channel 4
extern bool switchB;  // playAmbientFull, the same, apart from switchA
extern SoundPtr paramem;  // the music a screen last started
extern SoundPtr ambimem;  // the ambience a screen last started; null when cleared
extern bool memsoundManoir, memsoundTrias, memsoundJura, memsoundCretace;

// Sound fields.
SoundPtr sound(const std::string& field);  // null when it holds nothing
bool isStream(const std::string& field);   // loaded as a stream (music, ambience)
// Loads a sound whole (effects, spoken lines) or as a stream into a field,
// releasing what the field held.
SoundPtr loadSound(const std::string& field, const std::string& path);
SoundPtr loadStream(const std::string& field, const std::string& path);
// Stops the field's plays, releases it and clears the field.
void release(const std::string& field);

// Reserves channels 1 to 10, copies the volumes from "pref", sets the master
// volume from `master` and every channel by the channel plan.
void init();

// Banks. A loader stores every sound of its bank (a bank already loaded is
// loaded again); a releaser releases its bank and the lines its screens load.
void loadInterface();  // never released
void loadManoir();
void loadTrias();
void loadJura();
void loadCretace();
void disposeManoir();
void disposeTrias();
void disposeJura();
void disposeCretace();

enum class Bank { Manoir, Trias, Jura, Cretace };
void load(Bank b);
void dispose(Bank b);
bool isLoaded(Bank b);
// The bank of an era as "pref" names it ("manoir", "trias", "jurassique", "cretace").
std::optional<Bank> bankOfEpoch(std::string_view epoch);
// Start-up: loads the bank of `epochMem`; an unknown value loads none (one console line).
void loadBankOfEpoch(std::string_view epochMem);
// A landing: releases every loaded bank among the manor and the other eras,
// then loads this one, even when it is loaded already.
void switchToBank(Bank b);

// Plays. A delayed play is kept in the timer stash under its timer's name
// ("sounddelay", "delay", "voice"): a later play under the same name takes the
// name, and the one still pending moves to a numbered entry beside it, so the
// scene tear-down cancels every pending play, however many followed it.
void playMusic(const SoundRef& music);       // cross-fade to channel 2 or 1, looping endlessly
void playAmbient(const SoundRef& ambience);  // the same on channels 4 and 3
void playAmbientFull(const SoundRef& ambience);  // the same at volume 1, with its own toggle
// After `delayMs` (timer "sounddelay"), once on a free channel from 11 at the effects volume.
void playSound(const SoundRef& s, double delayMs = 0);
// After 300 ms (timer "delay"), on channel 10 with `loops` (-1 endless) and a
// fade-in; when that play ends, channel 10 fades out over `fadeOutMs`.
void playSoundFade(const SoundRef& s, int loops, double fadeInMs, double fadeOutMs);
void playPal(const SoundRef& click);  // at once on channel 7, at that channel's volume
// A channel a screen keeps to itself, playing and fading it as it likes:
// playSound's setting of channels 7 to 32 to the effects volume passes over
// it until it is let go, so a loop the screen has faded out stays silent
// (the race's footsteps on channel 15 while the child is in the air).
void holdChannel(int channel);
void letGoChannel(int channel);
// The scene tear-down's: every held channel stopped and let go. A fade-out
// would not do: the next screen's first effect sets the channel's volume
// again before it ends, and a loop would play on.
void letGoChannels();
bool isHeld(int channel);
// After `delayMs` (timer "voice"), stops the voice in play and plays the line on channel 5.
void playVoice(const SoundRef& line, double delayMs = 0);
// Stops the voice in play at once; channel 5 gets its volume back 0 ms later
// (timer "shut"). Does nothing before the first line of the launch.
void shutVoice();

// The screens' convention: start the music (ambience) unless it already plays.
void ensureMusic(const SoundRef& music);
void ensureAmbient(const SoundRef& ambience);

// A new launch: every field back to its start value.
void newLaunch();
// Lets go of every sound without calling the engine (the launch ends).
void forgetSounds();

}  // namespace game::interface::sfx
