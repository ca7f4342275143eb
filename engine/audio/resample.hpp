// The one way sound leaves FFmpeg for the mixer: 16-bit stereo at the mixer's
// rate. Shared by sound files and films.
#pragma once

#include <cstdint>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswresample/swresample.h>
}

namespace engine::audio {

// A resampler from the decoder's format to the mixer's; null when FFmpeg refuses.
SwrContext* stereoResampler(AVCodecContext* dec);
// Converts one decoded frame (null: what the resampler still holds) into `out`; the frame count.
int convertFrame(SwrContext* swr, const AVFrame* frame, std::vector<int16_t>& out);

}  // namespace engine::audio
