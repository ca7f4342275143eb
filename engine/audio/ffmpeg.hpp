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

// A resampler from the decoder's format to the mixer's; null when FFmpeg refuses.
SwrContext* stereoResampler(AVCodecContext* dec);
// Forgets what the resampler holds (after a seek).
void restartResampler(SwrContext* swr);
// Converts one decoded frame (null: what the resampler still holds) into `out`; the frame count.
int convertFrame(SwrContext* swr, const AVFrame* frame, std::vector<int16_t>& out);

}  // namespace engine::audio
