// A play of a streamed sound: the file decoded block by block into a small
// read-ahead buffer. A feeder may top the buffer up from another thread; when
// the buffer runs short the mixer decodes what it needs itself.
#pragma once

#include <mutex>

#include "engine/audio/mixer.hpp"

namespace engine::audio {

class StreamSource : public Source {
public:
    // About 370 ms of read-ahead.
    static constexpr int bufferFrames = 16384;

    // Null when the file cannot be opened.
    static std::shared_ptr<StreamSource> open(const std::string& path, std::string& why);

    int read(int16_t* out, int frames) override;
    int skip(int frames) override;
    bool restart() override;
    bool atEnd() const override;
    // Tops the read-ahead buffer up (the feeder's work).
    void fill();

private:
    void fillTo(size_t frames);  // with m_ held
    mutable std::mutex m_;
    AudioDecoder dec_;
    std::vector<int16_t> buf_;
    size_t head_ = 0, count_ = 0;  // in frames
    bool eof_ = false;
};

// The mixer owns its sources; a stream is shared with the feeder through this.
class SharedStream : public Source {
public:
    explicit SharedStream(std::shared_ptr<StreamSource> s) : s_(std::move(s)) {}
    int read(int16_t* out, int frames) override { return s_->read(out, frames); }
    int skip(int frames) override { return s_->skip(frames); }
    bool restart() override { return s_->restart(); }
    bool atEnd() const override { return s_->atEnd(); }

private:
    std::shared_ptr<StreamSource> s_;
};

}  // namespace engine::audio
