// What tests and play scripts can see of a launch beyond the display tree:
// the audio log, what a channel plays now, and screenshots. The audio and
// render facilities fill these in.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct AudioLogEntry {
    double time = 0;    // ms on the game's clock
    std::string op;     // "play", "stop", "fade", "fadeOut", "volume", "master", "release", "pause", "resume"
    int channel = 0;    // 1..32, 0 for master or none
    std::string file;   // for plays
    int loops = 0;
    double volume = 0;  // for volume changes and fades: the target
    double ms = 0;      // fade time
};

struct Probes {
    std::vector<AudioLogEntry> audioLog;
    // The file a channel plays now, empty when it is silent; unset until audio exists.
    std::function<std::string(int channel)> channelFile;
    // Writes the current frame as PNG; unset until rendering exists.
    std::function<bool(const std::string& path)> screenshot;
};

Probes& probes();

}  // namespace engine
