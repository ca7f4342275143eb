// What a loaded sound holds (engine side of audio.hpp's Sound).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/audio/mixer.hpp"

namespace engine {

struct Sound {
    std::string file;  // as the game gave it
    std::string path;  // where it was read from
    bool stream = false;
    bool missing = false;   // plays as silence of silentMs()
    bool released = false;
    std::shared_ptr<const std::vector<int16_t>> pcm;  // whole sounds
};

namespace audio {
// The launch's mixer, for the film lanes.
Mixer& launchMixer();
// Whether a sound device pulls the mixer (else the event loop drives it in game time).
bool launchHasDevice();
int64_t msToFrames(double ms);
}  // namespace audio

class Runtime;
// Sets up sound and films for a launch (called once by the runtime).
void installMedia(Runtime& rt);

}  // namespace engine
