// Sound: 32 channels mixed by our own mixer, sounds loaded whole or streamed.
//
//   auto echo = audio::loadSound("audio/interface/sfx/but_echo1.mp3");
//   auto play = audio::play(echo, {.channel = 11});  // play.cancel() stops it
//
// Channels are numbered 1..32. A play without a channel takes the first free
// channel above the reserved ones. Every play, stop, fade and volume change is
// written to the audio log (engine/probe.hpp) that tests and play scripts read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/handle.hpp"

namespace engine {

struct Sound;  // a loaded source: decoded samples, or a stream opened on a file
using SoundPtr = std::shared_ptr<Sound>;

// One play of a sound on its channel (engine/handle.hpp): alive while that
// play goes on, paused or not; it goes inert when the play runs out, is
// stopped, or another play takes its channel.
struct PlayHandle {
    uint64_t id = 0;
    int channel = 0;  // where it plays; 0 when nothing could play
    explicit operator bool() const;
    void cancel() const;  // stops this play (and nothing that came after it on the channel)
    bool operator==(const PlayHandle&) const = default;
};

namespace audio {

constexpr int channelCount = 32;

// Effects and spoken lines: decoded whole. A missing or undecodable file gives
// one console line and a silent sound of a fixed length (silentMs()).
SoundPtr loadSound(const std::string& path);
// Music and ambience: decoded as they play, in small blocks.
SoundPtr loadStream(const std::string& path);
// A whole bank at once: the same sounds, in the same order and with the same
// console lines, as one loadSound or loadStream each, but the files are read
// side by side on a few threads while the launch goes on (the window opens
// meanwhile). The next call of this module (a play, a stop, the frame's own
// turn) first waits for every file, then prints the bank's console lines.
struct SoundFile {
    std::string path;
    bool stream = false;
};
std::vector<SoundPtr> loadSounds(const std::vector<SoundFile>& files);
// Waits for the banks still being read (what any other call here does first).
void finishReading();
// The file a sound was loaded from (as given).
const std::string& fileOf(const SoundPtr& s);

void reserveChannels(int n);
int reservedChannels();

struct PlayOptions {
    int channel = 0;      // 0: the first free channel above the reserved ones
    int loops = 0;        // -1 endless; n plays n + 1 times
    double fadein = 0;    // ms
    // Called on the event loop when the play ends: true when it ran out, false when stopped.
    std::function<void(bool completed)> onComplete{};
};
// The play on the channel it took; an empty handle (channel 0) when none was
// free, the sound is null or it was released.
PlayHandle play(const SoundPtr& s, PlayOptions opts = {});

void stop(int channel = 0);  // 0: every channel
void pause(int channel = 0);
void resume(int channel = 0);
// Moves a channel's volume to `volume` over `ms` while it keeps playing.
void fade(int channel, double ms, double volume);
// The volume falls to 0 over `ms`, then the channel stops; its volume stays 0.
void fadeOut(int channel, double ms);
void setVolume(double volume, int channel = 0);  // 0: the master volume (0..1)
double getVolume(int channel = 0);
bool isChannelPlaying(int channel);
bool isChannelActive(int channel);  // playing or paused
int findFreeChannel();
// Stops the sound's plays, then releases it; the pointer is cleared.
void dispose(SoundPtr& s);
// How long a missing sound lasts (a setting, 1500 ms by default).
double silentMs();
void setSilentMs(double ms);

}  // namespace audio
}  // namespace engine
