/*
 * Streams a sound through a ring of 16384 stereo frames: fillTo() decodes in at the tail and
 * read() copies out from the head. fill(), read(), atEnd() and restart() take m_, so the feeder
 * and the mixer have turns at the decoder and the ring. A short read from the decoder sets eof_,
 * which stops further decoding until restart().
 */
#include "engine/audio/stream.hpp"

#include <algorithm>
#include <cstring>

namespace engine::audio {

std::shared_ptr<StreamSource> StreamSource::open(const std::string& path, std::string& why) {
    auto s = std::make_shared<StreamSource>();
    if (!s->dec_.open(path, why)) return nullptr;
    s->buf_.resize(static_cast<size_t>(bufferFrames) * 2);
    return s;
}

void StreamSource::fillTo(size_t frames) {
    frames = std::min(frames, static_cast<size_t>(bufferFrames));
    while (count_ < frames && !eof_) {
        // Free room may wrap, so a pass stops at the array's end: with head_ 16000 and count_ 300,
        // 84 frames go in at 16300 and the next pass starts at 0.
        size_t tail = (head_ + count_) % bufferFrames;
        size_t room = std::min(static_cast<size_t>(bufferFrames) - tail, static_cast<size_t>(bufferFrames) - count_);
        int want = static_cast<int>(std::min(room, frames - count_));
        int got = dec_.read(buf_.data() + tail * 2, want);
        count_ += static_cast<size_t>(got);
        if (got < want) eof_ = true;
    }
}

void StreamSource::fill() {
    std::lock_guard lock(m_);
    fillTo(bufferFrames);
}

int StreamSource::read(int16_t* out, int frames) {
    std::lock_guard lock(m_);
    int done = 0;
    while (done < frames) {
        if (count_ == 0) fillTo(std::max<size_t>(static_cast<size_t>(frames - done), 2048));
        if (count_ == 0) break;
        size_t n = std::min({count_, static_cast<size_t>(frames - done), static_cast<size_t>(bufferFrames) - head_});
        // Without `out` (skip) the frames are still decoded, then dropped.
        if (out) std::memcpy(out + done * 2, buf_.data() + head_ * 2, n * 2 * sizeof(int16_t));
        head_ = (head_ + n) % bufferFrames;
        count_ -= n;
        done += static_cast<int>(n);
    }
    return done;
}

int StreamSource::skip(int frames) { return read(nullptr, frames); }

bool StreamSource::atEnd() const {
    std::lock_guard lock(m_);
    return eof_ && count_ == 0;
}

bool StreamSource::restart() {
    std::lock_guard lock(m_);
    head_ = count_ = 0;
    eof_ = false;
    return dec_.rewind();
}

}  // namespace engine::audio
