// What sound files and films share of FFmpeg: opening decoders, seeking back,
// and the one way sound leaves FFmpeg for the mixer (16-bit stereo at the
// mixer's rate).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace engine::audio {

std::string avError(int err);
// Opens a file and reads what streams it holds; null with a reason when it cannot.
AVFormatContext* openMediaFile(const std::string& path, std::string& why);
// An opened decoder for one stream of the file; null when FFmpeg has none.
AVCodecContext* openStreamDecoder(AVFormatContext* fmt, int stream);
// Back to the file's start; false when the file cannot seek.
bool seekFileToStart(AVFormatContext* fmt, int stream);

// Turns decoded sound into the mixer's format. Each frame says its own
// layout, rate and sample format, and a file may change them part-way (two
// clips joined: stereo then mono, 44.1 then 22.05 kHz): the converter is then
// drained and rebuilt for the new format.
class Resampler {
public:
    Resampler() = default;
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // Ready for the format the decoder announces; false when FFmpeg refuses it.
    bool open(const AVCodecContext* dec);
    // Converts one decoded frame into `out` (what the converter held for an
    // earlier format first); the frame count, -1 when the frame's format cannot
    // be converted.
    int convert(const AVFrame* frame, std::vector<int16_t>& out);
    // What the converter still holds, into `out`; the frame count.
    int drain(std::vector<int16_t>& out);
    // Forgets what it holds (after a seek).
    void restart();

private:
    bool rebuild(const AVChannelLayout& layout, int rate, int format);
    int run(const AVFrame* frame, std::vector<int16_t>& out, size_t at);
    SwrContext* swr_ = nullptr;
    AVChannelLayout layout_{};
    int rate_ = 0, format_ = -1;
};

}  // namespace engine::audio
