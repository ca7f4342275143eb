// Reading films with FFmpeg: pictures as RGBA through swscale, sound into a
// ring for the mixer.
//
// A film's end is where its last picture and its last sound end, as the file
// holds them: not the container's claim (a truncated file claims far more than
// it holds). Pictures without timestamps (raw streams) follow each other at
// the stream's frame rate.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mixer.hpp"

struct AVFrame;
struct SwsContext;

namespace engine::film {

struct VideoFrame {
    double ptsMs = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows back to back
};

// Turns decoded pictures into RGBA at each picture's own size (a film may
// change size part-way). FFmpeg's converter writes whole blocks of pixels, so
// past the end of a row whose width is not a multiple of its block, and past
// the last row: it writes into rows padded to 64 bytes with a spare row after
// the last, between two guard bands, and the rows are then copied out.
class PictureConverter {
public:
    static constexpr size_t guardBytes = 256;
    static constexpr uint8_t guardValue = 0xA5;

    PictureConverter() = default;
    ~PictureConverter();
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    // False when FFmpeg cannot convert the picture (or wrote outside its rows:
    // the picture is then dropped).
    bool convert(const AVFrame* picture, VideoFrame& out);
    // Whether both guard bands are as they were set.
    bool guardsIntact() const;
    // Bytes between two converted rows for a picture `width` pixels wide.
    static int strideFor(int width) { return (width * 4 + 63) / 64 * 64; }

private:
    uint8_t* rows();
    SwsContext* sws_ = nullptr;
    std::vector<uint8_t> buffer_;
    size_t rowsAt_ = 0, rowsBytes_ = 0;
};

class MediaReader {
public:
    MediaReader();
    ~MediaReader();
    MediaReader(const MediaReader&) = delete;
    MediaReader& operator=(const MediaReader&) = delete;

    // Opens a film; without `pictures` its end is measured by reading its packets
    // (no decoding) and nothing else is read. False with a reason when it cannot.
    bool open(const std::string& path, bool pictures, bool sound, std::string& why);
    double durationMs() const { return durationMs_; }  // the container's claim, 0 when it has none
    int width() const { return width_; }
    int height() const { return height_; }

    // Reads on until the next picture; its sound goes to `sink` (waiting for
    // room unless `quit` is set). False at the end of the film, once every
    // packet has been read (the sound after the last picture too).
    bool nextFrame(VideoFrame& f, audio::AudioRing* sink, const std::atomic<bool>* quit);
    bool seekToStart();
    // Where the pictures and the sound read so far end, in ms from the start;
    // the film's end once nextFrame has returned false (or after open without pictures).
    double endMs() const;
    // The guard bands around the last converted picture are untouched.
    bool pictureGuardsIntact() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    double durationMs_ = 0;
    int width_ = 0, height_ = 0;
};

// Where a film ends (its last picture or sound, as the file holds them), 0 when
// it cannot be read or holds nothing.
double filmDurationMs(const std::string& path, std::string& why);

}  // namespace engine::film
