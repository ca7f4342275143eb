// Reading sound files with FFmpeg: any container and codec it knows, turned
// into interleaved 16-bit stereo at the mixer's rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

constexpr int sampleRate = 44100;

class AudioDecoder {
public:
    AudioDecoder();
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // False with a reason when the file cannot be opened or has no sound.
    bool open(const std::string& path, std::string& why);
    // Up to `frames` stereo frames into `out`; fewer only at the end of the file.
    int read(int16_t* out, int frames);
    // Back to the first sample.
    bool rewind();
    // The container's idea of the length, 0 when it has none.
    double durationMs() const;

private:
    bool decodeMore();
    struct Impl;
    std::unique_ptr<Impl> d_;
    std::string path_;
};

// Decodes a whole file; false with a reason when it cannot.
bool decodeWhole(const std::string& path, std::vector<int16_t>& pcm, std::string& why);

}  // namespace engine::audio
