/*
 * Mixes the numbered channels and the film lanes into one stereo float block, and keeps each
 * channel's volume ramp, start delay and loops. Control calls and mix() take the same lock, so a
 * change falls between two blocks, not inside one. When a play ends, its source and an end record
 * are put in lists that the event loop collects with takeFinished() and takeEnds(). With no output
 * buffer, mix() moves everything on by the same number of frames without producing sound.
 */
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/handle.hpp"

namespace engine::audio {

// ---- sources ----

int PcmSource::read(int16_t* out, int frames) {
    size_t total = pcm_->size() / 2;
    // Clamping pos_ keeps the unsigned subtraction from wrapping. At frame 900 of 1000, a request
    // for 512 gives 100.
    size_t n = std::min(static_cast<size_t>(frames), total - std::min(pos_, total));
    std::memcpy(out, pcm_->data() + pos_ * 2, n * 2 * sizeof(int16_t));
    pos_ += n;
    return static_cast<int>(n);
}

int PcmSource::skip(int frames) {
    size_t total = pcm_->size() / 2;
    size_t n = std::min(static_cast<size_t>(frames), total - std::min(pos_, total));
    pos_ += n;
    return static_cast<int>(n);
}

int SilentSource::read(int16_t* out, int frames) {
    // skip() does the counting, so heard and unheard silence last equally long.
    int n = skip(frames);
    std::memset(out, 0, static_cast<size_t>(n) * 2 * sizeof(int16_t));
    return n;
}

int SilentSource::skip(int frames) {
    int64_t n = std::min<int64_t>(frames, total_ - pos_);
    pos_ += n;
    return static_cast<int>(n);
}

// ---- the film lanes' ring ----

int AudioRing::push(const int16_t* in, int frames) {
    std::lock_guard lock(m_);
    size_t cap = buf_.size() / 2;
    size_t n = std::min(static_cast<size_t>(frames), cap - count_);
    for (size_t i = 0; i < n; ++i) {
        // The write place follows the oldest frame and wraps: with room for 4, head 3 and 2
        // queued, frames 3 and 0 are in use and the next goes to 1.
        size_t at = (head_ + count_ + i) % cap;
        buf_[at * 2] = in[i * 2];
        buf_[at * 2 + 1] = in[i * 2 + 1];
    }
    count_ += n;
    return static_cast<int>(n);
}

int AudioRing::pop(int16_t* out, int frames) {
    std::lock_guard lock(m_);
    size_t cap = buf_.size() / 2;
    size_t n = std::min(static_cast<size_t>(frames), count_);
    for (size_t i = 0; i < n; ++i) {
        size_t at = (head_ + i) % cap;
        out[i * 2] = buf_[at * 2];
        out[i * 2 + 1] = buf_[at * 2 + 1];
    }
    head_ = (head_ + n) % cap;
    count_ -= n;
    return static_cast<int>(n);
}

// With a single pusher the room can only grow after this answer, so a push of that size still
// fits.
int AudioRing::space() const {
    std::lock_guard lock(m_);
    return static_cast<int>(buf_.size() / 2 - count_);
}

bool AudioRing::empty() const {
    std::lock_guard lock(m_);
    return count_ == 0;
}

void AudioRing::clear() {
    std::lock_guard lock(m_);
    head_ = count_ = 0;
}

// ---- the mixer ----

namespace {
// Channels count from 1; 0 is what firstFree() returns for none.
bool valid(int ch) { return ch >= 1 && ch <= Mixer::channels; }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

Mixer::Mixer() {
    // 8192 samples are 4096 stereo frames, the largest block synced() asks for, so blocks up to
    // that size need no allocation while mixing.
    acc_.reserve(8192);
    scratch_.reserve(8192);
}
Mixer::~Mixer() = default;

// Call with m_ held. The source is moved to finished_, not destroyed, because this can run on the
// device's audio thread, where freeing could hold up the sound. `completed` is true only when the
// source ran out with no loops left.
void Mixer::end(Channel& c, bool completed) {
    if (!c.src) return;
    ends_.push_back({c.play, completed});
    finished_.push_back(std::move(c.src));
    c.src.reset();
    c.tag = nullptr;
    c.paused = false;
    c.rampLeft = 0;
    c.stopAtEnd = false;
}

uint64_t Mixer::play(int ch, std::unique_ptr<Source> src, const void* tag, int loops, int64_t fadeInFrames,
                     int64_t delayFrames) {
    std::lock_guard lock(m_);
    if (!valid(ch) || !src) return 0;
    Channel& c = ch_[ch];
    // The play being replaced still gets its end record, as not completed.
    end(c, false);
    c.src = std::move(src);
    c.tag = tag;
    c.play = newHandleId();
    // Counts the repeats after the first pass: 2 gives three passes in all, and -1 repeats until
    // stopped.
    c.loopsLeft = loops < 0 ? -1 : loops;
    c.delay = std::max<int64_t>(0, delayFrames);
    c.sinceStart = 0;
    c.paused = false;
    c.stopAtEnd = false;
    c.rampLeft = 0;
    if (fadeInFrames > 0) {
        // The fade-in rises from silence to the volume the channel has now.
        c.target = c.vol;
        c.vol = 0;
        c.rampLeft = fadeInFrames;
        c.step = c.target / static_cast<float>(fadeInFrames);
    }
    return c.play;
}

void Mixer::stop(int ch) {
    std::lock_guard lock(m_);
    if (valid(ch)) end(ch_[ch], false);
}

void Mixer::setPaused(int ch, bool paused) {
    std::lock_guard lock(m_);
    if (valid(ch) && ch_[ch].src) ch_[ch].paused = paused;
}

void Mixer::fade(int ch, int64_t frames, float volume, bool thenStop) {
    std::lock_guard lock(m_);
    if (!valid(ch)) return;
    Channel& c = ch_[ch];
    volume = clamp01(volume);
    // Nothing to hear while idle or paused: the volume gets there at once.
    if (frames <= 0 || !c.src || c.paused) {
        c.vol = volume;
        c.rampLeft = 0;
        if (thenStop) end(c, false);
        return;
    }
    c.target = volume;
    c.rampLeft = frames;
    // The change per frame: from 1 to 0 over 4 frames it is -0.25, giving gains of 1, 0.75, 0.5
    // and 0.25.
    c.step = (volume - c.vol) / static_cast<float>(frames);
    c.stopAtEnd = thenStop;
}

void Mixer::setVolume(int ch, float volume) {
    std::lock_guard lock(m_);
    if (!valid(ch)) return;
    Channel& c = ch_[ch];
    c.vol = clamp01(volume);
    // Dropping the ramp also calls off the stop that a fade-out had pending.
    c.rampLeft = 0;
    c.stopAtEnd = false;
}

float Mixer::volume(int ch) const {
    std::lock_guard lock(m_);
    return valid(ch) ? ch_[ch].vol : 0;
}

void Mixer::setMaster(float v) {
    std::lock_guard lock(m_);
    master_ = clamp01(v);
}

float Mixer::master() const {
    std::lock_guard lock(m_);
    return master_;
}

bool Mixer::playing(int ch) const {
    std::lock_guard lock(m_);
    return valid(ch) && ch_[ch].src && !ch_[ch].paused;
}

bool Mixer::active(int ch) const {
    std::lock_guard lock(m_);
    return valid(ch) && ch_[ch].src;
}

uint64_t Mixer::playOn(int ch) const {
    std::lock_guard lock(m_);
    // The id stays in the channel after its play ends, so the source decides whether it still
    // counts.
    return valid(ch) && ch_[ch].src ? ch_[ch].play : 0;
}

const void* Mixer::tagOf(int ch) const {
    std::lock_guard lock(m_);
    return valid(ch) ? ch_[ch].tag : nullptr;
}

void Mixer::stopTag(const void* tag) {
    std::lock_guard lock(m_);
    for (int i = 1; i <= channels; ++i)
        if (ch_[i].src && ch_[i].tag == tag) end(ch_[i], false);
}

// Paused channels count as taken.
int Mixer::firstFree(int from) const {
    std::lock_guard lock(m_);
    for (int i = std::max(1, from); i <= channels; ++i)
        if (!ch_[i].src) return i;
    return 0;
}

void Mixer::setSuspended(bool s) {
    std::lock_guard lock(m_);
    suspended_ = s;
}

void Mixer::addLane(const std::shared_ptr<AudioRing>& lane) {
    std::lock_guard lock(m_);
    lanes_.push_back(lane);
}

// mix() holds the lock for its whole block, so once this returns it no longer reads the lane.
void Mixer::removeLane(const std::shared_ptr<AudioRing>& lane) {
    std::lock_guard lock(m_);
    lanes_.erase(std::remove(lanes_.begin(), lanes_.end(), lane), lanes_.end());
}

std::vector<Mixer::End> Mixer::takeEnds() {
    std::lock_guard lock(m_);
    // Handing the list over lets callbacks run without the lock, free to call the mixer again.
    return std::exchange(ends_, {});
}

std::vector<std::unique_ptr<Source>> Mixer::takeFinished() {
    std::lock_guard lock(m_);
    return std::exchange(finished_, {});
}

// Adds one channel to the block in stretches, each with a single steady or ramping gain. Call with
// m_ held.
void Mixer::mixChannel(Channel& c, float* acc, int frames) {
    int pos = 0;
    while (pos < frames && c.src) {
        if (c.delay > 0) {
            // The delay may end inside a block: 300 frames of delay leave 724 of a 1024-frame
            // block for sound.
            int64_t d = std::min<int64_t>(c.delay, frames - pos);
            c.delay -= d;
            pos += static_cast<int>(d);
            continue;
        }
        // Up to the end of the block, or of the ramp, whichever comes first.
        int want = frames - pos;
        if (c.rampLeft > 0) want = static_cast<int>(std::min<int64_t>(want, c.rampLeft));
        int got = acc ? c.src->read(scratch_.data(), want) : c.src->skip(want);
        if (got > 0) {
            if (acc) {
                float g = c.vol * master_, dg = c.rampLeft > 0 ? c.step * master_ : 0;
                float* o = acc + pos * 2;
                const int16_t* s = scratch_.data();
                constexpr float scale = 1.0f / 32768.0f;
                for (int i = 0; i < got; ++i) {
                    o[i * 2] += s[i * 2] * g * scale;
                    o[i * 2 + 1] += s[i * 2 + 1] * g * scale;
                    g += dg;
                }
            }
            pos += got;
            c.sinceStart += got;
            if (c.rampLeft > 0) {
                c.rampLeft -= got;
                c.vol += c.step * static_cast<float>(got);
                if (c.rampLeft <= 0) {
                    // Adding steps gathers rounding error, so the ramp lands on its exact target.
                    c.vol = c.target;
                    if (c.stopAtEnd) {
                        end(c, false);
                        // end() has taken the source, which the check below would otherwise use.
                        break;
                    }
                }
            }
        }
        if (got < want || c.src->atEnd()) {
            // The source ran out: loop again if plays are left (an empty source ends at once).
            if (c.loopsLeft != 0 && c.sinceStart > 0 && c.src->restart()) {
                if (c.loopsLeft > 0) --c.loopsLeft;
                c.sinceStart = 0;
                continue;
            }
            end(c, true);
        }
    }
}

void Mixer::mix(float* out, int frames) {
    std::lock_guard lock(m_);
    if (frames <= 0) return;
    size_t samples = static_cast<size_t>(frames) * 2;
    // Done before the suspended check, so a suspended mixer outputs silence while its channels and
    // lanes keep their places.
    if (out) std::memset(out, 0, samples * sizeof(float));
    if (suspended_) return;
    if (scratch_.size() < samples) scratch_.resize(samples);
    float* acc = nullptr;
    if (out) {
        acc_.assign(samples, 0.0f);
        acc = acc_.data();
    }
    for (int i = 1; i <= channels; ++i)
        if (ch_[i].src && !ch_[i].paused) mixChannel(ch_[i], acc, frames);
    for (auto& lane : lanes_) {
        // A paused lane keeps its queued samples.
        if (lane->paused) continue;
        // Popped even when there is no output, so the lane drains at the pace of the clock. A lane
        // that runs short leaves the rest of the block as it was.
        int got = lane->pop(scratch_.data(), frames);
        if (!acc) continue;
        float g = (lane->followsMaster ? master_ : 1.0f) / 32768.0f;
        for (int i = 0; i < got * 2; ++i) acc[i] += scratch_[i] * g;
    }
    // Limited only after everything is summed: 0.8 and 0.7 add up to 1.5 and go out as 1.
    if (out)
        for (size_t i = 0; i < samples; ++i) out[i] = std::clamp(acc[i], -1.0f, 1.0f);
}

}  // namespace engine::audio
