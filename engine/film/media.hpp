// Reading films with FFmpeg: pictures as RGBA through swscale, sound into a
// ring for the mixer.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mixer.hpp"

namespace engine::film {

struct VideoFrame {
    double ptsMs = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

class MediaReader {
public:
    MediaReader();
    ~MediaReader();
    MediaReader(const MediaReader&) = delete;
    MediaReader& operator=(const MediaReader&) = delete;

    // Opens a film; without `pictures` only its length is read. False with a reason when it cannot.
    bool open(const std::string& path, bool pictures, bool sound, std::string& why);
    double durationMs() const { return durationMs_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Reads on until the next picture; its sound goes to `sink` (waiting for
    // room unless `quit` is set). False at the end of the film.
    bool nextFrame(VideoFrame& f, audio::AudioRing* sink, const std::atomic<bool>* quit);
    bool seekToStart();

private:
    void sendSound(audio::AudioRing* sink, const std::atomic<bool>* quit);
    struct Impl;
    std::unique_ptr<Impl> d_;
    double durationMs_ = 0;
    int width_ = 0, height_ = 0;
};

// The length of a film from its container, 0 when it cannot be read.
double filmDurationMs(const std::string& path, std::string& why);

}  // namespace engine::film
