// One film in play: its position on the game's clock, the picture due at that
// position, and its end. Pictures come from a decoding thread (window), from
// the event loop itself (headless runs that draw), or not at all (headless
// runs that only need the film's length).
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/display_internal.hpp"
#include "engine/film/media.hpp"

namespace engine::film {

class FilmPlayer {
public:
    enum class Mode { Clock, EventLoop, Thread };
    // How many decoded pictures wait ahead of the one shown.
    static constexpr size_t queueFrames = 3;

    FilmPlayer() = default;
    ~FilmPlayer();
    FilmPlayer(const FilmPlayer&) = delete;
    FilmPlayer& operator=(const FilmPlayer&) = delete;

    // False with a reason when the film is missing or broken. `mixer` receives its sound (thread mode).
    bool open(const std::string& path, Mode mode, audio::Mixer* mixer, bool followsMaster, std::string& why);
    void play();
    void pause();
    void seekToStart();
    bool playing() const { return playing_ && !ended_; }
    bool ended() const { return ended_; }
    double positionMs() const { return position_; }
    // Where the film ends when measured (headless runs without pictures), else the container's claim.
    double durationMs() const { return duration_; }
    int width() const { return reader_.width(); }
    int height() const { return reader_.height(); }
    // Moves the film on by `dtMs` of game time and puts the picture due into `tex`.
    void update(double dtMs, DynamicTexture& tex);

private:
    void run();
    void show(VideoFrame& f, DynamicTexture& tex);
    void setLanePaused();

    MediaReader reader_;
    Mode mode_ = Mode::Clock;
    double duration_ = 0, position_ = 0;
    bool playing_ = false, ended_ = false, started_ = false;

    // The event loop's own decoding: the next picture, not yet due.
    VideoFrame next_;
    bool hasNext_ = false, readerDone_ = false;

    // The decoding thread and what it hands over.
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<VideoFrame> queue_;
    bool eof_ = false, seekAsked_ = false;
    double end_ = 0;  // where the film ends, once the thread has read it all
    std::atomic<bool> quit_{false}, interrupt_{false};
    audio::Mixer* mixer_ = nullptr;
    std::shared_ptr<audio::AudioRing> lane_;
};

}  // namespace engine::film
