/*
 * Plays one film against the position that update() moves on by game time, and ends it once that
 * position passes the film's end. In thread mode run() decodes into queue_ and update() takes out
 * the pictures that are due; in event loop mode update() decodes for itself, and in clock mode it
 * only counts time. The mutex m_ guards queue_, eof_, seekAsked_ and end_, while position_,
 * playing_ and ended_ belong to the calling side. open() comes before everything else.
 */
#include "engine/film/player.hpp"

#include <chrono>

namespace engine::film {

FilmPlayer::~FilmPlayer() {
    // Both flags are needed: quit_ ends the loop in run(), and interrupt_ frees a nextFrame() that
    // is waiting for room in the ring. The join comes before the lane is removed, as the thread
    // still writes to it.
    quit_ = true;
    interrupt_ = true;
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (mixer_ && lane_) mixer_->removeLane(lane_);
}

bool FilmPlayer::open(const std::string& path, Mode mode, audio::Mixer* mixer, bool followsMaster, std::string& why) {
    mode_ = mode;
    bool pictures = mode != Mode::Clock, sound = mode == Mode::Thread && mixer;
    if (!reader_.open(path, pictures, sound, why)) return false;
    // Without pictures the reader has measured where the film ends.
    duration_ = mode == Mode::Clock ? reader_.endMs() : reader_.durationMs();
    if (mode == Mode::Clock && duration_ <= 0) {
        why = "it holds nothing to show";
        return false;
    }
    if (mode == Mode::Thread) {
        if (sound) {
            mixer_ = mixer;
            lane_ = std::make_shared<audio::AudioRing>(audio::sampleRate / 2);
            lane_->followsMaster = followsMaster;
            lane_->paused = true;
            mixer_->addLane(lane_);
        }
        // Started last, because run() reads lane_ without the lock.
        thread_ = std::thread([this] { run(); });
    }
    return true;
}

void FilmPlayer::run() {
    std::unique_lock lock(m_);
    while (!quit_) {
        if (seekAsked_) {
            seekAsked_ = false;
            interrupt_ = false;
            lock.unlock();
            reader_.seekToStart();
            if (lane_) lane_->clear();
            lock.lock();
            queue_.clear();
            eof_ = false;
            continue;
        }
        if (eof_ || queue_.size() >= queueFrames) {
            // The timeout bounds the delay when a notification falls between the test of the flags
            // and the wait.
            cv_.wait_for(lock, std::chrono::milliseconds(20));
            continue;
        }
        lock.unlock();
        VideoFrame f;
        bool ok = reader_.nextFrame(f, lane_.get(), &interrupt_);
        lock.lock();
        // interrupt_ stays set until the seek branch above clears it, so an end reported by an
        // interrupted read is dropped here too.
        if (seekAsked_ || quit_) continue;  // a picture from before the seek
        if (ok) {
            queue_.push_back(std::move(f));
        } else {
            eof_ = true;
            end_ = reader_.endMs();
        }
    }
}

void FilmPlayer::setLanePaused() {
    if (lane_) lane_->paused = !playing_ || ended_;
}

void FilmPlayer::play() {
    if (ended_) seekToStart();
    playing_ = true;
    setLanePaused();
}

void FilmPlayer::pause() {
    playing_ = false;
    setLanePaused();
}

void FilmPlayer::seekToStart() {
    position_ = 0;
    ended_ = false;
    if (mode_ == Mode::Thread) {
        std::lock_guard lock(m_);
        queue_.clear();
        eof_ = false;
        // Only the decoding thread may move the reader in this mode, so the seek is left to run(),
        // and interrupt_ cuts short the read under way.
        seekAsked_ = true;
        interrupt_ = true;
        started_ = false;
        cv_.notify_all();
    } else if (mode_ == Mode::EventLoop) {
        reader_.seekToStart();
        hasNext_ = false;
        readerDone_ = false;
    }
    setLanePaused();
}

void FilmPlayer::show(VideoFrame& f, DynamicTexture& tex) {
    tex.width = f.width;
    tex.height = f.height;
    tex.rgba.swap(f.rgba);
    ++tex.version;
}

void FilmPlayer::update(double dtMs, DynamicTexture& tex) {
    if (ended_) return;
    switch (mode_) {
    case Mode::Clock:
        if (playing_) position_ += dtMs;
        if (position_ >= duration_) ended_ = true;
        break;
    case Mode::EventLoop: {
        if (playing_) position_ += dtMs;
        bool shown = false;
        VideoFrame due;
        // Reads past every picture already due and shows only the latest: at position 70, with
        // pictures at 33, 66 and 100, the one at 66 is shown and 100 waits in next_.
        for (;;) {
            if (!hasNext_ && !readerDone_) {
                hasNext_ = reader_.nextFrame(next_, nullptr, nullptr);
                readerDone_ = !hasNext_;
            }
            if (!hasNext_ || next_.ptsMs > position_) break;
            std::swap(due, next_);
            hasNext_ = false;
            shown = true;
        }
        if (shown) show(due, tex);
        // Done once every packet is read and the last picture and sound have had their time.
        if (readerDone_ && !hasNext_ && position_ >= reader_.endMs()) ended_ = true;
        break;
    }
    case Mode::Thread: {
        std::unique_lock lock(m_);
        // The clock starts with the first picture, so a slow start loses nothing.
        if (!started_ && (!queue_.empty() || eof_)) started_ = true;
        if (playing_ && started_) position_ += dtMs;
        bool shown = false;
        VideoFrame due;
        while (!queue_.empty() && queue_.front().ptsMs <= position_) {
            due = std::move(queue_.front());
            queue_.pop_front();
            shown = true;
        }
        bool drained = eof_ && queue_.empty();
        // Copied under the lock for the test below; it counts only once eof_ is set.
        double end = end_;
        if (shown) cv_.notify_all();
        lock.unlock();
        if (shown) show(due, tex);
        // Done once every packet is read, the last picture has had its time on
        // screen and the sound has been heard to its end (a sound device that
        // lags behind the clock is given a second at most).
        if (drained && position_ >= end && (!lane_ || lane_->empty() || position_ >= end + 1000)) ended_ = true;
        break;
    }
    }
    setLanePaused();
}

}  // namespace engine::film
