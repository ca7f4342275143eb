// The mixer: 32 channels and the film lanes, advanced in samples.
//
// `mix(out, frames)` is the only thing the sound device's thread calls; every
// other method is called from the event loop. End events are queued here and
// handed to the event loop, which runs the game's callbacks.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/decoder.hpp"

namespace engine::audio {

// What a channel plays: whole samples, a stream, or silence of a fixed length.
class Source {
public:
    virtual ~Source() = default;
    // Up to `frames` stereo frames; fewer only at the end.
    virtual int read(int16_t* out, int frames) = 0;
    // Moves on without producing samples (the null sink); fewer only at the end.
    virtual int skip(int frames) = 0;
    // Back to the start for the next loop; false when it cannot.
    virtual bool restart() = 0;
    // Whether nothing is left to read (false when the source cannot tell yet).
    virtual bool atEnd() const { return false; }
};

// Samples kept in memory, shared by every play of one sound.
class PcmSource : public Source {
public:
    explicit PcmSource(std::shared_ptr<const std::vector<int16_t>> pcm) : pcm_(std::move(pcm)) {}
    int read(int16_t* out, int frames) override;
    int skip(int frames) override;
    bool restart() override { pos_ = 0; return true; }
    bool atEnd() const override { return pos_ * 2 >= pcm_->size(); }

private:
    std::shared_ptr<const std::vector<int16_t>> pcm_;
    size_t pos_ = 0;  // in frames
};

// The stand-in for a missing sound: silence that lasts as long as the setting says.
class SilentSource : public Source {
public:
    explicit SilentSource(int64_t frames) : total_(frames) {}
    int read(int16_t* out, int frames) override;
    int skip(int frames) override;
    bool restart() override { pos_ = 0; return true; }
    bool atEnd() const override { return pos_ >= total_; }

private:
    int64_t total_, pos_ = 0;
};

// Sound pushed by a film's decoding thread and pulled by the mixer.
class AudioRing {
public:
    explicit AudioRing(int capacityFrames) : buf_(static_cast<size_t>(capacityFrames) * 2) {}
    int push(const int16_t* in, int frames);  // how many fitted
    int pop(int16_t* out, int frames);        // how many there were
    int space() const;
    bool empty() const;
    void clear();
    std::atomic<bool> followsMaster{true};  // false: plays at full volume whatever the master says
    std::atomic<bool> paused{false};        // a paused film keeps its sound

private:
    mutable std::mutex m_;
    std::vector<int16_t> buf_;
    size_t head_ = 0, count_ = 0;  // in frames
};

class Mixer {
public:
    static constexpr int channels = 32;
    struct End {
        uint64_t play;
        bool completed;  // true: ran out; false: stopped
    };

    Mixer();
    ~Mixer();

    // Starts a play on channel 1..32 (a play already there is stopped first).
    // `tag` identifies the sound (for release); `delayFrames` of silence come
    // before the first sample. Returns the play's id.
    uint64_t play(int ch, std::unique_ptr<Source> src, const void* tag, int loops, int64_t fadeInFrames,
                  int64_t delayFrames = 0);
    void stop(int ch);
    void setPaused(int ch, bool paused);
    // Moves the volume to `volume` over `frames`; with `thenStop` the play stops when it gets there.
    void fade(int ch, int64_t frames, float volume, bool thenStop);
    void setVolume(int ch, float volume);  // ends any fade of the channel
    float volume(int ch) const;
    void setMaster(float v);
    float master() const;
    bool playing(int ch) const;  // a play that is not paused
    bool active(int ch) const;   // a play, paused or not
    uint64_t playOn(int ch) const;  // the id of the play on the channel, 0 when there is none
    const void* tagOf(int ch) const;
    void stopTag(const void* tag);  // stops every play of that sound
    int firstFree(int from) const;  // 0 when every channel from `from` on is taken
    void setSuspended(bool s);

    void addLane(const std::shared_ptr<AudioRing>& lane);
    void removeLane(const std::shared_ptr<AudioRing>& lane);

    // Mixes `frames` stereo frames into `out` (floats, interleaved); a null
    // `out` is the null sink: everything advances, nothing is summed.
    void mix(float* out, int frames);

    std::vector<End> takeEnds();
    // Sources whose plays ended, to be freed outside the sound thread.
    std::vector<std::unique_ptr<Source>> takeFinished();

private:
    struct Channel {
        std::unique_ptr<Source> src;
        const void* tag = nullptr;
        uint64_t play = 0;
        int loopsLeft = 0;
        bool paused = false;
        int64_t delay = 0;
        int64_t sinceStart = 0;  // frames since the last (re)start, to catch empty sources
        float vol = 1;
        float target = 1, step = 0;
        int64_t rampLeft = 0;
        bool stopAtEnd = false;
    };
    void end(Channel& c, bool completed);
    void mixChannel(Channel& c, float* acc, int frames);

    mutable std::mutex m_;
    std::array<Channel, channels + 1> ch_;  // [0] unused
    float master_ = 1;
    bool suspended_ = false;
    std::vector<End> ends_;
    std::vector<std::unique_ptr<Source>> finished_;
    std::vector<std::shared_ptr<AudioRing>> lanes_;
    std::vector<float> acc_;
    std::vector<int16_t> scratch_;
};

}  // namespace engine::audio
